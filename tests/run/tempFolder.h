// Test helpers: a fresh temporary working folder for tests that write files, and whole-file
// reads and writes.
#pragma once
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace zxtest {

// Makes a fresh folder under /tmp and changes into it; the destructor goes back and removes it.
class TempFolder {
 public:
  TempFolder() {
    if (getcwd(home_, sizeof home_) == nullptr) std::abort();
    char tmpl[] = "/tmp/zx_test_XXXXXX";
    if (mkdtemp(tmpl) == nullptr || chdir(tmpl) != 0) std::abort();
    dir_ = tmpl;
  }
  ~TempFolder() {
    if (chdir(home_) != 0) std::abort();
    const std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) std::abort();
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return dir_; }

 private:
  char home_[PATH_MAX];
  std::string dir_;
};

inline std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void put(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

}  // namespace zxtest
