// Z-matrix to Cartesian conversion: internal coordinates reproduced, round trip through the
// measured internal coordinates, linear angles, the start frame, connectivity, capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "../../testutil/testState.h"
#include "../geometry.h"
#include "model/library/zmcoord01.h"
#include "io/stop.h"

namespace {

using namespace zx;
using zxtest::angle;
using zxtest::angleDiff;
using zxtest::dihedral;
using zxtest::distance;

// The arrays below are sized nMax + 1 so that atoms index them from 1 to nMax, with slot 0 unused.
constexpr int nMax = natzmcMAX;

// Holds the seven arrays zmcoord01 reads and fills, all indexed from 1. row writes one z-matrix
// row, and convert runs the conversion on the first n rows.
struct Zm {
  ZmNames names[nMax + 1];
  ZmNumbers numbers[nMax + 1];
  ZmGeometry geometry[nMax + 1];
  float xyz[3 * nMax + 1];
  Conn5 conn[nMax + 1];
  Text<4> out[nMax + 1];
  void row(int i, int bondRef, float r, float theta, float phi) {
    names[i][1] = Text<4>(std::string("C").append(std::to_string(i)));
    names[i][2] = "CT";
    names[i][3] = "RES";
    numbers[i][1] = i;
    numbers[i][2] = bondRef;
    // The angle reference is the bond reference's own bond reference, and the torsion reference is
    // that atom's bond reference, so rows must be filled in increasing order. Example: row(5, 4,
    // ...) after rows 4 -> 3 and 3 -> 2 gives references 4, 3, 2. A bond reference of 0 or 1
    // leaves zeros.
    numbers[i][3] = bondRef > 0 ? numbers[bondRef][2] : 0;
    numbers[i][4] = numbers[i][3] > 0 ? numbers[numbers[i][3]][2] : 0;
    geometry[i][1] = r;
    geometry[i][2] = theta;
    geometry[i][3] = phi;
  }
  void convert(int n) { zmcoord01(n, names, numbers, geometry, xyz, conn, out); }
  const float* at(int i) const { return at3(xyz, i); }
  int bref(int i) const { return numbers[i][2]; }
};

// A random branched tree: each atom bonds to one of the three atoms before it.
void randomTree(Zm& z, int n, unsigned seed) {
  // A fixed seed makes each tree, and any failure, reproducible.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> len(0.9f, 1.8f), ang(80.0f, 165.0f), tor(-180.0f, 180.0f);
  z.row(1, 0, 0.0f, 0.0f, 0.0f);
  for (int i = 2; i <= n; ++i) {
    // The bond partner is drawn from atoms i-3..i-1, clipped at atom 1. Example: i = 2 gives lo =
    // 1 and b = 1, and i = 10 gives b in 7..9.
    const int lo = std::max(1, i - 3);
    const int b = lo + int(gen() % unsigned(i - lo));
    z.row(i, b, len(gen), ang(gen), tor(gen));
  }
}

TEST(Zmcoord01, ReproducesBondsAnglesAndDihedrals) {
  zxtest::RunDir log;
  static Zm z;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    randomTree(z, 900, seed);
    z.convert(900);
    // Atoms 1 to 3 set the start frame, whose own angles and torsions are not reproduced, so
    // checks begin at atom 4. An atom bonded to atom 1 has no angle reference, and one bonded to
    // atom 2 has no torsion reference, so each skips those checks.
    for (int d = 4; d <= 900; ++d) {
      const int c = z.bref(d), b = z.bref(c), a = b > 0 ? z.bref(b) : 0;
      EXPECT_NEAR(distance(z.at(d), z.at(c)), z.geometry[d][1], 1e-3) << "atom " << d;
      if (b < 1) continue;
      EXPECT_NEAR(angle(z.at(b), z.at(c), z.at(d)), z.geometry[d][2], 1e-3) << "atom " << d;
      if (a < 1) continue;
      EXPECT_NEAR(angleDiff(dihedral(z.at(a), z.at(b), z.at(c), z.at(d)), z.geometry[d][3]), 0.0, 1e-3)
          << "atom " << d;
    }
  }
}

TEST(Zmcoord01, RoundTripThroughMeasuredInternalCoordinates) {
  zxtest::RunDir log;
  static Zm z, back;
  randomTree(z, 80, 7);
  // a simple chain for the first atoms, so that every later atom has a full reference chain
  z.row(2, 1, 1.5f, 100.0f, 0.0f);
  z.row(3, 2, 1.4f, 115.0f, 0.0f);
  z.row(4, 3, 1.3f, 120.0f, 60.0f);
  z.convert(80);
  // The copy keeps names and references. Only the geometry of atoms with a full reference chain is
  // replaced by values measured on z's coordinates.
  back = z;
  for (int d = 4; d <= 80; ++d) {
    const int c = z.bref(d), b = z.bref(c), a = z.bref(b);
    // Atoms without a torsion reference keep their input geometry and must land where they did
    // before.
    if (a < 1) continue;
    back.geometry[d][1] = float(distance(z.at(d), z.at(c)));
    back.geometry[d][2] = float(angle(z.at(b), z.at(c), z.at(d)));
    back.geometry[d][3] = float(dihedral(z.at(a), z.at(b), z.at(c), z.at(d)));
  }
  back.convert(80);
  // Every atom is compared, the start frame included.
  for (int i = 1; i <= 80; ++i)
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(back.at(i)[k], z.at(i)[k], 1e-3) << "atom " << i;
}

