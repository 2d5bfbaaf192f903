// readLoopInf: the loops of the moving-residue file.
#include <algorithm>
#include <string>

#include "model/input/defFile.h"
#include "model/definitions/loopSets.h"
#include "records/runControl.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {

void readLoopInf(const Text<80>& file, int nLoopCap, int& nLoop, std::span<int> resEndLoop) {
  const int cap = std::min(nLoopCap, int((resEndLoop.size() - 1) / 2));
  std::fill(resEndLoop.begin(), resEndLoop.end(), 0);
  nLoop = 0;

  const std::string name = defFileName(file.view());
  if (!fileExists(name)) {
    writeLog("ERROR:UseINp movingRes inp file:", name, " does not exist");
    writeErrorRecord(" movingRes inp file  ", name, " does not exist");
    stopFatal();
  }

  const int unit = kanal01.kanalLoopInf;
  openUnit(unit, name, "old");
  readDefResidueRanges("readLoopInf", name, unit, "MOVRES", cap, true, nLoop, resEndLoop, [&] {
    writeLog("ERROR!:readLoopInf: more than", cap, " MOVRES records in ", name);
    writeLog("       increase param nLoopMAX in loopInfo");
    writeErrorRecord(" movingRes inp file  ", name, " has more than", cap,
                     " MOVRES records, increase param nLoopMAX in loopInfo");
    stopFatal();
  });
  closeUnit(unit);

  if (nLoop == 0) writeLog("WARNING! readLoopInf: no MOVRES record in ", name, ": no atom moves");
  writeLog("readLoopInf:nLoop:", nLoop);
  writeLog("resEndLoop():", std::span<const int>(resEndLoop.data() + 1, size_t(2 * nLoop)));
}

}  // namespace zx
