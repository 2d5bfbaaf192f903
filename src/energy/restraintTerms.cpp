// refAtPosRestr1EF, refMolPosRestr1HWEF, refResPosRestr1RHWEF, allAtDistA2EnForce: the
// positional, well and distance restraints, and their sequence in the force drivers.
#include <algorithm>

#include "energy/bondTerm.h"
#include "energy/restraintTerms.h"
#include "records/restrDistA2.h"
#include "records/xyzPDBinfo.h"

namespace zx {
namespace {

// The floor keeps kb = K/(2·d0²) finite: a reference distance of 0 becomes 0.1 Å, so K = 10 gives
// kb = 500.
const float distA2MinD0 = 0.1f;  // Å: smallest reference distance of a distance restraint

// Forces are 1-based, so the cleared range is f[1..3·natom]; every routine clears first and then
// only adds.
void clearTerm(int natom, float& e, float* f) {
  e = 0.0f;
  std::fill(f + 1, f + 3 * natom + 1, 0.0f);
}

// Flat-bottomed well on a centre c about ref, radius R, constant K: returns E and sets
// g = −4K·(s − R²)·δ, the force per unit weight (0 inside the well).
float wellOfCentre(const float* c, const float* ref, float K, float R, float* g) {
  float d[4], s = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    d[k] = c[k] - ref[k];
    s += d[k] * d[k];
  }
  // Written as a negation so that a NaN s also takes the inside-well branch and gives energy 0
  // with a zero force.
  if (!(s > R * R)) {
    for (int k = 1; k <= 3; ++k) g[k] = 0.0f;
    return 0.0f;
  }
  // Example: K = 1, R = 2, δ = (3,0,0) gives s = 9, e = 5, E = 25 and g = (−60,0,0).
  const float e = s - R * R;
  for (int k = 1; k <= 3; ++k) g[k] = -4.0f * K * e * d[k];
  return K * e * e;
}

}  // namespace

void refAtPosRestr1EF(const float* xyz, int natom, int n, const int* list, const float* refPos,
                      const float* constList, float& e, float* f) {
  clearTerm(natom, e, f);
  for (int k = 1; k <= n; ++k) {
    const int a = list[k];
    const float kc = constList[k];
    const float* x = at3(xyz, a);
    const float* r0 = at3(refPos, k);
    float* fa = at3(f, a);
    float s = 0.0f;
    for (int c = 1; c <= 3; ++c) {
      const float d = x[c] - r0[c];
      s += d * d;
      fa[c] += -2.0f * kc * d;  // added: an atom restrained twice feels both restraints
    }
    e += kc * s;
  }
}

void refMolPosRestr1HWEF(const float* xyz, int natom, int n, const int* list,
                         const float* weight, const float* ref, float K, float R, float& e,
                         float* f) {
  clearTerm(natom, e, f);
  // Without this return, an empty group would put its centre at the origin and could still gain
  // energy from a distant ref.
  if (n <= 0) return;
  float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // The weights are used exactly as given and are not normalised here, so c is a true centre only
  // when they sum to 1.
  for (int k = 1; k <= n; ++k)
    for (int m = 1; m <= 3; ++m) c[m] += weight[k] * at3(xyz, list[k])[m];
  float g[4];
  e = wellOfCentre(c, ref, K, R, g);
  for (int k = 1; k <= n; ++k)
    for (int m = 1; m <= 3; ++m) at3(f, list[k])[m] += weight[k] * g[m];
}

void refResPosRestr1RHWEF(const float* xyz, int natom, const float* mass,
                          const int* startAtInRes, const int* stopAtInRes, int n,
                          const int* residList, const float* refPos, const float* resMass,
                          float K, float R, float& e, float* f) {
  clearTerm(natom, e, f);
  for (int j = 1; j <= n; ++j) {
    const int ir = residList[j];
    const float M = resMass[j];
    float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The residue's atom range is inclusive at both ends, and each atom is weighted by
    // mass[a]/resMass[j].
    for (int a = startAtInRes[ir]; a <= stopAtInRes[ir]; ++a)
      for (int m = 1; m <= 3; ++m) c[m] += (mass[a] / M) * at3(xyz, a)[m];
    float g[4];
    // Residue energies are summed here, and the forces of their atoms are added after, so
    // overlapping residues accumulate both contributions.
    e += wellOfCentre(c, at3(refPos, j), K, R, g);
    for (int a = startAtInRes[ir]; a <= stopAtInRes[ir]; ++a)
      for (int m = 1; m <= 3; ++m) at3(f, a)[m] += (mass[a] / M) * g[m];
  }
}

void allAtDistA2EnForce(const float* xyz, int natom, int n, const int* list,
                        const float* distHK, float& e, float* f) {
  clearTerm(natom, e, f);
  for (int k = 1; k <= n; ++k) {
    const int a = list[2 * k - 1], b = list[2 * k];
    const float d0 = std::max(distHK[2 * k - 1], distA2MinD0);
    // Example: d0 = 1.5 Å and K = 9 give kb = 9/(2·2.25) = 2.
    const float par[3] = {0.0f, distHK[2 * k] / (2.0f * d0 * d0), d0};
    float en = 0.0f, fa[4], fb[4];
    vbonddefenf(at3(xyz, a), at3(xyz, b), par, en, fa, fb);
    e += en;
    for (int c = 1; c <= 3; ++c) {
      // The results are added rather than stored, so an atom that appears in several restraints
      // feels the sum of them all.
      at3(f, a)[c] += fa[c];
      at3(f, b)[c] += fb[c];
    }
  }
}

}  // namespace zx
