// Disulfide bonds: the candidate sulfur atoms of the residues named ssbond02.ssResName, paired
// by distance and inserted into the 1-2 lists of pair1234.
#pragma once

namespace zx {

// Fills ssbond01 (candidates, bonds, distances) from the molecule tables and inserts every
// bond found. Each candidate is paired at most once, with the first later unpaired candidate
// in list order whose squared distance is below ssBondDist2MX.
void getSSbonds();

}  // namespace zx
