// Bonded terms in blocks of vector lanes. A term loop gathers a block of terms, one per lane,
// runs a lane routine that repeats its kernel's operations lane by lane (so the very values the
// kernel gives), and adds the results in the order of the term-by-term loop. A lane whose
// geometry the kernel refuses is marked and left to the kernel, its warning and the loop's
// report. The lane routine is compiled for each instruction set; the run's set picks one.
#pragma once
#include <xmmintrin.h>

#include <algorithm>

#include "energy/bondedTerm.h"
#include "math/simdSet.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int bondedLanes = 16;  // terms per block (the sets of 8 and 4 lanes take it in parts)
static_assert(bondedLanes % 4 == 0, "blocks are gathered four lanes at a time");

// The atoms of a block of terms of A atoms and what the lane routine gives for them.
template <int A>
struct LaneTerms {
  float x[A][3][bondedLanes];  // atom a = 0..A−1 of the term, axis c = 0..2
  float e[bondedLanes];
  float f[A][3][bondedLanes];  // the force on atom a
  int refused[bondedLanes];    // 1 where the kernel refuses the geometry
};

// Elements 1..3 of the four 4-float windows w[0..3] into lanes l..l+3 of the rows r1, r2, r3:
// rc[l + q] = w[q][c]. One load per window, stores of four lanes at a time.
[[gnu::always_inline]] inline void windowsToLanes(const float* const (&w)[4], float* r1, float* r2, float* r3) {
  __m128 a = _mm_loadu_ps(w[0]), b = _mm_loadu_ps(w[1]), c = _mm_loadu_ps(w[2]), d = _mm_loadu_ps(w[3]);
  _MM_TRANSPOSE4_PS(a, b, c, d);
  _mm_storeu_ps(r1, b);
  _mm_storeu_ps(r2, c);
  _mm_storeu_ps(r3, d);
}

// The forces of a lane term loop while it runs: atom i at f[i][0..2], f[i][3] adding zeros,
// so that the force of a lane on an atom is one add of four floats.
struct LaneForceSum {
  alignas(16) float f[atomMAX + 1][4];
};
inline LaneForceSum laneForceSum;

// The refused lanes of the block of terms t0..t0+nl−1: the energy and forces of the kernel
// (see laneTermSum) in place of the lane's.
template <int A, class Block, class Kernel>
[[gnu::noinline, gnu::cold]] void takeKernelLanes(Block& b, int t0, int nl, const int* list,
                                                 Kernel& kernel) {
  for (int l = 0; l < nl; ++l) {
    if (b.refused[l] == 0) continue;
    const int t = t0 + l;
    float et, fk[A][4];
    if constexpr (A == 4)
      kernel(t, list + A * t - A, et, fk[0], fk[1], fk[2], fk[3]);
    else
      kernel(t, list + A * t - A, et, fk[0], fk[1], fk[2]);
    b.e[l] = et;
    for (int a = 0; a < A; ++a)
      for (int c = 0; c < 3; ++c) b.f[a][c][l] = fk[a][c + 1];
  }
}

