/*
 * Adds tension times area for each surface atom and gives each atom with positive area and a
 * nonzero normal an inward force. Each axis is then rescaled by sign so that the components sum to
 * zero.
 */
#include "solvation/hydrophobicSAS.h"

#include <algorithm>
#include <cmath>

#include "records/sasDataSiz.h"
#include "records/xyzPDBsize.h"

namespace zx {

namespace {

const float surfTension = 0.038f;  // kcal/(mol·Å²)
const float forceFac = 0.076f;     // twice the tension
const float pi = 3.1415927f;

}  // namespace

void getHPolvForceSAS03(const float*, float& e, float* force) {
  std::fill(force + 1, force + 3 * atomMAX + 1, 0.0f);
  e = 0.0f;
  const Sasdat02& s = sasdat02;
  float sum[4] = {0, 0, 0, 0}, pos[4] = {0, 0, 0, 0}, neg[4] = {0, 0, 0, 0};
  for (int q = 1; q <= s.nSurfAt; ++q) {
    const int k = s.surfAtList[q];
    const float A = s.atSurfAr[k];
    e += surfTension * A;
    const float* n = at3(s.atNrm, k);
    const float len = std::sqrt(n[1] * n[1] + n[2] * n[2] + n[3] * n[3]);
    // The energy is added before this check, so a skipped atom still contributes its term.
    if (!(A > 0.0f) || !(len > 0.0f)) continue;
    const float mag = -forceFac * std::sqrt(pi * A * len);
    float* f = at3(force, k);
    for (int c = 1; c <= 3; ++c) {
      f[c] = mag * n[c] / len;
      sum[c] += f[c];
      if (f[c] > 0.0f) pos[c] += f[c];
      if (f[c] < 0.0f) neg[c] += f[c];
    }
  }
  for (int c = 1; c <= 3; ++c) {
    // Example: sum = 2, pos = 5, neg = −3 give cP = 0.2 and cM = −1/3; positives become 5·0.8 = 4,
    // negatives −3·4/3 = −4, summing to 0.
    const float cP = pos[c] > 0.0f ? sum[c] / (2.0f * pos[c]) : 0.0f;
    const float cM = neg[c] < 0.0f ? sum[c] / (2.0f * neg[c]) : 0.0f;
    for (int q = 1; q <= s.nSurfAt; ++q) {
      float& f = at3(force, s.surfAtList[q])[c];
      if (f > 0.0f) f *= 1.0f - cP;
      if (f < 0.0f) f *= 1.0f - cM;
    }
  }
}

}  // namespace zx
