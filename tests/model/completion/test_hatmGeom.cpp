// Hydrogen geometry types against hand-computed positions, and the angles and dihedrals each
// type promises on a fixture in general position.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../testutil/testState.h"
#include "model/completion/hatmGeom.h"
#include "io/stop.h"

namespace {

using zx::Text;

struct V {
  double v[4] = {0, 0, 0, 0};
  V() = default;
  V(double x, double y, double z) : v{0, x, y, z} {}
};

const Text<4> hn[4] = {"", "H1", "H2", "H3"};

int place(int type, const V& i, const V& j, const V& k, const V& l, double h[4][4]) {
  int n = -1;
  if (type == 8)
    zx::hatmWat_xyz("O", "HOH", 1, "A", i.v, hn, n, h);
  else
    zx::hatm_xyz(type, "X", "RES", 1, "A", i.v, j.v, k.v, l.v, hn, n, h);
  return n;
}

TEST(HatmXyz, EachTypeMatchesHandComputedPositions) {
  zxtest::TempRunLog log;
  const V o(0, 0, 0), ex(1, 0, 0), ey(0, 1, 0), ez(0, 0, 1);
  // types 3 and 7: J below I on z, K on the +x side; frame x = -ex, y = -ey, z = ez
  const V j3(0, 0, -1.5), k3(1, 0, -2);
  // types 4 and 6: J on -x, K on the +y side of the J-I axis
  const V j4(-1.5, 0, 0), k4(-2, 1, 0);
  const double s3 = 1.04 / std::sqrt(3.0), s2 = 1.04 / std::sqrt(2.0);
  const double a = 1.04 * 0.8166415, b = 1.04 * 0.5771452 / std::sqrt(2.0);
  const double r = a / std::cos(3.141592654 / 6), h = std::sqrt(1.04 * 1.04 - r * r);
  struct Case {
    int type;
    V i, j, k, l;
    int n;
    V h[3];
  };
  const Case cases[] = {
      {1, o, ex, ey, ez, 1, {V(-s3, -s3, -s3)}},
      {2, o, ex, ey, o, 2, {V(-b, -b, a), V(-b, -b, -a)}},
      {3, o, j3, k3, o, 3, {V(-r, 0, h), V(r / 2, -a, h), V(r / 2, a, h)}},
      {4, o, j4, k4, o, 1, {V(1.04 / 3, -1.04 * 0.94280904, 0)}},
      {5, o, ex, ey, o, 1, {V(-s2, -s2, 0)}},
      {6, o, j4, k4, o, 2, {V(0.52, -1.04 * 0.8660254, 0), V(0.52, 1.04 * 0.8660254, 0)}},
      {7, o, j3, k3, o, 2, {V(0, 1.04 * 0.8660254, 0.52), V(0, -1.04 * 0.8660254, 0.52)}},
      {8, V(1, 2, 3), o, o, o, 2,
       {V(1 + 0.975 * 0.5771452, 2 + 0.975 * 0.8166415, 3),
        V(1 + 0.975 * 0.5771452, 2 - 0.975 * 0.8166415, 3)}},
      {0, o, ex, ey, ez, 0, {}},
      {9, o, ex, ey, ez, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    double hx[4][4] = {};
    ASSERT_EQ(place(c.type, c.i, c.j, c.k, c.l, hx), c.n);
    EXPECT_EQ(zx::hatmCount(c.type), c.n);
    for (int m = 0; m < c.n; ++m)
      for (int q = 1; q <= 3; ++q) EXPECT_NEAR(hx[m + 1][q], c.h[m].v[q], 1e-6) << m << " " << q;
  }
}

double angle(const double* a, const double* b, const double* c) {
  double u[4], w[4], s = 0, nu = 0, nw = 0;
  for (int k = 1; k <= 3; ++k) {
    u[k] = a[k] - b[k];
    w[k] = c[k] - b[k];
    s += u[k] * w[k];
    nu += u[k] * u[k];
    nw += w[k] * w[k];
  }
  return std::acos(s / std::sqrt(nu * nw)) * 180.0 / M_PI;
}

// Dihedral A-B-C-D: atan2((b x v).w, v.w), b the unit vector from B to C, v and w the parts
// of A - B and D - C perpendicular to b.
double dihedral(const double* A, const double* B, const double* C, const double* D) {
  double b[4], v[4], w[4], bv[4], nb = 0, sv = 0, sw = 0;
  for (int k = 1; k <= 3; ++k) {
    b[k] = C[k] - B[k];
    nb += b[k] * b[k];
  }
  for (int k = 1; k <= 3; ++k) {
    b[k] /= std::sqrt(nb);
    sv += (A[k] - B[k]) * b[k];
    sw += (D[k] - C[k]) * b[k];
  }
  for (int k = 1; k <= 3; ++k) {
    v[k] = A[k] - B[k] - sv * b[k];
    w[k] = D[k] - C[k] - sw * b[k];
  }
  zx::vectprh(b, v, bv);
  double x = 0, y = 0;
  for (int k = 1; k <= 3; ++k) {
    x += v[k] * w[k];
    y += bv[k] * w[k];
  }
  return std::atan2(y, x) * 180.0 / M_PI;
}

TEST(HatmXyz, AnglesAndDihedralsOfEachTypeInGeneralPosition) {
  zxtest::TempRunLog log;
  const V I(0.3, -0.2, 0.5), J(1.7, 0.4, 0.1), K(2.2, 1.8, -0.6), L(-0.4, 0.9, 1.2);
  struct Case {
    int type;
    double angJIH;
    double dih[3];  // K-J-I-H of each hydrogen
  };
  const Case cases[] = {
      {3, 109.44, {180, -60, 60}}, {4, 109.47, {180}}, {6, 120, {180, 0}}, {7, 120, {90, -90}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    double h[4][4];
    const int n = place(c.type, I, J, K, L, h);
    for (int m = 1; m <= n; ++m) {
      EXPECT_NEAR(angle(J.v, I.v, h[m]), c.angJIH, 0.05);
      double d = dihedral(K.v, J.v, I.v, h[m]) - c.dih[m - 1];
      d = std::remainder(d, 360.0);
      EXPECT_NEAR(d, 0.0, 0.05) << m;
      double r = 0;
      for (int q = 1; q <= 3; ++q) r += (h[m][q] - I.v[q]) * (h[m][q] - I.v[q]);
      EXPECT_NEAR(std::sqrt(r), 1.04, 1e-6);
    }
    if (c.type == 3) {
      for (int m = 1; m <= 3; ++m) EXPECT_NEAR(angle(h[m], I.v, h[m % 3 + 1]), 109.5, 0.1);
    }
  }
  // types 1, 2, 5: the hydrogens point away from their references
  double h[4][4];
  place(2, I, J, K, L, h);
  EXPECT_NEAR(angle(h[1], I.v, h[2]), 109.47, 0.05);
  EXPECT_NEAR(angle(J.v, I.v, h[1]), angle(J.v, I.v, h[2]), 1e-9);
  EXPECT_NEAR(angle(K.v, I.v, h[1]), angle(K.v, I.v, h[2]), 1e-9);
  place(1, I, J, K, L, h);
  const double a1 = angle(J.v, I.v, h[1]), a2 = angle(K.v, I.v, h[1]);
  EXPECT_GT(a1, 90.0);
  EXPECT_GT(a2, 90.0);
  place(5, I, J, K, L, h);
  EXPECT_NEAR(angle(J.v, I.v, h[1]), angle(K.v, I.v, h[1]), 1e-9);
  EXPECT_NEAR(angle(J.v, I.v, h[1]) + angle(K.v, I.v, h[1]) + angle(J.v, I.v, K.v), 360.0, 1e-6);
}

TEST(HatmXyz, CoincidentOrCollinearReferencesStopTheRun) {
  zxtest::TempRunLog log;
  const V I(0, 0, 0), J(1, 0, 0), Kline(2, 0, 0);
  double h[4][4];
  for (int type : {2, 4, 5}) {
    const V& k = type == 4 ? Kline : I;  // type 4: K on the I-J line; 2, 5: K on I
    testing::internal::CaptureStdout();
    try {
      place(type, I, J, k, I, h);
      ADD_FAILURE() << "no stop for type " << type;
    } catch (const zx::RunStop& s) {
      EXPECT_EQ(s.status, zx::exitFatal);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    // the error record, last on standard output, names the atom
    const std::string want = "Error: (-c file) the hydrogens of atom X of residue RES 1 (chain A) cannot be placed: "
                             "two of its reference atoms coincide or lie in line with it\n";
    ASSERT_GE(out.size(), want.size()) << out;
    EXPECT_EQ(out.substr(out.size() - want.size()), want) << out;
  }
  EXPECT_NE(log.text().find("ERROR: vectorNrm: norm=0 !"), std::string::npos);
}

}  // namespace
