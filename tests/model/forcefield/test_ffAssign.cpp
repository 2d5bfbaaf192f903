// Parameters of the bonded lists from small sections: found terms carry the converted values
// at the positions the term loops read; a missing bond or angle keeps its defaults with a
// warning, and then stops the set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ffParFixture.h"
#include "model/forcefield/ffBondAngle.h"
#include "model/forcefield/ffTorsImp.h"

using zx::Text;
using zxtest::has;

namespace {

// Atoms 1..6 with the types below; names, residues and chains are not read.
class FFassign : public zxtest::FFparTest {
 protected:
  Text<8> names[7];
  Text<4> res[7];
  Text<1> chain[7];
  Text<2> types[7] = {"", "HC", "CT", "C ", "O ", "N ", "XX"};
  int count(const std::string& what) const {
    int n = 0;
    const std::string t = log();
    for (size_t p = t.find(what); p != std::string::npos; p = t.find(what, p + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(FFassign, BondsFoundAndMissing) {
  const Text<80> f = parFile(
      "$BONDPAR\n"
      "HC-CT  340.00  1.09000\n"
      "CT-C   317.00  1.52200\n"
      "$END\n");
  const int list[] = {0, 2, 1, 3, 2, 2, 6};  // CT-HC (reverse key), C-CT, CT-XX
  float bPar[2 * 3 + 1] = {};
  // every bond gets its values or the defaults; then the bond without a record stops the set-up
  const std::string out = fatalStdout([&] { zx::getBondDefPar(f, 6, names, res, chain, types, list, 3, bPar); });
  EXPECT_FLOAT_EQ(bPar[1], 340.0f / (1.09f * 1.09f));
  EXPECT_FLOAT_EQ(bPar[2], 1.09f);
  EXPECT_FLOAT_EQ(bPar[3], zx::getInternalKb(317.0f, 1.522f));
  EXPECT_FLOAT_EQ(bPar[4], 1.522f);
  EXPECT_FLOAT_EQ(bPar[5], 0.0f);  // default: no force
  EXPECT_FLOAT_EQ(bPar[6], 1.3f);
  EXPECT_TRUE(has(log(), "     1     2     1 CT-HC HC-CT   286.17 1.09000  340.00 1.09000"));
  EXPECT_TRUE(has(log(), "     3     2     6 CT-XX XX-CT  WARNING! bondPar is not found: Kb = 0 !"));
  EXPECT_TRUE(has(out, "Error: defBondPar: par.dat has no $BONDPAR record for 1 bonds (the first: CT-XX of atom 2"))
      << out;
  EXPECT_EQ(count("not found"), 1);
}

TEST_F(FFassign, AnglesFoundAndMissing) {
  const Text<80> f = parFile(
      "$ANGLPAR\n"
      "HC-CT-C      50.000  109.500\n"
      "$END\n");
  const int list[] = {0, 3, 2, 1, 1, 2, 6};  // C-CT-HC (reverse key), HC-CT-XX
  float angPar[2 * 2 + 1] = {};
  const std::string out = fatalStdout([&] { zx::getVangDefPar(f, 6, names, res, chain, types, list, 2, angPar); });
  EXPECT_TRUE(has(out, "Error: getVangDefPar: par.dat has no $ANGLPAR record for 1 angles (the first: HC-CT-XX at atom 2"))
      << out;
  float kg, c0;
  zx::getInternalAngPar(50.0f, 109.5f, kg, c0);
  EXPECT_FLOAT_EQ(angPar[1], kg);
  EXPECT_FLOAT_EQ(angPar[2], c0);
  EXPECT_NEAR(angPar[1], 112.7f, 0.1f);
  EXPECT_FLOAT_EQ(angPar[3], 0.0f);
  EXPECT_FLOAT_EQ(angPar[4], -0.334f);
  EXPECT_TRUE(has(log(), "     2     1     2     6 HC-CT-XX XX-CT-HC WARNING! AnglDefPar are not found: KangDef=0"));
  EXPECT_EQ(count("not found"), 1);
}

TEST_F(FFassign, TorsionTermsAtTheirPositions) {
  const Text<80> f = parFile(
      "$TORSPAR\n"
      "X -CT-C -X     3    1.400         0.0             3.0\n"
      "HC-CT-C -O     1    0.800       180.0            -1.0\n"
      "HC-CT-C -O     1    0.080         0.0             3.0\n"
      "$END\n");
  // HC-CT-C-O (two specific terms; the wildcard is not used), N-CT-C-O (the wildcard),
  // CT-N-C-O (no record for the middle N-C)
  const int list[] = {0, 1, 2, 3, 4, 5, 2, 3, 4, 2, 5, 3, 4};
  float torsPar[16 * 3 + 1];
  int nHarm[3 + 1] = {-1, -1, -1, -1};
  for (float& v : torsPar) v = 9.0f;  // stale values are cleared
  zx::getTorsPar(f, 6, names, res, chain, types, list, 3, torsPar, nHarm);
  EXPECT_EQ(nHarm[1], 2);
  EXPECT_EQ(nHarm[2], 1);
  EXPECT_EQ(nHarm[3], 0);
  // torsion 1: term 1 is the last record of the key
  const float t11[] = {1.0f, 0.08f, 1.0f, 3.0f}, t12[] = {1.0f, 0.8f, std::cos(180.0f * 0.01745f), 1.0f};
  const float t21[] = {3.0f, 1.4f / 3.0f, 1.0f, 3.0f};
  for (int v = 1; v <= 4; ++v) {
    EXPECT_FLOAT_EQ(torsPar[v], t11[v - 1]) << v;
    EXPECT_FLOAT_EQ(torsPar[4 + v], t12[v - 1]) << v;
    EXPECT_FLOAT_EQ(torsPar[16 + v], t21[v - 1]) << v;
  }
  for (int v = 9; v <= 16; ++v) EXPECT_EQ(torsPar[v], 0.0f) << v;
  for (int v = 21; v <= 48; ++v) EXPECT_EQ(torsPar[v], 0.0f) << v;
  EXPECT_TRUE(has(log(), "   3      CT-N -C -O     2    5    3    4        WARNING!: par not found! eTors=0"));
  EXPECT_EQ(count("not found"), 1);
}

TEST_F(FFassign, ImpropersFoundInAnyPartnerOrder) {
  const Text<80> f = parFile(
      "$IMPROPER\n"
      "N -C -O -CT     42.000    0.000\n"
      "$END\n");
  // centre C with partners CT, N, O in another order; centre N with the same types: missing
  const int list[] = {0, 2, 3, 4, 5, 3, 5, 4, 2};
  float impPar[2 * 2 + 1] = {};
  zx::getImpDefPar(f, 6, names, res, chain, types, list, 2, impPar);
  EXPECT_FLOAT_EQ(impPar[1], 42.0f);
  EXPECT_FLOAT_EQ(impPar[2], 0.0f);
  EXPECT_FLOAT_EQ(impPar[3], 40.0f);  // default: a stiff planar centre
  EXPECT_FLOAT_EQ(impPar[4], 0.0f);
  EXPECT_TRUE(has(log(), "getImpAngPar:    Kdef, A0"));
  EXPECT_TRUE(has(log(), "     2      3     5     4     2 C -N -O -CT  WARNING!:Imp are not found: deflt: KIm=40,planar"));
  EXPECT_EQ(count("not found"), 1);
}

TEST_F(FFassign, MissingSectionsGiveEveryTermItsDefault) {
  const Text<80> f = parFile("$VDWPAR\n 1  CT          1.9080  0.1094\n$END\n");
  const int list[] = {0, 1, 2, 3, 4};
  float bPar[3], angPar[3], torsPar[17], impPar[3];
  int nHarm[2];
  // a bond or an angle without parameters stops the set-up once every term has its default
  fatalStdout([&] { zx::getBondDefPar(f, 6, names, res, chain, types, list, 1, bPar); });
  fatalStdout([&] { zx::getVangDefPar(f, 6, names, res, chain, types, list, 1, angPar); });
  zx::getTorsPar(f, 6, names, res, chain, types, list, 1, torsPar, nHarm);
  zx::getImpDefPar(f, 6, names, res, chain, types, list, 1, impPar);
  EXPECT_FLOAT_EQ(bPar[1], 0.0f);
  EXPECT_FLOAT_EQ(angPar[1], 0.0f);
  EXPECT_EQ(nHarm[1], 0);
  EXPECT_FLOAT_EQ(impPar[1], 40.0f);
  EXPECT_EQ(count("not found"), 4);
}
