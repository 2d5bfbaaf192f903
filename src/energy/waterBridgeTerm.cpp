/*
 * Gives the Coulomb energy and forces of the bridging waters on the solute; placeWatBridges places
 * the bridges first. Each bridge's three charged atoms act, weighted by the bridge's binding
 * energy, on the atom that owns its surface dot and on that atom's neighbour range, with
 * bridgePair adding into e and force. The energy is then scaled, and the forces are scaled after
 * their mean is removed.
 */
#include "energy/waterBridgeTerm.h"

#include <algorithm>
#include <cmath>

#include "energy/coulombPair.h"
#include "energy/nonBondTerms.h"
#include "records/nbPairSAS03.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/waterBridges.h"
#include "records/xyzPDBinfo.h"
#include "solvation/solvateMoL03.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

const float rcutBridge = 9.0f;      // Å
const float rscBridge = 1.2f;       // Å
const float forceScale = 0.8f;
const float bindThreshold = -2.5f;  // kcal/mol

[[noreturn]] void atomListStop() {
  writeLog("ERROR!:natInListMAX low! getWatBrgSAS03Force");
  writeErrorRecord(" natInListMAX is low! (MAX number of WatBridges) ",
                   " in getWatBrgSAS03Force ");
  stopFatal();
}

// The weighted pair terms of water atom at xa (charge q, times the unit factor) with solute
// atom j: energy into e, force on j into force.
inline void bridgePair(const float* xyz, int j, const float* xa, float q, float w, float& e,
                       float* force) {
  const float* xj = at3(xyz, j);
  const float rij[4] = {0.0f, xj[1] - xa[1], xj[2] - xa[2], xj[3] - xa[3]};
  const float d2 = rij[1] * rij[1] + rij[2] * rij[2] + rij[3] * rij[3];
  // The negated test also skips a NaN distance.
  if (!(d2 < rcutBridge * rcutBridge)) return;
  const float rc1 = 1.0f / rcutBridge, rc2 = rc1 * rc1;
  float ep, f[4];
  coulenforceij02sc(coulpar01.epsConstR, rc1, rc2, d2, std::sqrt(d2), rij, q,
                    pdbinfo3a.atomCharge[j], rscBridge, ep, f);
  e += w * ep;
  float* fj = at3(force, j);
  for (int k = 1; k <= 3; ++k) fj[k] -= w * f[k];
}

}  // namespace

void getWatBrgForceSAS03(const float* xyz, float& e, float* force) {
  std::fill(force + 1, force + 3 * atomMAX + 1, 0.0f);
  e = 0.0f;
  const Solwbrg01& b = solwbrg01;
  Solwbrg02& s = solwbrg02;
  const Nbpsas0301& nb = nbpsas0301;
  for (int iw = 1; iw <= b.nWBrgNow; ++iw) {
    float& w = s.wBrgWeight[iw];
    w = 0.0f;
    // For instance, wBrgEpotQ = −5 gives w = 1 − (−2.5)/(−5) = 0.5. At −2.5 or above, w stays 0,
    // yet the pair loop still runs.
    if (s.wBrgEpotQ[iw] < bindThreshold) w = 1.0f - bindThreshold / s.wBrgEpotQ[iw];
    const int d = b.ideFMX[iw];
    // The dot index can outlive a surface rebuild with fewer dots, so it is checked before iAS is
    // read.
    if (d < 1 || d > sasdat02.ndot) {
      writeLog("WARNING! getWatBrgForceSAS03: bridge", iw, " stands on dot", d,
               " beyond the", sasdat02.ndot, " dots of the current surface: skipped");
      continue;
    }
    const int i = sasdat02.iAS[d];
    const int n = nb.nnbPairLSAS03[i];
    if (n == 0) continue;
    // The owner plus its n neighbours must fit within natInListMAX.
    if (1 + n > natInListMAX) atomListStop();
    const int k0 = nb.startnbPairLSAS03[i], k1 = k0 + n;
    // Water iw owns atoms 3iw−2..3iw, for example atoms 4..6 for iw = 2.
    for (int a = 3 * iw - 2; a <= 3 * iw; ++a) {
      const float* xa = at3(solwbrg03.wMolXYZ, a);
      const float q = coulFac * solwbrg03.wMolQ[a];
      bridgePair(xyz, i, xa, q, w, e, force);
      for (int k = k0; k < k1; ++k)
        bridgePair(xyz, nbpsas0302.nbPairListSAS03[k], xa, q, w, e, force);
    }
  }
  e *= forceScale;
  const int natom = pdbinfo3a.natom;
  // With no atoms the mean would divide by zero, so the forces are left unscaled.
  if (natom < 1) return;
  float mean[4] = {0, 0, 0, 0};
  for (int j = 1; j <= natom; ++j)
    for (int k = 1; k <= 3; ++k) mean[k] += at3(force, j)[k];
  for (int k = 1; k <= 3; ++k) mean[k] /= float(natom);
  // Example: two atoms with x-forces 1 and 3 have a mean of 2 and end at −0.8 and 0.8.
  for (int j = 1; j <= natom; ++j)
    for (int k = 1; k <= 3; ++k) at3(force, j)[k] = (at3(force, j)[k] - mean[k]) * forceScale;
}

void placeWatBridges(const float* xyz, float& e, float* force) {
  // Placement must come first, because the force pass reads the bridge count, the dots and the
  // water coordinates that placement leaves.
  solvateMoL03(xyz);
  getWatBrgForceSAS03(xyz, e, force);
  writeLog("solvateMoL03: bridging waters placed:", solwbrg01.nWBrgNow, " bridge energy eSolvWbr(kcal/mol):", e);
}

}  // namespace zx
