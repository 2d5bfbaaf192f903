// The topology from coordinates: 1-2 partners of the moving atoms from their distances and
// covalent radii, then the bond, angle, torsion and improper lists and the 1-3 and 1-4 partner
// lists built from them by the steps of the library topology.
//
// The main run never calls it (its topology comes from the residue library); it serves a
// caller that has a molecule without library entries, or that wants to check the library
// topology against the coordinates. What must be set up before the call:
// - the molecule tables (pdbinfo2 atom and residue names and chain letters, pdbinfo3a natom
//   and resNumb, pdbinfo3b nres and startAtInRes) and the coordinates pdbinfo4.atomXYZ, as the
//   PDB reader or the first topology pass leaves them;
// - the moving-atom set moveatom (initLoopMoveAtList), whose atoms alone get partners;
// - the capacity members of pair1234, defgeom123, defgeom1234 and defgeomimp1234 (set by the
//   first topology pass, initMolecTopSeq01).
// It replaces the 1-2 runs of every atom (a fixed atom gets none) and every list that
// vbondListAAseq fills except the scaled 1-4 runs, which stay empty; bonds are not put
// hydrogens last (nbond12nH stays 0). Force-field parameters (initFFieldParam) come after it.
#pragma once
#include "records/record.h"

namespace zx {

// Covalent radius in Å by the first character of the atom name: C 0.9, N 0.8, O 0.8, H 0.4,
// S 1.2, X 1.2, any other 1.2.
void getCovAtRad(const Text<4>& atomName, float& rad);

// Q and R are 1-2 partners when R ≠ Q lies in the residue window of Q (Q's residue and its
// neighbours in the same chain; for the SG of a residue named CY.. also every other residue
// named CY.., each searched once) and
// - is in Q's residue within the sum of the two radii (d² ≤ (rQ + rR)²), or
// - is the N of the next residue while Q is a C, or the C of the residue before while Q is an
//   N, both in one chain (the peptide bond, at any distance, found from both ends so that the
//   1-2 runs stay symmetric and a loop's first N keeps its fixed neighbour), or
// - is, like Q, the SG of a residue named CY.., within the sum of the radii (in any chain).
// "The same chain" is the same entry of the chain table pdbinfo3e (a chain split at a break
// of the input keeps one letter on both sides); residues in no chain go by their letter.
// Each bond, angle and torsion is listed once, from its lowest-numbered moving atom or from its
// moving atom when the other end is fixed; an improper for every moving atom with exactly
// three partners. More than nCYSresMAX residues named CY.. and every list overflow stop the
// run with a message naming the capacity.
void vbondListPDB2();

}  // namespace zx
