// Appending residues, atoms and one chain to the molecule tables after the first topology
// pass, as the counter-ion and water shells do before the bonded lists are built. Each new
// atom is placed (realAtomFlag 1), moves (it joins the moving-atom set and moveatom2), and
// gets its 1-2 partners in a run right after those of the atom before it; the bonded lists,
// the force-field set-up and the restraint lists built later take it as any atom.
//
// Use: checkAppendRoom for everything a shell will add, then per residue
// beginAppendedResidue, appendAtom for each of its atoms, endAppendedResidue; finally
// appendChainToLastMolecule (also when nothing was appended: the chain is then empty).
#pragma once
#include <initializer_list>
#include <string_view>

#include "records/record.h"

namespace zx {

// Stops the run, before anything is stored, when adding nAtom atoms, nRes residues, one
// chain and nPair12 1-2 list entries would pass atomMAX (atoms and the moving-atom set),
// nresMAX (residues, chains) or np12MAX: a log record and an "Error:" record, both starting
// with who and naming the capacity, its value and the count it would reach; shell names the
// added part ("watSheLL", "ionSheLL").
void checkAppendRoom(std::string_view who, std::string_view shell, int nAtom, int nRes,
                     int nPair12);
// Whether they fit, without a word.
bool appendFits(int nAtom, int nRes, int nPair12);

// A new last residue: its name, chain letter and one heavy atom as its read count; the
// sequence entry is the name padded to 6 characters.
void beginAppendedResidue(const Text<4>& resName, char chain);

// A new last atom of the last residue, at xyz (1-based 3-vector, Å): names (the extended
// names are the 4-character names padded to 8), force-field type, block name, charge (also
// the library charge atomCharge0), its 1-2 partners (atom numbers, possibly atoms still to
// be appended). Returns the new atom's number.
int appendAtom(const Text<4>& atomName, const Text<2>& ffType, const Text<4>& blockName,
               float charge, const float* xyz, std::initializer_list<int> partners12);

// Closes the last residue at the last atom.
void endAppendedResidue();

// One new chain over the atoms and residues appended since firstAtom and firstRes, the
// last molecule extended to the last atom and residue (the chain is empty when nothing was
// appended).
void appendChainToLastMolecule(int firstAtom, int firstRes);

}  // namespace zx
