// Heavy-atom completion of the work set: every residue of a chain whose heavy atoms differ
// from the library's keeps its input atoms and gains the library atoms it lacks (OXT at a
// chain's end), placed from the library geometry on the atoms present. Writes
// "molAddHvyAt.pdb".
#pragma once

namespace zx {

constexpr int molFileUnit = 11;  // the two completed-molecule files

// Rewrites the work set addh01..addh03 (atoms, residue ranges) in place. Residues outside
// every chain, and residues whose heavy atoms match the library's, are copied unchanged (moved
// by the atoms inserted before them). In a completed residue every input atom that the library
// residue has keeps its coordinates; a heavy atom the library residue lacks (or a second atom
// of one name) is dropped with a warning; hydrogens are kept; the placed atoms follow the kept
// ones, each named on the run log and flagged 0 in columns 55-56 of "molAddHvyAt.pdb". Stops
// the run, naming the residue and the atoms it lacks, when fewer than three of its library
// atoms off one line are present, and when the atoms exceed atomMAX.
void addHeavyAtom();

// Whether work-set atom j was placed by the last addHeavyAtom (false for an atom as read).
bool heavyAtomPlaced(int j);

}  // namespace zx
