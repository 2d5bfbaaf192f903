// The restraint energies: atom positions, the group well, the residue wells, atom-pair
// distances, and the compactness wall. Each routine overwrites its energy (kcal/mol) and
// the forces of atoms 1..natom of its (3, atomMAX) force array (−∂E/∂x, kcal/(mol·Å)), so an
// empty definition gives energy 0 and zero forces. xyz and the arrays are 1-based (at3).
#pragma once
#include "records/runOptions.h"

namespace zx {

// Atom restraint n holds atom a = list[n] at refPos(:,n) with the constant k = constList[n]
// (kcal/(mol·Å²)): E += k·|x_a − refPos|², f_a += −2k·(x_a − refPos). An atom listed twice
// gets the sum of both restraints' forces.
void refAtPosRestr1EF(const float* xyz, int natom, int n, const int* list, const float* refPos,
                      const float* constList, float& e, float* f);

// Group well: c = Σ w_j·x_j over the atoms list[1..n] with the weights m_j/M, δ = c − ref,
// s = |δ|². For s > R²: e = s − R², E = K·e², f_j = −4K·e·w_j·δ; else E = 0, zero forces.
// K in kcal/(mol·Å⁴), R in Å.
void refMolPosRestr1HWEF(const float* xyz, int natom, int n, const int* list,
                         const float* weight, const float* ref, float K, float R, float& e,
                         float* f);

// Residue wells: the same well on the mass-weighted centre c_j of each residue
// ir = residList[j] (atoms startAtInRes[ir]..stopAtInRes[ir], masses mass[a], residue mass
// resMass[j]) about refPos(:,j), j = 1..n; E is the sum over the residues.
void refResPosRestr1RHWEF(const float* xyz, int natom, const float* mass,
                          const int* startAtInRes, const int* stopAtInRes, int n,
                          const int* residList, const float* refPos, const float* resMass,
                          float K, float R, float& e, float* f);

// Distance restraints: atoms list[2n−1], list[2n], reference distance d0 = distHK[2n−1]
// (raised to 0.1 Å when below) and constant K = distHK[2n]: the bond kernel with
// kb = K/(2·d0²), E_n = kb/4·(r² − d0²)² (about K/2·(r − d0)² near d0).
void allAtDistA2EnForce(const float* xyz, int natom, int n, const int* list,
                        const float* distHK, float& e, float* f);

// Compactness wall over the atoms list[1..nList], with the centre c = the plain mean of all
// natom atoms and rMX = max |x − c| over them + del2, rM0 = max(0, rMX − del1). An atom at
// r = |x_i − c| in [rM0, rMX) has E_i = aa/(bb + rMX − r) − A − (r − rM0)·B and
// S_i = aa/(bb + rMX − r)² − B; beyond rMX E_i = C − A + (D − B)·(r − rMX), S_i = D − B;
// inside rM0 nothing (A = aa/(bb + del1), B = A/(bb + del1), C = aa/bb, D = C/bb). Its force
// is −S_i·(x_i − c), the displacement itself and not its direction, and the mean force of
// the listed atoms is then taken off each of them: a pseudo-force that pushes the outer
// atoms inwards, not the gradient of E.
void compactGeoCntEF(const float* xyz, int natom, int nList, const int* list,
                     const Compef01& par, float& e, float* f);

// The compactness wall over the moving atoms with compef01: its energy into e, its force
// into compef02.compactGeoForce, which it returns.
const float* compactnessForce(const float* xyz, float& e);

}  // namespace zx
