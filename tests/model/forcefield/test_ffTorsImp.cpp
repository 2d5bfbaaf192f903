// "$TORSPAR" and "$IMPROPER": key order with wildcards, several terms of one key, term
// values, refused records, improper partner order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ffParFixture.h"
#include "model/forcefield/ffTorsImp.h"

using zx::Text;
using zxtest::has;

namespace {

class TorsImp : public zxtest::FFparTest {};

// A "$TORSPAR" record in its columns.
std::string tors(const char* key, int nPass, const char* vHalf, const char* delt, const char* nFi) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%-11s  %3d  %6s      %8s        %8s\n", key, nPass, vHalf, delt, nFi);
  return buf;
}

}  // namespace

TEST_F(TorsImp, KeyOrderAndWildcards) {
  const Text<80> f = parFile("$TORSPAR\n" + tors("X -CT-CT-X ", 9, "1.40", "0.0", "3.") +
                             tors("HC-CT-CT-N ", 1, "0.25", "0.0", "3.") +
                             tors("X -N -C -X ", 4, "10.00", "180.0", "2.") +
                             tors("X -CT-OS-CT", 3, "0.30", "0.0", "3.") +
                             tors("X -X -SH-CT", 3, "0.20", "0.0", "3.") + "$END\n");
  zx::readTorsParSec(f);
  Text<11> k1;
  int rec[5];
  struct Case {
    const char *a, *b, *c, *d;
    float vHalf;  // of the record found; 0: none
  } cases[] = {
      {"HC", "CT", "CT", "N ", 0.25f},  // specific wins over X-CT-CT-X
      {"N ", "CT", "CT", "HC", 0.25f},  // specific, reversed (key 2)
      {"HC", "CT", "CT", "HC", 1.40f},  // wildcard (key 3)
      {"CT", "C ", "N ", "H ", 10.0f},  // X-tc-tb-X (key 4)
      {"H1", "CT", "OS", "CT", 0.30f},  // X-tb-tc-td (key 5)
      {"CT", "SH", "CT", "H1", 0.20f},  // X-X-tb-ta (key 8)
      {"CT", "C ", "O ", "HO", 0.0f},   // nothing
  };
  for (const Case& c : cases) {
    const int n = zx::findTorsPar(c.a, c.b, c.c, c.d, k1, rec);
    EXPECT_TRUE(k1 == std::string(c.a) + "-" + c.b + "-" + c.c + "-" + c.d);
    if (c.vHalf == 0.0f) {
      EXPECT_EQ(n, 0) << c.a << c.b << c.c << c.d;
    } else {
      ASSERT_EQ(n, 1) << c.a << c.b << c.c << c.d;
      EXPECT_FLOAT_EQ(zx::fftorstab.vHalf[rec[1]], c.vHalf) << c.a << c.b << c.c << c.d;
    }
  }
}

TEST_F(TorsImp, SeveralTermsAndTermValues) {
  const Text<80> f = parFile("$TORSPAR\n" + tors("N -CT-C -N ", 1, "0.40", "180.0", "-4.") +
                             tors("n -ct-c -n ", 1, "1.35", "180.0", "-2.") +
                             tors("N -CT-C -N ", 3, "1.40", "0.0", "3.") + "$END\n");
  zx::readTorsParSec(f);
  Text<11> k1;
  int rec[5];
  ASSERT_EQ(zx::findTorsPar("N ", "CT", "C ", "N ", k1, rec), 3);
  float t[5];
  zx::torsTermOf(rec[1], t);  // the last record of the file is term 1
  EXPECT_FLOAT_EQ(t[1], 3.0f);
  EXPECT_NEAR(t[2], 0.4667f, 1e-4f);
  EXPECT_FLOAT_EQ(t[3], 1.0f);
  EXPECT_FLOAT_EQ(t[4], 3.0f);
  zx::torsTermOf(rec[2], t);
  EXPECT_FLOAT_EQ(t[2], 1.35f);
  EXPECT_FLOAT_EQ(t[4], 2.0f);  // nFi -2 is stored as 2
  EXPECT_FLOAT_EQ(t[3], std::cos(180.0f * 0.01745f));
  EXPECT_NEAR(t[3], -1.0f, 1e-6f);
  zx::torsTermOf(rec[3], t);
  EXPECT_FLOAT_EQ(t[4], 4.0f);
}

TEST_F(TorsImp, RefusedAndOverfullTorsions) {
  // nPass 0 would divide the barrier by zero: the record is refused with a message
  const Text<80> f = parFile("$TORSPAR\n" + tors("X -CT-CT-X ", 0, "1.40", "0.0", "3.") +
                             tors("X -C -N -X ", 4, "10.00", "180.0", "2.") + "$END\n");
  zx::readTorsParSec(f);
  EXPECT_EQ(zx::ffparstat.nRefused, 1);
  EXPECT_EQ(zx::fftorstab.tab.nRec, 1);
  EXPECT_TRUE(has(log(), "getTorsPar: WARNING! record refused: nPass = 0"));
  Text<11> k1;
  int rec[5];
  EXPECT_EQ(zx::findTorsPar("HC", "CT", "CT", "HC", k1, rec), 0);

  // a blank line is a record with a blank key, which no torsion matches: not refused
  zx::readTorsParSec(parFile("$TORSPAR\n\n" + tors("X -C -N -X ", 4, "10.00", "180.0", "2.") +
                             "$END\n"));
  EXPECT_EQ(zx::ffparstat.nRefused, 1);
  EXPECT_EQ(zx::fftorstab.tab.nRec, 2);
  EXPECT_EQ(zx::findTorsPar("CT", "C ", "N ", "H ", k1, rec), 1);
  EXPECT_EQ(rec[1], 2);

  // five records of the deciding key: more than four terms stop the run
  std::string text = "$TORSPAR\n";
  for (int k = 1; k <= 5; ++k) text += tors("CT-CT-CT-CT", 1, "0.10", "0.0", "1.");
  zx::readTorsParSec(parFile(text + "$END\n"));
  const std::string out = fatalStdout([&] { zx::findTorsPar("CT", "CT", "CT", "CT", k1, rec); });
  EXPECT_TRUE(has(out, "ERROR:find_match_hashtb01:nlinematch too large")) << out;
}

TEST_F(TorsImp, ImproperPartnersInAnyOrder) {
  const Text<80> f = parFile(
      "$IMPROPER\n"
      "CT-C -N -O       42.000    0.000\n"
      "C -N -CT-H        4.000    0.100\n"
      "$END\n");
  zx::readImpParSec(f);
  Text<11> k1;
  const char* partners[3] = {"CT", "N ", "O "};
  const int perm[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (const auto& p : perm) {
    const int r = zx::findImpPar(partners[p[0]], "C ", partners[p[1]], partners[p[2]], k1);
    ASSERT_NE(r, 0) << p[0] << p[1] << p[2];
    EXPECT_FLOAT_EQ(zx::ffimptab.Kdef[r], 42.0f);
  }
  const int r = zx::findImpPar("H ", "N ", "CT", "C ", k1);
  EXPECT_TRUE(k1 == "H -N -CT-C ");
  EXPECT_FLOAT_EQ(zx::ffimptab.A0[r], 0.1f);
  // the same four types with another atom as centre are another improper
  EXPECT_EQ(zx::findImpPar("C ", "CT", "N ", "O ", k1), 0);
  EXPECT_TRUE(has(log(), "getImpAngPar:    Kdef, A0"));
  EXPECT_FLOAT_EQ(zx::impKdefDefault, 40.0f);
  EXPECT_FLOAT_EQ(zx::impA0Default, 0.0f);
}
