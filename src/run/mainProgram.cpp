// ZephALIX_main: the fixed run sequence of the program.
#include "run/program.h"
#include "run/status.h"
#include "run/stop.h"

namespace zx {

void ZephALIX_main() {
  initUnitTable();
  initStatusRecords();
  writeStatusFirst();
  writeStatus(1, " zephALIX is successivelly finished !");
  stopRun();
}

}  // namespace zx
