// Cartesian coordinates from a z-matrix, placing every atom on the chain of its bond references.
#pragma once
#include "records/record.h"
#include "records/zmatrix.h"

namespace zx {

constexpr int natzmcMAX = 1000;  // atoms per call, three of them the start frame's own

// nat atoms in z-matrix order (atom 1 is the bond reference of atom 2). Atom D with bond
// reference C (C's bond reference B, B's A) gets its bond length R = |CD|, its angle B-C-D and
// its dihedral A-B-C-D; the angle and torsion reference columns are not consulted. Atom 1 is at
// the origin, atom 2 on +x, atom 3 in the xy plane at negative y (their torsions, and atom 2's
// angle, are fixed by the frame). xyz: at3(xyz, i)[1..3]; conn(i): (1) i, (2..5) bonded atoms;
// names(i) = the first name field of row i.
void zmcoord01(int nat, const ZmNames* zmNames, const ZmNumbers* zmNumbers, const ZmGeometry* zmGeometry,
               float* xyz, Conn5* conn, Text<4>* names);

}  // namespace zx
