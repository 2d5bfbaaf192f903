// The steps of the bonded-list builders, shared by the library topology (vbondListAAseq) and
// the topology from covalent radii (vbondListPDB2): both walk the 1-2 partner lists of
// pair1234 over the moving atoms of moveatom, in list order, and list each bond, angle and
// torsion once, from its lowest-numbered moving atom or from its moving atom when the other
// end is fixed.
#pragma once

#include "records/xyzPDBinfo.h"

namespace zx::bondedsteps {

// The run-time capacities of the lists (each the smaller of its stored member and its array).
struct Capacities {
  int n12, n13, n14, n123, n1234, nImp;
};
Capacities listCapacities();

// Whether an atom takes part in a search started from moving atom ia. loopMode 1: its placed
// flag equals ia's; 0: its placed flag is positive; everyAtom: every atom takes part (the
// topology from coordinates, which asks for no placed flag).
struct TakesPart {
  int loopMode;
  bool everyAtom = false;
  bool start(int ia) const { return everyAtom || pdbinfo3c.realAtomFlag[ia] > 0; }
  bool operator()(int x, int ia) const {
    if (everyAtom) return true;
    const int* f = pdbinfo3c.realAtomFlag;
    return loopMode == 1 ? f[x] == f[ia] : f[x] > 0;
  }
};

// Clears the bond, angle, torsion and improper lists and the 1-3, 1-4 and scaled 1-4 runs of
// atoms 1..natom (not the 1-2 runs).
void clearLists(int natom);

// Bonds from each moving atom to its fixed partners and to its higher-numbered moving
// partners; with hydrogensLast the hydrogen bonds are then moved to the end in reverse order
// of discovery and nbond12nH counts the others.
void listBonds(const TakesPart& takes, const Capacities& cap, bool hydrogensLast);

// Angles, torsions and the 1-3 and 1-4 partners of each moving atom.
void listAnglesTorsions(const TakesPart& takes, const Capacities& cap);

// One improper per moving atom with exactly three partners, all taking part.
void listImpropers(const TakesPart& takes, const Capacities& cap);

// The 1-4 partners in another residue or another block that are not also 1-2 or 1-3
// partners, duplicates of the 1-4 list kept.
void listScaled14(const TakesPart& takes);

}  // namespace zx::bondedsteps
