// "$BONDPAR" and "$ANGLPAR": section bounds, keys, last-wins, conversions, capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ffParFixture.h"
#include "model/forcefield/ffBondAngle.h"

using zx::Text;
using zxtest::has;

namespace {

class BondAngle : public zxtest::FFparTest {};

}  // namespace

TEST_F(BondAngle, BondKeysOrderCaseAndLastWins) {
  const Text<80> f = parFile(
      "$END   an end mark before the section does not end the search\n"
      "$BONDPAR\n"
      "! comment\n"
      "HC-CT  340.00  1.09000\n"
      "CT-CT  100.00  1.50000\n"
      "# comment\n"
      "ct-ct  310.00  1.52600\n"
      "c -ct  317.00  1.52200\n"
      "$END\n"
      "$BONDPAR\n"
      "N -H   999.00  9.99900\n"
      "$END\n");
  zx::readBondParSec(f);
  EXPECT_EQ(zx::ffbondtab.tab.nRec, 4);
  Text<5> k1, k2;
  // listed only in reverse order: found through key 2
  int r = zx::findBondPar("CT", "HC", k1, k2);
  ASSERT_NE(r, 0);
  EXPECT_TRUE(k1 == "CT-HC");
  EXPECT_TRUE(k2 == "HC-CT");
  EXPECT_FLOAT_EQ(zx::ffbondtab.Kb[r], 340.0f);
  // two records of one key (in either case): the later wins
  r = zx::findBondPar("CT", "CT", k1, k2);
  EXPECT_FLOAT_EQ(zx::ffbondtab.Kb[r], 310.0f);
  EXPECT_FLOAT_EQ(zx::ffbondtab.b0[r], 1.526f);
  // a one-letter type keeps its blank; lower-case records serve upper-case types
  r = zx::findBondPar("C ", "CT", k1, k2);
  EXPECT_TRUE(k1 == "C -CT");
  EXPECT_FLOAT_EQ(zx::ffbondtab.Kb[r], 317.0f);
  // a second section after "$END" is not read
  EXPECT_EQ(zx::findBondPar("N ", "H ", k1, k2), 0);
  EXPECT_TRUE(has(log(), "In defBondDefPar:"));
  EXPECT_TRUE(has(log(), "ffParFile : par.dat"));
}

TEST_F(BondAngle, MissingSectionFindsNothing) {
  zx::readBondParSec(parFile("$ANGLPAR\nCT-CT-CT     40.000  109.500\n$END\n"));
  Text<5> k1, k2;
  EXPECT_EQ(zx::findBondPar("CT", "CT", k1, k2), 0);
  zx::readAnglParSec(parFile("$BONDPAR\nCT-CT  310.00  1.52600\n$END\n"));
  Text<8> a1, a2;
  EXPECT_EQ(zx::findAnglPar("CT", "CT", "CT", a1, a2), 0);
}

TEST_F(BondAngle, BondConstantConversion) {
  EXPECT_NEAR(zx::getInternalKb(310.0f, 1.526f), 133.12f, 0.01f);
  EXPECT_FLOAT_EQ(zx::getInternalKb(310.0f, 1.526f), 310.0f / (1.526f * 1.526f));
  // kb/4 (r^2 - b0^2)^2 has the curvature of Kb (r - b0)^2 at b0
  const float kb = zx::getInternalKb(340.0f, 1.09f), b0 = 1.09f, h = 1e-3f;
  auto e = [&](float r) { return 0.25f * kb * (r * r - b0 * b0) * (r * r - b0 * b0); };
  EXPECT_NEAR((e(b0 + h) + e(b0 - h) - 2.0f * e(b0)) / (h * h), 2.0f * 340.0f, 2.0f);
}

TEST_F(BondAngle, AngleKeysAndConversion) {
  const Text<80> f = parFile(
      "$ANGLPAR\n"
      "HC-CT-C      50.000  109.500\n"
      "CA-CA-CA     63.000  120.000\n"
      "HW-HW-OW      0.000  127.740\n"
      "$END\n");
  zx::readAnglParSec(f);
  Text<8> k1, k2;
  const int r = zx::findAnglPar("C ", "CT", "HC", k1, k2);  // found through key 2
  ASSERT_NE(r, 0);
  EXPECT_TRUE(k1 == "C -CT-HC");
  EXPECT_TRUE(k2 == "HC-CT-C ");
  // the vertex stays in the middle: CT-HC-C is another angle
  EXPECT_EQ(zx::findAnglPar("CT", "HC", "C ", k1, k2), 0);

  struct Case {
    float kang, a0, kgrom, cosA0, tol;
  } cases[] = {{50.0f, 109.5f, 112.7f, -0.3338f, 0.1f}, {63.0f, 120.0f, 168.2f, -0.5f, 0.1f},
               {0.0f, 127.74f, 0.0f, float(std::cos(127.74 * 0.017453292)), 0.0f}};
  for (const Case& c : cases) {
    float kgrom = -1, cosA0 = 2;
    zx::getInternalAngPar(c.kang, c.a0, kgrom, cosA0);
    EXPECT_NEAR(kgrom, c.kgrom, c.tol) << c.kang;
    EXPECT_NEAR(cosA0, c.cosA0, 1e-4f) << c.a0;
  }
}

TEST_F(BondAngle, AngleFitMatchesHarmonicEnergyAtKT) {
  // Kgrom/2 (cos - cosA0)^2 averaged over A0 +- delta equals Kang delta^2 = kT/2
  float kgrom, c0;
  const float kang = 80.0f, a0 = 122.9f;
  zx::getInternalAngPar(kang, a0, kgrom, c0);
  const double d = std::sqrt(0.596 / (2.0 * double(kang))), t0 = double(a0) * 0.017453292;
  const double e = 0.25 * double(kgrom) *
                   (std::pow(std::cos(t0 + d) - double(c0), 2) + std::pow(std::cos(t0 - d) - double(c0), 2));
  EXPECT_NEAR(e, 0.298, 1e-4);
}

TEST_F(BondAngle, CapacityOfASection) {
  std::string text = "$BONDPAR\n";
  for (int k = 1; k <= zx::nFFsecRecMAX; ++k) text += "CT-CT  310.00  1.52600\n";
  zx::readBondParSec(parFile(text + "$END\n"));
  EXPECT_EQ(zx::ffbondtab.tab.nRec, zx::nFFsecRecMAX);  // 2047 records are allowed

  const Text<80> f = parFile(text + "CT-CT  310.00  1.52600\n$END\n");
  EXPECT_EQ(stopStatus([&] { zx::readBondParSec(f); }), zx::exitFatal);
  EXPECT_TRUE(has(log(), "ERROR!in defBondPar:  ntbmax (param) is SMALL"));

  std::string angles = "$ANGLPAR\n";
  for (int k = 1; k <= zx::nFFsecRecMAX + 1; ++k) angles += "CT-CT-CT     40.000  109.500\n";
  const Text<80> g = parFile(angles);
  const std::string out = fatalStdout([&] { zx::readAnglParSec(g); });
  EXPECT_TRUE(has(out, "Error: defBondPar: ntbmax (param) is SMALL")) << out;
}
