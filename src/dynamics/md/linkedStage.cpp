/*
 * Reports an unlinked stage twice, as an ERROR line on the run log and as an error record, then
 * stops the run through stopFatal.
 */
#include "dynamics/md/linkedStage.h"

#include <string>

#include "io/status.h"
#include "io/stop.h"

namespace zx {

void missingLinkedStage(const char* routine, const char* target, const char* stage) {
  writeLog(std::string(routine) + ": ERROR! no " + stage + " linked to " + target);
  writeErrorRecord(std::string(" ") + routine + ": no " + stage + " linked");
  stopFatal();
}

}  // namespace zx
