// defineRestraints, defineRigidBodies: steps 15 and 16 of the run sequence, the restraint
// and rigid-body definitions.
#include "run/restraintSetup.h"

#include <string>

#include "dynamics/rigidBody.h"
#include "model/restraintDefs.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

void defineRestraints() {
  const OptionPar& o = option_par;
  restr1inf01.nRestr1atom = 0;
  restr1seg01.nSeg = 0;
  if (o.OPT_harmAt1PosRst == 1) {
    readRestr1AtInf(restr1inf00.restr1File, nRestrSegMAX, restr1seg01, restr1inf01.resRest1AtLine);
    initRestr1AtList(restr1seg01, restr1inf01.resRest1AtLine, restr1inf01);
  }
  restr1hw01.nRestr1HWatom = 0;
  restr1seg02.nSeg = 0;
  // (The target positions, option_par.OPT_targAtPos, are switched on by no keyword.)
  if (o.OPT_HW1MolPosRst == 1) {
    readRestr1MolHW(restr1hw00.harmMol1RsFile, nRestrSegMAX, restr1seg02);
    initRestr1MHWAtList(restr1seg02, restr1hw01);
  }
  if (o.OPT_harmRes1PosRst == 1) {
    if (o.OPT_SolvateExWat == 0) restr1rhw02.nRestr1RHWSeg = 0;
    readRestr1ResHW(1, restr1rhw00.harmRes1RsFile, nRestrSegMAX, restr1rhw02.nRestr1RHWSeg,
                    restr1rhw01.resEndRestr1RHW);
  }
  if (o.OPT_SolvateExWat == 1 || o.OPT_harmRes1PosRst == 1)
    initRestr1RHWAtList(restr1rhw02.nRestr1RHWSeg, restr1rhw01.resEndRestr1RHW, restr1rhw03);
  Restrdista21& d = restrdista21;
  d.nRestrDistA2 = 0;
  if (o.OPT_restrDistA2 == 1) {
    readRestrDistA2(restrdista20.restrA2File, nRestrDistA2MX, d);
    writeLog("ZephALIX_main: nRestrDistA2:", d.nRestrDistA2);
    std::string list = "ZephALIX_main: restrDistA2List:";
    for (int n = 1; n <= d.nRestrDistA2; ++n)
      list += freeRec(d.restrDistA2List[2 * n - 1], d.restrDistA2List[2 * n],
                      d.restrDistA2DistHK[2 * n - 1], d.restrDistA2DistHK[2 * n]);
    writeLog(list);
    writeLog("- - - - - - - - - - - - - - - - - - - - - -");
  }
}

void defineRigidBodies() {
  const OptionPar& o = option_par;
  if (o.OPT_RigidBodyMd == 0 && o.OPT_RigidBodyCADist == 0) return;
  readRigBodyRes(rigbodyd00.rgbFile, nRigBodyMAX, rigbodyd010);
  initRigBodyAtList(rigbodyd010);
  if (o.OPT_RigidBodyCADist == 1)
    initRigBodyCA2List(rigbody011.cAcARigBodyHK, rigbodyd010, pdbinfo2.atomName,
                       pdbinfo4.atomXYZ, nRestrDistA2MX, restrdista21);
}

}  // namespace zx
