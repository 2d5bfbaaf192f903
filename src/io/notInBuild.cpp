/*
 * Writes the run-log record, then the error record, and ends the run through stopFatal, which does
 * not return.
 */
#include "io/notInBuild.h"

#include <string>

#include "io/status.h"
#include "io/stop.h"

namespace zx {

void stopNotInBuild(const char* routine, const char* kind, const char* what) {
  writeLog(std::string(routine) + ": ERROR! not available in this build: " + what);
  writeErrorRecord(std::string(" ") + kind + ": not available in this build: " + what);
  stopFatal();
}

}  // namespace zx
