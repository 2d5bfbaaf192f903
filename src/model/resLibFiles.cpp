// The three residue-library files of the data home.
#include <string>

#include "model/resLib.h"
#include "run/status.h"
#include "run/units.h"

namespace zx {

std::string resLibPath(std::string_view dataHome, const char* file) { return std::string(dataHome) + file; }

void openResLibFiles(std::string_view dataHome) {
  const std::string fInt = resLibPath(dataHome, resLibFileInt);
  const std::string fBeg = resLibPath(dataHome, resLibFileBeg);
  const std::string fFin = resLibPath(dataHome, resLibFileFin);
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
