// The state a test runs a routine in: a fresh temporary working folder, the records at their
// start state with the unit table set, the run log on "run.log" and standard output (status
// and error records) on "stdout.txt" of that folder, and whole-file reads and writes.
// Header-only so that the benchmarks can use it too.
//   TempFolder    a fresh folder the test works in, removed with everything in it at the end;
//   TempRunLog    TempFolder, fresh program state, the run log open (text() reads it);
//   RunDir        TempRunLog, standard output caught too (read, write, log, out);
//   OutputCapture RunDir with the run log and standard output as lists of lines.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "records/record.h"

namespace zxtest {

inline std::string slurp(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void put(const char* name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

// A file of the project's test data (tests/data/...).
inline std::string testDataPath(const std::string& rel) {
  return std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/" + rel;
}

// Every record at its start state, the unit table filled and the status records set.
inline void freshProgramState() {
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
}

// Makes a fresh folder in the temporary folder and changes into it; the destructor goes back
// and removes it with everything in it (kept when ZX_KEEP is set, to look at what a test wrote).
class TempFolder {
 public:
  TempFolder() {
    home_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zx_test_XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    std::filesystem::current_path(dir_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::current_path(home_, ec);
    if (ec) std::abort();
    if (!std::getenv("ZX_KEEP")) std::filesystem::remove_all(dir_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path home_, dir_;
};

// A fresh temporary folder holding the run log, with the program state fresh, so that routines
// writing on the run log can be run and checked. The destructor closes every unit.
class TempRunLog {
 public:
  TempRunLog() {
    freshProgramState();
    zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
  }
  ~TempRunLog() { zx::closeAllUnits(); }
  TempRunLog(const TempRunLog&) = delete;
  TempRunLog& operator=(const TempRunLog&) = delete;

  // The run log written so far.
  std::string text() const {
    zx::flushUnit(zx::kanal00.kanalRunOut);
    return slurp((folder_.path() / "run.log").c_str());
  }

 private:
  TempFolder folder_;  // made before the units open, removed after they close
};

// A temporary run folder: the run log open on "run.log", and standard output (status and
// error records) caught on "stdout.txt".
class RunDir {
 public:
  RunDir() { zx::openUnit(zx::stdOutUnit, "stdout.txt", "replace"); }
  // Writes a text file in the run folder.
  void write(const std::string& name, const std::string& text) const { put(name.c_str(), text); }
  // Flushes every unit and returns the file's contents.
  std::string read(const std::string& name) const {
    for (int u = 0; u <= zx::unitMAX; ++u) zx::flushUnit(u);
    return slurp(name.c_str());
  }
  std::string log() const { return read("run.log"); }
  std::string out() const { return read("stdout.txt"); }

 private:
  TempRunLog folder_;
};

// A run folder whose run log and standard output a test reads as lines.
class OutputCapture {
 public:
  std::vector<std::string> log() const { return lines(dir_.log()); }
  std::vector<std::string> stdoutLines() const { return lines(dir_.out()); }

 private:
  static std::vector<std::string> lines(const std::string& text) {
    std::stringstream in(text);
    std::vector<std::string> out;
    for (std::string s; std::getline(in, s);) out.push_back(s);
    return out;
  }
  RunDir dir_;
};

// Runs fn as the process runs a stage; returns the exit status it stopped with (-1: none).
template <class F>
int stopStatusOf(F fn) {
  try {
    fn();
  } catch (const zx::RunStop& s) {
    return s.status;
  }
  return -1;
}

}  // namespace zxtest

// Whole-protein runs of many steps (dynamics, long minimisations, the largest references) run
// in the release build only: under the sanitizers each takes minutes, and the code they drive
// is covered there by the tests on small fixtures.
#if defined(__SANITIZE_ADDRESS__)
#define ZX_RELEASE_BUILD_ONLY() GTEST_SKIP() << "long whole-protein run: release build only"
#else
#define ZX_RELEASE_BUILD_ONLY() static_cast<void>(0)
#endif
