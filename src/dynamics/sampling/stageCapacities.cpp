/*
 * Replays, at set-up and on a copy of the run parameters, how each dynamics call will round its
 * intervals and count its snapshots. From that it checks the SHAKE bonds, the snapshot store, the
 * numbered files and the mode analysis's atom set against their limits before the run starts.
 */
#include "dynamics/sampling/stageCapacities.h"

#include <string>

#include "dynamics/analysis/modeAnalysis.h"
#include "dynamics/integrator/rigidBody.h"
#include "dynamics/integrator/shake.h"
#include "dynamics/md/mdCapacity.h"
#include "records/defgeom.h"
#include "records/engXYZtra.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

void checkShakeBonds() {
  if (shake01.shake <= 0) return;
  // With rigid bodies on, the SHAKE bonds go to the rigid-body set-up with the topology bonds and
  // the moving-atom flags; otherwise only their count is checked.
  if (option_par.OPT_RigidBodyMd == 1)
    initRigBodyShake(shake01.shake, topologyShakeBonds(), moveatom.mvFlag);
  else
    checkShakeCapacity(shakeBondCount(shake01.shake, defgeom12.nbond12, defgeom12.nbond12nH));
}

}  // namespace

void checkDynamicsCapacities() {
  const OptionPar& o = option_par;
  if (o.OPT_doZOvu != 1) return;
  checkShakeBonds();

  // The calls round the intervals of mdrungv in place, each after the one before it.
  Mdrungv g = mdrungv;
  // nFiles sums the snapshots of all calls, since each call's snapshots need numbered files;
  // lastSnap keeps the count of the latest call for the mode-analysis test.
  int nFiles = 0, lastSnap = 0;
  auto call = [&](int ntimeMX, int stage) {
    const MdLevels lv = mdRoundIntervals(ntimeMX, g.updateR1PL, g.updateR2PL, g.ntimeF1,
                                         g.ntimeF2, g.ntimeF3, g.nwtra);
    lastSnap = mdSnapshotCount(lv, 1, g.nwtra);
    if (lastSnap > nstepTraMAX) {
      if (stage == 0) writeLog("checkDynamicsCapacities: the dynamics run (runMDnstep)");
      else writeLog("checkDynamicsCapacities: annealing stage", stage, " of", saprot.nSAstep);
      const std::string steps = stage == 0 ? "$runMDnstep " + std::to_string(ntimeMX)
                                           : "annealing stage " + std::to_string(stage) +
                                                 " (" + std::to_string(ntimeMX) + " steps)";
      checkSnapshotCapacity("mdRun", lv, 1, g.nwtra, steps, "$nwtra");
    }
    nFiles += lastSnap;
    checkNumberedFileCount("nRecPdb", nFiles);
  };
  call(g.ntimeMX, 0);
  if (o.OPT_VOVO == 1)
    for (int j = 1; j <= saprot.nSAstep; ++j) call(int(saprot.SAprotcol[j][1]), j);
  // The mode analysis reads the last call's snapshots, so its atom set is checked only when that
  // call stores at least one.
  if (o.OPT_EssModeAnalys == 1 && lastSnap > 0) checkModeAtomCapacity();
}

}  // namespace zx
