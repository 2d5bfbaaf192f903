// "$ATOMMASS" and "$VDWPAR": lookups, defaults, type numbers, the packed pair table and
// the per-atom assignment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../ffParFixture.h"
#include "model/forcefield/ffMassVdw.h"

using zx::Text;
using zxtest::has;

namespace {

class MassVdw : public zxtest::FFparTest {};

const char* const massVdwFile =
    "$ATOMMASS\n"
    "CT  12.010\n"
    "ct  99.000\n"
    "hc   1.008\n"
    "$END\n"
    "$VDWPAR\n"
    " 1  CT           1.9080  0.1094\n"
    " 5  HC           1.4870  0.0157\n"
    "$END\n";

}  // namespace

TEST_F(MassVdw, TablePositions) {
  // 3 types: (1,1)=1 (1,2)=2 (1,3)=3 (2,2)=4 (2,3)=5 (3,3)=6, in either order
  int expect = 0;
  for (int t1 = 1; t1 <= 3; ++t1)
    for (int t2 = t1; t2 <= 3; ++t2) {
      EXPECT_EQ(zx::vdw12TablePos(3, t1, t2), ++expect);
      EXPECT_EQ(zx::vdw12TablePos(3, t2, t1), expect);
    }
  EXPECT_EQ(zx::vdw12TablePos(zx::nVDWtypeMX, zx::nVDWtypeMX, zx::nVDWtypeMX), zx::nVDWpairMX);
}

TEST_F(MassVdw, CombiningRule) {
  float rm, ev, a, b;
  zx::vdw12Par(1.908f, 0.086f, 1.908f, 0.086f, rm, ev, a, b);
  EXPECT_FLOAT_EQ(rm, 3.816f);
  EXPECT_FLOAT_EQ(ev, 0.086f);
  EXPECT_NEAR(b, 2.0 * 0.086 * std::pow(3.816, 6), 1e-5 * double(b));
  EXPECT_NEAR(a, 0.086 * std::pow(3.816, 12), 1e-5 * double(a));
  // A/r^12 - B/r^6 has its minimum -ev12 at rm12
  zx::vdw12Par(1.7683f, 0.152f, 1.4870f, 0.0157f, rm, ev, a, b);
  auto e = [&](double r) { return double(a) / std::pow(r, 12) - double(b) / std::pow(r, 6); };
  EXPECT_NEAR(e(rm), -ev, 1e-6);
  EXPECT_GT(e(double(rm) * 1.01), e(rm));
  EXPECT_GT(e(double(rm) * 0.99), e(rm));
}

TEST_F(MassVdw, SectionsAndPairTable) {
  zx::readMassVdwSec(parFile(massVdwFile));
  // the last record of a type wins; lower-case records serve upper-case types
  EXPECT_FLOAT_EQ(zx::ffmasstab.mass[zx::findMassPar("CT")], 99.0f);
  EXPECT_FLOAT_EQ(zx::ffmasstab.mass[zx::findMassPar("HC")], 1.008f);
  EXPECT_EQ(zx::findMassPar("OW"), 0);
  // types 1 and 5 only: five types, columns of 2..4 stay 0
  EXPECT_EQ(zx::vdwpar12ab.nVDWtype, 5);
  zx::buildVdwPairTable();
  const auto& t = zx::vdwpar12ab.vdwPar12;
  float rm, ev, a, b;
  zx::vdw12Par(1.908f, 0.1094f, 1.487f, 0.0157f, rm, ev, a, b);
  const int p15 = zx::vdw12TablePos(5, 1, 5);
  EXPECT_FLOAT_EQ(t[p15][1], a);
  EXPECT_FLOAT_EQ(t[p15][2], b);
  EXPECT_FLOAT_EQ(t[p15][3], rm);
  EXPECT_FLOAT_EQ(t[p15][4], ev);
  EXPECT_FLOAT_EQ(t[zx::vdw12TablePos(5, 5, 5)][3], 2.0f * 1.487f);
  for (int t1 = 1; t1 <= 5; ++t1)
    for (int t2 = 2; t2 <= 4; ++t2) EXPECT_EQ(t[zx::vdw12TablePos(5, t1, t2)][3], 0.0f);
  EXPECT_TRUE(has(log(), "In  getVDWatMass :"));
  EXPECT_TRUE(has(log(), "   i1  i2  t1 t2 t12   rm12  ev12        Avdw12     Bvdw12:"));
  EXPECT_TRUE(has(log(), "   1   2   1   5   5 3.3950 0.0414"));
}

