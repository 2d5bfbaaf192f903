#include <gtest/gtest.h>

#include "text/cleanSpace.h"

namespace {

using CleanFn = void (*)(const zx::Text<10>&, int, zx::Text<6>&, int&);

struct CleanCase {
  const char* in;
  int len;
  const char* want;
  int nOut;
};

// Runs fn on each case into a 6-character output that starts dirty.
void checkCleans(CleanFn fn, std::initializer_list<CleanCase> cases) {
  for (const CleanCase& c : cases) {
    zx::Text<10> in(c.in);
    zx::Text<6> out("######");
    int n = -1;
    fn(in, c.len, out, n);
    EXPECT_EQ(out, c.want) << '"' << c.in << '"';
    EXPECT_EQ(n, c.nOut) << '"' << c.in << '"';
  }
}

}  // namespace

TEST(CleanSpace, PacksAllButBlanksAndAsterisks) {
  checkCleans(zx::clean_space<10, 6>, {
      {" C A*B", 6, "CAB", 3},
      {"  **  ", 6, "", 0},
      {"AB CD", 3, "AB", 2},            // only strIn(1:len)
      {"ABCDEFGHIJ", 10, "ABCDEF", 6},  // kept to the output's width
  });
  zx::Text<8> same(" x * y");
  int n = 0;
  zx::clean_space(same, 8, same, n);  // in place
  EXPECT_EQ(same, "xy");
  EXPECT_EQ(n, 2);
}

TEST(CleanSpace, RightTrimOfBlanksAndAsterisks) {
  checkCleans(zx::clean_spacelf<10, 6>, {
      {"CA**  ", 6, "CA", 2},
      {"   ", 3, "", 0},
      {"*", 1, "", 0},
      {" C *A* ", 7, " C *A", 5},  // the count stops at the first other character
      {"HB1*", 3, "HB1", 3},
      {"ABCDEFGH", 8, "ABCDEF", 6},  // cut to the output's width
  });
}
