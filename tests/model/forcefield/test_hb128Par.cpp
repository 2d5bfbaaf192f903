// "$HBOND128": counts, lists, pair positions and parameters, refused lines, capacities,
// and the hb128 type of a force-field code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ffParFixture.h"
#include "model/forcefield/hb128Par.h"
#include "records/ffParam.h"
#include "records/xyzPDBinfo.h"

using zx::Text;
using zxtest::has;

namespace {

// Fixture whose parFile, log, fatalStdout and stopStatus calls the tests below use.
class Hb128Par : public zxtest::FFparTest {};

}  // namespace

TEST_F(Hb128Par, OnePairParameters) {
  // The HBPAR line under $BONDPAR (9.0, 9.0) must not be read: the expected values are those of
  // the $HBOND128 line. The comment line and the OTHER line must also leave the counts and lists
  // unchanged.
  zx::getHbond128Par(parFile(
      "$BONDPAR\nHBPAR    1   1  9.000000  9.000000\n$END\n"
      "$HBOND128\n"
      "ATHX_N   1\n"
      "ATYY_N   1\n"
      "! a comment\n"
      "ATHX_L  H \n"
      "ATYY_L  O \n"
      "OTHER  line with another key\n"
      "HBPAR    1   1  1.900000  2.000000\n"
      "$END\n"));
  const auto& c = zx::hb128_01;
  EXPECT_EQ(c.nHXhb128, 1);
  EXPECT_EQ(c.nYYhb128, 1);
  EXPECT_EQ(c.nHXYYhb128, 1);
  EXPECT_TRUE(zx::hb128_01b.atHXhb128List[1] == "H ");
  EXPECT_TRUE(zx::hb128_01b.atYYhb128List[1] == "O ");
  EXPECT_FLOAT_EQ(zx::hb128_02.hb128RmEm[1][1], 1.9f);
  EXPECT_FLOAT_EQ(zx::hb128_02.hb128RmEm[1][2], 2.0f);
  // With Rm 1.9 and Em 2.0, the expected pair constants are 2·1.9^12 and 4·1.9^6, each checked to
  // a relative 1e-5.
  EXPECT_NEAR(zx::hb128_02.hb128AB[1][1], 2.0 * std::pow(1.9, 12), 1e-5 * 2.0 * std::pow(1.9, 12));
  EXPECT_NEAR(zx::hb128_02.hb128AB[1][2], 4.0 * std::pow(1.9, 6), 1e-5 * 4.0 * std::pow(1.9, 6));
  const std::string l = log();
  // every line of the section but the comment writes the count line: 6 of them
  int n = 0;
  // Restarts each search one character past the last hit, so every occurrence is counted once.
  for (size_t k = l.find("getHbond128Par:nHXhb128,nYYhb128:"); k != std::string::npos;
       k = l.find("getHbond128Par:nHXhb128,nYYhb128:", k + 1))
    ++n;
  EXPECT_EQ(n, 6);
  EXPECT_TRUE(has(l, "HBPAR    1   1   1.900000  2.000000"));
  EXPECT_TRUE(has(l, "Y-HX   Hn  Ym Rmin(A)   Em(kcal/m) : vdw 12-8"));
  EXPECT_EQ(zx::ffparstat.nRefused, 0);
}

