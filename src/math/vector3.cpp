/*
 * Routine forms of the 1-based 3-vector helpers: scalarp and vectorp forward to the inline dot3
 * and cross3, and the normalisers divide by the Euclidean length.
 */
#include "math/vector3.h"

#include <cmath>

namespace zx {

void scalarp(const float* a, const float* b, float& s) { s = dot3(a, b); }

void vectorp(const float* a, const float* b, float* c) { cross3(a, b, c); }

void vectornrm1(float* a) { vectornrm2(a, a); }

void vectornrm2(const float* a, float* b) {
  const float r = std::sqrt(a[1] * a[1] + a[2] * a[2] + a[3] * a[3]);
  for (int k = 1; k <= 3; ++k) b[k] = a[k] / r;
}

// b (a . c) - c (a . b)
void vector2p(const float* a, const float* b, const float* c, float* d) {
  // Both dot products are taken before d is written, so d may be the same array as a.
  float ac, ab;
  scalarp(a, c, ac);
  scalarp(a, b, ab);
  for (int k = 1; k <= 3; ++k) d[k] = b[k] * ac - c[k] * ab;
}

}  // namespace zx
