#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "math/jacobi.h"
#include "math/symEigen.h"
#include "eigenFixture.h"

namespace {

using zx::colMajor;

// Householder and QL on known spectra: the second-difference matrix, a spectrum with a
// fourfold eigenvalue, a rank-2 positive semi-definite matrix (the shape of a covariance of
// few snapshots: a cluster of zeros), a diagonal one and the order 1; eigenpairs checked on
// the matrix after the descending sort.
TEST(SymEigenQL, KnownSpectra) {
  const int np = 15;
  const double pi = 3.14159265358979;
  std::vector<double> tri(size_t(np * np + 1), 0.0), triEigen;
  const int n = 12;
  for (int i = 1; i <= n; ++i) {
    tri[size_t(colMajor(np, i, i))] = 2.0;
    if (i < n) tri[size_t(colMajor(np, i, i + 1))] = tri[size_t(colMajor(np, i + 1, i))] = -1.0;
    triEigen.push_back(2.0 - 2.0 * std::cos((n + 1 - i) * pi / (n + 1)));
  }
  std::vector<double> rank2(size_t(np * np + 1), 0.0);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      rank2[size_t(colMajor(np, i, j))] = double(i * j) + std::sin(double(i)) * std::sin(double(j));
  std::vector<double> rank2Eigen(size_t(n), 0.0);  // the two non-zero ones from the 2x2 Gram matrix
  {
    double aa = 0, ab = 0, bb = 0;
    for (int i = 1; i <= n; ++i) {
      aa += double(i * i);
      ab += double(i) * std::sin(double(i));
      bb += std::sin(double(i)) * std::sin(double(i));
    }
    const double tr = aa + bb, det = aa * bb - ab * ab;
    rank2Eigen[0] = 0.5 * (tr + std::sqrt(tr * tr - 4 * det));
    rank2Eigen[1] = 0.5 * (tr - std::sqrt(tr * tr - 4 * det));
  }
  std::vector<double> diag(size_t(np * np + 1), 0.0), diagEigen = {5, 3, 2, 0, -1};
  const double diagIn[] = {3, -1, 5, 0, 2};
  for (int i = 1; i <= 5; ++i) diag[size_t(colMajor(np, i, i))] = diagIn[i - 1];
  std::vector<double> one(size_t(np * np + 1), 0.0);
  one[1] = -4.5;
  struct Case {
    int n;
    std::vector<double> a, sorted;
    double tol;
  } cases[] = {
      {n, tri, triEigen, 1e-12},
      {n, zxtest::withSpectrum<double>({3, 1, 3, 3, -2, 1, 0.5, 3, 1, 0, 7, 1}, np),
       {7, 3, 3, 3, 3, 1, 1, 1, 1, 0.5, 0, -2}, 1e-12},
      {n, rank2, rank2Eigen, 1e-9},
      {5, diag, diagEigen, 0.0},
      {1, one, {-4.5}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    std::vector<double> z = c.a, d(size_t(c.n + 1)), e(size_t(c.n + 1));
    ASSERT_TRUE(zx::symEigenQL(z.data(), c.n, np, d.data(), e.data()));
    zx::eigsrt8(d.data(), z.data(), c.n, np);
    zxtest::expectEigenpairs(c.a, c.n, np, d.data(), z.data(), c.sorted, c.tol + 1e-12);
  }
}

// On a random covariance-shaped matrix of order 60 (30 samples: rank 29) the eigenvalues
// and sorted, sign-fixed eigenvectors equal those of the cyclic Jacobi method.
TEST(SymEigenQL, SameOutputAsJacobiAfterSortAndSign) {
  const int n = 60, nSample = 30;
  std::mt19937 rng(7);
  std::normal_distribution<double> g(0.0, 1.0);
  std::vector<double> x(size_t(n * nSample));
  for (double& v : x) v = g(rng);
  std::vector<double> a(size_t(n * n + 1));
  std::vector<float> af(size_t(n * n + 1));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0;
      for (int k = 0; k < nSample; ++k) s += x[size_t(k * n + i - 1)] * x[size_t(k * n + j - 1)];
      af[size_t(colMajor(n, i, j))] = float(s / nSample);
      a[size_t(colMajor(n, i, j))] = double(af[size_t(colMajor(n, i, j))]);
    }
  std::vector<double> d(n + 1), e(n + 1);
  ASSERT_TRUE(zx::symEigenQL(a.data(), n, n, d.data(), e.data()));
  std::vector<float> dq(n + 1), vq(size_t(n * n + 1));
  for (int j = 1; j <= n; ++j) {
    dq[size_t(j)] = float(d[size_t(j)]);
    for (int i = 1; i <= n; ++i) vq[size_t(colMajor(n, i, j))] = float(a[size_t(colMajor(n, i, j))]);
  }
  zx::eigsrt(dq.data(), vq.data(), n, n);
  std::vector<float> dj(n + 1), vj(size_t(n * n + 1)), b(n + 1), z(n + 1);
  int nrot = 0;
  zx::jacobiGen(af.data(), n, n, dj.data(), vj.data(), nrot, b.data(), z.data());
  zx::eigsrt(dj.data(), vj.data(), n, n);
  for (int j = 1; j <= n; ++j) {
    zx::fixEigenvectorSign(vq.data() + colMajor(n, 0, j), n);
    zx::fixEigenvectorSign(vj.data() + colMajor(n, 0, j), n);
    EXPECT_NEAR(dq[size_t(j)], dj[size_t(j)], 2e-5f * dq[1]) << j;
    if (j >= nSample) continue;  // the null space has no unique basis
    for (int i = 1; i <= n; ++i)
      EXPECT_NEAR(vq[size_t(colMajor(n, i, j))], vj[size_t(colMajor(n, i, j))], 2e-3) << i << " " << j;
  }
  EXPECT_NEAR(dq[size_t(n)], 0.0f, 1e-5f * dq[1]);
}

TEST(SymEigenQL, SignRuleMakesTheFirstLargestComponentPositive) {
  const struct {
    std::vector<float> in, out;
  } cases[] = {
      {{0, 0.1f, -0.5f, 0.5f}, {0, -0.1f, 0.5f, -0.5f}},  // the first of two equal magnitudes
      {{0, 0.1f, 0.5f, -0.5f}, {0, 0.1f, 0.5f, -0.5f}},
      {{0, -0.2f, 0.9f, 0.3f}, {0, -0.2f, 0.9f, 0.3f}},
      {{0, -0.9f, 0.2f}, {0, 0.9f, -0.2f}},
  };
  for (const auto& c : cases) {
    std::vector<float> v = c.in;
    zx::fixEigenvectorSign(v.data(), int(v.size()) - 1);
    EXPECT_EQ(v, c.out);
  }
}

}  // namespace
