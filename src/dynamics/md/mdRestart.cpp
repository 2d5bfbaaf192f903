// The restart reader of dynamics: coordinates and velocities of the final-structure file.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "dynamics/md/mdOutput.h"
#include "model/input/coordinateRange.h"
#include "model/input/pdbAtomName.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const int restartUnit = 31;
const char* const fmtRestartAtom = "(A30,3F8.3,1X,3F8.3)";
const size_t restartAtomColumns = 79;  // the last velocity ends in column 79

// The file as the user named it ($mdRestart), and the line being read.
std::string restartFileText() {
  return "restart file " + std::string(unitFileName(restartUnit)) + " ($mdRestart)";
}
std::string restartLineText() {
  return restartFileText() + " line " + std::to_string(unitLineNumber(restartUnit));
}

[[noreturn]] void tooManyAtoms(int natom) {
  writeLog("ERROR!: Too much atoms in PDBV mdRestart file");
  writeLog("       Allowed atomMAX = ", natom);
  writeLog(" Wrong mdXYZin.pdb file ! ");
  writeLog("ERROR!! ", restartLineText(), ": too many atoms: more than", natom);
  writeErrorRecord(" ", restartLineText(), ": too many atoms: more than the molecule's", natom);
  stopFatal();
}

// A record or a file that ends before its last field: a run killed while writing it.
[[noreturn]] void stopOnCutFile(const std::string& where, const std::string& what) {
  writeLog("ERROR!! mdRestXYZVfile: ", where, ": ", what);
  writeErrorRecord(" ", where, ": ", what);
  stopFatal();
}

// ATOM record n must hold atom n of the atom table: its name, residue name and residue
// number; the first record that does not stops the run, named.
void checkAtomRecord(int n, const std::string& line) {
  const Text<4> name = pdbAtomName(line);  // either name layout
  Text<4> res;
  int resNo = 0;
  readFmtRec(restartUnit, line, "(17X,A4,1X,I4)", res, resNo);
  const Text<4>& wantName = pdbinfo2.atomName[n];
  const Text<4>& wantRes = pdbinfo2.resName[n];
  const int wantNo = pdbinfo3a.resNumb[n];
  if (name == wantName && res == wantRes && resNo == wantNo) return;
  writeLog("ERROR!! mdRestXYZVfile: ATOM record", n, " holds atom ", name.trimmed(), " of ",
           res.trimmed(), resNo, "; atom", n, " of the molecule is ", wantName.trimmed(), " of ",
           wantRes.trimmed(), wantNo);
  writeErrorRecord(" ", restartLineText(), ": ATOM record", n, " is ", name.trimmed(), " ",
                   res.trimmed(), resNo, ", the molecule has ", wantName.trimmed(), " ",
                   wantRes.trimmed(), wantNo);
  stopFatal();
}

[[noreturn]] void stopOnRestartValues(const std::string& what) {
  writeLog("ERROR!! mdRestXYZVfile: ", restartFileText(), ": ", what);
  writeErrorRecord(" ", restartFileText(), ": ", what);
  stopFatal();
}

// The coordinates and velocities read, as the input structure is checked: finite numbers of
// the (f8.3) columns, and no two atoms at one point (found by sorting the atoms by position).
void checkRestartValues(int natom, const float* xyz, const float* vel) {
  for (int i = 1; i <= natom; ++i)
    for (int c = 1; c <= 3; ++c) {
      if (!std::isfinite(at3(xyz, i)[c]))
        stopOnRestartValues("ATOM record " + std::to_string(i) + ": a coordinate is not a number");
      if (!std::isfinite(at3(vel, i)[c]))
        stopOnRestartValues("ATOM record " + std::to_string(i) + ": a velocity is not a number");
    }
  std::vector<int> order(static_cast<size_t>(natom));
  std::iota(order.begin(), order.end(), 1);
  auto pos = [&](int i) {
    const float* x = at3(xyz, i);
    return std::tuple(x[1], x[2], x[3]);
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return pos(a) < pos(b); });
  for (size_t k = 1; k < order.size(); ++k) {
    const int a = std::min(order[k - 1], order[k]), b = std::max(order[k - 1], order[k]);
    if (pos(a) == pos(b))
      stopOnRestartValues("ATOM records " + std::to_string(a) + " and " + std::to_string(b) +
                          " are at one point");
  }
}

