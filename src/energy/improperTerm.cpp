/*
 * Evaluates improper torsion energies and forces. imprtorsanglenf handles one improper. The main
 * sum groups impropers into blocks of bondedLanes lanes: a geometry pass, then the arccosines lane
 * after lane, then a second geometry pass that sets energies and spreads forces. A lane with
 * degenerate geometry is marked refused and is left to the scalar kernel, which reports it. The
 * ligand sum uses only the scalar kernel through quartetSum.
 */
#include "energy/improperTerm.h"

#include <algorithm>
#include <cmath>

#include "energy/bondedLanes.h"
#include "energy/termWarnings.h"
#include "math/vector3.h"
#include "io/status.h"

namespace zx {

namespace {

const float mnMin = 0.1f;  // Å⁴ for |m|·|n|, and the bound of |m|² and |n|²

[[gnu::cold, gnu::noinline]] void warnImpDkj() {
  writeLog("impAnglenf: WARNING!! dkj=zero, return ZERO force!");
}

[[gnu::cold, gnu::noinline]] void warnImpPlane(float mn, float m2, float n2, const float* x1,
                                               const float* x2, const float* x3,
                                               const float* x4) {
  writeLog("impAnglenf: WARNING!! dmjnk1,dmj,dnk=zero, return ZERO force!", mn, m2, n2);
  logTermAtoms({x1, x2, x3, x4});
}

}  // namespace

void imprtorsanglenf(const float* x1, const float* x2, const float* x3, const float* x4,
                     const float* par, float& e, float* f1, float* f2, float* f3, float* f4,
                     int& errFlag) {
  DihedralArms a;
  // The start helper refuses a too-short middle arm and fills a.
  if (!dihedralStart(x1, x2, x3, x4, e, f1, f2, f3, f4, errFlag, a)) {
    warnImpDkj();
    return;
  }
  float m[4], n[4];
  cross3(a.dij, a.dkj, m);
  cross3(a.dkj, a.dkl, n);
  // A zero dot product counts as +1, so ξ is never given a zero sign.
  const float s = dot3(a.dij, n) >= 0.0f ? 1.0f : -1.0f;
  const float m2 = dot3(m, m), n2 = dot3(n, n);
  const float mn = std::sqrt(m2) * std::sqrt(n2);
  // Near-collinear arms make |m| or |n| small, and the force factors below divide by |m|² and
  // |n|².
  if (mn <= mnMin || m2 <= mnMin || n2 <= mnMin) {
    warnImpPlane(mn, m2, n2, x1, x2, x3, x4);
    errFlag = 1;
    return;
  }
  // Clamping keeps acos in its domain when rounding pushes |cos| just past 1.
  const float c = std::clamp(dot3(m, n) / mn, -1.0f, 1.0f);
  // With parallel normals c = 1 and ξ = ±π; with antiparallel normals c = −1 and ξ = 0.
  const float xi = s * std::acos(-c);
  const float dl = xi - par[2];
  e = 0.5f * par[1] * dl * dl;
  const float dkj = std::sqrt(a.dkj2);
  // The arm length divided by the squared normal is the usual dihedral gradient scale. f1 lies
  // along m and f4 along n.
  const float g1 = par[1] * dl * (dkj / m2), g4 = -par[1] * dl * (dkj / n2);
  for (int k = 1; k <= 3; ++k) {
    f1[k] = g1 * m[k];
    f4[k] = g4 * n[k];
  }
  spreadDihedralForce(a.p, a.q, f1, f4, f2, f3);
}

namespace {

[[gnu::cold, gnu::noinline]] void reportImproper(int unit, const int* at) {
  writeFree(unit, "WARNING imprtorsanglenf ERROR! ");
  writeFree(unit, "atom 1,2,3,4:", at[1], at[2], at[3], at[4]);
}

// Improper m on its atoms at[1..4] by the kernel, a degenerate one reported on unit warnUnit.
auto improperKernel(const float* xyz, const float* impPar, int warnUnit) {
  return [=](int m, const int* at, float& em, float* f1, float* f2, float* f3, float* f4) {
    int errFlag;
    // Improper m's (K, ξ0) sit at impPar[2m−1], [2m], so an offset of 2m−2 turns them into par[1],
    // par[2]. For m = 3 the offset is 4.
    imprtorsanglenf(at3(xyz, at[1]), at3(xyz, at[2]), at3(xyz, at[3]), at3(xyz, at[4]),
                    impPar + 2 * m - 2, em, f1, f2, f3, f4, errFlag);
    if (errFlag == 1) reportImproper(warnUnit, at);
  };
}

// A block of impropers: imprtorsanglenf lane by lane, a lane it would refuse marked for it to
// take. The arccosine is the library's, lane after lane, between two passes over the geometry.
struct ImpBlock : LaneTerms<4> {
  // Row 0 is unused so that K and ξ0 keep the scalar kernel's 1-based index.
  float par[3][bondedLanes];  // K, ξ0 (1-based)
  float xi[bondedLanes];      // −cos(m, n), then ξ
  // The sign of dij·n, kept from the first pass to the arccosine pass.
  float sign[bondedLanes];
};
ImpBlock impBlock;

// Lane l: the arms, m = dij × dkj, n = dkj × dkl and their squares.
struct ImpGeometry {
  DihedralArms a;
  float m[4], n[4], m2, n2;
};

[[gnu::always_inline]] inline ImpGeometry improperGeometry(const ImpBlock& b, int l) {
  ImpGeometry g;
  g.a = dihedralArmsLane(b, l);
  cross3(g.a.dij, g.a.dkj, g.m);
  cross3(g.a.dkj, g.a.dkl, g.n);
  g.m2 = dot3(g.m, g.m);
  g.n2 = dot3(g.n, g.n);
  return g;
}

[[gnu::always_inline]] inline void improperLanes(ImpBlock& b) {
  for (int l = 0; l < bondedLanes; ++l) {
    const ImpGeometry g = improperGeometry(b, l);
    b.sign[l] = dot3(g.a.dij, g.n) >= 0.0f ? 1.0f : -1.0f;
    const float mn = std::sqrt(g.m2) * std::sqrt(g.n2);
    // Bitwise OR keeps the test free of branches. Its thresholds are the same ones the scalar
    // kernel refuses.
    b.refused[l] = int((g.a.dkj2 <= dkjMin2) | (mn <= mnMin) | (g.m2 <= mnMin) | (g.n2 <= mnMin));
    // A refused lane is still computed here, and its result is possibly non-finite; the refused
    // mark hands it to the kernel instead.
    const float c = dot3(g.m, g.n) / mn;
    // The nested ternary returns the same value std::clamp would, so lanes match the scalar
    // result.
    b.xi[l] = -(c < -1.0f ? -1.0f : 1.0f < c ? 1.0f : c);  // std::clamp's choice
  }
  // A separate loop keeps the library arccosine out of the geometry passes.
  for (int l = 0; l < bondedLanes; ++l) b.xi[l] = b.sign[l] * std::acos(b.xi[l]);
  for (int l = 0; l < bondedLanes; ++l) {
    // The geometry is rebuilt rather than stored between passes.
    const ImpGeometry g = improperGeometry(b, l);
    const float k = b.par[1][l], dl = b.xi[l] - b.par[2][l];
    b.e[l] = 0.5f * k * dl * dl;
    const float dkj = std::sqrt(g.a.dkj2);
    const float g1 = k * dl * (dkj / g.m2), g4 = -k * dl * (dkj / g.n2);
    for (int c = 1; c <= 3; ++c) spreadDihedralLane(b, l, c, g.a, g1 * g.m[c], g4 * g.n[c]);
  }
}

}  // namespace

void allAtImpTEforce(const float* xyz, int natom, const int* quarImp1234L, int nImp1234,
                     const float* impPar, float& e, float* f) {
  ImpBlock& b = impBlock;
  laneTermSum<4>(
      xyz, natom, quarImp1234L, nImp1234, e, f, b, LaneSets<ImpBlock, improperLanes>::forRun(),
      [&](int l, const int* t) { laneParPairs(b.par, l, t, impPar); },
      improperKernel(xyz, impPar, kanal00.kanalRunOut));
}

void allAtImpTEforceLig(const float* xyz, int ligSelFlag, const int* qImp1234LigFlag, int natom,
                        const int* quarImp1234L, int nImp1234, const float* impPar, float& e,
                        float* f) {
  withLigandSelection(ligSelFlag, qImp1234LigFlag, [&](auto take) {
    // Degenerate impropers in the ligand pass are reported on standard output, not on the run-out
    // unit.
    quartetSum(natom, quarImp1234L, nImp1234, e, f, take, improperKernel(xyz, impPar, kanal00.kanalStdOut));
  });
}

}  // namespace zx