TEST_F(MassVdw, SharedTypeNumberLaterPairsOverwrite) {
  zx::readMassVdwSec(parFile(
      "$VDWPAR\n"
      " 1  C            1.9080  0.0860\n"
      " 1  CA           1.8000  0.0500\n"
      "$END\n"));
  zx::buildVdwPairTable();
  EXPECT_FLOAT_EQ(zx::vdwpar12ab.vdwPar12[1][3], 3.6f);  // the (CA, CA) pair came last
}

TEST_F(MassVdw, TypeNumbersOutsideTheTableStop) {
  const Text<80> high = parFile("$VDWPAR\n61  CT           1.9080  0.1094\n$END\n");
  EXPECT_EQ(stopStatus([&] { zx::readMassVdwSec(high); }), zx::exitFatal);
  EXPECT_TRUE(has(log(), "ERROR!:getVDWatMass: nVDVtypeMX is small 60"));
  const Text<80> zero = parFile("$VDWPAR\n 0  CT           1.9080  0.1094\n$END\n");
  const std::string out = fatalStdout([&] { zx::readMassVdwSec(zero); });
  EXPECT_TRUE(has(log(), "ERROR!:getVDWatMass: VDW type number below 1: 0 CT"));
  EXPECT_TRUE(has(out, "Error:")) << out;
  // a blank line reads as type number 0: its pairs would lie outside the table
  const Text<80> blank = parFile("$VDWPAR\n\n 1  CT           1.9080  0.1094\n$END\n");
  fatalStdout([&] { zx::readMassVdwSec(blank); });
}

TEST_F(MassVdw, AtomAssignment) {
  const Text<80> f = parFile(massVdwFile);
  Text<8> names[4] = {"", "CA", "HA", "OW"};
  Text<4> res[4] = {"", "ALA", "ALA", "HOH"};
  Text<1> chain[4] = {"", "A", "A", "W"};
  Text<2> types[4] = {"", "CT", "HC", "OW"};
  int vdw[4] = {};
  float mass[4] = {};
  int nType = 0;
  zx::getVDWatMass(f, 2, names, res, chain, types, nType, vdw, mass);
  EXPECT_EQ(nType, 5);
  EXPECT_EQ(vdw[1], 1);
  EXPECT_EQ(vdw[2], 5);
  EXPECT_FLOAT_EQ(mass[1], 99.0f);
  EXPECT_FLOAT_EQ(mass[2], 1.008f);
  EXPECT_FALSE(has(log(), "WARNING"));

  // a type with a VDW record but no mass: a made-up mass would move the atom wrongly, so the
  // set-up stops naming the file and the type (atom 2 alone: the arrays are indexed from 1)
  const Text<80> noMass = parFile("$VDWPAR\n 5  HC           1.4870  0.0157\n$END\n", "noMass.dat");
  const std::string noMassOut = fatalStdout(
      [&] { zx::getVDWatMass(noMass, 1, names + 1, res + 1, chain + 1, types + 1, nType, vdw + 1, mass + 1); });
  EXPECT_TRUE(has(noMassOut, "Error: getVDWatMass: noMass.dat has no $ATOMMASS record for atom type HC")) << noMassOut;
  EXPECT_TRUE(has(log(), "WARNING!:getMass: atomMASS does NOT FOUND!!"));

  // an atom whose type has no VDW record stops the set-up, naming atom, residue and type
  const std::string out =
      fatalStdout([&] { zx::getVDWatMass(f, 3, names, res, chain, types, nType, vdw, mass); });
  EXPECT_TRUE(has(out, "OW")) << out;
  EXPECT_TRUE(has(out, "HOH")) << out;
  EXPECT_TRUE(has(log(), "ERROR!:getVDWatMass: no $VDWPAR record for atom: 3 OW       HOH  W OW"));
}
