// The capacity stops of the dynamics and analysis stages, and their check at set-up: a run
// whose molecule and settings will overrun a store stops before its first energy
// evaluation, with the message the stage itself would give and the count it would need.
#pragma once
#include <string>
#include <string_view>

#include "dynamics/mdRun.h"

namespace zx {

// The snapshots one dynamics call of levels lv stores (one every nwtra steps, none when
// writeTraFile <= 0). More than nstepTraMAX stop the run, naming the call (tag), the setting
// of its steps (`steps`, such as "$runMDnstep 1000"), its steps, the interval setting
// (`interval`), the count, the capacity and the least interval that fits; returns the count.
int mdSnapshotCount(const MdLevels& lv, int writeTraFile, int nwtra);
int checkSnapshotCapacity(const std::string& tag, const MdLevels& lv, int writeTraFile,
                          int nwtra, std::string_view steps = {},
                          std::string_view interval = "the output interval nwtra");
// The least output interval, a whole number of outer steps, at which a call of levels lv
// stores no more than nstepTraMAX snapshots.
int fittingOutputInterval(const MdLevels& lv);

constexpr int nNumberedFileMAX = 9999;  // numbered snapshot files: four digits in their names

// A numbered file n of the kind `what` (its number has four digits): n above 9999 logs
// "mdRun: ERROR!:number of <what> > 9999 " and the count, and stops the run.
void checkNumberedFileCount(std::string_view what, int n);

// Before the first energy evaluation, when dynamics is switched on: the SHAKE bonds (beside
// the rigid bodies, when those move) against nShBondMX; the snapshots of the plain dynamics
// call and of every annealing stage, their intervals rounded as each call will round them,
// against nstepTraMAX; all their numbered snapshot files against 9999; and, when the mode
// analysis will have snapshots to read, its atom set against essModeAtMAX.
void checkDynamicsCapacities();

}  // namespace zx
