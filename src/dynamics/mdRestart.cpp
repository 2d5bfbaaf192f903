// The restart reader of dynamics: coordinates and velocities of the final-structure file.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <tuple>
#include <vector>

#include "dynamics/mdOutput.h"
#include "model/coordinateRange.h"
#include "model/pdbAtomName.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const int restartUnit = 31;
const char* const fmtRestartAtom = "(A30,3F8.3,1X,3F8.3)";

[[noreturn]] void tooManyAtoms(int natom) {
  writeLog("ERROR!: Too much atoms in PDBV mdRestart file");
  writeLog("       Allowed atomMAX = ", natom);
  writeLog(" Wrong mdXYZin.pdb file ! ");
  writeErrorRecord(" Wrong mdXYZin.pdb file ! ");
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
  writeErrorRecord(" Wrong mdXYZin.pdb file ! ATOM record", n, " is ", name.trimmed(), " ",
                   res.trimmed(), resNo, ", the molecule has ", wantName.trimmed(), " ",
                   wantRes.trimmed(), wantNo);
  stopFatal();
}

[[noreturn]] void stopOnRestartValues(const std::string& what) {
  writeLog("ERROR!! mdRestXYZVfile: ", what);
  writeErrorRecord(" Wrong mdXYZin.pdb file ! ", what);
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
  writeErrorRecord(" Wrong mdXYZin.pdb file ! ATOM record", n, ": ", unreadable);
  stopFatal();
}

}  // namespace

void readPDBxyzV01(const Text<80>& fileName, int natom, float* xyz, float* vel, int& nRecPdb,
                   int& nstepTotal) {
  writeLog("In readXYZVmdRst in file:", fileName);
  openUnit(restartUnit, fileName.trimmed(), "old");
  rewindUnit(restartUnit);
  const int log = kanal00.kanalRunOut;
  int n = 0;
  std::string line, head;
  while (readLine(restartUnit, line, 80)) {
    writeFmt(log, "(a79,a8)", std::string_view(line).substr(0, 79), " Origline");
    if (line.starts_with("$nRecPDB:")) readFmtRec(restartUnit, line, "(9x,i7)", nRecPdb);
    // The step count: I7 in files of earlier versions, I10 now; the short record reads blank.
    if (line.starts_with("$nstep:")) readFmtRec(restartUnit, line, "(9x,i10)", nstepTotal);
    if (!line.starts_with("ATOM")) continue;
    if (++n > natom) tooManyAtoms(natom);
    checkAtomRecord(n, line);
    float* x = at3(xyz, n);
    float* v = at3(vel, n);
    readFmtRec(restartUnit, line, fmtRestartAtom, head, x[1], x[2], x[3], v[1], v[2], v[3]);
    checkCoordinates(n, x);
    writeFmt(log, fmtRestartAtom, head, x[1], x[2], x[3], v[1], v[2], v[3]);
  }
  if (n != natom) {
    writeLog("ERROR!! mdRestXYZVfile is notEqual molec.pdb records");
    stopFatal();
  }
  checkRestartValues(natom, xyz, vel);
  closeUnit(restartUnit);
}

}  // namespace zx
