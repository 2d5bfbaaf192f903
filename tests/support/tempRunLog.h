// Test fixture helper: a fresh temporary folder holding the run log, with the records reset
// and the unit table set, so that routines writing on the run log can be run and checked.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "records/record.h"
#include "io/status.h"
#include "io/units.h"

namespace zxtest {

class TempRunLog {
 public:
  TempRunLog() {
    zx::resetAllRecords();
    zx::initUnitTable();
    zx::initStatusRecords();
    back_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zxtestXXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    std::filesystem::current_path(dir_);
    zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
  }
  ~TempRunLog() {
    zx::closeAllUnits();
    std::filesystem::current_path(back_);
    std::filesystem::remove_all(dir_);
  }
  TempRunLog(const TempRunLog&) = delete;
  TempRunLog& operator=(const TempRunLog&) = delete;

  // The run log written so far.
  std::string text() const {
    zx::flushUnit(zx::kanal00.kanalRunOut);
    std::ifstream in(dir_ / "run.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path back_, dir_;
};

}  // namespace zxtest