TEST_F(Hb128Par, PairPositionsAndTypes) {
  zx::getHbond128Par(parFile(
      "$HBOND128\n"
      "ATHX_N   3\n"
      "ATYY_N   2\n"
      "ATHX_L  H   HO  O2\n"
      "ATYY_L  O   O2\n"
      "HBPAR    2   1  1.800000  1.500000\n"
      "HBPAR    2   1  1.850000  1.600000\n"
      "$END\n"));
  EXPECT_EQ(zx::getpointhb128partable(2, 1, 2), 4);  // pair (2, 1) is position 3
  // Pair (h, y) sits at position (h - 1)·nYY + y: with nYY 2, pair (2, 1) goes to (2 - 1)·2 + 1 =
  // 3, and (1, 1) to position 1.
  EXPECT_EQ(zx::hb128_01.hb128PairHY[3][1], 2);
  EXPECT_EQ(zx::hb128_01.hb128PairHY[3][2], 1);
  EXPECT_FLOAT_EQ(zx::hb128_02.hb128RmEm[3][1], 1.85f);  // a later line replaces
  EXPECT_EQ(zx::hb128_01.hb128PairHY[1][1], 0);          // no line for position 1
  EXPECT_EQ(zx::hb128TypeOfCode("HO"), 2);
  // Acceptor types are numbered after the nHX donor-hydrogen types, so "O " (acceptor 1) is 3 + 1.
  EXPECT_EQ(zx::hb128TypeOfCode("O "), 3 + 1);
  EXPECT_EQ(zx::hb128TypeOfCode("O2"), 3);  // in both lists: a donor-hydrogen type
  EXPECT_EQ(zx::hb128TypeOfCode("CT"), 0);

  // Entry 0 only fills the unused slot of the 1-based atom arrays.
  const char* codes[4] = {"", "HO", "O ", "CT"};
  zx::pdbinfo3a.natom = 3;
  for (int i = 1; i <= 3; ++i) zx::pdbinfo2.ffAtomName[i] = codes[i];
  zx::pdbinfo2.atomName[1] = "HG";
  zx::pdbinfo2.resName[1] = "SER";
  // Each atom takes the type of its ffAtomName, numbered as hb128TypeOfCode numbers it: HO 2, "O "
  // 4, CT 0.
  zx::getHb128AtType();
  EXPECT_EQ(zx::hb128_06.hb128AtType[1], 2);
  EXPECT_EQ(zx::hb128_06.hb128AtType[2], 4);
  EXPECT_EQ(zx::hb128_06.hb128AtType[3], 0);
  EXPECT_TRUE(has(log(), "getHb128atomType: 1 HG   SER  HO 2"));
}

TEST_F(Hb128Par, RefusedLinesAndMissingSection) {
  // Four HBPAR lines are refused: one comes before the counts, and the others have hydrogen 2 >
  // nHX 1, acceptor 3 > nYY 2, and index 0. The valid (1, 2) line lands at position (1 - 1)·2 + 2
  // = 2.
  zx::getHbond128Par(parFile(
      "$HBOND128\n"
      "HBPAR    1   1  1.900000  2.000000\n"  // before the counts
      "ATHX_N   1\n"
      "ATYY_N   2\n"
      "HBPAR    2   1  1.900000  2.000000\n"
      "HBPAR    1   3  1.900000  2.000000\n"
      "HBPAR    0   1  1.900000  2.000000\n"
      "HBPAR    1   2  1.950000  1.500000\n"
      "$END\n"));
  EXPECT_EQ(zx::ffparstat.nRefused, 4);
  EXPECT_TRUE(has(log(), "getHbond128Par: WARNING! HBPAR refused:"));
  EXPECT_FLOAT_EQ(zx::hb128_02.hb128RmEm[2][1], 1.95f);
  EXPECT_EQ(zx::hb128_02.hb128RmEm[1][1], 0.0f);

  // A file without the section resets both counts to zero, so no code gets a type.
  zx::getHbond128Par(parFile("$VDWPAR\n$END\n"));
  EXPECT_EQ(zx::hb128_01.nHXhb128, 0);
  EXPECT_EQ(zx::hb128_01.nYYhb128, 0);
  EXPECT_EQ(zx::hb128TypeOfCode("H "), 0);
}

TEST_F(Hb128Par, TooManyTypesStop) {
  const Text<80> hx = parFile("$HBOND128\nATHX_N   5\n$END\n", "hx.dat");
  const std::string out = fatalStdout([&] { zx::getHbond128Par(hx); });
  EXPECT_TRUE(has(out, "Error: getHbond128Par: hx.dat line 2: nHXhb128 5 is more than the ")) << out;
  EXPECT_TRUE(has(log(), "getHbond128Par:ERROR: nHXhb128 too large"));
  const Text<80> yy = parFile("$HBOND128\nATYY_N   8\n$END\n", "yy.dat");
  // An acceptor count over its capacity also stops the run, with exitFatal.
  EXPECT_EQ(stopStatus([&] { zx::getHbond128Par(yy); }), zx::exitFatal);
  EXPECT_TRUE(has(log(), "getHbond128Par:ERROR: nYYhb128 too large"));
  EXPECT_TRUE(has(log(), " increase nYYhb128MAX in hbond128"));
}
