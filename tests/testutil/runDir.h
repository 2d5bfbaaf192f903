// A fresh temporary run folder for a test (on the shared run-log helper): records reset, the
// unit table filled, the run log open on "run.log", and standard output (status and error
// records) caught on "stdout.txt".
#pragma once
#include <string>

#include "../support/tempRunLog.h"
#include "io/stop.h"

namespace zxtest {

class RunDir {
 public:
  RunDir();
  // Writes a text file in the run folder.
  void write(const std::string& name, const std::string& text) const;
  // Flushes every unit and returns the file's contents.
  std::string read(const std::string& name) const;
  std::string log() const { return read("run.log"); }
  std::string out() const { return read("stdout.txt"); }

 private:
  TempRunLog folder_;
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

// A file of the project's test data (tests/data/...).
std::string testDataPath(const std::string& rel);

}  // namespace zxtest
