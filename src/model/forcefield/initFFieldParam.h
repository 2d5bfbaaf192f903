// The force-field set-up: every parameter of the bonded lists, the masses, VDW types and
// pair table, the hb128 parameters and atom types, from the parameter file of filedat01.
#pragma once

namespace zx {

// Fills defgeom12.bPar, defgeom123.angPar, defgeomimp1234.impPar, defgeom1234.torsPar and
// nTorsHarm, pdbinfo3a.atomMass and VDWtype, vdwpar12ab, the hb128 records and
// hb128_06.hb128AtType for atoms 1..pdbinfo3a.natom, in that order, then writes
// "initFFieldParam : DONE!" on the run log. Needs the bonded lists (initMolecTopSeq02).
void initFFieldParam();

}  // namespace zx
