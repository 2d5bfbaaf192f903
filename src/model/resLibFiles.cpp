// The three residue-library files of the data home.
#include <string>

#include "model/resLib.h"
#include "records/runOptions.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

std::string resLibPath(const char* file) {
  // The data home is the first ndirlett characters of HOMEQZ_dir. The file names begin with '/',
  // so plain concatenation yields the path.
  return std::string(filedat00.HOMEQZ_dir.view().substr(0, size_t(filedat00.ndirlett))) + file;
}

// Opened "old", so each file must already exist; the names are logged after all three opens.
void openResLibFiles() {
  const std::string fInt = resLibPath(resLibFileInt);
  const std::string fBeg = resLibPath(resLibFileBeg);
  const std::string fFin = resLibPath(resLibFileFin);
  openUnit(resLibUnitInt, fInt, "old");
  openUnit(resLibUnitBeg, fBeg, "old");
  openUnit(resLibUnitFin, fFin, "old");
  writeLog("ZMfile:", fInt);
  writeLog("ZMfileBEG:", fBeg);
  writeLog("ZMfileFIN:", fFin);
}

void closeResLibFiles() {
  closeUnit(resLibUnitInt);
  closeUnit(resLibUnitBeg);
  closeUnit(resLibUnitFin);
}

}  // namespace zx
