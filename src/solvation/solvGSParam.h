// Set-up of the Gaussian-shell solvation model: the type table (atom, terminal tag and
// residue name to a parameter row), the parameter rows, the per-atom parameters of
// solvatgs01, the atoms' surface radii and the optional volume-based hydrophobic term.
//
// Type table: lines "(a4,2x,a4,a4,1x,a1,3x,i2)": atom name (1-4), terminal tag "NT  ",
// "CT  " or blank (7-10), residue name (11-14), a one-character part (16), the row number
// (20-21). A line's key is its name columns in that order; an atom is looked up with its
// name, its residue name and the tag of its extended name, most specific key first
// (find_match_word). Parameter table: rows "(a4,6x,5f8.3)": type name, dV, dGref, dGfree,
// λ, Ra, numbered from 1 in file order. In both, "!" and "#" lines are comments, blank
// lines are skipped and a line beginning "end" or "END" ends the table.
#pragma once
#include "records/pathName.h"
#include "records/record.h"

namespace zx {

// Hydrogen partners per heavy atom checked (at most nHpartnerMAX), solvAtmParDef over the
// molecule tables and the files of solvatgs02, the radii pdbinfo3a.atomRad (Ra; 1.1 Å for
// hydrogens), then solvAtmParModif with solvatgs03. Requires the topology (pair1234) and
// the charges of the force-field set-up.
void initSolvatGSmod();

// Reads both tables (units 11 and 12; a missing file is an I/O-layer error) and fills
// solvPar and atomQSolv of atoms 1..natom. Hydrogens (name beginning "H") get zeros without
// a message; an atom without a type line, or whose line was refused, gets zeros and an
// "ERROR:! atom ia:" record. A type line whose row is outside 1..rows (blank included) is
// refused with a WARNING record. The atoms of a residue whose charges sum to |Q| >= 0.999999
// get λ = 6.0. More than nSolvTypeLineMAX type lines or nSolvGSRowMAX rows stop the run.
// The residue names and chain letters of residues are accepted and not used.
void solvAtmParDef(const PathName& solvAtmTypeFile, const PathName& solvAtmDatFile, int natom,
                   const Text<8>* atomNameEx, const Text<4>* resName, int nres,
                   const Text<4>* resNameRes, const int* startAtInRes, const Text<1>* resChain,
                   const float* atomCharge, float* atomQSolv, float (*solvPar)[6 + 1]);

// With ihydrPhSolv = 1 adds s·dV^0.66667 to every atom's dGref (s = atomHydPhSolv,
// kcal/mol per Å² of dV^(2/3)) and raises alfa in the same proportion.
void solvAtmParModif(int ihydrPhSolv, int natom, const Text<8>* atomNameEx,
                     const Text<4>* resName, float atomHydPhSolv, float (*solvPar)[6 + 1]);

// qNeutral(1..n): the charges q(1..n) with positive ones scaled by 1 + kP and the others by
// 1 + kM, kP = −qtot/(2·sP), kM = −qtot/(2·sM) (−1 when that sum is 0), so that they sum to
// 0 when both partial sums are non-zero; qtot = the sum of q.
void neutralizeQ(int n, const float* q, float& qtot, float* qNeutral);

// The parameter row atom i found in the last solvAtmParDef (0: a hydrogen or unmatched),
// and the type name of a row of the parameter table read then (blank outside it).
int solvGSAtomRow(int i);
Text<4> solvGSRowType(int row);

}  // namespace zx
