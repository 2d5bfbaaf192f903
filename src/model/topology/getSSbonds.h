// Disulfide bonds: the candidate sulfur atoms of the residues named ssbond02.ssResName, paired
// by distance and inserted into the 1-2 lists of pair1234.
#pragma once

namespace zx {

// Fills ssbond01 (candidates, bonds, distances) from the molecule tables and inserts every
// bond found. Each candidate is paired at most once. With a structure read from a PDB file
// (OPT_pdbInp) two candidates are bonded when each is the other's nearest with a squared
// distance below ssBondDist2MX (bridgedPairs, the rule that names the bridged cysteines of
// the file); with a sequence, each with the first later unpaired candidate in list order
// whose squared distance is below ssBondDist2MX.
void getSSbonds();

}  // namespace zx
