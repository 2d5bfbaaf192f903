/*
 * Checks zx::editDistance on fixed string pairs, expecting letter case to be ignored and an
 * adjacent swap to count as one edit.
 */
#include "text/editDistance.h"

#include <gtest/gtest.h>

namespace {

TEST(EditDistance, EditsSwapsAndLetterCase) {
  struct Case {
    const char* a;
    const char* b;
    int d;
  };
  for (const Case c : {Case{"", "", 0}, Case{"", "NTV", 3}, Case{"NTV", "", 3},
                       Case{"engoptim", "engOptim", 0}, Case{"nwtar", "nwtra", 1},
                       Case{"SolvGB", "SolvGS", 1}, Case{"SolvGB", "SolvGBorn", 3},
                       Case{"initMDtmp", "initMDTemp", 1}, Case{"ab", "ba", 1},
                       Case{"abc", "ca", 3}, Case{"kitten", "sitting", 3}}) {
    EXPECT_EQ(zx::editDistance(c.a, c.b), c.d) << c.a << " " << c.b;
    // Each pair is also checked reversed, so every expected distance must be symmetric.
    EXPECT_EQ(zx::editDistance(c.b, c.a), c.d) << c.b << " " << c.a;
  }
}

}  // namespace
