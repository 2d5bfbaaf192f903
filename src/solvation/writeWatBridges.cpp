#include "solvation/writeWatBridges.h"

#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/waterBridges.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

void writewBrgWmoLXYZ() {
  writeLog("WaterBridge molecules: strong bound water");
  writeLog("            X Y Z        bindingEng(kcal/mol)");
  const int u = kanal05.kanalSolvPDB;
  openUnit(u, solwbrg05.wBrgXYZFile.view(), "unknown");
  writeFree(u, "writeEFSolModWBrgXYZ: ");
  for (int k = 1; k <= 3 * solwbrg01.nWBrgNow; ++k) {
    const int w = (k + 2) / 3;
    const float* x = at3(solwbrg03.wMolXYZ, k);
    writeFmt(u, "(A4,1X,I6,2X,A4,1X,A4,I4,4X,3F8.3,1X,F8.5,1X,F7.2,1X,F7.2)", "ATOM", k,
             solwbrg04.wMolAtName[k], solwbrg04.wMolResName[w], w, x[1], x[2], x[3],
             solwbrg03.wMolQ[k], solwbrg02.wBrgEpotQ[w]);
  }
  closeUnit(u);
}

}  // namespace zx
