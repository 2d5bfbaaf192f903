// The three residue-library files of the data home.
#include <string>

#include "model/library/resLib.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

// Files are opened "old", so a missing one fails at the open. Names come from homeFileName and are
// logged once all three are open.
void openResLibFiles() {
  const std::string fInt = homeFileName(resLibFileInt);
  const std::string fBeg = homeFileName(resLibFileBeg);
  const std::string fFin = homeFileName(resLibFileFin);
  openUnit(resLibUnitInt, fInt, "old");
  openUnit(resLibUnitBeg, fBeg, "old");
  openUnit(resLibUnitFin, fFin, "old");
  writeLog("ZMfile:", fInt);
  writeLog("ZMfileBEG:", fBeg);
  writeLog("ZMfileFIN:", fFin);
}

// Closes the same three fixed units that openResLibFiles opened.
void closeResLibFiles() {
  closeUnit(resLibUnitInt);
  closeUnit(resLibUnitBeg);
  closeUnit(resLibUnitFin);
}

}  // namespace zx
