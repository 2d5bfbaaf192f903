/*
 * Before any dynamics, predicts the snapshots and numbered files the configured calls will need
 * and stops the run when they exceed nstepTraMAX or nNumberedFileMAX, suggesting an output
 * interval that fits. The prediction replays mdRoundIntervals on a copy of mdrungv for the main
 * run and then each annealing stage, so each call sees the intervals the one before left. SHAKE
 * bond capacity is checked first.
 */
#include "dynamics/mdCapacity.h"

#include <algorithm>
#include <limits>
#include <string>

#include "dynamics/modeAnalysis.h"
#include "dynamics/rigidBody.h"
#include "dynamics/shake.h"
#include "records/defgeom.h"
#include "records/engXYZtra.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

int mdSnapshotCount(const MdLevels& lv, int writeTraFile, int nwtra) {
  if (writeTraFile <= 0) return 0;
  // Total time steps in long against int overflow; snapshots fall at whole multiples of nwtra, so
  // 1000 steps with nwtra 30 give 33.
  const long nSteps = long(lv.nOuterStep + 1) * lv.nTimeInF2 * lv.nF2InF3;
  return int(std::min(nSteps / nwtra, long(std::numeric_limits<int>::max())));
}

int fittingOutputInterval(const MdLevels& lv) {
  // Steps per outer step, since output intervals are whole outer steps.
  const long outer = long(lv.nTimeInF2) * lv.nF2InF3;
  const long nSteps = long(lv.nOuterStep + 1) * outer;
  // With nstepTraMAX 100 and 1000 steps: least = 1000/101 + 1 = 10, and 1000/10 = 100 fits.
  const long least = nSteps / (nstepTraMAX + 1) + 1;  // nSteps div least <= nstepTraMAX
  // Rounded up to a whole outer step so mdRoundIntervals keeps it: with 4 steps per outer step, 10
  // becomes 12.
  const long fit = (least + outer - 1) / outer * outer;
  return int(std::min(fit, long(std::numeric_limits<int>::max())));
}

int checkSnapshotCapacity(const std::string& tag, const MdLevels& lv, int writeTraFile,
                          int nwtra, std::string_view steps, std::string_view interval) {
  const int nOut = mdSnapshotCount(lv, writeTraFile, nwtra);
  // Within capacity the count comes back; past this point the function only reports and stops.
  if (nOut <= nstepTraMAX) return nOut;
  const long nSteps = long(lv.nOuterStep + 1) * lv.nTimeInF2 * lv.nF2InF3;
  const int fit = fittingOutputInterval(lv);
  writeLog("ERROR: " + tag + ": nstepTraMAX is SMALL (engXYZtra)!");
  writeLog(tag + ": time steps:", int(nSteps), " output interval nwtra:", nwtra,
           " snapshots:", nOut, " allowed nstepTraMAX:", nstepTraMAX,
           " (capacity group engXYZtra)");
  // An empty steps text names "the call".
  const std::string what = steps.empty() ? std::string("the call") : std::string(steps);
  writeErrorRecord(" " + tag + ": " + what + " runs", int(nSteps), " time steps: " +
                   std::string(interval), nwtra, " stores", nOut,
                   " snapshots, more than the", nstepTraMAX,
                   " the snapshot store holds (nstepTraMAX, engXYZtra): set " +
                   std::string(interval) + " to at least", fit);
  stopFatal();
}

void checkNumberedFileCount(std::string_view what, int n) {
  // Up to nNumberedFileMAX is allowed; the messages name 9999 as the four-digit limit.
  if (n <= nNumberedFileMAX) return;
  writeLog(std::string("mdRun: ERROR!:number of ") + std::string(what) + " > 9999 ");
  writeLog("mdRun: numbered files needed:", n);
  writeErrorRecord(" mdRun: " + std::string(what), n,
                   " numbered files, more than the four digits of their names hold (9999)");
  stopFatal();
}

namespace {

void checkShakeBonds() {
  if (shake01.shake <= 0) return;
  // Rigid-body runs give the topology's bonds and moving-atom flags to initRigBodyShake; others
  // check only the count of constrained bonds from defgeom12.
  if (option_par.OPT_RigidBodyMd == 1)
    initRigBodyShake(shake01.shake, topologyShakeBonds(), moveatom.mvFlag);
  else
    checkShakeCapacity(shakeBondCount(shake01.shake, defgeom12.nbond12, defgeom12.nbond12nH));
}

}  // namespace

void checkDynamicsCapacities() {
  const OptionPar& o = option_par;
  // Nothing is checked unless OPT_doZOvu is 1.
  if (o.OPT_doZOvu != 1) return;
  checkShakeBonds();

  // The calls round the intervals of mdrungv in place, each after the one before it.
  Mdrungv g = mdrungv;
  int nFiles = 0, lastSnap = 0;
  auto call = [&](int ntimeMX, int stage) {
    const MdLevels lv = mdRoundIntervals(ntimeMX, g.updateR1PL, g.updateR2PL, g.ntimeF1,
                                         g.ntimeF2, g.ntimeF3, g.nwtra);
    // writeTraFile is taken as 1, counting the snapshots as if output were written.
    lastSnap = mdSnapshotCount(lv, 1, g.nwtra);
    if (lastSnap > nstepTraMAX) {
      if (stage == 0) writeLog("checkDynamicsCapacities: the dynamics run (runMDnstep)");
      else writeLog("checkDynamicsCapacities: annealing stage", stage, " of", saprot.nSAstep);
      const std::string steps = stage == 0 ? "$runMDnstep " + std::to_string(ntimeMX)
                                           : "annealing stage " + std::to_string(stage) +
                                                 " (" + std::to_string(ntimeMX) + " steps)";
      checkSnapshotCapacity("mdRun", lv, 1, g.nwtra, steps, "$nwtra");
    }
    // Running total over the main run and every stage, checked after each addition.
    nFiles += lastSnap;
    checkNumberedFileCount("nRecPdb", nFiles);
  };
  call(g.ntimeMX, 0);
  if (o.OPT_VOVO == 1)
    for (int j = 1; j <= saprot.nSAstep; ++j) call(int(saprot.SAprotcol[j][1]), j);
  // Mode-analysis capacity is checked only when the last call stores at least one snapshot.
  if (o.OPT_EssModeAnalys == 1 && lastSnap > 0) checkModeAtomCapacity();
}

}  // namespace zx
