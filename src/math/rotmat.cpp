/*
 * Fills 3 x 3 matrices through m33 with rotations about one axis and their derivatives in the
 * angle, and multiplies a vector by such a matrix, touching only the two rotated axes.
 */
#include "math/rotmat.h"

#include <cmath>

#include "math/matrix33.h"

namespace zx {
namespace {

// Fills M from its rows.
void setRows(float* M, float r11, float r12, float r13, float r21, float r22, float r23, float r31,
             float r32, float r33) {
  m33(M, 1, 1) = r11; m33(M, 1, 2) = r12; m33(M, 1, 3) = r13;
  m33(M, 2, 1) = r21; m33(M, 2, 2) = r22; m33(M, 2, 3) = r23;
  m33(M, 3, 1) = r31; m33(M, 3, 2) = r32; m33(M, 3, 3) = r33;
}

// w(i) = M(i,i) v(i) + M(i,j) v(j) and w(j) likewise for the two rotated axes i < j; the
// third axis is copied.
void planeProduct(const float* M, const float* v, float* w, int i, int j) {
  // Both results are formed before any write, so w may be v; v and w are indexed 1..3.
  const float wi = m33(M, i, i) * v[i] + m33(M, i, j) * v[j];
  const float wj = m33(M, j, i) * v[i] + m33(M, j, j) * v[j];
  // 1 + 2 + 3 = 6, so k is the unrotated axis: i = 1, j = 3 gives k = 2.
  const int k = 6 - i - j;
  w[k] = v[k];
  w[i] = wi;
  w[j] = wj;
}

}  // namespace

void gen_tx(float a, float* M) {
  const float c = std::cos(a), s = std::sin(a);
  setRows(M, 1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

void gen_ty(float a, float* M) {
  const float c = std::cos(a), s = std::sin(a);
  setRows(M, c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c);
}

void gen_tz(float a, float* M) {
  const float c = std::cos(a), s = std::sin(a);
  setRows(M, c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

void gen_grtx(float a, float* M) {
  const float c = std::cos(a), s = std::sin(a);
  // Each entry is d/da of gen_tx's: cos becomes -sin, sin becomes cos, and the constant 1 becomes
  // 0.
  setRows(M, 0.0f, 0.0f, 0.0f, 0.0f, -s, -c, 0.0f, c, -s);
}

void gen_grty(float a, float* M) {
  const float c = std::cos(a), s = std::sin(a);
  setRows(M, -s, 0.0f, -c, 0.0f, 0.0f, 0.0f, c, 0.0f, -s);
}

void gen_grtz(float a, float* M) {
  const float c = std::cos(a), s = std::sin(a);
  setRows(M, -s, -c, 0.0f, c, -s, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Axes 2 and 3 rotate for gen_tx, 1 and 3 for gen_ty, 1 and 2 for gen_tz.
void matxvb(const float* M, const float* v, float* w) { planeProduct(M, v, w, 2, 3); }
void matyvb(const float* M, const float* v, float* w) { planeProduct(M, v, w, 1, 3); }
void matzvb(const float* M, const float* v, float* w) { planeProduct(M, v, w, 1, 2); }

}  // namespace zx
