// Input structure reader: the ATOM records of a PDB file into the molecule tables, and the
// copy of the structure as read into the completion work set.
#pragma once
#include <string>
#include <string_view>

#include "records/record.h"

namespace zx {

// Reads pdbFile into pdbinfo2, pdbinfo3a, pdbinfo3b, pdbinfo3c (realAtomFlag), pdbinfo3e and
// pdbinfo4. atomCap and nresCap are the atom and residue (also chain and molecule) limits,
// at most atomMAX and nresMAX; hRead = 1 keeps hydrogens. Chains are split at chain breaks
// (chainGaps.h). Traces on the run log; stops the run, naming the line where there is one,
// when a limit is exceeded, no atom is read, a coordinate is outside what the PDB columns hold
// (-999.999 to 9999.999 Å, finite) or an atom continues a residue after a TER line.
void readPDB05(std::string_view pdbFile, int atomCap, int nresCap, int hRead);

// The residue identity (columns 22-27: chain letter, residue number, insertion code) of
// residue r as the last readPDB05 read it; blank outside its residues.
Text<6> pdbResidueId(int r);

// Residue r as the input file names it: "HIS 96 of chain H" (the residue name as read, before
// any renaming, the residue number and insertion code of columns 23-27); for a residue the
// last readPDB05 did not read (sequence input) its name and index, "HIE 310".
std::string inputResidueLabel(int r);
// The same followed by the residue's number in the output files, "HIS 96 of chain H (residue
// 310)", for a residue the last readPDB05 read; inputResidueLabel(r) otherwise.
std::string inputResidueLabelNumbered(int r);

// The SSBOND records of the file the last readPDB05 read, in file order: the residue
// identities of the two cysteines (chain letter, residue number, insertion code: the form of
// columns 22-27 of an ATOM line). At most nSsbondRecordMAX are kept; the reader stops the run
// on more.
constexpr int nSsbondRecordMAX = 50;
struct PdbSsbond {
  Text<6> res1, res2;
};
int pdbSsbondCount();
PdbSsbond pdbSsbond(int k);

// Copies the tables as read into the completion work set (addh01 except head_nh, addh02,
// addh03) and lists it on the run log.
void readPDB05_nh();

// True when a PDB atom line (taken as 80 characters) is a hydrogen: by its element field
// (columns 77-78) when that holds an element symbol, else by its name field (columns
// 13-16): 'H' in column 13, or 'H' in column 14 after a blank or a digit.
bool pdbLineIsHydrogen(std::string_view line);

}  // namespace zx
