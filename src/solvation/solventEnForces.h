// The Gaussian-shell implicit-solvation energy and its forces over the S pair list.
//
// Atom i is heavy when its name does not begin with "H"; dV, dGref, λ, α, Ra are
// solvPar[i][1..5]. Each heavy atom i with λ_i ≠ 0 and at least one S-list partner has
//   sEn(i) = dGref_i − Σ_j dV_j·f_ij,  f_ij = 0.6·α_i·exp(−X_ij²)·r2inv(r),
//   X_ij = max(0, (r − Ra_i)/λ_i),  r = sqrt(|x_i − x_j|² + 0.01 Å²),
// over its S-list partners j that are heavy with λ_j ≠ 0; eSolvGS is the sum of these sEn
// (kcal/mol). Other atoms keep sEn = dGref and add nothing.
//
// Forces (kcal/(mol·Å), −∂E/∂x) are the full derivative of eSolvGS: each term −dV_j·f_ij
// of sEn(i) moves both i and j, with d f_ij/dr = −2·f_ij·(X_ij/λ_i + dr2inv(r)); a pair
// listed from both ends so collects both atoms' energies. Then every heavy atom keeps
// 14/(nH + 14) of its force and each of its nH bonded hydrogens gets 1/(nH + 14) of it,
// which keeps the group's total. Writes nothing on the run log.
#pragma once
#include "records/record.h"

namespace zx {

// 1/r2 for r >= rc, else the tangent of 1/r² at rc: (3 − 2r/rc)/rc2 (rc2 = rc²).
inline float r2inv(float r, float r2, float rc, float rc2) {
  return r >= rc ? 1.0f / r2 : (3.0f - 2.0f * r / rc) / rc2;
}

// 1/r for r >= rc, else 1/(3rc − 2r): −½·d(ln r2inv)/dr on both sides of rc.
inline float dr2inv(float r, float rc) {
  return r >= rc ? 1.0f / r : 1.0f / (3.0f * rc - 2.0f * r);
}

// Over atoms 1..natom at xyz (3, atomMAX), with the 1-2 partners (startPairL12, nPairL12,
// pair12List) and the S list (nbpairListS, startnbPairLS, nnbPairLS, or the ligand's); fills
// eSolvGS, sEn(1..natom) and atomSolFr (3, natom).
void solventEnForces(int natom, const float* xyz, const Text<4>* atomName,
                     const int* startPairL12, const int* nPairL12, const int* pair12List,
                     const int* nbpairListS, const int* startnbPairLS, const int* nnbPairLS,
                     const float (*solvPar)[6 + 1], float& eSolvGS, float* sEn,
                     float* atomSolFr);

// The same over the records (pdbinfo3a, pdbinfo2, pair1234, solvatgs01) with the S list of
// the moving atoms (pairls) or, with ligand set, of the ligand atoms (lignbondl), into the
// caller's slot: energy e, per-atom energies sEn, forces f.
void solventEnForcesAt(const float* xyz, bool ligand, float& e, float* sEn, float* f);

}  // namespace zx
