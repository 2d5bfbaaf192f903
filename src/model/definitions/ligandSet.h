// The ligand set: the residue range of the ligand file ("LIGRES" record), the ligand atom
// list with each atom's ligand number, the ligand centre and the coordinates relative to it,
// the flags of the bonded terms that hold a ligand atom, and the residues near the ligand.
// Run after the bonded lists and the moving-atom set, before the force-field parameters.
#pragma once
#include <span>

#include "records/ligInfo.h"
#include "records/record.h"

namespace zx {

// Reads the ligand file (its first 60 characters name it) on unit 11: resEndLig[2l-1],
// resEndLig[2l] = first and last residue of ligand l ("LIGRES" record, "(6x,2i4)"), the
// entries of all capacity ranges cleared first; the count and ranges on the run log. Stops
// the run (exit 1) on a missing file, on more records than ligCap ("ERROR! readLigInf:
// nLigMAX is LOW!") and on a residue index outside 1..pdbinfo3b.nres, naming file and line;
// columns 7-14 that are not two integers are an I/O-layer error. A last residue before the
// first is allowed: that ligand has no atom.
void readLigInf(const Text<60>& file, int ligCap, int& nLig, std::span<int> resEndLig);

// The atoms of every ligand range (startAtInRes of the first to stopAtInRes of the last
// residue) in order into liginfo03.atomInLigList with ligAtomFlag = the ligand number; the
// centre ligxyzcg.ligCnt (mean of the working coordinates, 0 without atoms) and its copy
// ligCntStart; ligxyz.atomLigXYZ and atomLigXYZ0c (relative to the centre); the trace on the
// run log. More than nAtomInLigMAX atoms stop the run before the first one past it is
// stored; ligand atoms that are not moving atoms are all reported, then the run stops.
void initLigAtList();

// ligflag01: 1 for every bond, angle, improper and torsion of the topology (defgeom records)
// with at least one ligand atom, else 0; one trace record per term on the run log.
void initLigFlag1234();

// Distance (Å) from atom k to the nearest ligand atom at the working coordinates, and that
// atom's position in atomInLigList (the first of equal distances); 1.0e5 and 1 without
// ligand atoms.
void distAtKtoLigAt(int k, float& dist, int& nearest);

// The neighbourhood file liginfo02.ligLocPDBFile (unit 32, rewritten): a "REMARK" line with
// liginfo02.rLigLoc, then every atom of each residue that has an atom within rLigLoc of a
// ligand atom (the ligand's own residues included), residues in the order their first such
// atom is met chain by chain, and "END   " when there is one.
void wrAtXYZinLigLoc();

}  // namespace zx
