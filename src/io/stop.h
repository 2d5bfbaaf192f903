// Ending the run. Every stop goes through one exception, caught by the process entry
// (runProgram), which flushes and closes every unit and returns the exit status:
//   0  normal STOP at the end of the run sequence;
//   1  a fatal condition (its log and "Error:" records are written before the stop);
//   2  an I/O-layer error (a file that cannot be opened, a field that cannot be read).
#pragma once
#include <string>

namespace zx {

constexpr int exitNormal = 0;
constexpr int exitFatal = 1;
constexpr int exitIoError = 2;

struct RunStop {
  int status;
};

[[noreturn]] void stopRun();    // normal STOP
// STOP after a fatal condition; when standard output does not end with an "Error:" record
// (the stage wrote none), one that names the run log is written first.
[[noreturn]] void stopFatal();
// A report that every fatal stop writes after its "Error:" record (the outputs of the run);
// a stop inside the report ends the run without it.
void setFatalStopReport(void (*report)());

// Runs a program entry as the process does: catches the stop, closes every unit and
// returns the exit status. Tests call stages through it to observe their stop.
int runGuarded(void (*entry)());

}  // namespace zx
