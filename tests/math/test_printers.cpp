// Array printers: lines of 9, 12 and 10 values; nothing for an empty array.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "math/printers.h"
#include "records/record.h"
#include "io/status.h"
#include "../testutil/testState.h"
#include "io/units.h"

namespace {

class Printers : public testing::Test {
 protected:
  void SetUp() override {
    zx::resetAllRecords();
    zx::initUnitTable();
    zx::openUnit(unit, "out.txt", "replace");
  }
  void TearDown() override {
    zx::closeAllUnits();
    zx::resetAllRecords();
  }
  std::string written() {
    zx::closeUnit(unit);
    return zxtest::slurp("out.txt");
  }
  zxtest::TempFolder folder_;
  const int unit = 10;  // the run log's unit, for print10
};

}  // namespace

TEST_F(Printers, Print9rNineValuesPerLine) {
  float a[20 + 1];
  for (int k = 1; k <= 20; ++k) a[k] = float(k) + 0.25f;
  zx::print9r(unit, 20, a);
  std::string want;
  for (int k = 1; k <= 20; ++k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%8.3f", double(k) + 0.25);
    want += buf;
    if (k % 9 == 0 || k == 20) want += '\n';
  }
  EXPECT_EQ(written(), want);  // two full lines and one of 2 values
}

TEST_F(Printers, Print10IntegersOnTheRunLog) {
  int ia[13 + 1];
  for (int k = 1; k <= 13; ++k) ia[k] = k * 100;
  ia[13] = -1234567;  // does not fit six columns
  zx::print10(13, ia);
  std::string want;
  for (int k = 1; k <= 12; ++k) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%6d ", k * 100);
    want += buf;
  }
  want.pop_back();  // a trailing blank is not part of the record
  want += "\n******\n";
  EXPECT_EQ(written(), want);
}

TEST_F(Printers, Print10rTenValuesPerLine) {
  float a[10 + 1];
  for (int k = 1; k <= 10; ++k) a[k] = -1.25f * float(k);
  zx::print10r(unit, 10, a);
  EXPECT_EQ(written(), "   -1.2   -2.5   -3.8   -5.0   -6.2   -7.5   -8.8  -10.0  -11.2  -12.5\n");
}

TEST_F(Printers, EmptyArrayWritesNothing) {
  float a[1] = {0};
  int ia[1] = {0};
  zx::print9r(unit, 0, a);
  zx::print10(0, ia);
  zx::print10r(unit, 0, a);
  EXPECT_EQ(written(), "");
}
