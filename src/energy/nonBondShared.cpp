/*
 * Builds the Coulomb parameters that the pair kernels share from the run records, and scales a
 * summed Coulomb energy and force by coulFac.
 */
#include "energy/nonBondPairs.h"
#include "energy/nonBondTerms.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"

namespace zx::nonbond {

CoulombSetting coulombSetting(float rcutC) {
  CoulombSetting s{};
  s.rc1 = 1.0f / rcutC;
  s.rc2 = s.rc1 * s.rc1;
  s.eps = coulpar01.epsConstR;
  // Only model 4 sets invEpsIn and dEps; for any other model they keep the zero given by s{}.
  if (coulpar01.coulEnVar == 4) {
    s.invEpsIn = 1.0f / coulpar01.epsIN;
    s.dEps = 1.0f / coulpar01.epsSOL - s.invEpsIn;
  }
  s.bornRad = solgb01.atBornRad;
  s.dielPar = sasdat05.dielSASpar;
  s.burial = sasdat04.atBurial;
  s.exposure = sasdat04.atExposure;
  return s;
}

void applyCoulFac(int natom, float& e, float* force) {
  for (int k = 1; k <= 3 * natom; ++k) force[k] *= coulFac;
  e *= coulFac;
}

}  // namespace zx::nonbond
