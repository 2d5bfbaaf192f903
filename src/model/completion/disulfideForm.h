// Bridged cysteines of a deposited file: deposited files name every cysteine CYS, while the
// residue library gives a bridged one as CYX (no HG on its SG).
#pragma once

namespace zx {

constexpr float ssBridgeNameDist = 2.5f;  // Å: two CYS whose SG atoms lie closer are bridged

// With the default bridge residue name (ssbond02.ssResName "CYX "), every pair of residues
// named CYS whose SG atoms lie within ssBridgeNameDist of each other (each SG paired once,
// with its nearest) is renamed CYX, in the molecule tables (pdbinfo2) and in the completion
// work set (addh01); one run-log line per bridge names both residues and the distance. The
// SSBOND records of the file are compared with the bridges found: a WARNING for each record
// whose residues were not found bridged, and, when the file has SSBOND records, for each bridge
// that no record lists. Call after the name conversion of the molecule tables and before the
// chain is built.
void nameBridgedCysteines();

}  // namespace zx
