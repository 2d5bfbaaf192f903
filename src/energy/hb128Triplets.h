// hb128 triplets: the pair lookup that turns a hydrogen and an acceptor into a triplet
// (acceptor Y, hydrogen H, donor X), the search over the V pair list, the triplet weights,
// and the weighted sum of the triplet energies of the short-range term.
#pragma once
#include "records/hbond128.h"

namespace zx {

// The triplet of atoms i and j (either order), from their hb128 types (hb128_06): found = 1
// when one is a donor hydrogen and the other an acceptor; then (Y, H, X) with X the first
// partner of H's 1-2 run (pair1234), cls = 1 when the names of X and Y are each "O   " or
// "N   ", else 2, and Rmin (Å), Em (kcal/mol), A, B of the type pair (hb128_02). A hydrogen
// without a 1-2 partner has no donor: found = 0 with Y and H set and X = 0.
// Otherwise found = 0, cls = 1 and all values 0.
void getHb128ijkTripPar(int i, int j, int& Y, int& H, int& X, float& rMin, float& eMin,
                        float& A, float& B, int& found, int& cls);

// Triplet search over the V pair list of the driving atoms moveList[1..nmove]: every listed
// pair closer than rcut (d² < rcut², Å) that forms a triplet is stored in search order into
// tripYHX[k][1..3] (Y, H, X), tripPar[k][1..4] (A, B, Rmin, Em) and typeList[k] (class).
// Both triplet arrays are cleared over 1..capacity first. More triplets than capacity stop
// the run; a hydrogen without a donor forms no triplet and is warned about once per search.
void getHbTripletAll(const float* xyz, int natom, int nmove, const int* moveList,
                     const int* listV, const int* startV, const int* countV, float rcut,
                     int capacity, int& nTrip, int (*tripYHX)[3 + 1], int* typeList,
                     float (*tripPar)[4 + 1]);

// The triplets of the moving atoms (moveatom) over the V pairs of hb128VPairs() at xyz, within
// hb128_07.rcutHb128, into the records hb128_03, hb128_03b and hb128_04 (getHbTripletAll).
void getHbTripletMoving(const float* xyz);

// Weights of the current triplets (hb128_03, hb128_04): hB128WfList[k] = wClass1 for
// class 1, wClass2 for class 2. The callers pass fEngWF(10) and fEngWF(11), times
// hB128WfScaleALL where they apply the global scale.
void setHb128TripWeights(float wClass1, float wClass2);

// The same with the run's term weights: fEngWF(10) and fEngWF(11) of enforcewf, times
// hB128WfScaleALL.
void setHb128TermWeights();

// Weighted hb128 energy of the current triplets (hb128_03, hb128_03b, hb128_04, hm128_02b):
// with w the triplet's weight, eHB128[k] = w·E_k, e = Σ w·E_k (kcal/mol) and the forces
// w·F of each triplet on Y, H, X added into f, which is zeroed over atoms 1..natom first.
// clearAll = true also clears eHB128 over all slots before; false leaves the slots behind
// the current triplets as they were.
void hb128TripletsEforce(const float* xyz, int natom, bool clearAll, float& e, float* f);

// The same over the current triplets that hold a ligand atom (ligAtomFlag > 0 for Y, H or X),
// for the ligand pass; the per-triplet energies eHB128 keep the values of the full sum.
void hb128TripletsEforceLig(const float* xyz, int natom, const int* ligAtomFlag, float& e,
                            float* f);

}  // namespace zx
