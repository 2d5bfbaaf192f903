// Eight floats in one AVX2 register, with the same operations as Pack4 (simdPack.h): one
// pack is two i-lanes of a 4 x 4 cluster pair against its four j-lanes, lane 4h + b of pack k
// the pair (i-lane 2k + h, j-lane b). mulAdd fuses its multiply and add (FMA), rounding once
// where Pack4 rounds twice. Everything here is compiled for AVX2 and FMA; call it only from
// code compiled for them too, and only where the processor runs them (simdSet.h).
#pragma once
#include <immintrin.h>

#include "math/simdPack.h"
#include "math/simdTarget.h"

namespace zx::simd {

// Lane l of row b: all ones where bit l of b is set (the masks of Pack8::laneMask).
struct LaneMaskRows8 {
  alignas(32) int row[256][8];
};
inline constexpr LaneMaskRows8 laneMaskRows8 = [] {
  LaneMaskRows8 t{};
  for (int b = 0; b < 256; ++b)
    for (int l = 0; l < 8; ++l) t.row[b][l] = (b >> l & 1) != 0 ? -1 : 0;
  return t;
}();

}  // namespace zx::simd

ZX_TARGET_AVX2_BEGIN

namespace zx::simd {

struct Mask8 {
  __m256 m;
};

struct Pack8 {
  static constexpr int W = 8;
  using Mask = Mask8;
  __m256 v;

  ZX_LANE static Pack8 zero() { return {_mm256_setzero_ps()}; }
  ZX_LANE static Pack8 set1(float x) { return {_mm256_set1_ps(x)}; }
  ZX_LANE static Pack8 load(const float* p) { return {_mm256_loadu_ps(p)}; }
  ZX_LANE void store(float* p) const { _mm256_storeu_ps(p, v); }
  // Lanes 0..3 hold v4[2k], lanes 4..7 v4[2k + 1].
  ZX_LANE static Pack8 iLanes(const float* v4, int k) {
    return {_mm256_setr_m128(_mm_set1_ps(v4[2 * k]), _mm_set1_ps(v4[2 * k + 1]))};
  }
  // Lane 4h + b holds v4[b].
  ZX_LANE static Pack8 jLanes(const float* v4) { return {_mm256_broadcast_ps(reinterpret_cast<const __m128*>(v4))}; }
  // Lane 4h + b of pack k: table[rowOff[2k + h] + col[b]].
  ZX_LANE static Pack8 gather(const float* table, const int* rowOff, const int* col, int k) {
    const float* r0 = table + rowOff[2 * k];
    const float* r1 = table + rowOff[2 * k + 1];
    return {_mm256_setr_ps(r0[col[0]], r0[col[1]], r0[col[2]], r0[col[3]], r1[col[0]], r1[col[1]], r1[col[2]], r1[col[3]])};
  }
  // Lane 4h + b of pack k: table[16·clsI[2k + h] + clsJ[b]] of a table of 16 x 16 class pairs
  // (row-major), by four one-register permutes of the two rows' halves and blends, no gather:
  // the rows of the four i-lanes are found once per i-cluster (classRows), the j-classes once
  // per j-cluster (classIndex). (The rows stay in memory: AVX2 has 16 registers.)
  struct ClassRows {
    const float* row[4];
  };
  struct ClassIndex {
    __m256i idx;    // lane 4h + b: clsJ[b]
    __m256 upper;   // sign set where clsJ[b] is 8 or more (the upper half of the row)
  };
  ZX_LANE static ClassRows classRows(const float* table, const int* clsI) {
    return {{table + 16 * clsI[0], table + 16 * clsI[1], table + 16 * clsI[2], table + 16 * clsI[3]}};
  }
  ZX_LANE static ClassIndex classIndex(const int* clsJ) {
    const __m256i idx = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(clsJ)));
    return {idx, _mm256_castsi256_ps(_mm256_slli_epi32(idx, 28))};
  }
  ZX_LANE static Pack8 pick(const ClassRows& rows, const ClassIndex& j, int k) {
    const float* r0 = rows.row[2 * k];
    const float* r1 = rows.row[2 * k + 1];
    const __m256 lo = _mm256_blend_ps(_mm256_permutevar8x32_ps(_mm256_loadu_ps(r0), j.idx),
                                      _mm256_permutevar8x32_ps(_mm256_loadu_ps(r1), j.idx), 0xF0);
    const __m256 hi = _mm256_blend_ps(_mm256_permutevar8x32_ps(_mm256_loadu_ps(r0 + 8), j.idx),
                                      _mm256_permutevar8x32_ps(_mm256_loadu_ps(r1 + 8), j.idx), 0xF0);
    return {_mm256_blendv_ps(lo, hi, j.upper)};
  }
  // Lane 4h + b of pack k: base[off[2k + h] + b] (four floats of each i-lane's row), two
  // loads and no permute.
  ZX_LANE static Pack8 byILane(const float* base, const int* off, int k) {
    return {_mm256_setr_m128(_mm_loadu_ps(base + off[2 * k]), _mm_loadu_ps(base + off[2 * k + 1]))};
  }
  // out[2k + h] += the sum over b of lane 4h + b.
  ZX_LANE void addIGroups(float* out, int k) const {
    const __m256 t = _mm256_add_ps(v, _mm256_permute_ps(v, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m256 u = _mm256_add_ps(t, _mm256_permute_ps(t, _MM_SHUFFLE(1, 0, 3, 2)));
    out[2 * k] += _mm256_cvtss_f32(u);
    out[2 * k + 1] += _mm_cvtss_f32(_mm256_extractf128_ps(u, 1));
  }
  ZX_LANE float sum() const {
    const __m128 h = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
    const __m128 t = _mm_add_ps(h, _mm_movehl_ps(h, h));
    return _mm_cvtss_f32(_mm_add_ss(t, _mm_shuffle_ps(t, t, 1)));
  }
  // The lanes of pack k of a 16-bit pair mask (bits 8k .. 8k + 7).
  ZX_LANE static Mask8 pairMask(unsigned pairBits, int k) {
    const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i b = _mm256_set1_epi32(int((pairBits >> (8 * k)) & 255u));
    return {_mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(b, lane), lane))};
  }
  // The mask whose lane l is bit l of laneBits (as bits() gives it; laneBits < 256), one load.
  ZX_LANE static Mask8 laneMask(unsigned laneBits) {
    return {_mm256_load_ps(reinterpret_cast<const float*>(laneMaskRows8.row[laneBits]))};
  }
};

