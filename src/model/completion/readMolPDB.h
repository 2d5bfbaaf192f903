// Mapping of the input structure onto the library topology: every atom of the chain-built
// model takes the coordinates of the atom of the same name in the same residue of the
// completed input (names converted, heavy atoms and hydrogens added; with hydrogens read, the
// input's own hydrogens are kept and only those it lacks are placed). Writes
// "molAllAtXYZ.pdb": the chains in order, each with its chain letter and closed by a TER
// record, atom names placed as the PDB format places them.
#pragma once

namespace zx {

// Reads option_par (OPT_Hread, OPT_AddLoop, OPT_resSeqInp), filedat01 (pdbAmbZmFile,
// hInfoFile), the work set and the library model; writes atomNumb, atomChain (the chain
// letter of the atom's residue, 'A' for a blank), realAtomFlag, atomXYZ and resNameRes. Each
// input atom gives its coordinates once per residue. More than one model atom without
// partner stops the run unless OPT_AddLoop is set, with an error record that counts them
// (and the hydrogens among them). With OPT_Hread, an atom that takes the coordinates of an atom
// the completion placed is written with flag 0. A model atom without partner is placed from the library
// geometry on its bond-reference chain: it counts as placed (realAtomFlag 1: bonded terms,
// excluded pairs, moving set) and is written with flag 0 in "molAllAtXYZ.pdb". A chain with
// no input coordinates at all (sequence input) is built from the library in extended form,
// each such chain on a frame of its own. An atom whose references are not placed either
// stops the run naming it, or, with OPT_AddLoop set, is left at the origin with flag 0.
void readMolPDB();

// Places atom i from its z-matrix row on the chain of bond references C, B, A: bond length
// |CD|, angle B-C-D and dihedral A-B-C-D, the dihedral taken relative to a placed atom on the
// same bond reference when there is one (the library offset between the two kept). Returns
// false when a reference is missing or not placed (placed[a] == 0). With `dummies` (three
// points at at3(dummies, 1..3)) the references -2, -1, 0 of a chain's first residue are the
// library's three dummy atoms at those points.
bool placeFromLibrary(int i, const int* placed, float* xyz, const float* dummies = nullptr);

}  // namespace zx
