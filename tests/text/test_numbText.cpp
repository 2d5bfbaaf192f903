/*
 * Checks that zx::conv_numb_to_char writes integers left-justified with blanks after, and that
 * zx::conv_numb_to_char00n writes four zero-padded digits, stopping the run with a fatal
 * zx::RunStop and a printed error outside 0 to 9999.
 */
#include <gtest/gtest.h>

#include "io/stop.h"
#include "text/numbText.h"

TEST(NumbText, DecimalDigitsLeftJustified) {
  struct Case {
    int n;
    const char* want;
  } cases[] = {{0, "0     "}, {7, "7     "}, {10, "10    "}, {99, "99    "}, {100, "100   "},
               {123456, "123456"}, {1234567, "******"}, {-42, "-42   "}};
  // Each field starts as "######", so the expected text proves every cell is rewritten; a number
  // wider than six cells gives all asterisks.
  for (const Case& c : cases) {
    zx::Text<6> t("######");
    zx::conv_numb_to_char(c.n, t);
    EXPECT_EQ(t.view(), c.want) << c.n;
  }
  zx::Text<12> big;
  zx::conv_numb_to_char(2147483647, big);
  EXPECT_EQ(big, "2147483647");
}

TEST(NumbText, FourDigitsWithLeadingZeros) {
  struct Case {
    int n;
    const char* want;
  } cases[] = {{0, "0000  "}, {7, "0007  "}, {42, "0042  "}, {1234, "1234  "}, {9999, "9999  "}};
  for (const Case& c : cases) {
    zx::Text<6> t("######");
    zx::conv_numb_to_char00n(c.n, t);
    EXPECT_EQ(t.view(), c.want) << c.n;
  }
}

TEST(NumbText, AboveFourDigitsStopsTheRun) {
  // A five-digit and a negative number both trip the same check; only the message prefix is
  // compared.
  for (int n : {10000, -1}) {
    zx::Text<4> t;
    testing::internal::CaptureStdout();
    int status = -1;
    try {
      zx::conv_numb_to_char00n(n, t);
    } catch (const zx::RunStop& s) {
      status = s.status;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, zx::exitFatal) << n;
    EXPECT_EQ(out.rfind("conv_numb_to_char00n: ERROR!:number of nRecPdbGL ", 0), 0u) << out;
  }
  zx::Text<4> t;
  testing::internal::CaptureStdout();
  EXPECT_THROW(zx::conv_numb_to_char00n(10000, t), zx::RunStop);
  const std::string out = testing::internal::GetCapturedStdout();
  // The stop notice follows the error line directly.
  EXPECT_EQ(out.rfind("conv_numb_to_char00n: ERROR!:number of nRecPdbGL > 9999 \n"
                      "Error: the run stopped on a fatal condition: see the run log",
                      0),
            0u)
      << out;
}
