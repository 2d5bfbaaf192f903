#include "dynamics/md/mdOutputTail.h"

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/linkedStage.h"
#include "energy/forceReports.h"
#include "energy/hb128Triplets.h"
#include "math/molrotate.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace zx {

void mdOutputTail() {
  const int natom = pdbinfo3a.natom;
  const float* xyz = mdatxyz.atomXYZmd;
  initSwap01(natom, xyz, pdbinfo4.atomXYZ);
  // The dynamics refreshes the triplets only at list updates and evaluates them before its
  // last step: the table describes the final structure itself.
  if (option_par.OPT_hBond128 != 0) {
    requiredStage(mdStartStages().buildHb128Triplets, "mdOutputTail", "the dynamics output",
                  "hb128 triplet build")(xyz);
    setHb128TermWeights();
    hb128TripletsEforce(xyz, natom, true, enforcef1.engHb128, enforcef1.hBHxY128force);
  }
  printHb128EngForces();
  // The solvation files (the bridging waters, the surface dots) follow in the main
  // program's output tail.
}

}  // namespace zx
