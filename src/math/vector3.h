// Single-precision 3-vectors. A vector is a pointer v with x, y, z at v[1], v[2], v[3]: a local
// `float v[4]` (slot 0 unused) or the view at3(xyz, i) of atom i of a coordinate array.
// Outputs may be the same array as an input.
#pragma once

namespace zx {

void scalarp(const float* a, const float* b, float& s);         // s = a . b
void vectorp(const float* a, const float* b, float* c);         // c = a x b
void vectornrm1(float* a);                                      // a = a/|a| (zero a: non-finite)
void vectornrm2(const float* a, float* b);                      // b = a/|a| (zero a: non-finite)
void vector2p(const float* a, const float* b, const float* c, float* d);  // d = a x (b x c)

}  // namespace zx
