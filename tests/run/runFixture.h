// Helpers of the run-control tests: a fresh scratch folder per test, file texts, the run log
// and the environment variable of the data home.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "records/record.h"
#include "records/runControl.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "../testutil/testState.h"

namespace zxtest {

inline std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The lines of a text, each without its trailing blanks.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) out.push_back(rtrim(line));
  return out;
}

// Standard output without the lines of the closing summary ("Summary: ..."), whose times
// differ from run to run.
inline std::vector<std::string> withoutSummary(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind("Summary:", 0) != 0) out.push_back(l);
  return out;
}

// Standard output without the lines that hold a clock's reading (the summary's times, the
// wall rates of dynamics), which differ from run to run.
inline std::vector<std::string> withoutClock(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind("Summary: time:", 0) != 0 && l.find("(wall)") == std::string::npos &&
        l.find("by the wall clock") == std::string::npos)
      out.push_back(l);
  return out;
}

inline bool hasLine(const std::vector<std::string>& lines, const std::string& want) {
  for (const auto& l : lines)
    if (l == want) return true;
  return false;
}

// The number of lines that start with `start`.
inline int countLinesStarting(const std::vector<std::string>& lines, const std::string& start) {
  int n = 0;
  for (const std::string& l : lines) n += l.compare(0, start.size(), start) == 0;
  return n;
}

// The value after `label` in the first line of `lines` that starts with it (NaN if none).
inline double valueAfter(const std::vector<std::string>& lines, const std::string& label) {
  for (const std::string& l : lines)
    if (l.compare(0, label.size(), label) == 0) return std::stod(l.substr(label.size()));
  return std::nan("");
}

// Sets or clears an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Each test runs in a fresh temporary folder with every record at its start state, the unit
// table set and ZEPHALIXHOME cleared.
class RunControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace();
    freshProgramState();
  }
  void TearDown() override {
    zx::closeAllUnits();
    folder_.reset();
  }
  // Opens the run log on its unit as "log.txt".
  void openLog() { zx::openUnit(zx::kanal00.kanalRunOut, "log.txt", "unknown"); }
  // Closes every unit and returns the lines of the run log.
  std::vector<std::string> logLines(const std::string& file = "log.txt") {
    zx::closeAllUnits();
    return linesOf(slurp(file.c_str()));
  }
  // Runs fn as the process runs a stage; returns the exit status it stopped with (-1: none).
  template <class F>
  int stopStatusOf(F fn) {
    return zxtest::stopStatusOf(fn);
  }

  std::optional<TempFolder> folder_;
  EnvVar home_{"ZEPHALIXHOME", std::nullopt};
};

// A run folder for the whole program: the data home is "home", a link in the folder to the
// source tree (whose dat/ holds the data files; the short name keeps the path of the tree out
// of the logs), and "./molec.pdb" holds a small protein (villin headpiece, 36 residues).
class ProgramRunTest : public RunControlTest {
 protected:
  void SetUp() override {
    RunControlTest::SetUp();
    std::filesystem::create_directory_symlink(ZEPHALIX_SOURCE_DIR, "home");
    put("molec.pdb", slurp(ZEPHALIX_SOURCE_DIR "/tests/data/pdb/1vii.pdb"));
  }
  EnvVar dataHome_{"ZEPHALIXHOME", "home"};
};

}  // namespace zxtest
