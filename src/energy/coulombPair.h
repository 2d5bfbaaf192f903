// Coulomb pair kernels of the four electrostatic models, each with a fixed soft-core radius
// (1.2 Å) and with the radius passed in. Pure functions: no record, no output.
//
// Arguments: d2 = r² (Å²) and r (Å) of the pair, rij = rj − ri (Å, 1-based view [1..3]),
// charges qi, qj (e); rc1 = 1/Rc, rc2 = rc1² with Rc the outer Coulomb cut-off (1/Å, 1/Å²).
// Results: e in e²/Å and F = g·rij with g = (1/r)·dE/dr, the force on atom i in e²/Å²
// (the caller adds F to atom i, subtracts it from atom j, and applies 332.0 once per term).
//
// Shift of models 1-3: S(r) = 1/r + rc1·(rc2·r² − 3)/2, with S(Rc) = S'(Rc) = 0, and
// S'(r)/r = −(1/r³ − rc1·rc2).
//   model 0: E = qq/r,              g = −E/r²
//   model 1: E = qq·S,              g = −qq·(1/r³ − rc1·rc2)
//   model 2: E = qq·S/(eps·r),      g = −qq·(1/r³ − rc1·rc2)/(eps·r) − E/r²
//   model 3: E = qq·S/D,            g = (−qq·(1/r³ − rc1·rc2) − E·D'/r)/D
// with qq = qi·qj, eps the model-2 dielectric factor, D and D' = dD/dr the caller's pair
// dielectric. Inside the core (r <= rsc) the formulas are taken at rsc (model 2's dielectric
// becomes eps·rsc; D, D' stay as given) and continued as softCore.h says.
#pragma once
#include "energy/softCore.h"

namespace zx {

// S(p) and 1/p³ − rc1·rc2 at the evaluation point.
struct CoulShift {
  float s;   // S(p)
  float ds;  // 1/p³ − rc1·rc2 = −S'(p)/p
};

inline CoulShift coulShift(const SoftCorePoint& pt, float rc1, float rc2) {
  const float ip = 1.0f / pt.p;
  return CoulShift{ip + rc1 * (rc2 * pt.p2 - 3.0f) / 2.0f, ip * ip * ip - rc1 * rc2};
}

inline void coulenforceij0sc(float d2, float r, const float* rij, float qi, float qj, float rsc,
                             float& e, float* f) {
  const float rs = softCoreRadius(rsc);
  const SoftCorePoint pt = softCorePoint(d2, r, rs);
  e = qi * qj / pt.p;
  const float g = -e / pt.p2;
  softCoreFinish(pt, r, rs, g, rij, e, f);
}

inline void coulenforceij0(float d2, float r, const float* rij, float qi, float qj, float& e,
                           float* f) {
  coulenforceij0sc(d2, r, rij, qi, qj, rscFixed, e, f);
}

inline void coulenforceij01sc(float rc1, float rc2, float d2, float r, const float* rij, float qi,
                              float qj, float rsc, float& e, float* f) {
  const float rs = softCoreRadius(rsc);
  const SoftCorePoint pt = softCorePoint(d2, r, rs);
  const CoulShift sh = coulShift(pt, rc1, rc2);
  const float qq = qi * qj;
  e = qq * sh.s;
  const float g = -qq * sh.ds;
  softCoreFinish(pt, r, rs, g, rij, e, f);
}

inline void coulenforceij01(float rc1, float rc2, float d2, float r, const float* rij, float qi,
                            float qj, float& e, float* f) {
  coulenforceij01sc(rc1, rc2, d2, r, rij, qi, qj, rscFixed, e, f);
}

inline void coulenforceij02sc(float eps, float rc1, float rc2, float d2, float r, const float* rij,
                              float qi, float qj, float rsc, float& e, float* f) {
  const float rs = softCoreRadius(rsc);
  const SoftCorePoint pt = softCorePoint(d2, r, rs);
  const CoulShift sh = coulShift(pt, rc1, rc2);
  const float qq = qi * qj, epsr = eps * pt.p;
  e = qq * sh.s / epsr;
  const float g = -qq * sh.ds / epsr - e / pt.p2;
  softCoreFinish(pt, r, rs, g, rij, e, f);
}

inline void coulenforceij02(float eps, float rc1, float rc2, float d2, float r, const float* rij,
                            float qi, float qj, float& e, float* f) {
  coulenforceij02sc(eps, rc1, rc2, d2, r, rij, qi, qj, rscFixed, e, f);
}

// dielD = D (dimensionless), dielDp = dD/dr (1/Å), both taken at the pair's own distance.
inline void coulenforceij03sc(float dielD, float dielDp, float rc1, float rc2, float d2, float r,
                              const float* rij, float qi, float qj, float rsc, float& e,
                              float* f) {
  const float rs = softCoreRadius(rsc);
  const SoftCorePoint pt = softCorePoint(d2, r, rs);
  const CoulShift sh = coulShift(pt, rc1, rc2);
  const float qq = qi * qj;
  e = qq * sh.s / dielD;
  const float g = (-qq * sh.ds - e * dielDp / pt.p) / dielD;
  softCoreFinish(pt, r, rs, g, rij, e, f);
}

inline void coulenforceij03(float dielD, float dielDp, float rc1, float rc2, float d2, float r,
                            const float* rij, float qi, float qj, float& e, float* f) {
  coulenforceij03sc(dielD, dielDp, rc1, rc2, d2, r, rij, qi, qj, rscFixed, e, f);
}

}  // namespace zx
