// Single-precision 3-vectors. A vector is a pointer v with x, y, z at v[1], v[2], v[3]: a local
// `float v[4]` (slot 0 unused) or the view at3(xyz, i) of atom i of a coordinate array.
// Outputs may be the same array as an input.
#pragma once

namespace zx {

// a·b and c = a × b, inline for the kernels' hot paths; scalarp and vectorp are their
// routine forms.
inline float dot3(const float* a, const float* b) {
  return a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}
inline void cross3(const float* a, const float* b, float* c) {
  const float x = a[2] * b[3] - a[3] * b[2];
  const float y = a[3] * b[1] - a[1] * b[3];
  const float z = a[1] * b[2] - a[2] * b[1];
  c[1] = x;
  c[2] = y;
  c[3] = z;
}

void scalarp(const float* a, const float* b, float& s);         // s = a . b
void vectorp(const float* a, const float* b, float* c);         // c = a x b
void vectornrm1(float* a);                                      // a = a/|a| (zero a: non-finite)
void vectornrm2(const float* a, float* b);                      // b = a/|a| (zero a: non-finite)
void vector2p(const float* a, const float* b, const float* c, float* d);  // d = a x (b x c)

}  // namespace zx
