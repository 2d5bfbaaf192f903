/*
 * Checks that zx::upcase capitalizes only a to z within the first len characters, blanks the rest,
 * and caps len at the text's width.
 */
#include <gtest/gtest.h>

#include "text/upcase.h"

TEST(Upcase, CapitalsUpToLenBlanksBeyond) {
  struct Case {
    const char* in;
    int len;
    const char* want;
  } cases[] = {
      {"h1'", 3, "H1'     "},
      {"h1'", 2, "H1      "},
      {"az{`@AZ", 7, "AZ{`@AZ "},  // only a..z change
      {"abcdefgh", 0, "        "},
      {"abcdefgh", 99, "ABCDEFGH"},  // len is cut to the text
  };
  for (const Case& c : cases) {
    zx::Text<8> t(c.in);
    zx::upcase(t, c.len);
    EXPECT_EQ(t.view(), c.want) << c.in << " len " << c.len;
  }
}
