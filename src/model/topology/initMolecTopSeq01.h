// The first topology stage of the run: the molecule from the residue sequence or the input
// PDB, built from the residue library, given the input coordinates, with its disulfide bonds,
// loops and charges.
#pragma once

namespace zx {

void initMolecTopSeq01();

}  // namespace zx
