// Placement of the bridging waters on the standard dot surface, greedily by the field of the
// solute: the free dot with the largest field |E| (the first in dot order on ties) among the
// dots that lie in the outer shell of a neighbour atom (dot_jATNUM > 0) becomes a site while
// |E| is above 0.6/0.477 kcal/(mol·e·Å); a water is oriented there and kept when its binding
// energy is below −2.5 kcal/mol (strictly); every candidate, kept or not, blocks the dots
// within the probe diameter plus 0.2 Å of its site (3.0 Å), so the search moves on.
#pragma once

namespace zx {

// Places the bridges anew at the coordinates xyz (pdbinfo3a.natom atoms) into solwbrg01-04:
// writes the solwbrg00 constants, clears sasdat06.dotUsed, sets element radii into
// pdbinfo3a.atomRad and builds the standard surface (probe sasdat00.dprobeSAS, density
// sasdat00.dotden) with sasdat00.nSAScall + 1 and its log line, except with generalized Born
// on and a surface already built (nSAScall not 0), which is used as it stands. Needs the atom
// names, charges and 1-2 and 1-3 partners of the molecule tables. The candidates come from a
// heap of the dots by |E|² (ties to the lower dot) with the blocked dots passed over as they
// come up, and the blocking from a cell grid of the dots: the bridges are those of a scan of
// all dots for each candidate and for each blocking. A 1000th candidate (999 bridges kept
// and another dot above the field threshold) stops the run before it is stored, naming
// nWBrgMAX.
void solvateMoL03(const float* xyz);

}  // namespace zx
