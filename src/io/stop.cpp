#include "io/stop.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include <string>

#include "io/runLock.h"
#include "io/units.h"
#include "records/runControl.h"
#include "records/runOptions.h"

namespace zx {

namespace {
void (*fatalStopReport)() = nullptr;
bool reportWritten = false;

extern "C" void onStopSignal(int sig) {
  if (caughtSignal != 0) {  // the second: at once, as the signal's own action ends a process
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    return;
  }
  caughtSignal = sig;
}

const char* signalName(int sig) {
  switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "signal";
  }
}

[[noreturn]] void stopWithReport(int status) {
  runFatalStopReport();
  throw RunStop{status};
}
}  // namespace

void setFatalStopReport(void (*report)()) { fatalStopReport = report; }

void runFatalStopReport() {
  void (*report)() = fatalStopReport;
  if (report == nullptr || reportWritten) return;
  reportWritten = true;  // once per run, also when a stop inside it ends it
  try {
    report();
  } catch (const RunStop&) {
  }
}

void stopRun() { throw RunStop{exitNormal}; }

void stopFatal() {
  if (!stdOutEndsWithError()) {  // every fatal stop ends standard output with an error record
    const std::string log(outfile01.runOutFile.trimmed());
    writeLine(stdOutUnit, "Error: the run stopped on a fatal condition: see the run log" + (log.empty() ? "" : " " + log));
  }
  stopWithReport(exitFatal);
}

void catchStopSignals() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // a write under way is finished, not cut
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

void stopOnSignal(const char* where, long long step) {
  const int sig = caughtSignal;
  const std::string text = std::string(" the run was stopped by ") + signalName(sig) + " (" +
                           std::to_string(sig) + ") at " + where +
                           (step >= 0 ? " " + std::to_string(step) : std::string());
  try {
    if (kanal00.kanalRunOut != stdOutUnit && unitIsOpen(kanal00.kanalRunOut))
      writeLine(kanal00.kanalRunOut, "ERROR!" + text);
  } catch (const RunStop&) {
  }
  writeLine(stdOutUnit, "Error:" + text);
  stopWithReport(exitSignalBase + sig);
}

int runGuarded(void (*entry)()) {
  int status = exitNormal;
  forgetFilesWritten();
  reportWritten = false;
  try {
    entry();
  } catch (const RunStop& s) {
    status = s.status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zephalix: internal error: %s\n", e.what());
    status = exitFatal;
  }
  try {
    closeAllUnits();
  } catch (const RunStop& s) {
    if (status == exitNormal) status = s.status;  // an output that did not reach its file
  }
  releaseRunLock();
  fatalStopReport = nullptr;  // the report of this run's outputs ends with it
  caughtSignal = 0;           // a signal ends the run it stopped
  return status;
}

}  // namespace zx
