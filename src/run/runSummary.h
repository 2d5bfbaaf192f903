// The closing summary of a run on standard output, before the count of its warnings: what was
// built, the energies, the dynamics, the clocks and the main files written.
#pragma once

namespace zx {

// Starts the clocks of the run (runclock01); called first by the main program.
void startRunClock();
// The summary lines ("Summary: ...") on standard output.
void writeClosingSummary();
// The last line: the WARNING! lines of the run log, less those that only inform.
void writeWarningCount();

}  // namespace zx
