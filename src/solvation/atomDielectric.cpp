/*
 * Fills eps for atoms 1..natom in two passes. The first blends the two dielectrics by how full
 * each atom's shell is. The second replaces the values of each successive run of four P-named
 * atoms with their mean.
 */
#include "solvation/atomDielectric.h"

#include <algorithm>
#include <cmath>

namespace zx {

namespace {

const float piHere = 3.14159f;

float sphereRadius(float volume) { return std::cbrt(3.0f * volume / (4.0f * piHere)); }

// Volume of the lens of spheres Ri and rj at distance d (the two caps).
float lensVolume(float Ri, float rj, float d) {
  const float hi = (Ri * Ri - rj * rj + d * d) / (2.0f * d);
  const float hj = (rj * rj - Ri * Ri + d * d) / (2.0f * d);
  return piHere / 3.0f * (hi * hi * hi + 2.0f * Ri * Ri * Ri - 3.0f * Ri * Ri * hi) +
         piHere / 3.0f * (hj * hj * hj + 2.0f * rj * rj * rj - 3.0f * rj * rj * hj);
}

}  // namespace

void getAtomDconst(float eps1, float eps2, int natom, const float* xyz, const float* par,
                   float shell, const Text<4>* names, const int* start, const int* count,
                   const int* list, float* eps) {
  // Every atom starts at eps1, so atoms skipped for having no neighbours (count ≤ 0) keep it.
  for (int i = 1; i <= natom; ++i) eps[i] = eps1;
  for (int i = 1; i <= natom; ++i) {
    if (count[i] <= 0) continue;
    const float Vi = par[6 * (i - 1) + 1];
    const float ri = std::max(sphereRadius(Vi), 1.5f);
    const float Ri = ri + shell;
    // With ri clamped to 1.5 Å and shell 2 Å, Ri is 3.5, the sphere is 4.18879·42.875 ≈ 179.6 Å³,
    // and Vi = 14.1 leaves Vs ≈ 165.5 Å³.
    const float Vs = 4.0f / 3.0f * piHere * Ri * Ri * Ri - Vi;
    const float* xi = at3(xyz, i);
    float filled = 0.0f;
    for (int k = start[i]; k < start[i] + count[i]; ++k) {
      const int j = list[k];
      const float rj = sphereRadius(par[6 * (j - 1) + 1]);
      const float* xj = at3(xyz, j);
      const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
      const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (d > Ri + rj) continue;
      filled += d <= Ri - rj ? 4.0f / 3.0f * piHere * rj * rj * rj : lensVolume(Ri, rj, d);
    }
    // Dividing by 0.75 lets a partly packed shell count as full. In the example above a sum of 150
    // becomes 200 and is cut to Vs, so eps[i] comes out as eps1.
    filled = std::min(filled / 0.75f, Vs);
    eps[i] = (eps2 * (Vs - filled) + eps1 * filled) / Vs;
  }
  int counted = 0;
  int group[4 + 1] = {0, 0, 0, 0, 0};
  for (int i = 1; i <= natom; ++i) {
    if (names[i].at(1) != 'P') continue;
    // Slot counted % 4 + 1 cycles 1, 2, 3, 4, so each completed group holds the last four P-named
    // atoms counted; the averaging runs only when the count reaches a multiple of four.
    group[counted % 4 + 1] = i;
    if (++counted % 4 != 0) continue;
    const float mean = (eps[group[1]] + eps[group[2]] + eps[group[3]] + eps[group[4]]) / 4.0f;
    for (int a = i - 3; a <= i; ++a) eps[a] = mean;
  }
}

}  // namespace zx
