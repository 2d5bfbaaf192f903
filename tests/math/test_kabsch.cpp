/*
 * Tests kabsch8, which fits point set x onto y under weights w by a proper rotation U and moves x
 * in place, and xyz_rmsd, which measures the distance between two point sets. Coordinates are
 * 1-based (3, n) float arrays read through at3, and matrices are 1-based 3 x 3 doubles read
 * through m33. The helpers rotate and shift the ubiquitin CA trace by a known axis-angle matrix,
 * then check results for orthonormality, determinant 1 and weighted squared error. Cases cover
 * exact recovery, three points, a mirror image, degenerate inputs that must leave x and U
 * untouched, and an atom count over capacity that stops the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "math/matrix33.h"
#include "math/superpose.h"
#include "records/record.h"
#include "io/editfmt.h"
#include "io/stop.h"
#include "io/units.h"
#include "../testutil/testState.h"
#include "../testutil/pdbAtoms.h"

namespace {

using zx::at3;
using zx::m33;

// CA coordinates of ubiquitin (1UBQ), read from the test data: a (3, n) array, slot 0 unused.
std::vector<float> ubiquitinCA() {
  // Slot 0 is a zero placeholder, so atom i's coordinates follow in order from index 3i-2.
  std::vector<float> xyz(1, 0.0f);
  // PDB atom names are four characters wide, so the alpha carbon is matched with its padding
  // blanks.
  for (const zxtest::PdbAtom& a : zxtest::readPdbAtoms("1ubq.pdb"))
    if (a.name == " CA ") xyz.insert(xyz.end(), {a.x, a.y, a.z});
  return xyz;
}

// Atoms in a (3, n) array of 3n+1 values.
int atoms(const std::vector<float>& xyz) { return int((xyz.size() - 1) / 3); }

// Rotation by angle t about the unit axis u, in double precision.
void axisAngle(const double* u, double t, double* M) {
  // Rodrigues' form M = c I + (1 - c) u uᵀ + s [u]x, with the axis read from u[1..3].
  const double c = std::cos(t), s = std::sin(t), C = 1 - c;
  const double e[3][3] = {{c + u[1] * u[1] * C, u[1] * u[2] * C - u[3] * s, u[1] * u[3] * C + u[2] * s},
                          {u[2] * u[1] * C + u[3] * s, c + u[2] * u[2] * C, u[2] * u[3] * C - u[1] * s},
                          {u[3] * u[1] * C - u[2] * s, u[3] * u[2] * C + u[1] * s, c + u[3] * u[3] * C}};
  // e is 0-based; m33 stores it 1-based.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m33(M, i, j) = e[i - 1][j - 1];
}

// y = M x + s for every atom (M applied about the origin), rounded to float.
std::vector<float> transformed(const std::vector<float>& x, const double* M, const double* s) {
  // y keeps x's size, and its slot 0 stays zero.
  std::vector<float> y(x.size());
  for (int i = 1; i <= atoms(x); ++i)
    for (int r = 1; r <= 3; ++r) {
      const float* p = at3(x.data(), i);
      // The product is summed in double and rounded once, so y differs from the exact transform
      // only by float rounding.
      at3(y.data(), i)[r] = float(m33(M, r, 1) * double(p[1]) + m33(M, r, 2) * double(p[2]) + m33(M, r, 3) * double(p[3]) + s[r]);
    }
  return y;
}

// Cofactor expansion along the first column.
double det33(const double* U) {
  return m33(U, 1, 1) * (m33(U, 2, 2) * m33(U, 3, 3) - m33(U, 3, 2) * m33(U, 2, 3)) -
         m33(U, 2, 1) * (m33(U, 1, 2) * m33(U, 3, 3) - m33(U, 3, 2) * m33(U, 1, 3)) +
         m33(U, 3, 1) * (m33(U, 1, 2) * m33(U, 2, 3) - m33(U, 2, 2) * m33(U, 1, 3));
}

void expectProperRotation(const double* U) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double s = 0;
      for (int k = 1; k <= 3; ++k) s += m33(U, k, i) * m33(U, k, j);
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
    }
  EXPECT_NEAR(det33(U), 1.0, 1e-12);
}

// sum_k w_k |a_k - b_k|^2
double weightedSq(const std::vector<float>& a, const std::vector<float>& b, const std::vector<float>& w) {
  double s = 0;
  for (int i = 1; i <= atoms(a); ++i)
    for (int k = 1; k <= 3; ++k) {
      const double d = double(at3(a.data(), i)[k]) - double(at3(b.data(), i)[k]);
      // Weights are 1-based like the atoms: w[i] scales atom i and w[0] is not read.
      s += double(w[size_t(i)]) * d * d;
    }
  return s;
}

TEST(Kabsch8, RecoversRotationAndTranslationOfUbiquitin) {
  const std::vector<float> ca = ubiquitinCA();
  const int n = atoms(ca);
  ASSERT_EQ(n, 76);
  // u = (2, -3, 6)/7 has length 1 since 4 + 9 + 36 = 49; slot 0 is unused in u, shift and R.
  const double u[4] = {0, 2.0 / 7, -3.0 / 7, 6.0 / 7}, shift[4] = {0, -12.5, 30.25, 4.0};
  double R[10];
  axisAngle(u, 2.4, R);
  const std::vector<float> y = transformed(ca, R, shift);
  // Equal weights, then carbon-like and uneven weights: the same exact answer.
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<float> x = ca, w(size_t(n + 1));
    // The second pass cycles weights over five values: atom 1 gets 24.022 and atom 5 gets 12.011,
    // and an exact fit does not depend on them.
    for (int i = 1; i <= n; ++i) w[size_t(i)] = pass == 0 ? 1.0f : 12.011f * float(1 + i % 5);
    double U[10];
    // kabsch8 writes the fitted rotation into U and replaces x by its fitted position, which is
    // why x is a fresh copy on each pass.
    zx::kabsch8(x.data(), y.data(), n, w.data(), U);
    // The 1e-6 slack covers y having been rounded to float.
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(U[k], R[k], 1e-6);
    expectProperRotation(U);
    for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], y[k], 1e-4f) << k;
    float rmsd = -1;
    zx::xyz_rmsd(x.data(), y.data(), n, rmsd);
    EXPECT_LT(rmsd, 2e-5f);
  }
}

TEST(Kabsch8, ThreePointsAreEnough) {
  const std::vector<float> ca = ubiquitinCA();
  // Ten floats: the placeholder slot and atoms 1 to 3.
  const std::vector<float> three(ca.begin(), ca.begin() + 10);
  const double u[4] = {0, 0, 0.6, -0.8}, shift[4] = {0, 1, 2, 3};
  double R[10], U[10];
  axisAngle(u, -1.1, R);
  const std::vector<float> y = transformed(three, R, shift);
  std::vector<float> x = three, w = {0, 1, 1, 1};
  zx::kabsch8(x.data(), y.data(), 3, w.data(), U);
  // With only three points float rounding weighs more, so U is held to 1e-5.
  for (int k = 1; k <= 9; ++k) EXPECT_NEAR(U[k], R[k], 1e-5);
  for (size_t k = 0; k < x.size(); ++k) EXPECT_NEAR(x[k], y[k], 1e-4f);
}

// A mirror image cannot be reached by a rotation: the result is a proper rotation, and no
// small turn of it brings x closer to y.
TEST(Kabsch8, MirrorImageGivesTheBestProperRotation) {
  const std::vector<float> ca = ubiquitinCA();
  const int n = atoms(ca);
  // diag(1, 1, -1) flips z, a determinant -1 map that no rotation reproduces.
  const double mirror[10] = {0, 1, 0, 0, 0, 1, 0, 0, 0, -1}, shift[4] = {0, 5, -5, 2};
  const std::vector<float> y = transformed(ca, mirror, shift);
  std::vector<float> x = ca, w(size_t(n + 1), 1.0f);
  double U[10];
  zx::kabsch8(x.data(), y.data(), n, w.data(), U);
  expectProperRotation(U);
  const double best = weightedSq(x, y, w);
  EXPECT_GT(best, 1.0);  // the mirror is not undone
  // Turn the fitted set by +-0.01 rad about each axis through its centre.
  double c[4] = {0, 0, 0, 0};
  // Centre of the fitted set under equal weights; turning about it tests rotation alone, not
  // translation.
  for (int i = 1; i <= n; ++i)
    for (int k = 1; k <= 3; ++k) c[k] += double(at3(x.data(), i)[k]) / n;
  for (int axis = 1; axis <= 3; ++axis)
    for (double t : {-0.01, 0.01}) {
      double e[4] = {0, 0, 0, 0}, T[10], zero[4] = {0, 0, 0, 0};
      e[axis] = 1;
      axisAngle(e, t, T);
      std::vector<float> xc = x;
      // (k - 1) % 3 + 1 maps flat index k to its coordinate: 1, 2, 3 for k = 1, 2, 3 and back to 1
      // at k = 4.
      for (size_t k = 1; k < xc.size(); ++k) xc[k] = float(double(xc[k]) - c[(k - 1) % 3 + 1]);
      std::vector<float> turned = transformed(xc, T, zero);
      for (size_t k = 1; k < turned.size(); ++k) turned[k] = float(double(turned[k]) + c[(k - 1) % 3 + 1]);
      // Each of the six turns must raise the error, so U is at least a local minimum among proper
      // rotations.
      EXPECT_GT(weightedSq(turned, y, w), best) << axis << " " << t;
    }
}

TEST(Kabsch8, DegenerateSetsLeaveCoordinatesUnchanged) {
  zxtest::TempRunLog log;
  struct Case {
    const char* what;
    std::vector<float> x, y, w;
  } cases[] = {
      {"collinear", {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3.5f, 3.5f, 3.5f}, {0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4.5f, 0, 0}, {0, 1, 1, 1, 1}},
      {"one point", {0, 1, 2, 3}, {0, 4, 5, 6}, {0, 1}},
      {"zero weights", {0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, 0, 0}},
      {"no points", {0}, {0}, {0}},
  };
  for (const Case& c : cases) {
    std::vector<float> x = c.x;
    double U[10];
    // -7 is a sentinel: any write to U by kabsch8 would show.
    for (int k = 1; k <= 9; ++k) U[k] = -7.0;
    // The x arrays give 4, 1, 3 and 0 atoms.
    const int n = atoms(c.x);
    zx::kabsch8(x.data(), c.y.data(), n, c.w.data(), U);
    for (size_t k = 0; k < x.size(); ++k) EXPECT_EQ(x[k], c.x[k]) << c.what;
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(U[k], -7.0) << c.what;
  }
  const std::string text = log.text();
  size_t count = 0;
  // Each search restarts at at + 1, so every occurrence is counted once.
  for (size_t at = text.find("WARNING!"); at != std::string::npos; at = text.find("WARNING!", at + 1)) ++count;
  // Four warnings for the four cases.
  EXPECT_EQ(count, 4u);
}

TEST(Kabsch8, AtomCountAboveCapacityStopsTheRun) {
  zxtest::TempRunLog log;
  // One atom past kabsch8PointMAX.
  const int n = zx::kabsch8PointMAX + 1;
  std::vector<float> x(size_t(3 * n + 1), 1.0f), y(size_t(3 * n + 1), 2.0f), w(size_t(n + 1), 1.0f);
  double U[10];
  try {
    zx::kabsch8(x.data(), y.data(), n, w.data(), U);
    ADD_FAILURE() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_NE(log.text().find("atomMAX"), std::string::npos);
  // The run stops before x is touched.
  EXPECT_EQ(x[1], 1.0f);
}

TEST(XyzRmsd, ShiftedCopy) {
  const std::vector<float> a = {0, 0, 0, 0, 1, 2, 3};
  std::vector<float> b = a;
  // k % 3 == 1 picks the x coordinate, so each atom moves by (1, 2, 2).
  for (size_t k = 1; k < b.size(); ++k) b[k] += (k % 3 == 1 ? 1.0f : 2.0f);  // |(1,2,2)| = 3
  float rmsd = -1;
  zx::xyz_rmsd(a.data(), b.data(), 2, rmsd);
  EXPECT_FLOAT_EQ(rmsd, 3.0f);
  // With no atoms the result is 0.
  zx::xyz_rmsd(a.data(), b.data(), 0, rmsd);
  EXPECT_EQ(rmsd, 0.0f);
}

}  // namespace
