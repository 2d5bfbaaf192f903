#include "energy/bondTerm.h"

#include "energy/bondedLanes.h"
#include "energy/bondedTerm.h"

namespace zx {

void vbonddefenf(const float* x1, const float* x2, const float* par, float& e, float* f1,
                 float* f2) {
  float d[4], s = -par[2] * par[2];
  for (int k = 1; k <= 3; ++k) {
    d[k] = x1[k] - x2[k];
    s += d[k] * d[k];
  }
  e = 0.25f * par[1] * s * s;
  for (int k = 1; k <= 3; ++k) {
    f1[k] = -par[1] * s * d[k];
    f2[k] = -f1[k];
  }
}

namespace {

template <class Take>
void bondSum(const float* xyz, int natom, const int* list, int nbond12, int nbond12nH, int shake,
             const float* bPar, float& e, float* f, Take take) {
  clearTerm(natom, e, f);
  if (shake > 1) return;  // every bond is a constraint
  const int n = shake == 1 ? nbond12nH : nbond12;
  float sum = 0.0f;  // e in a register
  for (int b = 1; b <= n; ++b) {
    if (!take(b)) continue;
    const int i = list[2 * b - 1], j = list[2 * b];
    float eb, f1[4], f2[4];
    vbonddefenf(at3(xyz, i), at3(xyz, j), bPar + 2 * b - 2, eb, f1, f2);
    sum += eb;
    addForce(f, i, f1);
    addForce(f, j, f2);
  }
  e = sum;
}

// A block of bonds: vbonddefenf lane by lane (it refuses no geometry).
struct BondBlock : LaneTerms<2> {
  float par[3][bondedLanes];  // K, b0 (1-based)
};
BondBlock bondBlock;

[[gnu::always_inline]] inline void bondLanes(BondBlock& b) {
  for (int l = 0; l < bondedLanes; ++l) {
    const float K = b.par[1][l], b0 = b.par[2][l];
    float d[3], s = -b0 * b0;
    for (int c = 0; c < 3; ++c) {
      d[c] = b.x[0][c][l] - b.x[1][c][l];
      s += d[c] * d[c];
    }
    b.e[l] = 0.25f * K * s * s;
    for (int c = 0; c < 3; ++c) {
      const float f1 = -K * s * d[c];
      b.f[0][c][l] = f1;
      b.f[1][c][l] = -f1;
    }
    b.refused[l] = 0;
  }
}

}  // namespace

void allAtVbondEforce(const float* xyz, int natom, const int* bond12List12, int nbond12,
                      int nbond12nH, int shake, const float* bPar, float& e, float* f) {
  if (shake > 1) {  // every bond is a constraint
    clearTerm(natom, e, f);
    return;
  }
  BondBlock& b = bondBlock;
  laneTermSum<2>(
      xyz, natom, bond12List12, shake == 1 ? nbond12nH : nbond12, e, f, b,
      LaneSets<BondBlock, bondLanes>::forRun(),
      [&](int l, const int* t) { laneParPairs(b.par, l, t, bPar); },
      [&](int k, const int* at, float& eb, float* f1, float* f2) {
        vbonddefenf(at3(xyz, at[1]), at3(xyz, at[2]), bPar + 2 * k - 2, eb, f1, f2);
      });
}

void allAtVbondEforceLig(const float* xyz, int ligSelFlag, const int* bond12LigFlag, int natom,
                         const int* bond12List12, int nbond12, int nbond12nH, int shake,
                         const float* bPar, float& e, float* f) {
  withLigandSelection(ligSelFlag, bond12LigFlag, [&](auto take) {
    bondSum(xyz, natom, bond12List12, nbond12, nbond12nH, shake, bPar, e, f, take);
  });
}

}  // namespace zx
