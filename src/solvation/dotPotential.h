// Potential and field of one point charge at a point, shifted so that both vanish at the
// cut-off rc: with d = point − charge position, r = |d| and S(r) = 1/r + (r²/rc² − 3)/(2·rc),
//   ePotEFieldSAS:   V = q·S(r),              E = q·d·(1/r³ − 1/rc³);
//   ePotEFieldSAS03: V = q/(ε·r)·S(r)  (dielectric ε·r),  E = d·V/r² + q/(ε·r)·d·(1/r³ − 1/rc³).
// E is minus the gradient of V with respect to the point. q carries the unit factor (332.0
// for kcal/(mol·e)); rc3 = (rc, rc², rc³) at [1..3]; point, charge position and field are
// 1-based 3-vectors. Only for r² < rc² (strict) are the outputs written: a caller that sums
// must count a farther charge as zero.
#pragma once
#include <cmath>

namespace zx {

// The dielectric-ε·r terms at d (r2 = |d|², 0 < r2 < rc²): V into pot, E = g·d with g out.
inline void shiftedChargeTerms03(float r2, float q, const float* rc3, float eps, float& pot,
                                 float& g) {
  const float r = std::sqrt(r2);
  const float s = 1.0f / r + (r2 / rc3[2] - 3.0f) / (2.0f * rc3[1]);
  const float f = q / (eps * r);
  pot = f * s;
  g = pot / r2 + f * (1.0f / (r2 * r) - 1.0f / rc3[3]);
}

inline void ePotEFieldSAS(const float* p, float q, const float* c, const float* rc3, float& pot,
                          float* field) {
  const float d[4] = {0.0f, p[1] - c[1], p[2] - c[2], p[3] - c[3]};
  const float r2 = d[1] * d[1] + d[2] * d[2] + d[3] * d[3];
  if (!(r2 < rc3[2])) return;
  const float r = std::sqrt(r2);
  pot = q * (1.0f / r + (r2 / rc3[2] - 3.0f) / (2.0f * rc3[1]));
  const float g = q * (1.0f / (r2 * r) - 1.0f / rc3[3]);
  for (int k = 1; k <= 3; ++k) field[k] = g * d[k];
}

inline void ePotEFieldSAS03(const float* p, float q, const float* c, const float* rc3, float eps,
                            float& pot, float* field) {
  const float d[4] = {0.0f, p[1] - c[1], p[2] - c[2], p[3] - c[3]};
  const float r2 = d[1] * d[1] + d[2] * d[2] + d[3] * d[3];
  if (!(r2 < rc3[2])) return;
  float g;
  shiftedChargeTerms03(r2, q, rc3, eps, pot, g);
  for (int k = 1; k <= 3; ++k) field[k] = g * d[k];
}

}  // namespace zx
