/*
 * Computes angle-bending energy and forces, one angle at a time in vangldefenf and summed over the
 * angle list. The full pass fills blocks of lanes that angleLanes evaluates with the kernel's own
 * operations, and leaves any lane with a zero-length arm to vangldefenf and its warning. The
 * ligand pass sums term by term, filtered by the selection.
 */
#include "energy/angleTerm.h"

#include <algorithm>
#include <cmath>

#include "energy/bondedLanes.h"
#include "energy/termWarnings.h"
#include "io/status.h"

namespace zx {

namespace {

[[gnu::cold, gnu::noinline]] void warnAngleZeroArm(float d1, float d3, const float* x1,
                                                   const float* x2, const float* x3) {
  writeLog("vangdefenforce: WARNING! dij,dkj = zero:", d1, d3);
  logTermAtoms({x1, x2, x3});
}

}  // namespace

void vangldefenf(const float* x1, const float* x2, const float* x3, const float* par, float& e,
                 float* f1, float* f2, float* f3) {
  float r1[4], r3[4], d1 = 0.0f, d3 = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    r1[k] = x1[k] - x2[k];
    r3[k] = x3[k] - x2[k];
    d1 += r1[k] * r1[k];
    d3 += r3[k] * r3[k];
  }
  d1 = std::sqrt(d1);
  d3 = std::sqrt(d3);
  // A zero arm cannot be normalised without dividing by zero, so the angle contributes nothing.
  if (d1 == 0.0f || d3 == 0.0f) {
    warnAngleZeroArm(d1, d3, x1, x2, x3);
    e = 0.0f;
    for (int k = 1; k <= 3; ++k) f1[k] = f2[k] = f3[k] = 0.0f;
    return;
  }
  float u1[4], u3[4], c = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    u1[k] = r1[k] / d1;
    u3[k] = r3[k] / d3;
    c += u1[k] * u3[k];
  }
  c = std::clamp(c, -1.0f, 1.0f);  // a straight triplet may round past −1
  const float dl = c - par[2];
  // Worked: K = 100, cos θ0 = −0.5 and c = −0.4 give Δ = 0.1 and E = 0.5·100·0.01 = 0.5 kcal/mol.
  e = 0.5f * par[1] * dl * dl;
  const float g1 = par[1] * dl / d1, g3 = par[1] * dl / d3;
  for (int k = 1; k <= 3; ++k) {
    // u3 − c·u1 is the part of u3 perpendicular to arm 1, equal to |r1|·∂c/∂x1, so f1 =
    // −K·Δ·∂c/∂x1.
    f1[k] = -g1 * (u3[k] - c * u1[k]);
    f3[k] = -g3 * (u1[k] - c * u3[k]);
    // The vertex takes minus the two outer forces, so the three forces sum to zero.
    f2[k] = -f1[k] - f3[k];
  }
}

namespace {

template <class Take>
void angleSum(const float* xyz, int natom, const int* list, int n, const float* angPar, float& e,
              float* f, Take take) {
  clearTerm(natom, e, f);
  for (int a = 1; a <= n; ++a) {
    if (!take(a)) continue;
    const int i = list[3 * a - 2], j = list[3 * a - 1], k = list[3 * a];
    float ea, f1[4], f2[4], f3[4];
    vangldefenf(at3(xyz, i), at3(xyz, j), at3(xyz, k), angPar + 2 * a - 2, ea, f1, f2, f3);
    e += ea;
    addForce(f, i, f1);
    addForce(f, j, f2);
    addForce(f, k, f3);
  }
}

// A block of angles: vangldefenf lane by lane, a lane with an arm of length 0 marked for it.
struct AngBlock : LaneTerms<3> {
  float par[3][bondedLanes];  // K, cos θ0 (1-based)
};
// One block object is reused by every call of allAtVangEforce and is overwritten block by block.
AngBlock angBlock;

[[gnu::always_inline]] inline void angleLanes(AngBlock& b) {
  for (int l = 0; l < bondedLanes; ++l) {
    float r1[3], r3[3];
    for (int c = 0; c < 3; ++c) {
      r1[c] = b.x[0][c][l] - b.x[1][c][l];
      r3[c] = b.x[2][c][l] - b.x[1][c][l];
    }
    // The 0.0f + sum adds the squares from zero in the kernel's order, so each lane gives exactly
    // the kernel's value.
    const float d1 = std::sqrt(0.0f + r1[0] * r1[0] + r1[1] * r1[1] + r1[2] * r1[2]);
    const float d3 = std::sqrt(0.0f + r3[0] * r3[0] + r3[1] * r3[1] + r3[2] * r3[2]);
    // A refused lane still runs through the divisions below. laneTermSum replaces its energy and
    // forces with vangldefenf's before anything is added.
    b.refused[l] = int((d1 == 0.0f) | (d3 == 0.0f));
    float u1[3], u3[3];
    for (int c = 0; c < 3; ++c) {
      u1[c] = r1[c] / d1;
      u3[c] = r3[c] / d3;
    }
    float cs = 0.0f + u1[0] * u3[0] + u1[1] * u3[1] + u1[2] * u3[2];
    // The same clamp as the kernel's std::clamp, written with comparisons.
    cs = cs < -1.0f ? -1.0f : 1.0f < cs ? 1.0f : cs;
    const float k = b.par[1][l], dl = cs - b.par[2][l];
    b.e[l] = 0.5f * k * dl * dl;
    const float g1 = k * dl / d1, g3 = k * dl / d3;
    for (int c = 0; c < 3; ++c) {
      const float f1 = -g1 * (u3[c] - cs * u1[c]), f3 = -g3 * (u1[c] - cs * u3[c]);
      b.f[0][c][l] = f1;
      b.f[1][c][l] = -f1 - f3;
      b.f[2][c][l] = f3;
    }
  }
}

}  // namespace

void allAtVangEforce(const float* xyz, int natom, const int* trip123List, int nTrip123,
                     const float* angPar, float& e, float* f) {
  AngBlock& b = angBlock;
  laneTermSum<3>(
      xyz, natom, trip123List, nTrip123, e, f, b, LaneSets<AngBlock, angleLanes>::forRun(),
      [&](int l, const int* t) { laneParPairs(b.par, l, t, angPar); },
      [&](int a, const int* at, float& ea, float* f1, float* f2, float* f3) {
        vangldefenf(at3(xyz, at[1]), at3(xyz, at[2]), at3(xyz, at[3]), angPar + 2 * a - 2, ea, f1, f2, f3);
      });
}

// The ligand pass uses no lanes: angleSum evaluates each angle that the selection's take accepts.
void allAtVangEforceLig(const float* xyz, int ligSelFlag, const int* trip123LigFlag, int natom,
                        const int* trip123List, int nTrip123, const float* angPar, float& e,
                        float* f) {
  withLigandSelection(ligSelFlag, trip123LigFlag, [&](auto take) {
    angleSum(xyz, natom, trip123List, nTrip123, angPar, e, f, take);
  });
}

}  // namespace zx
