// Lennard-Jones 12-6 pair kernels. Pure functions: no record, no output.
//
// E = A/r¹² − B/r⁶ kcal/mol, formed as (A/r⁶ − B)/r⁶ with r⁶ = (r²)³; A kcal·Å¹²/mol,
// B kcal·Å⁶/mol from the pair table. g = (1/r)·dE/dr = (B − 2A/r⁶)·6/(r⁶·r²);
// F = g·rij is the force on atom i (rij = rj − ri, 1-based view [1..3]), kcal/(mol·Å).
// Inside the soft core (r <= rsc) the energy continues along the tangent at rsc and g is
// frozen there (softCore.h).
#pragma once
#include <cmath>

#include "math/softCore.h"

namespace zx {

inline void vdwenforceijsc(float d2, float r, const float* rij, float A, float B, float rsc,
                           float& e, float* f) {
  const float rs = softCoreRadius(rsc);
  float p, p2;
  const bool core = softCorePoint(d2, r, rs, p, p2);
  const float p6 = p2 * p2 * p2;
  e = (A / p6 - B) / p6;
  const float g = (B - 2.0f * A / p6) * 6.0f / (p6 * p2);
  softCoreFinish(core, r, rs, g, rij, e, f);
}

// The kernel's own core: half the distance of the 12-6 minimum, 0.5·(2A/B)^0.16667 (the
// power taken in double), or 1.2 Å when B <= 0.
inline float vdwSoftCoreRadius(float A, float B) {
  if (!(B > 0.0f)) return rscFixed;
  return 0.5f * static_cast<float>(std::pow(static_cast<double>(2.0f * A / B), 0.16667));
}

inline void vdwenforceij(float d2, float r, const float* rij, float A, float B, float& e,
                         float* f) {
  vdwenforceijsc(d2, r, rij, A, B, vdwSoftCoreRadius(A, B), e, f);
}

}  // namespace zx
