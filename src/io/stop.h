// Ending the run. Every stop goes through one exception, caught by the process entry
// (runProgram), which flushes and closes every unit and returns the exit status:
//   0  normal STOP at the end of the run sequence;
//   1  a fatal condition (its log and "Error:" records are written before the stop);
//   2  an I/O-layer error (a file that cannot be opened, a field that cannot be read);
//   128 + n  signal n (SIGTERM, SIGINT, SIGHUP) caught, the run stopped at its next step.
// Every stop but the normal one writes the stop report (the outputs of the run) after its
// "Error:" record; closing the units then ends the trajectories at their last whole record
// and removes the temporary files of the outputs not finished.
#pragma once
#include <csignal>
#include <string>

namespace zx {

constexpr int exitNormal = 0;
constexpr int exitFatal = 1;
constexpr int exitIoError = 2;
constexpr int exitSignalBase = 128;

struct RunStop {
  int status;
};

[[noreturn]] void stopRun();    // normal STOP
// STOP after a fatal condition; when standard output does not end with an "Error:" record
// (the stage wrote none), one that names the run log is written first.
[[noreturn]] void stopFatal();
// A report that every stop after an error writes after its "Error:" record (the outputs of
// the run), once per run; a stop inside the report ends the run without it.
void setFatalStopReport(void (*report)());
void runFatalStopReport();

// SIGTERM (a batch queue's time limit), SIGINT and SIGHUP: the handler notes the signal and
// the run stops at its next step boundary; a second signal ends the process at once, by the
// signal's own action. Installed by the process entry.
void catchStopSignals();
inline volatile std::sig_atomic_t caughtSignal = 0;
// At a step boundary (`where`: "dynamics step", "minimiser iteration", or a stage; step < 0:
// no step number): a caught signal stops the run with the log line and "Error:" record naming
// the signal and the place, the stop report, exit 128 + signal.
[[noreturn]] void stopOnSignal(const char* where, long long step);
inline void checkStopSignal(const char* where, long long step = -1) {
  if (caughtSignal != 0) stopOnSignal(where, step);
}

// Runs a program entry as the process does: catches the stop, closes every unit, releases
// the run's lock and returns the exit status. Tests call stages through it to observe their
// stop.
int runGuarded(void (*entry)());

}  // namespace zx
