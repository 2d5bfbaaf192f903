// readWaterBox, tileWaterBox: the box template of the water shell and its copies.
#include <string>

#include "model/input/defFile.h"
#include "records/runControl.h"
#include "records/solvShell.h"
#include "solvation/waterShell.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

namespace {

// The box file does not hold its 648 atoms: at its end (count fewer; the file may be cut) or
// at the line of atom 649.
[[noreturn]] void boxCountStop(std::string_view file, int unit, int count) {
  writeLog(" solvateMoL01: ERROR! read  spc216.amb.dat:", " nWatAtinFile.ne.nWatAtInBox0Max:",
           count, nWatAtInBox0Max);
  const std::string n = std::to_string(nWatAtInBox0Max), line = std::to_string(unitLineNumber(unit));
  const std::string what =
      count > nWatAtInBox0Max
          ? "line " + line + " is ATOM record " + std::to_string(count) + ", more than the " + n + " atoms of the box"
          : "the file ends at line " + line + " after " + std::to_string(count) + " ATOM records, where the box has " + n +
                " (216 waters, O, H, H each): the file is cut or damaged";
  writeErrorRecord(" solvateMoL01: water box file ", file, ": ", what);
  stopFatal();
}

// The tiled atoms as the log lists them: tag, number, name, residue name, "W", water, x, y, z.
void logTiledAtom(const char* tag, int k) {
  const Solvate01& t = solvate01;
  const float* x = at3(t.xyz, k);
  writeFmt(kanal00.kanalRunOut, fmtWatAtom, tag, k, t.atName[k], t.resName[k], "W",
           t.watNumb[k], x[1], x[2], x[3]);
}

// Atom k of the box: each water is O, H, H in that order, and its coordinates are given,
// with their decimal points, within one edge of the box centre (the origin).
void checkBoxAtom(std::string_view file, int unit, const std::string& line, int k,
                  const float* x) {
  const char* const routine = "solvateMoL01";
  const char want = k % 3 == 1 ? 'O' : 'H';
  if (solvate01box.atName[k].at(1) != want)
    stopDefinition(routine, defFileLine(std::string(file), unit) + ": atom " +
                                std::to_string(k) + " is named \"" +
                                std::string(solvate01box.atName[k].view()) +
                                "\": each water must be O, H, H in that order");
  const DefField f[3 + 1] = {{}, {"x", 31, 38, true}, {"y", 39, 46, true}, {"z", 47, 54, true}};
  for (int c = 1; c <= 3; ++c)
    checkDefField(routine, std::string(file), unit, line, f[c], double(x[c]),
                  x[c] >= -watBoxEdge && x[c] <= watBoxEdge,
                  "must lie within one box edge (18.6206 A) of the centre");
}

}  // namespace

void readWaterBox(const PathName& file) {
  Solvate01box& b = solvate01box;
  const int u = kanal04.kanalWatBox;
  openUnit(u, file.view(), "old");
  b.nWatAtinFile = 0;
  std::string line;
  while (readLine(u, line, 80)) {
    std::string logged = line;
    logged.replace(75, 5, " Orig");
    writeLog(logged);
    if (line.compare(0, 4, "ATOM") != 0) continue;
    if (b.nWatAtinFile == nWatAtInBox0Max) boxCountStop(file.trimmed(), u, nWatAtInBox0Max + 1);
    const int k = ++b.nWatAtinFile;
    Text<6> tag;
    Text<1> chain;
    int serial = 0, resNumb = 0;
    float* x = at3(b.xyz, k);
    readFmtRec(u, line, "(A6,I5,2X,A4,A4,A1,I4,4X,3F8.3)", tag, serial, b.atName[k],
               b.resName[k], chain, resNumb, x[1], x[2], x[3]);
    checkBoxAtom(file.trimmed(), u, line, k, x);
  }
  if (b.nWatAtinFile != nWatAtInBox0Max) boxCountStop(file.trimmed(), u, b.nWatAtinFile);
  closeUnit(u);
}

