// Mapping of the input structure onto the library topology: every atom of the chain-built
// model takes the coordinates of the atom of the same name in the same residue of the
// completed input (heavy atoms and hydrogens added unless hydrogens are read). Writes
// "molAllAtXYZ.pdb".
#pragma once

namespace zx {

// Reads option_par (OPT_Hread, OPT_AddLoop), filedat01 (pdbAmbZmFile, hInfoFile), the work set
// and the library model; writes atomNumb, atomChain, realAtomFlag, atomXYZ and resNameRes.
// Each input atom gives its coordinates once per residue. More than one model atom without
// partner stops the run unless OPT_AddLoop is set. A model atom without partner is placed
// from the library geometry on its bond-reference chain (realAtomFlag stays 0); one whose
// references are not placed either stops the run naming it, or, with OPT_AddLoop set, is
// left at the origin for the loop builder.
void readMolPDB();

// Places atom i from its z-matrix row on the chain of bond references C, B, A: bond length
// |CD|, angle B-C-D and dihedral A-B-C-D, the dihedral taken relative to a placed atom on the
// same bond reference when there is one (the library offset between the two kept). Returns
// false when a reference is missing or not placed (placed[a] == 0).
bool placeFromLibrary(int i, const int* placed, float* xyz);

}  // namespace zx
