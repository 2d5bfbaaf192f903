/*
 * Computes bond-stretching energy and forces from squared distances, one bond at a time in
 * vbonddefenf and summed over the bond list. The sum follows the SHAKE setting and, in the ligand
 * pass, the selection's bond flags.
 */
#include "energy/bondTerm.h"

#include "energy/bondedTerm.h"

namespace zx {

void vbonddefenf(const float* x1, const float* x2, const float* par, float& e, float* f1,
                 float* f2) {
  // s begins at −b0², so adding the squared components gives |d|² − b0² directly. Example: K =
  // 100, b0 = 1 and d = (1.1, 0, 0) give s = 0.21, E = 25·0.0441 = 1.1025 and f1x = −100·0.21·1.1
  // = −23.1, pulling atom 1 toward atom 2.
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
  // With shake = 1 only the first nbond12nH bonds count, so the list must hold the bonds without
  // hydrogen first.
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

}  // namespace

void allAtVbondEforce(const float* xyz, int natom, const int* bond12List12, int nbond12,
                      int nbond12nH, int shake, const float* bPar, float& e, float* f) {
  bondSum(xyz, natom, bond12List12, nbond12, nbond12nH, shake, bPar, e, f, TakeAll{});
}

void allAtVbondEforceLig(const float* xyz, int ligSelFlag, const int* bond12LigFlag, int natom,
                         const int* bond12List12, int nbond12, int nbond12nH, int shake,
                         const float* bPar, float& e, float* f) {
  withLigandSelection(ligSelFlag, bond12LigFlag, [&](auto take) {
    bondSum(xyz, natom, bond12List12, nbond12, nbond12nH, shake, bPar, e, f, take);
  });
}

}  // namespace zx
