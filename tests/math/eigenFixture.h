// Symmetric test matrices with a known spectrum and the check of computed eigenpairs, for
// the eigen-solver tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "math/jacobi.h"

namespace zxtest {

using zx::colMajor;

// A symmetric n x n matrix (leading dimension np) with a known spectrum: Q diag(lambda) Q^T,
// Q the Householder reflection I - 2 u u^T / (u . u), u = (1, 2, ..., n).
template <class R>
std::vector<R> withSpectrum(const std::vector<double>& lambda, int np) {
  const int n = int(lambda.size());
  double uu = 0;
  for (int k = 1; k <= n; ++k) uu += double(k * k);
  auto q = [uu](int i, int j) { return (i == j ? 1.0 : 0.0) - 2.0 * i * j / uu; };
  std::vector<R> a(size_t(np * np + 1), R(0));
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      double s = 0;
      for (int k = 1; k <= n; ++k) s += q(i, k) * lambda[size_t(k - 1)] * q(j, k);
      a[size_t(colMajor(np, i, j))] = R(s);
    }
  return a;
}

// Checks A v_k = d_k v_k on the full matrix a0, V^T V = I, and d in the expected order.
template <class R>
void expectEigenpairs(const std::vector<R>& a0, int n, int np, const R* d, const R* v,
                      const std::vector<double>& expected, double tol) {
  for (int k = 1; k <= n; ++k) {
    EXPECT_NEAR(double(d[k]), expected[size_t(k - 1)], tol) << "eigenvalue " << k;
    for (int i = 1; i <= n; ++i) {
      double av = 0;
      for (int j = 1; j <= n; ++j)
        av += double(a0[size_t(colMajor(np, i, j))]) * double(v[colMajor(np, j, k)]);
      EXPECT_NEAR(av, double(d[k]) * double(v[colMajor(np, i, k)]), tol);
    }
    for (int l = 1; l <= n; ++l) {
      double s = 0;
      for (int i = 1; i <= n; ++i) s += double(v[colMajor(np, i, k)]) * double(v[colMajor(np, i, l)]);
      EXPECT_NEAR(s, k == l ? 1.0 : 0.0, tol);
    }
  }
}

}  // namespace zxtest
