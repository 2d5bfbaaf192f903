// Atom names in PDB ATOM records: where the reader takes them from and where the writers put
// them. The PDB format places a four-character name in columns 13-16 and a shorter one from
// column 14, column 17 holding the alternate-location indicator; older files of this program
// hold every name in columns 14-17 (a blank column 13, a name's fourth character in 17).
#pragma once
#include <string_view>

#include "records/record.h"

namespace zx {

// The atom name of an ATOM line: columns 13-16 when column 13 is not blank, else columns
// 14-17 with an alternate-location letter in column 17 blanked.
Text<4> pdbAtomName(std::string_view line);

// The alternate-location indicator of an ATOM line, blank when there is none: column 17 when
// column 13 is not blank; else column 17 when it holds a letter (a digit there is the fourth
// character of a name written in columns 14-17, as every four-character library name ends in
// a digit).
char pdbAltLoc(std::string_view line);

// The name as the writers put it in columns 13-16: a four-character name as it stands, a
// shorter one after a blank.
Text<4> pdbNameColumns(const Text<4>& name);

// The element symbol for columns 77-78 of a written ATOM record, right-justified: the letters
// of the name of an ion (residue ION: "NA+" gives "NA"), else the first letter of the name
// (digits before it skipped: "1HB" gives " H").
Text<2> pdbElementSymbol(const Text<4>& atomName, const Text<4>& resName);

// One "TER" record after a chain: serial, then residue name, chain letter and residue number
// of its last atom in the columns of an ATOM record.
void writePdbTerRecord(int unit, int serial, const Text<4>& resName, const Text<1>& chain, int resNumb);

}  // namespace zx
