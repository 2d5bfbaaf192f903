#include <gtest/gtest.h>

#include <cmath>

#include "math/matrix33.h"
#include "math/vector3.h"

namespace {

using zx::m33;

// A non-symmetric matrix given by rows, stored in column order.
void fromRows(float* M, const float (&r)[3][3]) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m33(M, i, j) = r[i - 1][j - 1];
}

TEST(Vector3, ProductsAndNorms) {
  const float a[4] = {0, 1, 2, 3}, b[4] = {0, -2, 0.5f, 4};
  float s, c[4], d[4];
  zx::scalarp(a, b, s);
  EXPECT_FLOAT_EQ(s, 11.0f);
  zx::vectorp(a, b, c);  // (2*4 - 3*0.5, 3*(-2) - 1*4, 1*0.5 - 2*(-2))
  EXPECT_FLOAT_EQ(c[1], 6.5f);
  EXPECT_FLOAT_EQ(c[2], -10.0f);
  EXPECT_FLOAT_EQ(c[3], 4.5f);
  // a x (b x c) against the product written out
  const float e[4] = {0, 0.3f, -1, 2};
  float bxe[4], ref[4];
  zx::vectorp(b, e, bxe);
  zx::vectorp(a, bxe, ref);
  zx::vector2p(a, b, e, d);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(d[k], ref[k], 1e-5f);
  float u[4] = {0, 3, 0, 4};
  zx::vectornrm2(u, d);
  EXPECT_FLOAT_EQ(d[1], 0.6f);
  EXPECT_FLOAT_EQ(d[3], 0.8f);
  zx::vectornrm1(u);
  EXPECT_FLOAT_EQ(u[3], 0.8f);
  float zero[4] = {0, 0, 0, 0};
  zx::vectornrm1(zero);
  EXPECT_FALSE(std::isfinite(zero[1]));
}

TEST(Matrix33, ColumnOrderAndProductConventions) {
  float A[10], B[10], C[10];
  fromRows(A, {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
  fromRows(B, {{0, 1, 0}, {-1, 0, 2}, {3, 0, 1}});
  EXPECT_EQ(A[2], 4.0f);  // element (2,1): the first three values are the first column
  EXPECT_EQ(A[4], 2.0f);
  const float v[4] = {0, 1, -1, 2};
  float w[4];
  zx::mavb(A, v, w);  // M v
  EXPECT_FLOAT_EQ(w[1], 5.0f);
  EXPECT_FLOAT_EQ(w[2], 11.0f);
  EXPECT_FLOAT_EQ(w[3], 19.0f);
  zx::vectmatrx3prod(v, A, w);  // M^T v
  EXPECT_FLOAT_EQ(w[1], 11.0f);
  EXPECT_FLOAT_EQ(w[2], 13.0f);
  EXPECT_FLOAT_EQ(w[3], 17.0f);
  zx::matrix2p(A, B, C);  // C = B A
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      float ref = 0;
      for (int k = 1; k <= 3; ++k) ref += m33(B, i, k) * m33(A, k, j);
      EXPECT_FLOAT_EQ(m33(C, i, j), ref);
    }
  zx::matrix2p(A, B, A);  // the output may be an input
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(A[k], C[k]);
}

TEST(Matrix33, InverseOfNonSymmetricMatrix) {
  float A[10], B[10], P[10], det;
  fromRows(A, {{2, -1, 0.5f}, {1, 3, -2}, {0.25f, 4, 1}});
  zx::invertm33(A, B, det);
  // det along the first column: 2*(3+8) - 1*(-1-2) + 0.25*(2-1.5)
  EXPECT_FLOAT_EQ(det, 25.125f);
  zx::matrix2p(A, B, P);  // B A = I
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(m33(P, i, j), i == j ? 1.0f : 0.0f, 1e-6f);
  zx::matrix2p(B, A, P);  // A B = I
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(m33(P, i, j), i == j ? 1.0f : 0.0f, 1e-6f);
}

}  // namespace
