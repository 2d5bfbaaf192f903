/*
 * Binds the generalized-Born pair kernel to the run's dielectrics, reading ε_in and ε_sol from
 * coulpar01 on every call.
 */
#include "solvation/bornPairKernel.h"

#include "records/runOptions.h"

namespace zx {

void electpforceijgbsc(float rc1, float rc2, float d2, float r, const float* rij, float qi,
                       float qj, float rsc, float Ri, float Rj, float& e, float* f) {
  const float invEpsIn = 1.0f / coulpar01.epsIN;
  bornPairEF(invEpsIn, 1.0f / coulpar01.epsSOL - invEpsIn, rc1, rc2, d2, r, rij, qi, qj, rsc,
             Ri, Rj, e, f);
}

}  // namespace zx