// The loop of a term of A atoms (term t at list[A·t−A+1 .. A·t]) in blocks: overwrites e and
// forces 1..natom. par(l, t) puts the parameters of the terms t[0..3] in lanes l..l+3 of b;
// kernel(t, at, et, f1, .., fA) evaluates term t on the atoms at[1..A] alone, for a refused
// lane. The spare lanes of the last block repeat its last term. The coordinates of an atom are
// read as the window at3(xyz, i)[0..3] (slot 0 or the z of atom i − 1 before its own three).
// Every force component takes the same additions in the same order as in a term-by-term loop.
template <int A, class Block, class Par, class Kernel>
void laneTermSum(const float* xyz, int natom, const int* list, int n, float& e, float* f, Block& b,
                 void (*lanes)(Block&), Par par, Kernel kernel) {
  float(*const acc)[4] = laneForceSum.f;
  std::fill(acc[1], acc[1] + 4 * natom, 0.0f);
  float sum = 0.0f;  // e in a register
  for (int t0 = 1; t0 <= n; t0 += bondedLanes) {
    const int nl = std::min(bondedLanes, n - t0 + 1);
    for (int l = 0; l < bondedLanes; l += 4) {
      int t[4];
      const int* at[4];
      for (int q = 0; q < 4; ++q) {
        t[q] = t0 + std::min(l + q, nl - 1);
        at[q] = list + A * t[q] - A;
      }
      for (int a = 0; a < A; ++a) {
        const float* const w[4] = {at3(xyz, at[0][a + 1]), at3(xyz, at[1][a + 1]), at3(xyz, at[2][a + 1]),
                                   at3(xyz, at[3][a + 1])};
        windowsToLanes(w, b.x[a][0] + l, b.x[a][1] + l, b.x[a][2] + l);
      }
      par(l, t);
    }
    lanes(b);
    // A refused lane takes the kernel's values in its place, before any lane is added (the
    // warnings in term order), so that the additions below neither call nor branch per term.
    int anyRefused = 0;
    for (int l = 0; l < nl; ++l) anyRefused |= b.refused[l];
    if (anyRefused != 0) [[unlikely]]
      takeKernelLanes<A>(b, t0, nl, list, kernel);
    for (int l = 0; l < nl; l += 4) {
      __m128 fq[A][4];  // the force on atom a of lane l + q: x, y, z, 0
      for (int a = 0; a < A; ++a) {
        fq[a][0] = _mm_loadu_ps(b.f[a][0] + l);
        fq[a][1] = _mm_loadu_ps(b.f[a][1] + l);
        fq[a][2] = _mm_loadu_ps(b.f[a][2] + l);
        fq[a][3] = _mm_setzero_ps();
        _MM_TRANSPOSE4_PS(fq[a][0], fq[a][1], fq[a][2], fq[a][3]);
      }
      for (int q = 0; q < std::min(4, nl - l); ++q) {
        const int* at = list + A * (t0 + l + q) - A;
        sum += b.e[l + q];
        for (int a = 0; a < A; ++a) {
          float* fa = acc[at[a + 1]];
          _mm_store_ps(fa, _mm_add_ps(_mm_load_ps(fa), fq[a][q]));
        }
      }
    }
  }
  e = sum;
  // Four floats per atom, the fourth (a zero) overwritten by the x of the next atom; the
  // last atom by its three.
  for (int i = 1; i < natom; ++i) _mm_storeu_ps(at3(f, i) + 1, _mm_load_ps(acc[i]));
  if (natom >= 1)
    for (int c = 0; c < 3; ++c) at3(f, natom)[c + 1] = acc[natom][c];
}

// The two values par[1], par[2] of the terms t[0..3] (term u at par[2u−1], par[2u]) into lanes
// l..l+3 of a block's lanePar[1..2].
inline void laneParPairs(float (&lanePar)[3][bondedLanes], int l, const int* t, const float* par) {
  for (int q = 0; q < 4; ++q) {
    lanePar[1][l + q] = par[2 * t[q] - 1];
    lanePar[2][l + q] = par[2 * t[q]];
  }
}

// Lane l of a dihedral block: the arms as dihedralStart forms them (1-based vectors). A lane
// whose middle bond is too short has p and q formed all the same (and refused).
[[gnu::always_inline]] inline DihedralArms dihedralArmsLane(const LaneTerms<4>& b, int l) {
  DihedralArms a;
  for (int k = 1; k <= 3; ++k) {
    a.dij[k] = b.x[0][k - 1][l] - b.x[1][k - 1][l];
    a.dkj[k] = b.x[2][k - 1][l] - b.x[1][k - 1][l];
    a.dkl[k] = b.x[2][k - 1][l] - b.x[3][k - 1][l];
  }
  a.dkj2 = 0.0f + a.dkj[1] * a.dkj[1] + a.dkj[2] * a.dkj[2] + a.dkj[3] * a.dkj[3];
  a.p = dot3(a.dij, a.dkj) / a.dkj2;
  a.q = dot3(a.dkl, a.dkj) / a.dkj2;
  return a;
}

// Axis k = 1..3 of lane l of a dihedral block: the forces f1, f4 on the outer atoms and their
// spread to the middle ones, as spreadDihedralForce forms it.
[[gnu::always_inline]] inline void spreadDihedralLane(LaneTerms<4>& b, int l, int k, const DihedralArms& a,
                                                      float f1, float f4) {
  const float f2 = (a.p - 1.0f) * f1 - a.q * f4;
  b.f[0][k - 1][l] = f1;
  b.f[1][k - 1][l] = f2;
  b.f[2][k - 1][l] = -f1 - f2 - f4;
  b.f[3][k - 1][l] = f4;
}

}  // namespace zx
