// The structure files of the essential modes: the backbone displaced by minus and plus one
// amplitude along each of the first modes.
#include <algorithm>
#include <cmath>
#include <string>

#include "dynamics/md/mdOutput.h"
#include "dynamics/analysis/modeAnalysis.h"
#include "math/jacobi.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const int nModeFileMAX = 99;  // two digits in the file names

// The coordinates written: the average structure with the backbone displaced.
struct ModeFileXYZ {
  float xyz[3 * atomMAX + 1];
};
ModeFileXYZ modeFile;  // scratch of getModeXYZ

std::string twoDigits(int k) { return std::string(1, char('0' + k / 10)) + char('0' + k % 10); }

[[noreturn]] void refuseMode(int nMode) {
  if (nMode > nModeFileMAX) {
    writeLog("getModeXYZ: ERROR!:number of iXX > 99 ");
    writeErrorRecord(" getModeXYZ: mode", nMode, " above 99");
  } else {
    writeLog("getModeXYZ: ERROR! mode", nMode, " asked for, modes computed:",
             modexyz03.nModeComp);
    writeErrorRecord(" getModeXYZ: mode", nMode, " above the modes computed",
                     modexyz03.nModeComp);
  }
  stopFatal();
}

}  // namespace

void getModeXYZ(int essModeAtSet, int nMode) {
  writeLog("getModeXYZ start: ");
  writeLog("write XYZ of 1,..,nMode:", nMode);
  if (nMode > nModeFileMAX || nMode > modexyz03.nModeComp) refuseMode(nMode);
  const Protbb00& bb = protbb00;
  const int m = modexyz03.nModeComp / 3;
  const float* ave = modexyz00.atomXYZtraAve;
  const float* v = modexyz04.eigVect;
  const int unit = kanal05.kanalModeXYZ;
  // In CA mode the backbone list goes in groups of nBBatName entries, group k with the k-th
  // CA atom; entries beyond the last group have no mode atom and keep their average place.
  const int nMoved = essModeAtSet == 2 ? bb.nProtBB : std::min(bb.nProtBB, bb.nBBatName * m);
  if (nMoved < bb.nProtBB)
    writeLog("getModeXYZ: WARNING! backbone entries", nMoved + 1, " to", bb.nProtBB,
             " have no CA atom of their group: written at their average positions");
  std::copy(ave + 1, ave + 3 * pdbinfo3a.natom + 1, modeFile.xyz + 1);
  for (int j = 1; j <= nMode; ++j) {
    const float amp = std::sqrt(modexyz03.lambda[j]);
    for (int i = 1; i <= 2; ++i) {
      const float a = i == 1 ? -1.0f : 1.0f;
      const std::string tail = twoDigits(j) + "." + twoDigits(i) + ".pdb";
      const Text<60> name =
          molPrefixedName<60>("mdEssModeXYZ." + tail, ".mdEssModeXYZ." + tail);
      openUnit(unit, name.trimmed(), "unknown");
      writeFree(unit, name, " iegV=", j, " lambda(A^2): ", modexyz03.lambda[j], " as=", a,
                " xyz = <xyz> + as*eigVect(*,iegV)");
      for (int e = 1; e <= bb.nProtBB; ++e) {
        const int b = bb.atomNumbProtBBList[e];
        if (e <= nMoved) {
          const int k = essModeAtSet == 2 ? e : (e - 1) / bb.nBBatName + 1;
          for (int c = 1; c <= 3; ++c)
            at3(modeFile.xyz, b)[c] =
                at3(ave, b)[c] + amp * a * v[colMajor(essModeNMAX, 3 * (k - 1) + c, j)];
        }
        writePdbAtom(unit, b, modeFile.xyz);
      }
      writeStatus(1, " file:" + std::string(name.view()) + " is written ...");
      closeUnit(unit);
    }
  }
}

}  // namespace zx
