#include "runDir.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "records/record.h"
#include "records/runControl.h"
#include "run/status.h"
#include "run/units.h"

namespace zxtest {

RunDir::RunDir() : home_(std::filesystem::current_path()) {
  char tmpl[] = "/tmp/zxtestXXXXXX";
  dir_ = ::mkdtemp(tmpl);
  std::filesystem::current_path(dir_);
  zx::closeAllUnits();
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
  zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
  zx::openUnit(zx::stdOutUnit, "stdout.txt", "replace");
}

RunDir::~RunDir() {
  zx::closeAllUnits();
  std::filesystem::current_path(home_);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void RunDir::write(const std::string& name, const std::string& text) const {
  std::ofstream(dir_ / name, std::ios::binary) << text;
}

std::string RunDir::read(const std::string& name) const {
  for (int u = 0; u <= zx::unitMAX; ++u) zx::flushUnit(u);
  std::ifstream f(dir_ / name, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string testDataPath(const std::string& rel) { return std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/" + rel; }

}  // namespace zxtest
