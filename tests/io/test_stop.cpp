// The three exit statuses, each observed through runGuarded without a child process.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "io/status.h"
#include "io/stop.h"
#include "../testutil/testState.h"
#include "io/units.h"

// runGuarded runs an entry and returns the exit status instead of ending the process. A return
// without a stop maps to the normal status; an escaping standard exception maps to the fatal
// status.
TEST(Stop, ExitStatuses) {
  struct Case {
    const char* what;
    // Captureless lambdas convert to this plain function pointer.
    void (*entry)();
    int want;
  } cases[] = {
      {"returns without a stop", [] {}, zx::exitNormal},
      {"normal STOP", [] { zx::stopRun(); }, zx::exitNormal},
      {"fatal condition", [] { zx::stopFatal(); }, zx::exitFatal},
      {"I/O error: missing old file", [] { zx::openUnit(11, "/nonexistent/zx.dat", "old"); },
       zx::exitIoError},
      {"I/O error: unit not open", [] { zx::writeLine(77, "x"); }, zx::exitIoError},
      {"I/O error: bad field", [] { int v; zx::readFmtRec(-1, "x", "(I1)", v); }, zx::exitIoError},
      {"internal exception", [] { throw std::runtime_error("boom"); }, zx::exitFatal},
  };
  for (const Case& c : cases) {
    // Messages on standard error are captured only to keep them out of the test output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(zx::runGuarded(c.entry), c.want) << c.what;
    testing::internal::GetCapturedStderr();
  }
}

TEST(Stop, EveryStopClosesTheUnits) {
  zxtest::TempFolder folder;
  // The unary + turns each lambda into a function pointer, giving the list one element type. Both
  // stop kinds must close unit 60 after its record reaches the file.
  for (void (*entry)() : {+[] { zx::openUnit(60, "s.txt", "replace"); zx::writeLine(60, "x"); zx::stopRun(); },
                          +[] { zx::openUnit(60, "s.txt", "replace"); zx::writeLine(60, "x"); zx::stopFatal(); }}) {
    zx::runGuarded(entry);
    EXPECT_FALSE(zx::unitIsOpen(60));
    EXPECT_EQ(zxtest::slurp("s.txt"), "x\n");  // flushed before the exit
  }
}

TEST(Stop, FatalConditionWritesItsErrorRecordOnStandardOutput) {
  // Records and the unit table are reset before and after the run, so state left by other tests
  // does not change the expected output.
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
  testing::internal::CaptureStdout();
  // The status record and then the error record must both appear on standard output before the
  // fatal stop.
  const int status = zx::runGuarded([] {
    zx::writeStatus(zx::status02.statusIncMD, "stage");
    zx::writeErrorRecord(" no atoms:", 0);
    zx::stopFatal();
  });
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, zx::exitFatal);
  EXPECT_EQ(out, "Status: 4 run ZephALIX ...        stage\nError: no atoms: 0\n");
  zx::resetAllRecords();
}
