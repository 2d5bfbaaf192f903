/*
 * Applies the inline Born self term with Δ from coulpar01, either to one charge or summed over
 * every atom with the pdbinfo3a charges and the solgb01 radii and gradients.
 */
#include "solvation/bornSelfEnergy.h"

#include <algorithm>

#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"

namespace zx {

namespace {

float bornDelta() { return 1.0f / coulpar01.epsSOL - 1.0f / coulpar01.epsIN; }

}  // namespace

void selfepolenggborn(float q, float R, const float* grad, float& e, float* f) {
  bornSelfEF(bornDelta(), q, R, grad, e, f);
}

void getBornPolzEforce(const float*, float& e, float* eAt, float* force) {
  std::fill(force + 1, force + 3 * atomMAX + 1, 0.0f);
  std::fill(eAt + 1, eAt + atomMAX + 1, 0.0f);
  e = 0.0f;
  const float dEps = bornDelta();
  const Pdbinfo3a& a = pdbinfo3a;
  for (int i = 1; i <= a.natom; ++i) {
    bornSelfEF(dEps, a.atomCharge[i], solgb01.atBornRad[i], at3(solgb01.BornRadDrTot, i), eAt[i],
               at3(force, i));
    // The total sums the per-atom energies in atom order, so its rounding follows the atom
    // numbering.
    e += eAt[i];
  }
}

}  // namespace zx
