// Bridged cysteines of a deposited file: deposited files name every cysteine CYS, while the
// residue library gives a bridged one as CYX (no HG on its SG).
#pragma once

namespace zx {

constexpr float ssBridgeNameDist = 2.5f;  // Å: two CYS whose SG atoms lie closer are bridged

// The bridged pairs among the atoms atoms[1..n] (indices of the molecule tables, pdbinfo4):
// each atom with its nearest other atom of the list whose squared distance is below limit2,
// when that atom's nearest is it in turn. Writes the list positions of each pair (first <
// second, pairs in the order of their first) to first[1..] and second[1..] and returns the
// number of pairs. In a cluster of close cysteines this bonds every SG to its own partner,
// where taking the first SG within the limit may take a neighbour's.
int bridgedPairs(const int* atoms, int n, float limit2, int* first, int* second);

// With the default bridge residue name (ssbond02.ssResName "CYX "), every pair of residues
// named CYS whose SG atoms lie within ssBridgeNameDist of each other (each SG paired once,
// with its nearest, bridgedPairs) is renamed CYX, in the molecule tables (pdbinfo2) and in the completion
// work set (addh01); one run-log line per bridge names both residues and the distance. The
// SSBOND records of the file are compared with the bridges found: a WARNING for each record
// whose residues were not found bridged, and, when the file has SSBOND records, for each bridge
// that no record lists. Call after the name conversion of the molecule tables and before the
// chain is built.
void nameBridgedCysteines();

}  // namespace zx
