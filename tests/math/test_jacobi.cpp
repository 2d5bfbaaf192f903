/*
 * Checks the Jacobi eigen solvers on 1-based, column-major symmetric matrices. Both solvers return
 * eigenvalues in d, eigenvectors as the columns of v and a rotation count in nrot: jacobi8 works
 * in double for orders up to 3 and also sets ok, while jacobiGen works in float, here at order 12
 * inside a leading dimension of 15. eigsrt8 and eigsrt then reorder the pairs by descending
 * eigenvalue. Known spectra are checked against an untouched copy of the input through
 * expectEigenpairs, alongside a diagonal input, an order over the limit and a tie in the sort.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/jacobi.h"
#include "io/stop.h"
#include "../testutil/testState.h"
#include "eigenFixture.h"

namespace {

using zx::colMajor;
using zxtest::expectEigenpairs;
using zxtest::withSpectrum;

TEST(Jacobi8, DiagonalMatrixConvergesAtOnce) {
  // Slot 0 of each array is unused: a[1..9] holds the 3 x 3 matrix column by column, so a[1], a[5]
  // and a[9] are its diagonal 3, -1, 2.
  double a[10] = {0, 3, 0, 0, 0, -1, 0, 0, 0, 2}, d[4], v[10];
  int nrot = -1, ok = -1;
  zx::jacobi8(a, 3, 3, d, v, nrot, ok);
  EXPECT_EQ(ok, 1);
  // With no off-diagonal element there is nothing to rotate, so d keeps the diagonal in input
  // order, unsorted.
  EXPECT_EQ(nrot, 0);
  EXPECT_EQ(d[1], 3.0);
  EXPECT_EQ(d[2], -1.0);
  EXPECT_EQ(d[3], 2.0);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(v[colMajor(3, i, j)], i == j ? 1.0 : 0.0);
}

// The tridiagonal case has eigenvalues 2+√2, 2 and 2-√2; the second case, built by withSpectrum,
// repeats 4.
TEST(Jacobi8, KnownSpectraSortedDescending) {
  const double r2 = std::sqrt(2.0);
  struct Case {
    std::vector<double> a;  // a[1..9] of a symmetric 3 x 3
    std::vector<double> sorted;
  } cases[] = {
      {{0, 2, -1, 0, -1, 2, -1, 0, -1, 2}, {2 + r2, 2, 2 - r2}},  // tridiagonal
      {withSpectrum<double>({4, -1, 4}, 3), {4, 4, -1}},          // repeated eigenvalue
  };
  for (const Case& c : cases) {
    const std::vector<double>& a0 = c.a;
    // jacobi8 writes into its input, so it gets a copy while a0 keeps the original for the
    // eigenpair check.
    std::vector<double> a = c.a;
    double d[4], v[10];
    int nrot = 0, ok = 0;
    zx::jacobi8(a.data(), 3, 3, d, v, nrot, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_GT(nrot, 0);
    zx::eigsrt8(d, v, 3, 3);
    expectEigenpairs(a0, 3, 3, d, v, c.sorted, 1e-12);
    for (int i = 1; i <= 3; ++i)  // the diagonal and the lower triangle are kept
      for (int j = 1; j <= i; ++j) EXPECT_EQ(a[size_t(colMajor(3, i, j))], a0[size_t(colMajor(3, i, j))]);
  }
}

TEST(Jacobi8, OrderAboveThreeStopsTheRun) {
  zxtest::TempRunLog log;
  // Order 4 needs 4*4+1 = 17 slots; the solver throws RunStop with fatal status after logging its
  // NMAX message, so the test never reads nrot or ok.
  double a[17] = {0}, d[5], v[17];
  int nrot, ok;
  try {
    zx::jacobi8(a, 4, 4, d, v, nrot, ok);
    ADD_FAILURE() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_NE(log.text().find("jacobi:ERROR:! local matrix size NMAX is low!"), std::string::npos);
}

TEST(JacobiGen, TridiagonalAndRepeatedSpectraInSinglePrecision) {
  const int n = 12, np = 15;  // leading dimension above the order
  const double pi = 3.14159265358979;
  // Second-difference matrix: eigenvalues 2 - 2 cos(k pi / (n + 1)).
  std::vector<float> tri(size_t(np * np + 1), 0.0f);
  std::vector<double> triEigen;
  // i = 1 takes k = 12, the largest value 2 - 2 cos(12π/13) ≈ 3.94, so triEigen is already in the
  // order eigsrt produces.
  for (int i = 1; i <= n; ++i) {
    tri[size_t(colMajor(np, i, i))] = 2.0f;
    if (i < n) tri[size_t(colMajor(np, i, i + 1))] = tri[size_t(colMajor(np, i + 1, i))] = -1.0f;
    triEigen.push_back(2.0 - 2.0 * std::cos((n + 1 - i) * pi / (n + 1)));  // descending
  }
  const std::vector<double> rep = {3, 1, 3, 3, -2, 1, 0.5, 3, 1, 0, 7, 1};
  const std::vector<double> repSorted = {7, 3, 3, 3, 3, 1, 1, 1, 1, 0.5, 0, -2};
  struct Case {
    std::vector<float> a;
    std::vector<double> sorted;
  } cases[] = {{tri, triEigen}, {withSpectrum<float>(rep, np), repSorted}};
  for (const Case& c : cases) {
    std::vector<float> a = c.a, v(size_t(np * np + 1));
    // b and z go to jacobiGen but are not read by the test.
    float d[n + 1], b[n + 1], z[n + 1];
    int nrot = 0;
    zx::jacobiGen(a.data(), n, np, d, v.data(), nrot, b, z);
    EXPECT_GT(nrot, 0);
    zx::eigsrt(d, v.data(), n, np);
    // Single precision loosens the tolerance to 2e-5.
    expectEigenpairs(c.a, n, np, d, v.data(), c.sorted, 2e-5);
  }
}

TEST(JacobiGen, SortTakesTheLastOfEqualValuesFirst) {
  float d[4] = {0, 1, 3, 3}, v[10];
  for (int k = 1; k <= 9; ++k) v[k] = float(k);  // column j holds 3j-2, 3j-1, 3j
  // After sorting, the two 3s come first and row 1 reads 7, 4, 1, so the tie puts old column 3
  // ahead of old column 2.
  zx::eigsrt(d, v, 3, 3);
  EXPECT_EQ(d[1], 3.0f);
  EXPECT_EQ(d[2], 3.0f);
  EXPECT_EQ(d[3], 1.0f);
  const float cols[3] = {7, 4, 1};  // first values of the old columns 3, 2, 1
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(v[colMajor(3, 1, j)], cols[j - 1]);
  double d8[4] = {0, 1, 3, 3}, v8[10];
  for (int k = 1; k <= 9; ++k) v8[k] = k;
  zx::eigsrt8(d8, v8, 3, 3);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(v8[colMajor(3, 1, j)], double(cols[j - 1]));
}

}  // namespace
