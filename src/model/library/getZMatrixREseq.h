// Chain building: the atom table of the molecule rebuilt from the residue library, residue by
// residue, and the 1-2 partner lists from the z-matrix bond references and ring-closure pairs.
#pragma once
namespace zx {

// Reads pdbinfo3b (nres, resTypeREseq BEG/ISO/INT/FIN), pdbinfo2.resListSeq and the residue
// ranges of pdbinfo3e; rebuilds pdbinfo3a.natom, resNumb, atomCharge, pdbinfo2.atomName,
// atomNameEx, resName, ffAtomName, atomBlockName, the residue ranges, resTypeREseq (the library
// type), the atom ranges of chains and molecules, the z-matrix records and the 1-2 lists of
// pair1234. The library files are those of the data home (filedat00). Stops the run on a
// residue without a library entry, an unknown residue type, a neighbour range outside the
// sequence, and on every capacity.
void getZMatrixREseq();

}  // namespace zx