ZX_LANE Pack8 operator+(Pack8 a, Pack8 b) { return {_mm256_add_ps(a.v, b.v)}; }
ZX_LANE Pack8 operator-(Pack8 a, Pack8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
ZX_LANE Pack8 operator*(Pack8 a, Pack8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
ZX_LANE Pack8 operator/(Pack8 a, Pack8 b) { return {_mm256_div_ps(a.v, b.v)}; }
ZX_LANE Pack8 operator-(Pack8 a) { return {_mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f))}; }
ZX_LANE Pack8& operator+=(Pack8& a, Pack8 b) { return a = a + b; }
ZX_LANE Pack8& operator-=(Pack8& a, Pack8 b) { return a = a - b; }
// a·b + c, rounded once.
ZX_LANE Pack8 mulAdd(Pack8 a, Pack8 b, Pack8 c) { return {_mm256_fmadd_ps(a.v, b.v, c.v)}; }
// c − a·b, rounded once.
ZX_LANE Pack8 negMulAdd(Pack8 a, Pack8 b, Pack8 c) { return {_mm256_fnmadd_ps(a.v, b.v, c.v)}; }
ZX_LANE Pack8 sqrt(Pack8 a) { return {_mm256_sqrt_ps(a.v)}; }
ZX_LANE Pack8 min(Pack8 a, Pack8 b) { return {_mm256_min_ps(a.v, b.v)}; }
ZX_LANE Pack8 max(Pack8 a, Pack8 b) { return {_mm256_max_ps(a.v, b.v)}; }
// 1/√a to about 12 bits.
ZX_LANE Pack8 rsqrtEstimate(Pack8 a) { return {_mm256_rsqrt_ps(a.v)}; }

ZX_LANE Mask8 operator<(Pack8 a, Pack8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
ZX_LANE Mask8 operator<=(Pack8 a, Pack8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)}; }
// Not (a > b): true also where either is not a number.
ZX_LANE Mask8 notGreater(Pack8 a, Pack8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_NGT_UQ)}; }
ZX_LANE Mask8 operator&(Mask8 a, Mask8 b) { return {_mm256_and_ps(a.m, b.m)}; }
ZX_LANE Mask8 operator|(Mask8 a, Mask8 b) { return {_mm256_or_ps(a.m, b.m)}; }
ZX_LANE bool any(Mask8 a) { return _mm256_movemask_ps(a.m) != 0; }
ZX_LANE unsigned bits(Mask8 a) { return unsigned(_mm256_movemask_ps(a.m)); }

// m ? a : b, and m ? a : 0.
ZX_LANE Pack8 select(Mask8 m, Pack8 a, Pack8 b) { return {_mm256_blendv_ps(b.v, a.v, m.m)}; }
ZX_LANE Pack8 keep(Mask8 m, Pack8 a) { return {_mm256_and_ps(m.m, a.v)}; }

}  // namespace zx::simd

ZX_TARGET_END
