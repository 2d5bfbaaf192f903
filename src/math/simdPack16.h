// Sixteen floats in one AVX-512 register, with the same operations as Pack4 (simdPack.h): one
// pack is a whole 4 x 4 cluster pair, lane 4a + b the pair (i-lane a, j-lane b), and a mask
// is the 16-bit pair mask itself; mulAdd fuses its multiply and add (rounds once). Everything here is compiled for AVX-512F; call it only
// from code compiled for it too, and only where the processor runs it
// (__builtin_cpu_supports("avx512f")).
#pragma once
// GCC 12 takes the _mm512_undefined_ps() inside these intrinsics for uninitialised values.
#if defined(__clang__)
#include <immintrin.h>
#else
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif

#include "math/simdPack.h"
#include "math/simdTarget.h"

ZX_TARGET_AVX512_BEGIN

namespace zx::simd {

struct Mask16 {
  __mmask16 m;
};

struct Pack16 {
  static constexpr int W = 16;
  using Mask = Mask16;
  static constexpr __mmask16 all = 0xFFFF;
  __m512 v;

  ZX_LANE static Pack16 zero() { return {_mm512_setzero_ps()}; }
  ZX_LANE static Pack16 set1(float x) { return {_mm512_set1_ps(x)}; }
  ZX_LANE static Pack16 load(const float* p) { return {_mm512_loadu_ps(p)}; }
  ZX_LANE void store(float* p) const { _mm512_storeu_ps(p, v); }
  // Lane 4a + b holds v4[a] (iLanes) or v4[b] (jLanes); one pack per pair, k = 0.
  ZX_LANE static Pack16 iLanes(const float* v4, int) {
    const __m512i a = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    return {_mm512_maskz_permutexvar_ps(all, a, _mm512_zextps128_ps512(_mm_loadu_ps(v4)))};
  }
  ZX_LANE static Pack16 jLanes(const float* v4) { return {_mm512_maskz_broadcast_f32x4(all, _mm_loadu_ps(v4))}; }
  // Lane 4a + b: table[rowOff[a] + col[b]].
  ZX_LANE static Pack16 gather(const float* table, const int* rowOff, const int* col, int) {
    const __m512i a = _mm512_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
    const __m512i row = _mm512_maskz_permutexvar_epi32(
        all, a, _mm512_zextsi128_si512(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rowOff))));
    const __m512i c = _mm512_maskz_broadcast_i32x4(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(col)));
    return {_mm512_i32gather_ps(_mm512_add_epi32(row, c), table, 4)};
  }
  // Lane 4a + b: table[16·clsI[a] + clsJ[b]] of a table of 16 x 16 class pairs (row-major),
  // by two two-row permutes and a blend, no memory access: the rows of the four i-lanes are
  // loaded once per i-cluster (classRows), the j-classes once per j-cluster (classIndex).
  struct ClassRows {
    __m512 r0, r1, r2, r3;
  };
  using ClassIndex = __m512i;
  ZX_LANE static ClassRows classRows(const float* table, const int* clsI) {
    return {_mm512_loadu_ps(table + 16 * clsI[0]), _mm512_loadu_ps(table + 16 * clsI[1]),
            _mm512_loadu_ps(table + 16 * clsI[2]), _mm512_loadu_ps(table + 16 * clsI[3])};
  }
  // Lane 4a + b: clsJ[b], plus 16 where a is odd (the second row of the permute).
  ZX_LANE static ClassIndex classIndex(const int* clsJ) {
    const __m512i odd = _mm512_setr_epi32(0, 0, 0, 0, 16, 16, 16, 16, 0, 0, 0, 0, 16, 16, 16, 16);
    return _mm512_add_epi32(odd, _mm512_maskz_broadcast_i32x4(all, _mm_loadu_si128(reinterpret_cast<const __m128i*>(clsJ))));
  }
  ZX_LANE static Pack16 pick(const ClassRows& rows, ClassIndex idx, int) {
    const __m512 lo = _mm512_permutex2var_ps(rows.r0, idx, rows.r1);
    const __m512 hi = _mm512_permutex2var_ps(rows.r2, idx, rows.r3);
    return {_mm512_mask_blend_ps(__mmask16(0xFF00), lo, hi)};
  }
  // Lane 4a + b: base[off[a] + b] (four floats of each i-lane's row).
  ZX_LANE static Pack16 byILane(const float* base, const int* off, int) {
    const __m512 lo = _mm512_insertf32x4(_mm512_castps128_ps512(_mm_loadu_ps(base + off[0])), _mm_loadu_ps(base + off[1]), 1);
    const __m512 hi = _mm512_insertf32x4(lo, _mm_loadu_ps(base + off[2]), 2);
    return {_mm512_insertf32x4(hi, _mm_loadu_ps(base + off[3]), 3)};
  }
  // out[a] += the sum over b of lane 4a + b.
  ZX_LANE void addIGroups(float* out, int) const {
    const __m512 t = _mm512_add_ps(v, _mm512_permute_ps(v, _MM_SHUFFLE(2, 3, 0, 1)));
    const __m512 u = _mm512_add_ps(t, _mm512_permute_ps(t, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m512i firsts = _mm512_setr_epi32(0, 4, 8, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128 s = _mm512_castps512_ps128(_mm512_maskz_permutexvar_ps(all, firsts, u));
    _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), s));
  }
  // out4[b] -= the sum over a of lane 4a + b.
  ZX_LANE void subJSums(float* out4) const {
    const __m512 t = _mm512_add_ps(v, _mm512_shuffle_f32x4(v, v, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m512 u = _mm512_add_ps(t, _mm512_shuffle_f32x4(t, t, _MM_SHUFFLE(2, 3, 0, 1)));
    _mm_storeu_ps(out4, _mm_sub_ps(_mm_loadu_ps(out4), _mm512_castps512_ps128(u)));
  }
  ZX_LANE float sum() const { return _mm512_reduce_add_ps(v); }
  ZX_LANE static Mask16 pairMask(unsigned pairBits, int) { return {__mmask16(pairBits)}; }
  // The mask whose lane l is bit l of laneBits (as bits() gives it).
  ZX_LANE static Mask16 laneMask(unsigned laneBits) { return {__mmask16(laneBits)}; }
};

ZX_LANE Pack16 operator+(Pack16 a, Pack16 b) { return {_mm512_add_ps(a.v, b.v)}; }
ZX_LANE Pack16 operator-(Pack16 a, Pack16 b) { return {_mm512_sub_ps(a.v, b.v)}; }
ZX_LANE Pack16 operator*(Pack16 a, Pack16 b) { return {_mm512_mul_ps(a.v, b.v)}; }
ZX_LANE Pack16 operator/(Pack16 a, Pack16 b) { return {_mm512_div_ps(a.v, b.v)}; }
ZX_LANE Pack16 operator-(Pack16 a) {
  return {_mm512_castsi512_ps(_mm512_xor_si512(_mm512_castps_si512(a.v), _mm512_set1_epi32(int(0x80000000u))))};
}
ZX_LANE Pack16& operator+=(Pack16& a, Pack16 b) { return a = a + b; }
ZX_LANE Pack16& operator-=(Pack16& a, Pack16 b) { return a = a - b; }
// a·b + c, rounded once.
ZX_LANE Pack16 mulAdd(Pack16 a, Pack16 b, Pack16 c) { return {_mm512_fmadd_ps(a.v, b.v, c.v)}; }
// c − a·b, rounded once.
ZX_LANE Pack16 negMulAdd(Pack16 a, Pack16 b, Pack16 c) { return {_mm512_fnmadd_ps(a.v, b.v, c.v)}; }
ZX_LANE Pack16 sqrt(Pack16 a) { return {_mm512_sqrt_ps(a.v)}; }
ZX_LANE Pack16 min(Pack16 a, Pack16 b) { return {_mm512_min_ps(a.v, b.v)}; }
ZX_LANE Pack16 max(Pack16 a, Pack16 b) { return {_mm512_max_ps(a.v, b.v)}; }
// 1/√a to about 14 bits.
ZX_LANE Pack16 rsqrtEstimate(Pack16 a) { return {_mm512_rsqrt14_ps(a.v)}; }

ZX_LANE Mask16 operator<(Pack16 a, Pack16 b) { return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_LT_OQ)}; }
ZX_LANE Mask16 operator<=(Pack16 a, Pack16 b) { return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_LE_OQ)}; }
ZX_LANE Mask16 notGreater(Pack16 a, Pack16 b) { return {_mm512_cmp_ps_mask(a.v, b.v, _CMP_NGT_UQ)}; }
ZX_LANE Mask16 operator&(Mask16 a, Mask16 b) { return {__mmask16(a.m & b.m)}; }
ZX_LANE Mask16 operator|(Mask16 a, Mask16 b) { return {__mmask16(a.m | b.m)}; }
ZX_LANE bool any(Mask16 a) { return a.m != 0; }
ZX_LANE unsigned bits(Mask16 a) { return a.m; }

ZX_LANE Pack16 select(Mask16 m, Pack16 a, Pack16 b) { return {_mm512_mask_blend_ps(m.m, b.v, a.v)}; }
ZX_LANE Pack16 keep(Mask16 m, Pack16 a) { return {_mm512_maskz_mov_ps(m.m, a.v)}; }

}  // namespace zx::simd

ZX_TARGET_END
