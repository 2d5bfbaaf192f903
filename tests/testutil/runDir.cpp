/*
 * Out-of-line RunDir methods. Construction catches standard output on stdout.txt, and every read
 * flushes all units first, so text still buffered in the program's units reaches the file before
 * it is read.
 */
#include "runDir.h"

#include "../run/tempFolder.h"
#include "io/units.h"

namespace zxtest {

RunDir::RunDir() { zx::openUnit(zx::stdOutUnit, "stdout.txt", "replace"); }

void RunDir::write(const std::string& name, const std::string& text) const { put(name.c_str(), text); }

std::string RunDir::read(const std::string& name) const {
  for (int u = 0; u <= zx::unitMAX; ++u) zx::flushUnit(u);
  return slurp(name.c_str());
}

std::string testDataPath(const std::string& rel) { return std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/" + rel; }

}  // namespace zxtest
