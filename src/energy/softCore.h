// Soft cores of the non-bonded pair kernels. Below its soft-core radius rsc a pair kernel
// continues the energy along its tangent at rsc and freezes the force coefficient there:
//   E(r) = E(rsc) + (r − rsc)·rsc·g(rsc),   F = g(rsc)·rij,
// with g = (1/r)·dE/dr, so rsc·g(rsc) is dE/dr at rsc. A distance that is not a number also
// takes the core branch.
#pragma once

namespace zx {

const float rscFixed = 1.2f;  // Å; the fixed-radius kernels' core and the fallback radius

// The radius a kernel uses: a pair whose radius is 0 (or not positive) would divide by zero
// at r = 0, so it gets the fallback radius instead.
inline float softCoreRadius(float rsc) { return rsc > 0.0f ? rsc : rscFixed; }

// Where a kernel evaluates its formula: at r outside the core, at rsc inside.
struct SoftCorePoint {
  bool core;  // r <= rsc, or r not a number
  float p;    // evaluation distance (Å)
  float p2;   // its square (Å²)
};

inline SoftCorePoint softCorePoint(float d2, float r, float rs) {
  const bool core = !(r > rs);
  return SoftCorePoint{core, core ? rs : r, core ? rs * rs : d2};
}

// Finishes a kernel from E and g evaluated at pt.p: tangent continuation inside the core,
// then F = g·rij (the force on atom i; rij = rj − ri, 1-based view).
inline void softCoreFinish(const SoftCorePoint& pt, float r, float rs, float g, const float* rij,
                           float& e, float* f) {
  if (pt.core) e += (r - rs) * rs * g;
  for (int k = 1; k <= 3; ++k) f[k] = g * rij[k];
}

}  // namespace zx
