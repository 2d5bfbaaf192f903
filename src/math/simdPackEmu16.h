// Pack16 (simdPack16.h) in plain C++, for the tests of processors without AVX-512: sixteen
// floats (and the sixteen ints of its __m512i values) in arrays, every operation giving lane by
// lane what the AVX-512 instruction gives, in the same lane order and the same order of
// additions (mulAdd fused, rounded once, as std::fma; the class picks through the same
// two-row permute and blend, the masks 16-bit words). The one exception is rsqrtEstimate, whose
// hardware table it cannot name: it gives 1/√a cut to 14 bits of mantissa (the error bound of
// rsqrt14), so that the Newton step after it still matters. Compiled for the base set (no
// target attribute): slow, for tests only; under GCC at -O1, as the kernels over it
// (simdEmulated16.inc), since its lane loops would near triple their compile time at -O3.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include "math/simdPack.h"

#if !defined(__clang__)
#pragma GCC push_options
#pragma GCC optimize("O1")
#endif

namespace zx::simd {

struct MaskEmu16 {
  std::uint16_t m;
};

struct PackEmu16 {
  static constexpr int W = 16;
  using Mask = MaskEmu16;
  static constexpr std::uint16_t all = 0xFFFF;
  float v[16];

  // Sixteen int lanes (an __m512i of Pack16).
  struct Ints {
    int l[16];
  };

  ZX_LANE static PackEmu16 zero() { return set1(0.0f); }
  ZX_LANE static PackEmu16 set1(float x) {
    PackEmu16 p;
    for (float& y : p.v) y = x;
    return p;
  }
  ZX_LANE static PackEmu16 load(const float* p) {
    PackEmu16 r;
    for (int l = 0; l < 16; ++l) r.v[l] = p[l];
    return r;
  }
  ZX_LANE void store(float* p) const {
    for (int l = 0; l < 16; ++l) p[l] = v[l];
  }
  // Lane 4a + b holds v4[a] (iLanes) or v4[b] (jLanes); one pack per pair, k = 0.
  ZX_LANE static PackEmu16 iLanes(const float* v4, int) {
    PackEmu16 r;
    for (int l = 0; l < 16; ++l) r.v[l] = v4[l / 4];
    return r;
  }
  ZX_LANE static PackEmu16 jLanes(const float* v4) {
    PackEmu16 r;
    for (int l = 0; l < 16; ++l) r.v[l] = v4[l % 4];
    return r;
  }
  // Lane 4a + b: table[rowOff[a] + col[b]].
  ZX_LANE static PackEmu16 gather(const float* table, const int* rowOff, const int* col, int) {
    PackEmu16 r;
    for (int l = 0; l < 16; ++l) r.v[l] = table[rowOff[l / 4] + col[l % 4]];
    return r;
  }
  // Lane 4a + b: table[16·clsI[a] + clsJ[b]], as Pack16 takes it: the four rows loaded whole,
  // the index clsJ[b] (+ 16 where a is odd) into two two-row permutes, blended at lane 8.
  struct ClassRows {
    float r0[16], r1[16], r2[16], r3[16];
  };
  using ClassIndex = Ints;
  ZX_LANE static ClassRows classRows(const float* table, const int* clsI) {
    ClassRows rows;
    for (int l = 0; l < 16; ++l) {
      rows.r0[l] = table[16 * clsI[0] + l], rows.r1[l] = table[16 * clsI[1] + l];
      rows.r2[l] = table[16 * clsI[2] + l], rows.r3[l] = table[16 * clsI[3] + l];
    }
    return rows;
  }
  ZX_LANE static ClassIndex classIndex(const int* clsJ) {
    constexpr int odd[16] = {0, 0, 0, 0, 16, 16, 16, 16, 0, 0, 0, 0, 16, 16, 16, 16};
    ClassIndex idx;
    for (int l = 0; l < 16; ++l) idx.l[l] = odd[l] + clsJ[l % 4];
    return idx;
  }
  // Lane l of _mm512_permutex2var_ps(a, idx, b): bits 0-3 of idx[l] pick the lane, bit 4 b.
  ZX_LANE static PackEmu16 permute2(const float* a, const ClassIndex& idx, const float* b) {
    PackEmu16 r;
    for (int l = 0; l < 16; ++l) r.v[l] = ((idx.l[l] & 16) != 0 ? b : a)[idx.l[l] & 15];
    return r;
  }
  ZX_LANE static PackEmu16 pick(const ClassRows& rows, const ClassIndex& idx, int);
  // Lane 4a + b: base[off[a] + b] (four floats of each i-lane's row).
  ZX_LANE static PackEmu16 byILane(const float* base, const int* off, int) {
    PackEmu16 r;
    for (int l = 0; l < 16; ++l) r.v[l] = base[off[l / 4] + l % 4];
    return r;
  }
  // out[a] += the sum over b of lane 4a + b, as the two in-lane permutes add them.
  ZX_LANE void addIGroups(float* out, int) const {
    for (int a = 0; a < 4; ++a) out[a] += (v[4 * a] + v[4 * a + 1]) + (v[4 * a + 2] + v[4 * a + 3]);
  }
  // out4[b] -= the sum over a of lane 4a + b, as the two block shuffles add them.
  ZX_LANE void subJSums(float* out4) const {
    for (int b = 0; b < 4; ++b) out4[b] -= (v[b] + v[8 + b]) + (v[4 + b] + v[12 + b]);
  }
  // As _mm512_reduce_add_ps adds: the halves, their halves, then pairs two apart.
  ZX_LANE float sum() const {
    float t[4];
    for (int l = 0; l < 4; ++l) t[l] = (v[8 + 4 + l] + v[4 + l]) + (v[8 + l] + v[l]);
    return (t[0] + t[2]) + (t[1] + t[3]);
  }
  ZX_LANE static MaskEmu16 pairMask(unsigned pairBits, int) { return {std::uint16_t(pairBits)}; }
  // The mask whose lane l is bit l of laneBits (as bits() gives it).
  ZX_LANE static MaskEmu16 laneMask(unsigned laneBits) { return {std::uint16_t(laneBits)}; }
};

// The lane-by-lane form of one operation.
template <class Op>
ZX_LANE PackEmu16 eachLane(Op op) {
  PackEmu16 r;
  for (int l = 0; l < 16; ++l) r.v[l] = op(l);
  return r;
}

template <class Test>
ZX_LANE MaskEmu16 maskOf(Test test) {
  unsigned m = 0;
  for (int l = 0; l < 16; ++l) m |= unsigned(test(l)) << l;
  return {std::uint16_t(m)};
}

ZX_LANE PackEmu16 PackEmu16::pick(const ClassRows& rows, const ClassIndex& idx, int) {
  const PackEmu16 lo = permute2(rows.r0, idx, rows.r1);
  const PackEmu16 hi = permute2(rows.r2, idx, rows.r3);
  return eachLane([&](int l) { return (0xFF00u >> l & 1u) != 0 ? hi.v[l] : lo.v[l]; });
}

ZX_LANE PackEmu16 operator+(PackEmu16 a, PackEmu16 b) { return eachLane([&](int l) { return a.v[l] + b.v[l]; }); }
ZX_LANE PackEmu16 operator-(PackEmu16 a, PackEmu16 b) { return eachLane([&](int l) { return a.v[l] - b.v[l]; }); }
ZX_LANE PackEmu16 operator*(PackEmu16 a, PackEmu16 b) { return eachLane([&](int l) { return a.v[l] * b.v[l]; }); }
ZX_LANE PackEmu16 operator/(PackEmu16 a, PackEmu16 b) { return eachLane([&](int l) { return a.v[l] / b.v[l]; }); }
ZX_LANE PackEmu16 operator-(PackEmu16 a) {
  return eachLane([&](int l) { return std::bit_cast<float>(std::bit_cast<std::uint32_t>(a.v[l]) ^ 0x80000000u); });
}
ZX_LANE PackEmu16& operator+=(PackEmu16& a, PackEmu16 b) { return a = a + b; }
ZX_LANE PackEmu16& operator-=(PackEmu16& a, PackEmu16 b) { return a = a - b; }
// a·b + c, rounded once.
ZX_LANE PackEmu16 mulAdd(PackEmu16 a, PackEmu16 b, PackEmu16 c) {
  return eachLane([&](int l) { return std::fma(a.v[l], b.v[l], c.v[l]); });
}
// c − a·b, rounded once.
ZX_LANE PackEmu16 negMulAdd(PackEmu16 a, PackEmu16 b, PackEmu16 c) {
  return eachLane([&](int l) { return std::fma(-a.v[l], b.v[l], c.v[l]); });
}
ZX_LANE PackEmu16 sqrt(PackEmu16 a) { return eachLane([&](int l) { return std::sqrt(a.v[l]); }); }
// As minps: a where a < b, else b (b where either is not a number).
ZX_LANE PackEmu16 min(PackEmu16 a, PackEmu16 b) { return eachLane([&](int l) { return a.v[l] < b.v[l] ? a.v[l] : b.v[l]; }); }
// As maxps: a where a > b, else b (b where either is not a number).
ZX_LANE PackEmu16 max(PackEmu16 a, PackEmu16 b) { return eachLane([&](int l) { return a.v[l] > b.v[l] ? a.v[l] : b.v[l]; }); }
// 1/√a to 14 bits: the correctly rounded value with the last 9 bits of its mantissa cleared
// (±∞ at ±0, 0 at +∞, not a number below 0, as rsqrt14).
ZX_LANE PackEmu16 rsqrtEstimate(PackEmu16 a) {
  return eachLane([&](int l) {
    const float y = float(1.0 / std::sqrt(double(a.v[l])));
    if (!std::isfinite(y) || y == 0.0f) return y;
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(y) & ~0x1FFu);
  });
}

