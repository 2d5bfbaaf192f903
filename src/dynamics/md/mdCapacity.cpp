/*
 * Works out how many steps and snapshots a dynamics call of levels lv will make, and stops the run
 * before its first step when the snapshot store, the int step counter or the four-digit file
 * numbering would overflow. The step count is the product (nOuterStep + 1)·nTimeInF2·nF2InF3,
 * formed in long or long long so the product itself does not overflow int. Each check that fails
 * logs its figures, writes an error record that names the setting to change and the value that
 * would fit, and then calls stopFatal.
 */
#include "dynamics/md/mdCapacity.h"

#include <algorithm>
#include <limits>
#include <string>

#include "records/defgeom.h"
#include "records/engXYZtra.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

int mdSnapshotCount(const MdLevels& lv, int writeTraFile, int nwtra) {
  if (writeTraFile <= 0) return 0;
  // Example: nOuterStep 9, nTimeInF2 10, nF2InF3 5 give 500 steps; with nwtra 50 that is 10
  // snapshots. The quotient is clamped to the largest int before the cast.
  const long nSteps = long(lv.nOuterStep + 1) * lv.nTimeInF2 * lv.nF2InF3;
  return int(std::min(nSteps / nwtra, long(std::numeric_limits<int>::max())));
}

int fittingOutputInterval(const MdLevels& lv) {
  const long outer = long(lv.nTimeInF2) * lv.nF2InF3;
  const long nSteps = long(lv.nOuterStep + 1) * outer;
  // least is the smallest interval whose quotient nSteps / least is at most nstepTraMAX. Example:
  // 500 steps and nstepTraMAX 99 give 500 / 100 + 1 = 6, and 500 / 6 = 83.
  const long least = nSteps / (nstepTraMAX + 1) + 1;  // nSteps div least <= nstepTraMAX
  // least is rounded up to a whole number of outer steps (nTimeInF2·nF2InF3). Example: least 6
  // with outer 50 gives 50.
  const long fit = (least + outer - 1) / outer * outer;
  return int(std::min(fit, long(std::numeric_limits<int>::max())));
}

int checkSnapshotCapacity(const std::string& tag, const MdLevels& lv, int writeTraFile,
                          int nwtra, std::string_view steps, std::string_view interval) {
  const int nOut = mdSnapshotCount(lv, writeTraFile, nwtra);
  // Only this path returns; past it, the error is reported and stopFatal ends the run.
  if (nOut <= nstepTraMAX) return nOut;
  const long nSteps = long(lv.nOuterStep + 1) * lv.nTimeInF2 * lv.nF2InF3;
  const int fit = fittingOutputInterval(lv);
  writeLog("ERROR: " + tag + ": nstepTraMAX is SMALL (engXYZtra)!");
  writeLog(tag + ": time steps:", int(nSteps), " output interval nwtra:", nwtra,
           " snapshots:", nOut, " allowed nstepTraMAX:", nstepTraMAX,
           " (capacity group engXYZtra)");
  // Without a named step setting, the record speaks of "the call".
  const std::string what = steps.empty() ? std::string("the call") : std::string(steps);
  writeErrorRecord(" " + tag + ": " + what + " runs", int(nSteps), " time steps: " +
                   std::string(interval), nwtra, " stores", nOut,
                   " snapshots, more than the", nstepTraMAX,
                   " the snapshot store holds (nstepTraMAX, engXYZtra): set " +
                   std::string(interval) + " to at least", fit);
  stopFatal();
}

void checkStepCount(const std::string& tag, int stepOffset, const MdLevels& lv) {
  const long long nSteps = (long long)(lv.nOuterStep + 1) * lv.nTimeInF2 * lv.nF2InF3;
  const long long most = std::numeric_limits<int>::max();
  // A negative offset, or an offset whose sum with the call's steps passes the largest int, stops
  // the run. Example: with 500 steps, any start past 2147483147 stops.
  if (stepOffset >= 0 && stepOffset + nSteps <= most) return;
  writeLog("ERROR: " + tag + ": step count past the largest", int(most));
  writeErrorRecord(" " + tag + ": the call starts at step", stepOffset, " (the restart file's "
                   "$nstep:) and runs " + std::to_string(nSteps) + " steps: the step count "
                   "would pass", int(most), ", the largest this program counts; start from a "
                   "file whose $nstep: is at most " + std::to_string(most - nSteps));
  stopFatal();
}

void checkNumberedFileCount(std::string_view what, int n) {
  // Counts up to 9999 fit the four digits of a numbered file name; only larger counts stop the
  // run.
  if (n <= nNumberedFileMAX) return;
  writeLog(std::string("mdRun: ERROR!:number of ") + std::string(what) + " > 9999 ");
  writeLog("mdRun: numbered files needed:", n);
  writeErrorRecord(" mdRun: " + std::string(what), n,
                   " numbered files, more than the four digits of their names hold (9999)");
  stopFatal();
}

}  // namespace zx
