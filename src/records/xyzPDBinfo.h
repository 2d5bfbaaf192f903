// The molecule tables: atoms, residues, chains and molecules, the working coordinates and
// their copies, the moving-atom set, and the completion work set read from the input PDB.
//
// Invariants every reader relies on (the tests check them after every stage):
// - atoms of a residue are contiguous and residues in order: startAtInRes(1) = 1,
//   stopAtInRes(i) = startAtInRes(i+1) - 1, startAtInRes(nres+1) = natom+1, resNumb(a) = i
//   for every atom a of residue i;
// - chains and molecules are contiguous runs of residues, their atom ranges follow from the
//   residue ranges: startAtInCha(c) = startAtInRes(startResInCha(c)), stopAtInCha(c) =
//   stopAtInRes(stopResInCha(c)), the same for molecules;
// - natom <= atomMAX, nres, nCha, nMol <= nresMAX;
// - every per-atom array is parallel: index i describes the same atom in each.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Per-atom and per-residue name tables.
struct Pdbinfo2 {
  Text<4> atomName[atomMAX + 1];    // PDB columns 14-17 (4th char A/B blanked); library name after chain building
  Text<8> atomNameEx[atomMAX + 1];  // atomName + terminal tag: "NT  " (BEG residue), "CT  " (FIN), blanks
  Text<8> resNameEx[atomMAX + 1];   // resName + the same tag (PDB reader only)
  Text<4> resName[atomMAX + 1];     // residue name of the atom's residue
  Text<4> resNameRes[nresMAX + 1];  // name of each residue
  Text<1> atomChain[atomMAX + 1];   // chain letter of each atom (blank read as 'A')
  Text<1> resChain[nresMAX + 1];    // chain letter of each residue (its first atom's)
  Text<2> ffAtomName[atomMAX + 1];  // force-field atom type
  Text<6> resListSeq[nresMAX + 1];  // residue sequence the topology is built from
  Text<4> atomBlockName[atomMAX + 1];  // library block name; 'P' first marks a phosphate atom
};
ZX_RECORD(Pdbinfo2, pdbinfo2);

// Atom count and per-atom numbers.
struct Pdbinfo3a {
  int atomMX;                       // = atomMAX
  int natom;
  int resNumb[atomMAX + 1];         // residue index 1..nres of each atom
  int atomNumb[atomMAX + 1];        // serial number in output records
  int VDWtype[atomMAX + 1];         // van der Waals parameter type
  float atomMass[atomMAX + 1];      // amu
  float atomCharge[atomMAX + 1];    // working partial charge, e
  float atomCharge0[atomMAX + 1];   // library charge before phosphate scaling, e
  float atomRad[atomMAX + 1];       // radius of the surface and solvation models, Å
};
ZX_RECORD(Pdbinfo3a, pdbinfo3a);

// Residue table.
struct Pdbinfo3b {
  int nresMX;                           // = nresMAX
  int nres;
  int startAtInRes[nresMAX + 2];        // first atom of each residue; (nres+1) = natom+1
  int stopAtInRes[nresMAX + 1];         // last atom of each residue
  Text<9> resTypeREseq[nresMAX + 1];    // "BEG", "ISO", "INT", "FIN" (1-3); library type after chain building
  int atHvyNbInRes[nresMAX + 1];        // atoms read for the residue that are not hydrogens
};
ZX_RECORD(Pdbinfo3b, pdbinfo3b);

struct Pdbinfo3c {
  int realAtomFlag[atomMAX + 1];  // 1 when the coordinates come from the input structure
  int resLoopFlag[nresMAX + 1];   // loop number of each residue, 0 outside loops
};
ZX_RECORD(Pdbinfo3c, pdbinfo3c);

struct Pdbinfo3d {
  int addHvyAtFlag[atomMAX + 1];  // never set; 0 for every atom
};
ZX_RECORD(Pdbinfo3d, pdbinfo3d);

// Chain and molecule tables.
struct Pdbinfo3e {
  int nCha;
  int startAtInCha[nresMAX + 2];   // first atom of each chain; (nCha+1) the atom after the last chain
  int stopAtInCha[nresMAX + 1];
  int startResInCha[nresMAX + 2];
  int stopResInCha[nresMAX + 1];
  int nMol;
  int startAtInMol[nresMAX + 2];
  int stopAtInMol[nresMAX + 1];
  int startResInMol[nresMAX + 2];
  int stopResInMol[nresMAX + 1];
};
ZX_RECORD(Pdbinfo3e, pdbinfo3e);

// Working Cartesian coordinates, Å: at3(atomXYZ, i)[1..3].
struct Pdbinfo4 {
  float atomXYZ[3 * atomMAX + 1];
};
ZX_RECORD(Pdbinfo4, pdbinfo4);

// Copy of the coordinates right after the topology build.
struct Pdbinfo5 {
  float atomXYZstart[3 * atomMAX + 1];
};
ZX_RECORD(Pdbinfo5, pdbinfo5);

// Coordinates seen by the energy objective function.
struct Pdbinfoopt {
  float atomXYZopt[3 * atomMAX + 1];
};
ZX_RECORD(Pdbinfoopt, pdbinfoopt);

// The moving-atom set, in the fixed order of the minimiser's variables.
struct Moveatom {
  int nmoveatom;
  int moveAtomList[atomMAX + 1];  // atom index of moving atom k
  int mvFlag[atomMAX + 1];        // 1 exactly for the atoms in moveAtomList(1..nmoveatom)
  int nAtFreedomDg;               // degrees of freedom
};
ZX_RECORD(Moveatom, moveatom);

// x, y, z of moving atom k at 3k-2..3k: the minimiser's variable vector.
struct Moveatom2 {
  float moveAtomXYZ[3 * atomMAX + 1];
};
ZX_RECORD(Moveatom2, moveatom2);

// Completion work set: the input structure as read, rewritten by heavy-atom completion and
// hydrogen placement before it is mapped onto the library topology.
struct Addh01 {
  Text<4> atomName_nh[atomMAX + 1];
  Text<8> atomNameEx_nh[atomMAX + 1];
  Text<8> resNameEx_nh[atomMAX + 1];
  Text<4> resName_nh[atomMAX + 1];
  Text<4> resNameRes_nh[nresMAX + 1];
  Text<1> atomChain_nh[atomMAX + 1];
  Text<6> head_nh[atomMAX + 1];  // record name of each atom
  Text<1> resChain_nh[nresMAX + 1];
};
ZX_RECORD(Addh01, addh01);

struct Addh02 {
  int resNumb_nh[atomMAX + 1];
  int atomNumb_nh[atomMAX + 1];
  int natom_nh;
  int nres_nh;
  int startAtInRes_nh[nresMAX + 2];
  int stopAtInRes_nh[nresMAX + 2];
  int realAtomFlag_nh[atomMAX + 1];
  int atHvyNbInRes_nh[nresMAX + 1];
};
ZX_RECORD(Addh02, addh02);

// Coordinates of the work set in double precision, Å: at3(atomXYZ_nh, i)[1..3].
struct Addh03 {
  double atomXYZ_nh[3 * atomMAX + 1];
};
ZX_RECORD(Addh03, addh03);

}  // namespace zx
