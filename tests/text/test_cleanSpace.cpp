#include <gtest/gtest.h>

#include "text/cleanSpace.h"

TEST(CleanSpace, PacksAllButBlanksAndAsterisks) {
  struct Case {
    const char* in;
    int len;
    const char* want;
    int nOut;
  } cases[] = {
      {" C A*B", 6, "CAB", 3},
      {"  **  ", 6, "", 0},
      {"AB CD", 3, "AB", 2},  // only strIn(1:len)
      {"ABCDEFGHIJ", 10, "ABCDEF", 6},  // kept to the output's width
  };
  for (const Case& c : cases) {
    zx::Text<10> in(c.in);
    zx::Text<6> out("######");
    int n = -1;
    zx::clean_space(in, c.len, out, n);
    EXPECT_EQ(out, c.want) << c.in;
    EXPECT_EQ(n, c.nOut) << c.in;
  }
  zx::Text<8> same(" x * y");
  int n = 0;
  zx::clean_space(same, 8, same, n);  // in place
  EXPECT_EQ(same, "xy");
  EXPECT_EQ(n, 2);
}

TEST(CleanSpace, RightTrimOfBlanksAndAsterisks) {
  struct Case {
    const char* in;
    int len;
    const char* want;
    int nOut;
  } cases[] = {
      {"CA**  ", 6, "CA", 2},
      {"   ", 3, "", 0},
      {"*", 1, "", 0},
      {" C *A* ", 7, " C *A", 5},  // the count stops at the first other character
      {"HB1*", 3, "HB1", 3},
      {"ABCDEFGH", 8, "ABCDEF", 6},  // cut to the output's width
  };
  for (const Case& c : cases) {
    zx::Text<10> in(c.in);
    zx::Text<6> out("######");
    int n = -1;
    zx::clean_spacelf(in, c.len, out, n);
    EXPECT_EQ(out, c.want) << c.in;
    EXPECT_EQ(n, c.nOut) << c.in;
  }
}
