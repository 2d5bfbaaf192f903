// compactGeoCntEF: the compactness wall that pushes the outermost atoms back towards the
// geometric centre of the molecule.
#include <algorithm>
#include <cmath>

#include "energy/restraintTerms.h"
#include "records/energyTotals.h"
#include "records/xyzPDBinfo.h"

namespace zx {

void compactGeoCntEF(const float* xyz, int natom, int nList, const int* list,
                     const Compef01& par, float& e, float* f) {
  e = 0.0f;
  std::fill(f + 1, f + 3 * natom + 1, 0.0f);
  // The wall zone is [rM0, rMX), where rMX = rMax + del2 and rM0 = rMX − del1, clamped at 0; bb
  // keeps q = bb + rMX − r at or above bb inside the zone.
  const float aa = par.aa, del1 = par.del1, bb = par.bb, del2 = par.del2;
  // With del2 > del1 the zone starts beyond every atom (rM0 > the largest distance), so
  // the wall is 0 whatever the sign; the multiplier stays 1.
  const float sigma = 1.0f;
  if (natom <= 0) return;

  // The centre c is the unweighted mean over all natom atoms, not only the listed ones, and rMax
  // is the largest distance of any atom from it.
  float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 1; i <= natom; ++i)
    for (int k = 1; k <= 3; ++k) c[k] += at3(xyz, i)[k];
  for (int k = 1; k <= 3; ++k) c[k] /= float(natom);
  auto distance = [&](int i) {
    float s = 0.0f;
    for (int k = 1; k <= 3; ++k) {
      const float d = at3(xyz, i)[k] - c[k];
      s += d * d;
    }
    return std::sqrt(s);
  };
  float rMax = 0.0f;
  for (int i = 1; i <= natom; ++i) rMax = std::max(rMax, distance(i));
  const float rMX = rMax + del2;
  const float rM0 = std::max(0.0f, rMX - del1);
  // A and B make Ei and Si zero at r = rM0 (q = bb + del1) when rM0 = rMX − del1, and C, D are
  // aa/q and aa/q² at r = rMX (q = bb), so the linear tail continues the zone; e.g. aa = bb = del1
  // = 1 gives A = 0.5, B = 0.25, Ei(rMX) = 0.25 and tail slope 0.75.
  const float A = aa / (bb + del1), B = aa / ((bb + del1) * (bb + del1));
  const float C = aa / bb, D = aa / (bb * bb);
  if (nList <= 0) return;

  float fMean[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int n = 1; n <= nList; ++n) {
    const int i = list[n];
    const float r = distance(i);
    float Ei = 0.0f, Si = 0.0f;
    // Si is dEi/dr; an atom closer than rM0 keeps Ei = Si = 0.
    if (r >= rM0 && r < rMX) {
      const float q = bb + rMX - r;
      Ei = aa / q - A - (r - rM0) * B;
      Si = aa / (q * q) - B;
    } else if (r >= rMX) {
      Ei = C - A + (D - B) * (r - rMX);
      Si = D - B;
    }
    e += sigma * Ei;
    for (int k = 1; k <= 3; ++k) {
      const float fk = -sigma * Si * (at3(xyz, i)[k] - c[k]);
      at3(f, i)[k] += fk;
      fMean[k] += fk;
    }
  }
  // Subtracting the list's mean force makes the listed atoms' forces sum to zero; atoms off the
  // list keep zero force.
  for (int k = 1; k <= 3; ++k) fMean[k] /= float(nList);
  for (int n = 1; n <= nList; ++n)
    for (int k = 1; k <= 3; ++k) at3(f, list[n])[k] -= fMean[k];
}

// The compactness row's slow term: the wall over the movable-atom list, written into
// compef02.compactGeoForce, whose address it returns, with e unweighted.
const float* compactnessForce(const float* xyz, float& e) {
  compactGeoCntEF(xyz, pdbinfo3a.natom, moveatom.nmoveatom, moveatom.moveAtomList, compef01, e,
                  compef02.compactGeoForce);
  return compef02.compactGeoForce;
}

}  // namespace zx
