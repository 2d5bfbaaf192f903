// Four floats in one SSE2 register (the x86-64 base instruction set), with the masks of
// their comparisons: the lane arithmetic of the cluster-pair kernels and of their build.
// A mask lane is all ones (true) or all zeros; bits() gives lane k as bit k.
//
// The lane shapes of a 4 x 4 cluster pair (i-lane a, j-lane b, pair bit 4a + b) taken one
// i-lane per pack: iLanes(v, k) holds v[k] in every lane, jLanes(v) holds v[0..3].
// Arithmetic is plain IEEE single precision lane by lane (no fused multiply-add).
#pragma once
#include <emmintrin.h>

// Every lane operation is inlined: a call between them would spill every vector register.
#define ZX_LANE [[gnu::always_inline]] inline

namespace zx::simd {

struct Mask4 {
  __m128 m;
};

struct Pack4 {
  static constexpr int W = 4;  // lanes
  using Mask = Mask4;
  __m128 v;

  ZX_LANE static Pack4 zero() { return {_mm_setzero_ps()}; }
  ZX_LANE static Pack4 set1(float x) { return {_mm_set1_ps(x)}; }
  ZX_LANE static Pack4 load(const float* p) { return {_mm_loadu_ps(p)}; }
  ZX_LANE void store(float* p) const { _mm_storeu_ps(p, v); }
  ZX_LANE static Pack4 iLanes(const float* v4, int k) { return set1(v4[k]); }
  ZX_LANE static Pack4 jLanes(const float* v4) { return load(v4); }
  // Lanes (a, b) of pack k: table[rowOff[a] + col[b]].
  ZX_LANE static Pack4 gather(const float* table, const int* rowOff, const int* col, int k) {
    const float* row = table + rowOff[k];
    return {_mm_setr_ps(row[col[0]], row[col[1]], row[col[2]], row[col[3]])};
  }
  // Lane b of pack k: table[16·clsI[k] + clsJ[b]] of a table of 16 x 16 class pairs
  // (row-major), loaded lane by lane (the same loads as gather).
  struct ClassRows {
    const float* row[4];
  };
  struct ClassIndex {
    const int* clsJ;
  };
  ZX_LANE static ClassRows classRows(const float* table, const int* clsI) {
    return {{table + 16 * clsI[0], table + 16 * clsI[1], table + 16 * clsI[2], table + 16 * clsI[3]}};
  }
  ZX_LANE static ClassIndex classIndex(const int* clsJ) { return {clsJ}; }
  ZX_LANE static Pack4 pick(const ClassRows& rows, ClassIndex j, int k) {
    const float* row = rows.row[k];
    return {_mm_setr_ps(row[j.clsJ[0]], row[j.clsJ[1]], row[j.clsJ[2]], row[j.clsJ[3]])};
  }
  // Lane b of pack k: base[off[k] + b] (four floats of the i-lane's row).
  ZX_LANE static Pack4 byILane(const float* base, const int* off, int k) { return load(base + off[k]); }
  // Adds the sum of the lanes of i-lane k to out[k].
  ZX_LANE void addIGroups(float* out, int k) const {
    float t[4];
    store(t);
    out[k] += (t[0] + t[1]) + (t[2] + t[3]);
  }
  // Subtracts from out4[b] the sum over the i-lanes of j-lane b (one i-lane per pack).
  ZX_LANE void subJSums(float* out4) const { _mm_storeu_ps(out4, _mm_sub_ps(_mm_loadu_ps(out4), v)); }
  ZX_LANE float sum() const {
    float t[4];
    store(t);
    return (t[0] + t[1]) + (t[2] + t[3]);
  }
  // The lanes of pack k of a 16-bit pair mask (bits 4k .. 4k + 3).
  ZX_LANE static Mask4 pairMask(unsigned pairBits, int k) {
    const __m128i lane = _mm_setr_epi32(1, 2, 4, 8);
    const __m128i b = _mm_set1_epi32(int((pairBits >> (4 * k)) & 15u));
    return {_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(b, lane), lane))};
  }
  // The mask whose lane l is bit l of laneBits (as bits() gives it).
  ZX_LANE static Mask4 laneMask(unsigned laneBits) { return pairMask(laneBits, 0); }
};

ZX_LANE Pack4 operator+(Pack4 a, Pack4 b) { return {_mm_add_ps(a.v, b.v)}; }
ZX_LANE Pack4 operator-(Pack4 a, Pack4 b) { return {_mm_sub_ps(a.v, b.v)}; }
ZX_LANE Pack4 operator*(Pack4 a, Pack4 b) { return {_mm_mul_ps(a.v, b.v)}; }
ZX_LANE Pack4 operator/(Pack4 a, Pack4 b) { return {_mm_div_ps(a.v, b.v)}; }
ZX_LANE Pack4 operator-(Pack4 a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }
ZX_LANE Pack4& operator+=(Pack4& a, Pack4 b) { return a = a + b; }
ZX_LANE Pack4& operator-=(Pack4& a, Pack4 b) { return a = a - b; }
// a·b + c, rounded twice (SSE2 has no fused multiply-add).
ZX_LANE Pack4 mulAdd(Pack4 a, Pack4 b, Pack4 c) { return a * b + c; }
// c − a·b, rounded twice.
ZX_LANE Pack4 negMulAdd(Pack4 a, Pack4 b, Pack4 c) { return c - a * b; }
ZX_LANE Pack4 sqrt(Pack4 a) { return {_mm_sqrt_ps(a.v)}; }
ZX_LANE Pack4 min(Pack4 a, Pack4 b) { return {_mm_min_ps(a.v, b.v)}; }
ZX_LANE Pack4 max(Pack4 a, Pack4 b) { return {_mm_max_ps(a.v, b.v)}; }
// 1/√a to about 12 bits.
ZX_LANE Pack4 rsqrtEstimate(Pack4 a) { return {_mm_rsqrt_ps(a.v)}; }

ZX_LANE Mask4 operator<(Pack4 a, Pack4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
ZX_LANE Mask4 operator<=(Pack4 a, Pack4 b) { return {_mm_cmple_ps(a.v, b.v)}; }
// Not (a > b): true also where either is not a number.
ZX_LANE Mask4 notGreater(Pack4 a, Pack4 b) { return {_mm_cmpngt_ps(a.v, b.v)}; }
ZX_LANE Mask4 operator&(Mask4 a, Mask4 b) { return {_mm_and_ps(a.m, b.m)}; }
ZX_LANE Mask4 operator|(Mask4 a, Mask4 b) { return {_mm_or_ps(a.m, b.m)}; }
ZX_LANE bool any(Mask4 a) { return _mm_movemask_ps(a.m) != 0; }
ZX_LANE unsigned bits(Mask4 a) { return unsigned(_mm_movemask_ps(a.m)); }

// m ? a : b, and m ? a : 0.
ZX_LANE Pack4 select(Mask4 m, Pack4 a, Pack4 b) {
  return {_mm_or_ps(_mm_and_ps(m.m, a.v), _mm_andnot_ps(m.m, b.v))};
}
ZX_LANE Pack4 keep(Mask4 m, Pack4 a) { return {_mm_and_ps(m.m, a.v)}; }

}  // namespace zx::simd