// The coordinates of ATOM record n (atom n, checked by checkAtomRecord) must be readable.
void checkCoordinates(int n, const float* x) {
  const std::string atom = std::string(pdbinfo2.atomName[n].trimmed()) + " of " +
                           std::string(pdbinfo2.resName[n].trimmed()) + " " + std::to_string(pdbinfo3a.resNumb[n]);
  const std::string unreadable = unreadableCoordinate(x, atom);
  if (unreadable.empty()) return;
  writeLog("ERROR!! mdRestXYZVfile: ATOM record", n, ": ", unreadable);
  writeErrorRecord(" ", restartLineText(), ": ATOM record", n, ": ", unreadable);
  stopFatal();
}

// A count of a head line ("$nstep:", "$nRecPDB:"): the label, blanks to column 9, the number
// in columns 10 to 9 + width, blanks after it. A number in other columns (a hand-edited line
// one column off would read as another number), a negative one or one above the largest count
// stops the run, naming the line.
int readCountField(const std::string& line, const char* label) {
  const bool step = std::string_view(label) == "$nstep:";
  const int width = step ? 10 : 7;  // "$nstep:" I10 (I7 in files of earlier versions), "$nRecPDB:" I7
  std::string gap, field, rest;
  if (step) readFmtRec(restartUnit, line, "(7x,a2,a10,a61)", gap, field, rest);
  else readFmtRec(restartUnit, line, "(9x,a7,a64)", field, rest);
  const auto blank = [](const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; };
  std::string digits;
  for (const char c : field)
    if (c != ' ') digits += c;
  const std::string where =
      std::string(label) + " line " + std::to_string(unitLineNumber(restartUnit));
  if (!blank(gap) || !blank(rest)) {
    std::string shown = line;
    shown.erase(shown.find_last_not_of(' ') + 1);
    stopOnRestartValues(where + ": the count is not in columns 10 to " +
                        std::to_string(9 + width) + " alone: \"" + shown + "\"");
  }
  if (digits.starts_with('-'))
    stopOnRestartValues(where + ": the count " + digits + " is negative");
  if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
      (digits.size() > 10 || (digits.size() == 10 && digits > "2147483647")))
    stopOnRestartValues(where + ": the count " + digits + " is above 2147483647, the largest "
                        "this program counts");
  int n = 0;
  readFmtRec(restartUnit, line, step ? "(9x,i10)" : "(9x,i7)", n);
  return n;
}

}  // namespace

void readPDBxyzV01(const Text<80>& fileName, int natom, float* xyz, float* vel, int& nRecPdb,
                   int& nstepTotal) {
  writeLog("In readXYZVmdRst in file:", fileName);
  openUnit(restartUnit, fileName.trimmed(), "old");
  rewindUnit(restartUnit);
  const int log = kanal00.kanalRunOut;
  int n = 0;
  bool closed = true;  // the last ATOM record is followed by a TER or END record
  std::string line, head;
  while (readLine(restartUnit, line, 0)) {
    const size_t given = line.find_last_not_of(' ') + 1;  // 0 for a blank line
    line.resize(80, ' ');
    if (line.starts_with("TER") || line.starts_with("END")) closed = true;
    writeFmt(log, "(a79,a8)", std::string_view(line).substr(0, 79), " Origline");
    if (line.starts_with("$nRecPDB:")) nRecPdb = readCountField(line, "$nRecPDB:");
    // The step count: I7 in files of earlier versions, I10 now; the short record reads blank.
    if (line.starts_with("$nstep:")) nstepTotal = readCountField(line, "$nstep:");
    if (!line.starts_with("ATOM")) continue;
    if (++n > natom) tooManyAtoms(natom);
    closed = false;
    if (given < restartAtomColumns)
      stopOnCutFile(restartLineText(), "ATOM record " + std::to_string(n) + " ends in column " +
                                           std::to_string(given) + ", before its velocities end "
                                           "in column 79: the file is cut");
    checkAtomRecord(n, line);
    float* x = at3(xyz, n);
    float* v = at3(vel, n);
    readFmtRec(restartUnit, line, fmtRestartAtom, head, x[1], x[2], x[3], v[1], v[2], v[3]);
    checkCoordinates(n, x);
    writeFmt(log, fmtRestartAtom, head, x[1], x[2], x[3], v[1], v[2], v[3]);
  }
  if (n != natom) {
    writeLog("ERROR!! mdRestXYZVfile is notEqual molec.pdb records");
    writeLog("ERROR!! ", restartFileText(), ": too few atoms:", n, " of", natom);
    writeErrorRecord(" ", restartFileText(), ": too few atoms:", n, " of", natom);
    stopFatal();
  }
  if (!closed)
    stopOnCutFile(restartLineText(), "no TER or END record after the last ATOM record: the "
                                     "file is cut");
  checkRestartValues(natom, xyz, vel);
  closeUnit(restartUnit);
}

}  // namespace zx
