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

// Where a kernel evaluates its formula: at p = r outside the core, at p = rsc inside; p2 = p².
// Returns whether the pair is in the core (r <= rsc, or r not a number). Plain scalars, not
// a struct, so that the pair loops built on the kernels stay vectorisable.
inline bool softCorePoint(float d2, float r, float rs, float& p, float& p2) {
  const bool core = !(r > rs);
  p = core ? rs : r;
  p2 = core ? rs * rs : d2;
  return core;
}

// Finishes a kernel from E and g evaluated at p: tangent continuation inside the core,
// then F = g·rij (the force on atom i; rij = rj − ri, 1-based view).
inline void softCoreFinish(bool core, float r, float rs, float g, const float* rij, float& e,
                           float* f) {
  if (core) e += (r - rs) * rs * g;
  for (int k = 1; k <= 3; ++k) f[k] = g * rij[k];
}

}  // namespace zx
