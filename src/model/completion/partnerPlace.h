// An atom of the chain-built model placed from the library geometry of its own residue on its
// placed bonded partners, where the z-matrix reference chain cannot be used: the references
// of a chain's first residue are the library's dummy atoms, which a structure with
// coordinates does not have (an N-terminal NH3+ group with one or two of its hydrogens).
#pragma once

namespace zx {

// Places model atom i on C, its bond reference, with B a placed 1-2 partner of C and A a
// placed 1-2 partner of B (heavy atoms taken first; all in i's residue): |CD|, angle B-C-D
// and dihedral A-B-C-D as the residue's library build has them, the dihedral taken relative
// to a placed sibling on C when there is one (so that a group keeps the rotation of the atoms
// present). placed[a] != 0 marks the atoms with coordinates (pdbinfo4). Writes xyz[1..3];
// false when no such frame exists.
bool placeOnPartners(int i, const int* placed, float* xyz);

// Model atoms a and b are 1-2 or 1-3 partners in the 1-2 lists of the chain-built model; two
// SG atoms count as bonded too (disulfides are bonded after the completion). False when
// either is 0.
bool modelBondedWithin13(int a, int b);

}  // namespace zx
