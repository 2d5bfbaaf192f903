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
#include "math/softCore.h"

namespace zx {

// s = S(p) and ds = 1/p³ − rc1·rc2 = −S'(p)/p at the evaluation point p (p2 = p²).

inline void coulShift(float p, float p2, float rc1, float rc2, float& s, float& ds) {
  const float ip = 1.0f / p;
  s = ip + rc1 * (rc2 * p2 - 3.0f) / 2.0f;
  ds = ip * ip * ip - rc1 * rc2;
}

// Where a shifted kernel (models 1-3) takes its formulas: the soft-core radius rs of rsc,
// whether the pair lies in the core, the point p (p2 = p²), and s, ds of coulShift there.
struct CoulShiftPoint {
  float rs, p, p2, s, ds;
  bool core;
};

inline CoulShiftPoint coulShiftPoint(float rc1, float rc2, float d2, float r, float rsc) {
  CoulShiftPoint c;
  c.rs = softCoreRadius(rsc);
  c.core = softCorePoint(d2, r, c.rs, c.p, c.p2);
  coulShift(c.p, c.p2, rc1, rc2, c.s, c.ds);
  return c;
}

inline void coulenforceij0sc(float d2, float r, const float* rij, float qi, float qj, float rsc,
                             float& e, float* f) {
  const float rs = softCoreRadius(rsc);
  float p, p2;
  const bool core = softCorePoint(d2, r, rs, p, p2);
  e = qi * qj / p;
  const float g = -e / p2;
  softCoreFinish(core, r, rs, g, rij, e, f);
}

inline void coulenforceij0(float d2, float r, const float* rij, float qi, float qj, float& e,
                           float* f) {
  coulenforceij0sc(d2, r, rij, qi, qj, rscFixed, e, f);
}

inline void coulenforceij01sc(float rc1, float rc2, float d2, float r, const float* rij, float qi,
                              float qj, float rsc, float& e, float* f) {
  const CoulShiftPoint c = coulShiftPoint(rc1, rc2, d2, r, rsc);
  const float qq = qi * qj;
  e = qq * c.s;
  const float g = -qq * c.ds;
  softCoreFinish(c.core, r, c.rs, g, rij, e, f);
}

inline void coulenforceij01(float rc1, float rc2, float d2, float r, const float* rij, float qi,
                            float qj, float& e, float* f) {
  coulenforceij01sc(rc1, rc2, d2, r, rij, qi, qj, rscFixed, e, f);
}

inline void coulenforceij02sc(float eps, float rc1, float rc2, float d2, float r, const float* rij,
                              float qi, float qj, float rsc, float& e, float* f) {
  const CoulShiftPoint c = coulShiftPoint(rc1, rc2, d2, r, rsc);
  const float qq = qi * qj, epsr = eps * c.p;
  e = qq * c.s / epsr;
  const float g = -qq * c.ds / epsr - e / c.p2;
  softCoreFinish(c.core, r, c.rs, g, rij, e, f);
}

inline void coulenforceij02(float eps, float rc1, float rc2, float d2, float r, const float* rij,
                            float qi, float qj, float& e, float* f) {
  coulenforceij02sc(eps, rc1, rc2, d2, r, rij, qi, qj, rscFixed, e, f);
}

// dielD = D (dimensionless), dielDp = dD/dr (1/Å), both taken at the pair's own distance.
inline void coulenforceij03sc(float dielD, float dielDp, float rc1, float rc2, float d2, float r,
                              const float* rij, float qi, float qj, float rsc, float& e,
                              float* f) {
  const CoulShiftPoint c = coulShiftPoint(rc1, rc2, d2, r, rsc);
  const float qq = qi * qj;
  e = qq * c.s / dielD;
  const float g = (-qq * c.ds - e * dielDp / c.p) / dielD;
  softCoreFinish(c.core, r, c.rs, g, rij, e, f);
}

inline void coulenforceij03(float dielD, float dielDp, float rc1, float rc2, float d2, float r,
                            const float* rij, float qi, float qj, float& e, float* f) {
  coulenforceij03sc(dielD, dielDp, rc1, rc2, d2, r, rij, qi, qj, rscFixed, e, f);
}

}  // namespace zx