namespace {

// A water of the box's copy at offset o left out of the tiling: in the last copy along any
// axis, a water whose oxygen lies beyond high.
bool leftOutOfCopy(int first, const float* o, const float* high, bool lastCopy) {
  const Solvate01box& b = solvate01box;
  if (!lastCopy || b.atName[first].at(1) != 'O') return false;
  const float* x = at3(b.xyz, first);
  bool beyond = false;
  for (int k = 1; k <= 3; ++k) beyond = beyond || x[k] + o[k] > high[k];
  return beyond;
}

// The offset of copy (i1, i2, i3) of the box and whether it is the last along some axis.
bool copyOffset(int i1, int i2, int i3, const float* low, const int* nBox, float* o) {
  const int i[4] = {0, i1, i2, i3};
  for (int k = 1; k <= 3; ++k) o[k] = float(i[k]) * watBoxEdge - watBoxEdge / 2.0f + low[k];
  return i1 == nBox[1] || i2 == nBox[2] || i3 == nBox[3];
}

}  // namespace

void tiledWaterStop(int nWat, const std::string& advice) {
  writeLog("ERROR:solvateMoL01: nWatMolAtAdd01 is tooLarge>nAtomWatMAX:", 3 * nWat,
           " increase nWaterMolMAX in solvate01 !");
  writeErrorRecord("solvateMoL01: the water box tiled over the molecule needs " + std::to_string(nWat) +
                   " waters, more than the " + std::to_string(nWaterMolMAX - 1) + " waters it holds" + advice);
  stopFatal();
}

int tiledWaterCount(const float* low, const float* high, const int* nBox, bool (*keep)(const float*, float),
                    float D) {
  const int nWatInBox = nWatAtInBox0Max / 3;
  int n = 0;
  for (int i1 = 1; i1 <= nBox[1]; ++i1)
    for (int i2 = 1; i2 <= nBox[2]; ++i2)
      for (int i3 = 1; i3 <= nBox[3]; ++i3) {
        float o[4];
        const bool lastCopy = copyOffset(i1, i2, i3, low, nBox, o);
        for (int w = 1; w <= nWatInBox; ++w) {
          if (leftOutOfCopy(3 * w - 2, o, high, lastCopy)) continue;
          float xo[4];
          for (int k = 1; k <= 3; ++k) xo[k] = at3(solvate01box.xyz, 3 * w - 2)[k] + o[k];
          n += keep == nullptr || keep(xo, D) ? 1 : 0;
        }
      }
  return n;
}

void tileWaterBox(const float* low, const float* high, const int* nBox) {
  const Solvate01box& b = solvate01box;
  Solvate01& t = solvate01;
  t.nWatMolAtAdd01 = 0;
  t.nWatMol = 0;
  const int nWatInBox = nWatAtInBox0Max / 3;
  for (int i1 = 1; i1 <= nBox[1]; ++i1) {
    for (int i2 = 1; i2 <= nBox[2]; ++i2) {
      for (int i3 = 1; i3 <= nBox[3]; ++i3) {
        float o[4];
        const bool lastCopy = copyOffset(i1, i2, i3, low, nBox, o);
        for (int w = 1; w <= nWatInBox; ++w) {
          const int first = 3 * w - 2;
          if (leftOutOfCopy(first, o, high, lastCopy)) continue;
          if (t.nWatMolAtAdd01 + 3 >= nAtomWatMAX) tiledWaterStop(tiledWaterCount(low, high, nBox));
          ++t.nWatMol;
          for (int a = first; a <= first + 2; ++a) {
            const int k = ++t.nWatMolAtAdd01;
            t.atName[k] = b.atName[a];
            t.resName[k] = b.resName[a];
            t.watNumb[k] = t.nWatMol;
            for (int c = 1; c <= 3; ++c) at3(t.xyz, k)[c] = at3(b.xyz, a)[c] + o[c];
            logTiledAtom("atomAD", k);
          }
        }
      }
    }
  }
  writeLog("solvateMoL01:ALL waterInsolBOX:");
  for (int k = 1; k <= t.nWatMolAtAdd01; ++k) logTiledAtom("ATOMW ", k);
}

}  // namespace zx
