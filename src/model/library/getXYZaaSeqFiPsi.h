// The fragment builder: Cartesian coordinates of a run of amino-acid residues from their names
// and backbone angles, through the inner-residue library entries and the z-matrix converter.
#pragma once
#include "records/record.h"
#include "records/zmatrix.h"

namespace zx {

// Angle array, degrees: element 2 is the psi of the residue before the first; phi and psi of
// residue r (1..n+1) are elements 2r+1 and 2r+2 (element 1 is not read); 2n+4 elements.
// resNames(1..n) are the residues; resNames(n+1) is overwritten with the capping "GLY ", cut
// back to three dummies that carry its N, CA and C. Out: nat atoms (the first three are the
// start frame's dummies), xyz at3(xyz, i), charges, names, force-field types, the first atom of
// each residue (1..n+1), the connectivity. The library files are those of the data home.
// charge and ffTypes must hold atomMAX+1 entries (the reader fills them before the atom count
// is tested against the converter's limit); atNames and conn natzmcMAX+1, xyz 3*natzmcMAX+1.
void getXYZaaSeqFiPsi(int n, Text<4>* resNames, const float* fiPsi, int& nat,
                      float* xyz, float* charge, Text<4>* atNames, Text<2>* ffTypes, int* startAtInRes,
                      Conn5* conn);

// n+2 random (phi, psi) pairs from the table of common backbone conformations, into
// fiPsi(1..2n+4) (pair i at 2i-1, 2i); phi of pair 1 is 0. seed: see random().
void getFiPsi01(int n, float* fiPsi, int& seed);

}  // namespace zx