TEST(Zmcoord01, StartFrame) {
  zxtest::RunDir log;
  static Zm z;
  z.row(1, 0, 0.0f, 0.0f, 0.0f);
  z.row(2, 1, 1.5f, 33.0f, 77.0f);   // angle and torsion of atom 2 are the frame's
  z.row(3, 2, 1.2f, 120.0f, 10.0f);  // torsion of atom 3 is the frame's
  z.row(4, 3, 1.1f, 109.5f, 60.0f);
  z.convert(4);
  // Atom 1 sits at the origin, and atom 2 lies on the +x axis at distance R2, whatever its angle
  // and torsion.
  EXPECT_FLOAT_EQ(z.at(1)[1], 0.0f);
  EXPECT_NEAR(z.at(2)[1], 1.5, 1e-6);  // (R2, 0, 0) to single precision
  EXPECT_NEAR(z.at(2)[2], 0.0, 1e-5);
  EXPECT_NEAR(z.at(2)[3], 0.0, 1e-5);
  // Atom 3 lies in the xy plane. The 120 degree angle at atom 2 bends the bond 60 degrees off +x,
  // giving x = 1.5 + 1.2 cos 60 = 2.1 and y = -1.2 sin 60, about -1.039.
  EXPECT_NEAR(z.at(3)[1], 1.5 + 1.2 * std::cos(60.0 / zxtest::radToDeg), 1e-5);
  EXPECT_NEAR(z.at(3)[2], -1.2 * std::sin(60.0 / zxtest::radToDeg), 1e-5);
  EXPECT_NEAR(z.at(3)[3], 0.0, 1e-5);
  // Atom 4 is the first atom placed by its own torsion, so the measured dihedral 1-2-3-4 equals
  // its 60 degrees.
  EXPECT_NEAR(dihedral(z.at(1), z.at(2), z.at(3), z.at(4)), 60.0, 1e-3);
}

TEST(Zmcoord01, LinearAnglesContinueTheBond) {
  zxtest::RunDir log;
  static Zm z;
  z.row(1, 0, 0.0f, 0.0f, 0.0f);
  z.row(2, 1, 1.5f, 0.0f, 0.0f);
  z.row(3, 2, 1.4f, 110.0f, 0.0f);
  z.row(4, 3, 1.2f, 180.0f, 0.0f);  // a linear triple 2-3-4, then 3-4-5
  z.row(5, 4, 1.1f, 180.0f, 0.0f);
  z.row(6, 5, 1.0f, 120.0f, 90.0f);  // frame found by walking back to atom 3
  z.convert(6);
  // With both angles linear, atoms 2, 3, 4 and 5 lie on one line, so the angle 2-3-5 is also 180.
  EXPECT_NEAR(angle(z.at(2), z.at(3), z.at(5)), 180.0, 1e-2);
  EXPECT_NEAR(distance(z.at(4), z.at(5)), 1.1, 1e-5);
  EXPECT_NEAR(distance(z.at(6), z.at(5)), 1.0, 1e-5);
  EXPECT_NEAR(angle(z.at(4), z.at(5), z.at(6)), 120.0, 1e-3);
  // the torsion is measured about the line 3-5 from atom 2's side
  EXPECT_NEAR(std::fabs(dihedral(z.at(1), z.at(2), z.at(5), z.at(6))), 90.0, 1e-2);
}

TEST(Zmcoord01, ConnectivityAndNames) {
  zxtest::RunDir log;
  static Zm z;
  z.row(1, 0, 0.0f, 0.0f, 0.0f);
  // The torsions given are 240, 360, and so on, and the log line checked below shows atom 2's 240.
  for (int i = 2; i <= 7; ++i) z.row(i, 1, 1.0f, 109.5f, 120.0f * float(i));  // six atoms on atom 1
  z.convert(7);
  // Each connectivity row starts with the atom itself, followed by its partners in order.
  EXPECT_EQ(z.conn[1][1], 1);
  EXPECT_EQ(z.conn[1][2], 2);
  EXPECT_EQ(z.conn[1][5], 5);  // a full row takes no more partners
  EXPECT_EQ(z.conn[7][1], 7);
  // Atom 7 has only its bond partner, and the unused columns are 0.
  EXPECT_EQ(z.conn[7][2], 1);
  EXPECT_EQ(z.conn[7][3], 0);
  // out takes the first name of each row.
  EXPECT_EQ(z.out[3], "C3");
  const std::string text = log.log();
  EXPECT_NE(text.find("In zmatcoor: start"), std::string::npos);
  EXPECT_NE(text.find("C2  CT  RES      2     1     0     0   1.000 109.500 240.000"), std::string::npos)
      << text;
  EXPECT_NE(text.find("ATOM      2  C2  RES     1       1.000   0.000   0.000"), std::string::npos);
  EXPECT_NE(text.find("     1      2    3    4    5"), std::string::npos);
}

TEST(Zmcoord01, TooManyAtomsStops) {
  zxtest::RunDir log;
  static Zm z;
  // This stays -1 unless a RunStop is thrown, so a conversion that returns normally fails the
  // check.
  int status = -1;
  try {
    // A count of 998 is expected to end the run with exitFatal, thrown as RunStop, and to leave
    // the error line checked below in the log.
    z.convert(998);
  } catch (const RunStop& s) {
    status = s.status;
  }
  EXPECT_EQ(status, exitFatal);
  EXPECT_NE(log.log().find("ERROR:zmatcoor !! natzmcMAX < NAT:  1000 998"), std::string::npos) << log.log();
}

}  // namespace
