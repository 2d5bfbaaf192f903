// Writing fixed-column records: every descriptor, overflow, text cut/justify, item lists.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "io/editfmt.h"
#include "io/stop.h"

using zx::formatRec;

namespace {

// Each case stores the text formatRec already produced, so every call runs while the list is
// built, before any comparison. A RunStop thrown by one call ends the whole test instead of
// failing one case.
struct WriteCase {
  const char* what;
  std::string got;
  std::string want;
};

// Compares each produced record with its expected text and labels a failure with the case's
// description.
void checkAll(std::initializer_list<WriteCase> cases) {
  for (const WriteCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace

TEST(EditFmtWrite, Descriptors) {
  // Passed as a span, the array supplies three items, so one repeated descriptor such as 3F8.3
  // consumes all three values.
  const float xyz[3] = {1.5f, -22.125f, 333.0f};
  checkAll({
      {"Iw right-justified", formatRec("(I5)", 42), "   42"},
      {"Iw negative", formatRec("(I4)", -7), "  -7"},
      {"Iw exact width", formatRec("(I3)", 999), "999"},
      {"Fw.d rounds", formatRec("(F8.3)", 3.14159f), "   3.142"},
      {"Fw.d negative", formatRec("(F7.2)", -0.5f), "  -0.50"},
      {"Fw.d pads decimals", formatRec("(F6.1)", 2.0f), "   2.0"},
      {"Fw.d small negative is not -0", formatRec("(F6.2)", -0.001f), "  0.00"},
      {"Fw.0 keeps its point", formatRec("(F10.0)", 100.0f), "      100."},
      {"F without room for the leading zero", formatRec("(F4.3)", 0.25f), ".250"},
      {"F double item", formatRec("(F12.6)", 1.0 / 3.0), "    0.333333"},
      {"A as it stands", formatRec("(A)", "ATOM  "), "ATOM  "},
      {"Aw same width", formatRec("(A4)", "CA  "), "CA  "},
      {"Aw cuts a longer text", formatRec("(A3)", "ABCDEF"), "ABC"},
      {"Aw right-justifies a shorter text", formatRec("(A6)", "CA"), "    CA"},
      {"Aw of a Text<4>", formatRec("(A4,A1)", zx::Text<4>("N"), zx::Text<1>("B")), "N   B"},
      {"nX blanks", formatRec("(I2,3X,I2)", 1, 2), " 1    2"},
      {"/ starts a record", formatRec("(I2/I2)", 1, 2), " 1\n 2"},
      {"leading /", formatRec("(/,5x,a,a)", "ab", "cd"), "\n     abcd"},
      {"repeat count", formatRec("(3I3)", 1, 2, 3), "  1  2  3"},
      {"repeat of F with an array", formatRec("(3F8.3)", std::span<const float>(xyz, 3)),
       "   1.500 -22.125 333.000"},
      {"group with repeat", formatRec("(2(I2,1X,A2))", 1, "ab", 2, "cd"), " 1 ab 2 cd"},
      {"nested groups", formatRec("(2(A1,2(I1)))", "a", 1, 2, "b", 3, 4), "a12b34"},
      {"missing comma 1xa3", formatRec("(i6,1xa3)", 5, "abc"), "     5 abc"},
      {"lower case and blanks", formatRec("(a11,2x,i3  ,2x,f6.3)", "key", 7, 1.25f),
       "        key    7   1.250"},
      {"literal text", formatRec("(I2,' ok')", 3), " 3 ok"},
  });
}

// A value that does not fit is written as asterisks across the field's whole width, and the other
// fields keep their text. Rounding decides the width: 99.96 at F5.1 becomes "100.0" (5 columns),
// so at F4.1 it gives "****".
TEST(EditFmtWrite, OverflowPrintsAsterisks) {
  checkAll({
      {"I too wide", formatRec("(I3)", 1234), "***"},
      {"I negative too wide", formatRec("(I2)", -10), "**"},
      {"F too wide", formatRec("(F6.2)", 1234.5f), "******"},
      {"F negative too wide", formatRec("(F5.2)", -12.34f), "*****"},
      {"F rounding carries over", formatRec("(F4.1)", 99.96f), "****"},
      {"F rounds to fit", formatRec("(F5.1)", 99.96f), "100.0"},
      {"I of a huge real", formatRec("(I4)", 1.0e30f), "****"},
      {"overflow inside a record", formatRec("(I2,A3,I2)", 5, "x", 100), " 5  x**"},
  });
}

// Fw.d of reals and doubles gives the digits of C's "%.*f" (the exact binary value, a tie
// rounded to the even digit), over random bit patterns and exact ties at every d up to 9.
TEST(EditFmtWrite, RealFieldsRoundAsPrintf) {
  // A fixed seed yields the same values on every run, so a failure can be reproduced.
  std::mt19937 rng(45);
  // Builds the expected field from printf. A result made only of '-', '0' and '.' loses its sign,
  // so -0.001 at d=2 gives "0.00". At d=0 a point is appended. The text is right-justified to 24
  // columns. Values stay below 2e9, so at most a sign, 10 integer digits, a point and 9 decimals,
  // 21 columns, and no field is expected to overflow.
  const auto want = [](double v, int d) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", d, v);
    std::string t = buf;
    if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
    if (d == 0) t += '.';
    return std::string(size_t(24) - t.size(), ' ') + t;
  };
  // Seeded with exact ties: 0.125 at d=2 is exactly halfway and must give 0.12. 999999999.5 at d=0
  // must round to the even 1000000000. Both zeros and tiny values that print as zero check the
  // dropped minus sign.
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, -0.0625, 1e-300, -4e-320,
                                999999999.5, 99999999.25, 0.0005, 123.4565, 1.0 / 3.0, -2.0 / 3.0};
  // 40000 rounds of four values each, every value later tried at all ten decimal counts.
  for (int k = 0; k < 40000; ++k) {
    float f;
    // Redraws until the pattern is finite and below 2e9 in magnitude. A NaN fails the comparison,
    // so it is redrawn too.
    do {
      const std::uint32_t b = std::uint32_t(rng());
      f = std::bit_cast<float>(b);
    } while (!(std::fabs(f) < 2.0e9f));  // past 1e9 as well, where printf takes the field
    values.push_back(f);
    values.push_back(double(std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(rng)));
    // A multiple of 1/1024 is exact in binary and often a tie. For example, -10000/1024 =
    // -9.765625, which at d=5 must round to the even -9.76562.
    values.push_back(double(int(rng() % 20001) - 10000) / 1024.0);  // exact ties at small d
    // Doubles in this range are seldom exact floats, so they exercise the double item.
    values.push_back(std::uniform_real_distribution<double>(-1.0e6, 1.0e6)(rng));
  }
  // Counts every mismatch but reports only the first ten, keeping the output bounded.
  int bad = 0;
  for (double v : values)
    for (int d = 0; d <= 9; ++d) {
      const std::string fmt = "(F24." + std::to_string(d) + ")";
      // A value that a float holds exactly goes in as a float item, any other as a double. Both
      // item types are thus compared with printf of the same double.
      const std::string got = std::fabs(v) < 3.4e38 && double(float(v)) == v ? formatRec(fmt.c_str(), float(v))
                                                                             : formatRec(fmt.c_str(), v);
      if (got != want(v, d) && ++bad <= 10) ADD_FAILURE() << v << " d " << d << ": " << got << " vs " << want(v, d);
    }
  EXPECT_EQ(bad, 0);
}

TEST(EditFmtWrite, ItemListsShortAndLong) {
  const float v[5] = {1, 2, 3, 4, 5};
  const int iv[5] = {1, 2, 3, 4, 5};
  // The last case has one item, so the record ends after the first F7.2, and neither the remaining
  // repeats nor the trailing 1X write anything.
  checkAll({
      // fewer items: the record ends before the first descriptor without an item
      {"fewer items", formatRec("(I3,2X,I3,'end')", 7), "  7"},
      {"no items", formatRec("(I3)"), ""},
      {"literal before the missing item is written", formatRec("(I2,' x=',I2)", 1), " 1 x="},
      {"empty array", formatRec("(A2,3I2)", "ab", std::span<const int>()), "ab"},
      // more items: a new record, back at the last top-level group (or the start)
      {"reversion to the start", formatRec("(2I3)", std::span<const int>(iv, 5)),
       "  1  2\n  3  4\n  5"},
      {"reversion to the last group",
       formatRec("(A2,2(I2),1X)", "ab", std::span<const int>(iv, 5)), "ab 1 2\n 3 4\n 5"},
      {"reversion to the last of two groups",
       formatRec("(2(A1),A1,3(F4.1))", "a", "b", "c", std::span<const float>(v, 5)),
       "abc 1.0 2.0 3.0\n 4.0 5.0"},
      {"exact multiple ends without an empty record",
       formatRec("(2I2)", std::span<const int>(iv, 4)), " 1 2\n 3 4"},
      {"trailing X of a full record", formatRec("(4(3f7.2),1x)", 1.0f), "   1.00"},
  });
}

// Free form writes text as it stands and puts one blank before each number or logical.
TEST(EditFmtWrite, FreeFormItemByItem) {
  const float a[3] = {0.1f, -2.5f, 1.0e-7f};
  const int ia[2] = {-3, 40};
  checkAll({
      {"text as it stands, numbers after one blank", zx::freeRec("Status:", 12, " run "),
       "Status: 12 run "},
      {"Text<N> keeps its trailing blanks", zx::freeRec(zx::Text<6>("ab"), 1), "ab     1"},
      {"reals in shortest round-trip form", zx::freeRec(0.1f, 1.0f / 3.0f, 100.0f, -0.0f),
       " 0.1 0.33333334 100 -0"},
      {"double item", zx::freeRec(0.1), " 0.1"},
      {"arrays item by item", zx::freeRec(std::span<const float>(a, 3), std::span<const int>(ia, 2)),
       " 0.1 -2.5 1e-07 -3 40"},
      {"logicals", zx::freeRec("OPT_x", zx::logical(1), zx::logical(0)), "OPT_x T F"},
      {"no items", zx::freeRec(), ""},
  });
}

// Each real written in free form must read back as the identical float, so the shortest form loses
// no bits.
TEST(EditFmtWrite, FreeFormRealsReadBack) {
  const float values[] = {0.1f, 1.0f / 3.0f, 3.14159274f, 1.0e-30f, 123456.79f, -7.0e20f};
  for (float v : values) {
    const std::string t = zx::freeRec(v);
    ASSERT_EQ(t[0], ' ');
    float back = 0;
    std::string one = t;
    zx::readFreeRec(-1, one, back);
    EXPECT_EQ(back, v) << t;
  }
}

TEST(EditFmtWrite, LayoutErrorsStopWithIoStatus) {
  const char* bad[] = {"I5", "(I5", "(F8)", "(Q3)", "(I5))", "(I)"};
  for (const char* layout : bad) {
    // Captured so the message can be searched for "layout" and does not reach the test output.
    testing::internal::CaptureStderr();
    try {
      formatRec(layout, 1);
      ADD_FAILURE() << layout << " was accepted";
    } catch (const zx::RunStop& s) {
      EXPECT_EQ(s.status, zx::exitIoError) << layout;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("layout"), std::string::npos) << layout;
  }
}
