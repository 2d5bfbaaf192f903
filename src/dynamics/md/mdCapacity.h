// The capacity stops of a dynamics call: its stored snapshots and its numbered files.
#pragma once
#include <string>
#include <string_view>

#include "dynamics/md/mdRun.h"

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

// The step count of a call of levels lv that starts at step `stepOffset` (a restart file's
// "$nstep:") must stay within the largest count of a step (2147483647): else the run stops
// before the first step, naming the offset, the steps of the call and the largest count.
void checkStepCount(const std::string& tag, int stepOffset, const MdLevels& lv);

constexpr int nNumberedFileMAX = 9999;  // numbered snapshot files: four digits in their names

// A numbered file n of the kind `what` (its number has four digits): n above 9999 logs
// "mdRun: ERROR!:number of <what> > 9999 " and the count, and stops the run.
void checkNumberedFileCount(std::string_view what, int n);

}  // namespace zx
