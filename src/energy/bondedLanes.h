// Bonded terms in blocks of vector lanes. A term loop gathers a block of terms, one per lane,
// runs a lane routine that repeats its kernel's operations lane by lane (so the very values the
// kernel gives), and adds the results in the order of the term-by-term loop. A lane whose
// geometry the kernel refuses is marked and left to the kernel, its warning and the loop's
// report. The lane routine is compiled for each instruction set; the run's set picks one.
#pragma once
#include <algorithm>

#include "energy/bondedTerm.h"
#include "math/simdSet.h"

namespace zx {

constexpr int bondedLanes = 16;  // terms per block (the sets of 8 and 4 lanes take it in parts)

// The atoms of a block of terms of A atoms and what the lane routine gives for them.
template <int A>
struct LaneTerms {
  float x[A][3][bondedLanes];  // atom a = 0..A−1 of the term, axis c = 0..2
  float e[bondedLanes];
  float f[A][3][bondedLanes];  // the force on atom a
  int refused[bondedLanes];    // 1 where the kernel refuses the geometry
};

// The lane routine Lanes compiled for 16, 8 and 4 lanes; forRun() gives the run's.
template <class Block, void (*Lanes)(Block&)>
struct LaneSets {
  [[gnu::target("avx512f")]] static void run16(Block& b) { Lanes(b); }
  [[gnu::target("avx2,fma")]] static void run8(Block& b) { Lanes(b); }
  static void run4(Block& b) { Lanes(b); }
  static auto forRun() {
    const int w = simdLanes();
    return w == 16 ? run16 : w == 8 ? run8 : run4;
  }
};

// The loop of a term of A atoms (term t at list[A·t−A+1 .. A·t]) in blocks: overwrites e and
// forces 1..natom. par(l, t) puts the parameters of term t in lane l of b; kernel(t, at, et,
// f1, .., fA) evaluates term t on the atoms at[1..A] alone, for a refused lane. The spare lanes
// of the last block repeat its last term.
template <int A, class Block, class Par, class Kernel>
void laneTermSum(const float* xyz, int natom, const int* list, int n, float& e, float* f, Block& b,
                 void (*lanes)(Block&), Par par, Kernel kernel) {
  clearTerm(natom, e, f);
  for (int t0 = 1; t0 <= n; t0 += bondedLanes) {
    const int nl = std::min(bondedLanes, n - t0 + 1);
    for (int l = 0; l < bondedLanes; ++l) {
      const int t = t0 + std::min(l, nl - 1);
      const int* at = list + A * t - A;
      for (int a = 0; a < A; ++a)
        for (int c = 0; c < 3; ++c) b.x[a][c][l] = at3(xyz, at[a + 1])[c + 1];
      par(l, t);
    }
    lanes(b);
    for (int l = 0; l < nl; ++l) {
      const int t = t0 + l;
      const int* at = list + A * t - A;
      if (b.refused[l] != 0) {
        float et, fk[A][4];
        if constexpr (A == 4)
          kernel(t, at, et, fk[0], fk[1], fk[2], fk[3]);
        else
          kernel(t, at, et, fk[0], fk[1], fk[2]);
        e += et;
        for (int a = 0; a < A; ++a) addForce(f, at[a + 1], fk[a]);
        continue;
      }
      e += b.e[l];
      for (int a = 0; a < A; ++a) {
        float* fa = at3(f, at[a + 1]);
        for (int c = 0; c < 3; ++c) fa[c + 1] += b.f[a][c][l];
      }
    }
  }
}

// The two values par[1], par[2] of a term (1-based view) into lane l of a block's lanePar[1..2].
inline void laneParPair(float (&lanePar)[3][bondedLanes], int l, const float* par) {
  lanePar[1][l] = par[1];
  lanePar[2][l] = par[2];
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
