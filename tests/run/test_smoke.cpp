/*
 * Runs the whole program with an empty ZovuPar.inp and no arguments; expects status 0 and some
 * registered records.
 */
#include <gtest/gtest.h>

#include "records/record.h"
#include "run/program.h"
#include "runFixture.h"

class Program : public zxtest::WholeRunTest {};

TEST_F(Program, StopsCleanly) {
  zxtest::put("ZovuPar.inp", "");
  testing::internal::CaptureStdout();
  EXPECT_EQ(zx::runProgram(std::vector<std::string>{}), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_GT(zx::registeredRecordCount(), 0);
}
