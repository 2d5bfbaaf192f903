// The second topology pass: from the 1-2 partner lists of pair1234, the bond, angle, torsion
// and improper lists (defgeom12, defgeom123, defgeom1234, defgeomimp1234) and the 1-3, 1-4
// and scaled 1-4 partner lists of the moving atoms, then the SHAKE count and the degrees of
// freedom.
#pragma once

namespace zx {

// Sets the capacity members of the tables and lists, builds every list (vbondListAAseq in
// the loop mode of option_par.OPT_LoopMD), then shake01.nShBond by shake01.shake (0 none,
// 1 the hydrogen bonds, above 1 all bonds) and moveatom.nAtFreedomDg = 3 nmoveatom - nShBond.
void initMolecTopSeq02();

// Builds the lists over the moving atoms of moveatom, in their order, within the run-time
// capacities stored in pair1234, defgeom123, defgeom1234 and defgeomimp1234 (each at most
// its array's size). loopMode 1: an atom takes part when its placed flag equals that of the
// moving atom the search starts from; 0: when its placed flag is positive. Only terms with
// at least one moving atom are listed, each once. An overflow stops the run.
void vbondListAAseq(int loopMode);

}  // namespace zx
