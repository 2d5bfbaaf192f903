/*
 * Does small 3x3 products and an inverse on column-ordered matrices. Each product builds its
 * result in a local array and copies it out last, so an output may share storage with an input.
 */
#include "math/matrix33.h"

namespace zx {

void vectmatrx3prod(const float* v, const float* M, float* w) {
  float r[4];
  for (int i = 1; i <= 3; ++i) r[i] = v[1] * m33(M, 1, i) + v[2] * m33(M, 2, i) + v[3] * m33(M, 3, i);
  for (int i = 1; i <= 3; ++i) w[i] = r[i];
}

void mavb(const float* M, const float* v, float* w) {
  float r[4];
  for (int i = 1; i <= 3; ++i) r[i] = m33(M, i, 1) * v[1] + m33(M, i, 2) * v[2] + m33(M, i, 3) * v[3];
  for (int i = 1; i <= 3; ++i) w[i] = r[i];
}

void matrix2p(const float* A, const float* B, float* C) {
  float r[10];
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j)
      m33(r, i, j) = m33(B, i, 1) * m33(A, 1, j) + m33(B, i, 2) * m33(A, 2, j) + m33(B, i, 3) * m33(A, 3, j);
  for (int k = 1; k <= 9; ++k) C[k] = r[k];
}

void invertm33(const float* A, float* B, float& det) {
  auto a = [A](int i, int j) { return m33(A, i, j); };
  // cof(i, j): the cofactor of element (i, j)
  float cof[10];
  m33(cof, 1, 1) = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
  m33(cof, 2, 1) = -(a(1, 2) * a(3, 3) - a(3, 2) * a(1, 3));
  m33(cof, 3, 1) = a(1, 2) * a(2, 3) - a(2, 2) * a(1, 3);
  m33(cof, 1, 2) = -(a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3));
  m33(cof, 2, 2) = a(1, 1) * a(3, 3) - a(3, 1) * a(1, 3);
  m33(cof, 3, 2) = -(a(1, 1) * a(2, 3) - a(2, 1) * a(1, 3));
  m33(cof, 1, 3) = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
  m33(cof, 2, 3) = -(a(1, 1) * a(3, 2) - a(3, 1) * a(1, 2));
  m33(cof, 3, 3) = a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2);
  // cof holds the cofactors, det expands along column one, and B is the transposed cofactors over
  // det. For example, A = diag(2, 3, 4) gives cof(1, 1) = 12, det = 2 * 12 = 24 and B(1, 1) = 0.5.
  det = a(1, 1) * m33(cof, 1, 1) + a(2, 1) * m33(cof, 2, 1) + a(3, 1) * m33(cof, 3, 1);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m33(B, i, j) = m33(cof, j, i) / det;
}

}  // namespace zx
