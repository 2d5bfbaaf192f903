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

namespace {

// The MOVRES records of the open file, read again from its start to its end line.
int countMovresRecords(int unit) {
  // Rewinding moves the file to its start. The caller only uses this when it is about to stop the
  // run.
  rewindUnit(unit);
  int n = 0;
  std::string line;
  while (readLine(unit, line, 80)) {
    // "end" or "END" in the first three columns ends the count, and only lines tagged "MOVRES" in
    // their first six columns are counted.
    if (line.compare(0, 3, "end") == 0 || line.compare(0, 3, "END") == 0) break;
    if (line.compare(0, 6, "MOVRES") == 0) ++n;
  }
  return n;
}

}  // namespace

void readLoopInf(const Text<80>& file, int nLoopCap, int& nLoop, std::span<int> resEndLoop) {
  // Index 0 of the span is unused, so the capacity is the smaller of nLoopCap and (size - 1)/2.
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
  // The lambda recounts every record of the file so the message can give the full number against
  // the capacity.
  readDefResidueRanges("readLoopInf", name, unit, "MOVRES", cap, true, nLoop, resEndLoop, [&] {
    const std::string n = std::to_string(countMovresRecords(unit));
    writeLog("ERROR!:readLoopInf: ", n, " MOVRES records in ", name, ", more than the ", std::to_string(cap), " loops of nLoopMAX");
    writeErrorRecord(" movingRes inp file ", name, " holds ", n, " MOVRES records, more than the ", std::to_string(cap),
                     " loops this program holds: join neighbouring loops into one record, or run the loops in parts");
    stopFatal();
  });
  closeUnit(unit);

  // An empty file is only a warning, and the run goes on with no loop.
  if (nLoop == 0) writeLog("WARNING! readLoopInf: no MOVRES record in ", name, ": no atom moves");
  writeLog("readLoopInf:nLoop:", nLoop);
  // Only resEndLoop[1..2·nLoop] is logged.
  writeLog("resEndLoop():", std::span<const int>(resEndLoop.data() + 1, size_t(2 * nLoop)));
}

}  // namespace zx
