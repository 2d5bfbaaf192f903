// Hydrogen positions from the atom that carries them and its reference atoms, by the
// geometry types of the hydrogen table. Vectors are double[4] with x, y, z at [1..3].
//
// I carries the hydrogens, J, K, L are its references, n(P->Q) the unit vector from P to Q,
// d = 1.04 Å (water: 0.975 Å):
//   1  one H opposite the sum n(I->J) + n(I->K) + n(I->L)
//   2  two H of a tetrahedral CH2 group, in the plane bisecting J-I-K
//   3  three H, staggered, H1 anti to K about the J-I bond
//   4  one H, tetrahedral, anti to K about the I-J bond
//   5  one H on the outward bisector of J-I-K
//   6  two H in the J-I-K plane, 120° from J (H1 anti, H2 syn to K)
//   7  two H, 120° from J, out of the J-I-K plane (dihedral K-J-I-H +90° and -90°)
//   8  water: two H at fixed offsets in the laboratory frame
#pragma once
#include <string>

#include "records/record.h"

namespace zx {

constexpr double hBondLen = 1.04;     // X-H, Å
constexpr double hBondLenWat = 0.975; // O-H of water, Å

// Hydrogens per geometry type (0 for a type outside 1..8).
int hatmCount(int type);
// Reference atoms a type needs (J, K, L).
int hatmRefCount(int type);

// out = (Q - P)/|Q - P|; a non-positive norm writes its log and status records and stops.
void vectnrmh(const double* p, const double* q, double* out);
// out = u x v (out may not be u or v).
void vectprh(const double* u, const double* v, double* out);

// The atom's residue in messages: as the input names it when the PDB reader read it ("ALA 28 of
// chain A (residue 28)"), else "residue ALA 28 (chain A)".
std::string hatmResidueText(const Text<4>& resName, int resIndex, const Text<1>& chain);

// Places the hydrogens of type 1..7 on atom xyzI; nH = their number, hxyz[k][1..3] the k-th.
// Name, residue, index and chain name the atom in the trace.
void hatm_xyz(int type, const Text<4>& atName, const Text<4>& resName, int resIndex,
              const Text<1>& chain, const double* xyzI, const double* xyzJ, const double* xyzK,
              const double* xyzL, const Text<4>* hnames, int& nH, double hxyz[3 + 1][3 + 1]);
// The two water hydrogens on oxygen xyzO.
void hatmWat_xyz(const Text<4>& atName, const Text<4>& resName, int resIndex, const Text<1>& chain,
                 const double* xyzO, const Text<4>* hnames, int& nH, double hxyz[3 + 1][3 + 1]);

}  // namespace zx
