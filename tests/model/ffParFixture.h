// Test fixture of the force-field readers: a fresh folder with the run log open, a
// parameter file written from text, and the stop of a stage.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../testutil/testState.h"
#include "records/record.h"
#include "io/stop.h"
#include "io/units.h"

namespace zxtest {

class FFparTest : public testing::Test {
 protected:
  // Writes the parameter file and returns its name.
  zx::Text<80> parFile(const std::string& text, const char* name = "par.dat") {
    put(name, text);
    return zx::Text<80>(name);
  }
  std::string log() const { return runLog_.text(); }
  // Runs f and returns the status of the stop it ends with (-1: no stop).
  template <class F>
  int stopStatus(F f) {
    return stopStatusOf(f);
  }
  // Runs f, which must stop the run as a fatal condition, and returns standard output.
  template <class F>
  std::string fatalStdout(F f) {
    testing::internal::CaptureStdout();
    const int status = stopStatus(f);
    zx::flushUnit(zx::stdOutUnit);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, zx::exitFatal) << out;
    return out;
  }
  TempRunLog runLog_;
};

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace zxtest
