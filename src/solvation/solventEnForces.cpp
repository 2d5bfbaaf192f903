// solventEnForces: the Gaussian-shell solvation energy and forces.
#include "solvation/solventEnForces.h"

#include <algorithm>
#include <cmath>

#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/solvGS.h"
#include "records/xyzPDBinfo.h"

namespace zx {

namespace {

// The softening keeps r at 0.1 Å or more even for coincident atoms, so the divisions by r and the
// inverse powers stay finite.
const float soften2 = 0.01f;  // Å², added to r²
const float engFac = 0.6f;    // energy factor of the Gaussian term
// Below this distance r2inv and dr2inv switch to their tangent forms; with rc = 1 Å, rc2 is also
// 1.
const float rcInv = 1.0f;     // Å, cross-over radius of the softened inverse powers
const float shareHeavy = 14.0f;  // force share of a heavy atom to 1 of each bonded hydrogen

// An atom counts as a hydrogen by the first character of its name only.
bool isHydrogen(const Text<4>& name) { return name.c[0] == 'H'; }

// Heavy atom i keeps 14/(nH + 14) of its force, each of its nH hydrogens gets 1/(nH + 14).
void shareWithHydrogens(int natom, const Text<4>* atomName, const int* startPairL12,
                        const int* nPairL12, const int* pair12List, float* f) {
  for (int i = 1; i <= natom; ++i) {
    // Hydrogens are skipped as both i and j in the energy loop, so their force slots still hold
    // the zeros written there.
    if (isHydrogen(atomName[i]) || nPairL12[i] <= 0) continue;
    const int k0 = startPairL12[i], k1 = k0 + nPairL12[i];
    int nH = 0;
    for (int k = k0; k < k1; ++k) nH += isHydrogen(atomName[pair12List[k]]) ? 1 : 0;
    if (nH == 0) continue;
    float* fi = at3(f, i);
    // Example: nH = 2 gives share 1/16; the heavy atom keeps 14/16 of each component and each
    // hydrogen gets 1/16, and 14/16 + 2·1/16 gives back the whole force.
    const float share = 1.0f / (float(nH) + shareHeavy);
    float fh[4];
    for (int c = 1; c <= 3; ++c) {
      fh[c] = fi[c] * share;
      fi[c] = fi[c] * shareHeavy * share;
    }
    for (int k = k0; k < k1; ++k) {
      const int h = pair12List[k];
      if (!isHydrogen(atomName[h])) continue;
      // An assignment, not a sum: the hydrogen's slot held zero from the energy pass.
      for (int c = 1; c <= 3; ++c) at3(f, h)[c] = fh[c];
    }
  }
}

}  // namespace

void solventEnForces(int natom, const float* xyz, const Text<4>* atomName,
                     const int* startPairL12, const int* nPairL12, const int* pair12List,
                     const int* nbpairListS, const int* startnbPairLS, const int* nnbPairLS,
                     const float (*solvPar)[6 + 1], float& eSolvGS, float* sEn,
                     float* atomSolFr) {
  eSolvGS = 0.0f;
  // Every atom starts at its dGref, so atoms that are skipped below still report it as their
  // energy.
  for (int i = 1; i <= natom; ++i) sEn[i] = solvPar[i][2];
  // Cleared for all atoms first because the pair loop adds to both ends of each pair.
  std::fill(atomSolFr + 1, atomSolFr + 3 * natom + 1, 0.0f);
  const float rc2 = rcInv * rcInv;
  for (int i = 1; i <= natom; ++i) {
    const float* pi = solvPar[i];
    // Hydrogens, atoms with λ = 0 and atoms without S-list partners add nothing to eSolvGS.
    if (isHydrogen(atomName[i]) || pi[3] == 0.0f || nnbPairLS[i] <= 0) continue;
    const float lam = pi[3], alfa = engFac * pi[4], Ra = pi[5];
    const float* xi = at3(xyz, i);
    float e = pi[2], fi[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const int k0 = startnbPairLS[i], k1 = k0 + nnbPairLS[i];
    for (int k = k0; k < k1; ++k) {
      const int j = nbpairListS[k];
      const float* pj = solvPar[j];
      if (isHydrogen(atomName[j]) || pj[3] == 0.0f) continue;
      const float* xj = at3(xyz, j);
      float rij[4];
      for (int c = 1; c <= 3; ++c) rij[c] = xj[c] - xi[c];
      const float r2 = rij[1] * rij[1] + rij[2] * rij[2] + rij[3] * rij[3] + soften2;
      const float r = std::sqrt(r2);
      // Inside Ra the Gaussian stays at its peak: X is 0 and exp gives 1. Example: r = 4, Ra = 3,
      // λ = 2 gives X = 0.5 and exp(−0.25) ≈ 0.78.
      const float X = std::max(0.0f, (r - Ra) / lam);
      const float fij = alfa * std::exp(-X * X) * r2inv(r, r2, rcInv, rc2);
      e -= pj[1] * fij;
      // g = (1/r)·d(−dV_j·f_ij)/dr; the force on i is g·rij, on j −g·rij.
      const float g = 2.0f * pj[1] * fij * (X / lam + dr2inv(r, rcInv)) / r;
      float* fj = at3(atomSolFr, j);
      for (int c = 1; c <= 3; ++c) {
        fi[c] += g * rij[c];
        fj[c] -= g * rij[c];
      }
    }
    sEn[i] = e;
    eSolvGS += e;
    for (int c = 1; c <= 3; ++c) at3(atomSolFr, i)[c] += fi[c];
  }
  // Runs only after the whole pair loop, so the forces on j from later atoms i are shared out too.
  shareWithHydrogens(natom, atomName, startPairL12, nPairL12, pair12List, atomSolFr);
}

void solventEnForcesAt(const float* xyz, bool ligand, float& e, float* sEn, float* f) {
  const Pair1234& p = pair1234;
  // The three arrays are picked from the same record, so start and count index the chosen list.
  const int* list = ligand ? lignbondl.nbpairListSLig : pairls.nbpairListS;
  const int* start = ligand ? lignbondl.startnbPairLSLig : pairls.startnbPairLS;
  const int* count = ligand ? lignbondl.nnbPairLSLig : pairls.nnbPairLS;
  solventEnForces(pdbinfo3a.natom, xyz, pdbinfo2.atomName, p.startPairL12, p.nPairL12,
                  p.pair12List, list, start, count, solvatgs01.solvPar, e, sEn, f);
}

}  // namespace zx
