#include "io/stop.h"

#include <cstdio>
#include <exception>

#include <string>

#include "io/units.h"
#include "records/runOptions.h"

namespace zx {

namespace {
void (*fatalStopReport)() = nullptr;
}

void setFatalStopReport(void (*report)()) { fatalStopReport = report; }

void stopRun() { throw RunStop{exitNormal}; }

void stopFatal() {
  if (!stdOutEndsWithError()) {  // every fatal stop ends standard output with an error record
    const std::string log(outfile01.runOutFile.trimmed());
    writeLine(stdOutUnit, "Error: the run stopped on a fatal condition: see the run log" + (log.empty() ? "" : " " + log));
  }
  if (void (*report)() = fatalStopReport) {
    fatalStopReport = nullptr;  // once per run
    try {
      report();
    } catch (const RunStop&) {
    }
    fatalStopReport = report;
  }
  throw RunStop{exitFatal};
}

int runGuarded(void (*entry)()) {
  int status = exitNormal;
  forgetFilesWritten();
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
  fatalStopReport = nullptr;  // the report of this run's outputs ends with it
  return status;
}

}  // namespace zx
