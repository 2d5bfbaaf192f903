// Test fixture of the force-field readers: a fresh folder, the run log open on its unit,
// a parameter file written from text, and the stop status of a stage.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../run/tempFolder.h"
#include "records/record.h"
#include "records/runControl.h"
#include "run/status.h"
#include "run/stop.h"
#include "run/units.h"

namespace zxtest {

class FFparTest : public testing::Test {
 protected:
  void SetUp() override {
    zx::resetAllRecords();
    zx::initUnitTable();
    zx::initStatusRecords();
    zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
  }
  void TearDown() override {
    zx::closeAllUnits();
    zx::resetAllRecords();
  }
  // Writes the parameter file and returns its name.
  zx::Text<80> parFile(const std::string& text, const char* name = "par.dat") {
    put(name, text);
    return zx::Text<80>(name);
  }
  std::string log() {
    zx::flushUnit(zx::kanal00.kanalRunOut);
    return slurp("run.log");
  }
  // Runs f and returns the status of the stop it ends with (-1: no stop).
  template <class F>
  int stopStatus(F f) {
    try {
      f();
    } catch (const zx::RunStop& s) {
      return s.status;
    }
    return -1;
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
  TempFolder folder_;
};

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace zxtest
