/*
 * Reports the bridging waters in two places. The run log gets a table of each water's oxygen
 * position and binding energy. A PDB-style file gets REMARKs with each bridge's energy and
 * charges, ATOM records with three atoms per water, and CONECT records bonding each oxygen to its
 * two hydrogens.
 */
#include "solvation/writeWatBridges.h"

#include <string>

#include "model/input/pdbAtomName.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/waterBridges.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtBridgeRow = "(I6,3F9.3,F10.2)";
const char* const fmtBridgeRemark = "(A10,A7,I5,A12,F8.2,A13,3F8.3)";
const char* const fmtBridgeAtom = "(A6,I5,1X,A4,1X,A3,1X,A1,I4,4X,3F8.3,2F6.2,10X,A2)";
const char* const fmtBridgeBonds = "(A6,3I5)";

}  // namespace

void writewBrgWmoLXYZ() {
  const int n = solwbrg01.nWBrgNow;
  const int log = kanal00.kanalRunOut;
  writeLog("WaterBridge molecules: strong bound water");
  writeLog("            X Y Z        bindingEng(kcal/mol)");
  for (int w = 1; w <= n; ++w) {
    // Water w owns atoms 3w-2, 3w-1 and 3w, and the first is read as its oxygen; for example, w =
    // 2 reads atom 4.
    const float* o = at3(solwbrg03.wMolXYZ, 3 * w - 2);
    writeFmt(log, fmtBridgeRow, w, o[1], o[2], o[3], solwbrg02.wBrgEpotQ[w]);
  }
  writeLog("WaterBridge molecules: nWBrgNow:", n);
  const int u = kanal05.kanalSolvPDB;
  openUnit(u, solwbrg05.wBrgXYZFile.view(), "unknown");
  writeFree(u, "writeEFSolModWBrgXYZ: ");
  for (int w = 1; w <= n; ++w) {
    // The pointer starts one entry early, so q[1], q[2] and q[3] are entries 3w-2, 3w-1 and 3w of
    // wMolQ.
    const float* q = solwbrg03.wMolQ + 3 * w - 3;
    writeFmt(u, fmtBridgeRemark, "REMARK   1", " bridge", w, " E(kcal/mol)", solwbrg02.wBrgEpotQ[w], " q(e) O H1 H2",
             q[1], q[2], q[3]);
  }
  for (int k = 1; k <= 3 * n; ++k) {
    // (k + 2) / 3 maps atoms 1-3 to water 1 and 4-6 to water 2.
    const int w = (k + 2) / 3;
    const float* x = at3(solwbrg03.wMolXYZ, k);
    const Text<4>& name = solwbrg04.wMolAtName[k];
    const std::string res(solwbrg04.wMolResName[w].view().substr(0, 3));
    const std::string element = std::string(" ") + name.at(1);
    writeFmt(u, fmtBridgeAtom, "ATOM  ", k, pdbNameColumns(name), res, " ", w, x[1], x[2], x[3], 1.0f, 0.0f,
             element);
  }
  // The bonds of each water (O-H1, O-H2): its names are not those of a standard water, from
  // which a reader would take them.
  for (int w = 1; w <= n; ++w) writeFmt(u, fmtBridgeBonds, "CONECT", 3 * w - 2, 3 * w - 1, 3 * w);
  closeUnit(u);
}

}  // namespace zx
