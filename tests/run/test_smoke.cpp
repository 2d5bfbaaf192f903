#include <gtest/gtest.h>

#include "run/program.h"
#include "records/record.h"

TEST(Program, StopsCleanly) {
  EXPECT_EQ(zx::runProgram(std::vector<std::string>{}), 0);
  EXPECT_GT(zx::registeredRecordCount(), 0);
}