ZX_LANE MaskEmu16 operator<(PackEmu16 a, PackEmu16 b) { return maskOf([&](int l) { return a.v[l] < b.v[l]; }); }
ZX_LANE MaskEmu16 operator<=(PackEmu16 a, PackEmu16 b) { return maskOf([&](int l) { return a.v[l] <= b.v[l]; }); }
// Not (a > b): true also where either is not a number.
ZX_LANE MaskEmu16 notGreater(PackEmu16 a, PackEmu16 b) { return maskOf([&](int l) { return !(a.v[l] > b.v[l]); }); }
ZX_LANE MaskEmu16 operator&(MaskEmu16 a, MaskEmu16 b) { return {std::uint16_t(a.m & b.m)}; }
ZX_LANE MaskEmu16 operator|(MaskEmu16 a, MaskEmu16 b) { return {std::uint16_t(a.m | b.m)}; }
ZX_LANE bool any(MaskEmu16 a) { return a.m != 0; }
ZX_LANE unsigned bits(MaskEmu16 a) { return a.m; }

// m ? a : b, and m ? a : 0.
ZX_LANE PackEmu16 select(MaskEmu16 m, PackEmu16 a, PackEmu16 b) {
  return eachLane([&](int l) { return (m.m >> l & 1u) != 0 ? a.v[l] : b.v[l]; });
}
ZX_LANE PackEmu16 keep(MaskEmu16 m, PackEmu16 a) {
  return eachLane([&](int l) { return (m.m >> l & 1u) != 0 ? a.v[l] : 0.0f; });
}

}  // namespace zx::simd

#if !defined(__clang__)
#pragma GCC pop_options
#endif
