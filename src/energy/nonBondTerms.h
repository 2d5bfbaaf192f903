// Non-bonded terms over the pair lists: the short-range term (van der Waals and Coulomb of
// zone R1, the scaled 1-4 pairs, the weighted hb128 triplets) and the long-range term
// (Coulomb of zone R1 to R2).
//
// Zones: a pair counts in zone R1 when d² < trunc(rcutV²) and in zone R2 when
// trunc(rcutV²) <= d² < trunc(rcutC²), whichever list holds it. The Coulomb shift always uses
// the outer cut-off: rc1 = 1/rcutC, rc2 = rc1². The Coulomb model is coulpar01.coulEnVar:
// 0 plain, 1 shifted, 2 shifted with the dielectric epsConstR·r, 3 shifted with the surface
// dielectric (sasdat04, sasdat05), 4 generalized Born (solgb01.atBornRad, coulpar01.epsIN,
// epsSOL); any other value adds no Coulomb term. Pairs with an uncharged atom have no
// Coulomb term. The summed Coulomb energy and forces are multiplied by 332.0 once.
//
// Arrays are 1-based views of the record arrays: per-atom arrays p[i], lists p[k], the VDW
// pair table vdwPar12[column][1..3] = (A, B, rm) of vdwpar12ab, coordinates and forces
// (3, natom) arrays read through at3. Each routine overwrites its energies and forces
// (atoms 1..natom); energies in kcal/mol, forces −∂E/∂x in kcal/(mol·Å).
#pragma once
#include "records/record.h"

namespace zx {

const float coulFac = 332.0f;    // e²/Å → kcal/mol
const float vdw14Scale = 0.25f;  // van der Waals part of a scaled 1-4 pair
const float coul14Scale = 0.125f;  // Coulomb part of a scaled 1-4 pair

// Short-range term. Driving atoms moveList[1..nmove]; for each, its V run in zone R1, then
// its scaled 1-4 run (partner j taken once, when i < j, in zone R1, unless i and j share a
// residue and both block names begin with 'B'), with the van der Waals part scaled by 0.25
// and the Coulomb part by 0.125. Soft-core radius of a pair: aSC·rm. Then the hb128 triplets
// (hb128TripletsEforce, all 8000 per-triplet energies cleared first).
// The ligand pass gives ligAtomFlag (liginfo03.ligAtomFlag) with the ligand atoms as driving
// list: a 1-4 partner outside the ligand is then taken whatever its index, so that every
// scaled 1-4 pair with a ligand atom counts once, and only the triplets with a ligand atom
// count (hb128TripletsEforceLig).
void allAtVdwEForceR1sc(const float* xyz, const float* charge, int natom, int nmove,
                        const int* moveList, const int* resNumb, const Text<4>* blockName,
                        const int* listV, const int* startV, const int* countV,
                        const int* list14, const int* start14, const int* count14,
                        int nVDWtype, const int* vdwType, const float (*vdwPar12)[4 + 1],
                        float aSC, float rcutV, float rcutC, float& engVDW, float* vdwForce,
                        float& engCoul, float* coulForce, float& engHb, float* hbForce,
                        const int* ligAtomFlag = nullptr);

// The same without aSC: the van der Waals kernel takes its own core radius from A and B,
// the Coulomb kernels the fixed 1.2 Å; model 4 gives no Coulomb term; the per-triplet
// energies behind the current triplets keep their values.
void allAtVdwEForceR1(const float* xyz, const float* charge, int natom, int nmove,
                      const int* moveList, const int* resNumb, const Text<4>* blockName,
                      const int* listV, const int* startV, const int* countV,
                      const int* list14, const int* start14, const int* count14, int nVDWtype,
                      const int* vdwType, const float (*vdwPar12)[4 + 1], float rcutV,
                      float rcutC, float& engVDW, float* vdwForce, float& engCoul,
                      float* coulForce, float& engHb, float* hbForce);

// Long-range term: Coulomb of the C-run pairs of the driving atoms in zone R2, with the
// fixed-radius kernels (1.2 Å; 1.0 Å for model 4).
void allAtVdwEForceR2(const float* xyz, const float* charge, int natom, int nmove,
                      const int* moveList, const int* listC, const int* startC,
                      const int* countC, float rcutV, float rcutC, float& engCoul,
                      float* coulForce);

}  // namespace zx
