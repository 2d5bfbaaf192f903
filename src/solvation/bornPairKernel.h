// Generalized-Born pair kernel: replaces the Coulomb pair kernel of the non-bonded terms
// under electrostatics model 4. Pure function of its arguments.
//
// With qq = qi·qj, B = Ri·Rj (Born radii, Å), invEpsIn = 1/ε_in and dEps = 1/ε_sol − 1/ε_in,
// for a distance x:
//   Eb(x) = exp(−x²/(4B)), fGB(x) = sqrt(x² + B·Eb(x)),
//   S(x) = 1/x + rc1·(rc2·x² − 3)/2 (zero with zero slope at Rc), S'(x) = rc1·rc2·x − 1/x²,
//   g(x) = invEpsIn + dEps·x/fGB(x), g'(x) = dEps·(1/fGB − x²·(1 − Eb/4)/fGB³).
// r > rsc: E = qq·g·S, l = qq·(g·S' + g'·S)/r; r <= rsc: the same at rsc, with
// E = E(rsc) + (r − rsc)·l·rsc. F = l·rij, the force on atom i (rij = rj − ri, 1-based
// view). E in e²/Å, F in e²/Å²; the caller applies 332.0. A radius rsc <= 0 takes the
// kernels' fallback radius.
#pragma once
#include <cmath>

#include "math/softCore.h"

namespace zx {

inline void bornPairEF(float invEpsIn, float dEps, float rc1, float rc2, float d2, float r,
                       const float* rij, float qi, float qj, float rsc, float Ri, float Rj,
                       float& e, float* f) {
  const float rs = softCoreRadius(rsc);
  float p, p2;
  const bool core = softCorePoint(d2, r, rs, p, p2);
  const float x = p, x2 = p2, B = Ri * Rj, qq = qi * qj;
  const float eb = std::exp(-x2 / (4.0f * B));
  const float fgb = std::sqrt(x2 + B * eb);
  const float s = 1.0f / x + 0.5f * rc1 * (rc2 * x2 - 3.0f);
  const float sp = rc1 * rc2 * x - 1.0f / x2;
  const float g = invEpsIn + dEps * x / fgb;
  const float gp = dEps * (1.0f / fgb - x2 * (1.0f - 0.25f * eb) / (fgb * fgb * fgb));
  e = qq * g * s;
  const float l = qq * (g * sp + gp * s) / x;
  softCoreFinish(core, r, rs, l, rij, e, f);
}

// The same with ε_in and ε_sol of coulpar01.
void electpforceijgbsc(float rc1, float rc2, float d2, float r, const float* rij, float qi,
                       float qj, float rsc, float Ri, float Rj, float& e, float* f);

}  // namespace zx
