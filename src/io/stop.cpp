#include "io/stop.h"

#include <cstdio>
#include <exception>

#include "io/units.h"

namespace zx {

void stopRun() { throw RunStop{exitNormal}; }
void stopFatal() { throw RunStop{exitFatal}; }

int runGuarded(void (*entry)()) {
  int status = exitNormal;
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
  return status;
}

}  // namespace zx
