/*
 * Converts between the PDB and older column layouts of atom names, takes element symbols from
 * names, and writes TER records. column() maps 1-based columns and returns a blank past the line's
 * end.
 */
#include "model/input/pdbAtomName.h"

#include <cctype>

#include "io/editfmt.h"

namespace zx {
namespace {

const char* const fmtPdbTer = "(A6,I5,6X,A4,A1,I4)";

char column(std::string_view line, size_t k) { return k <= line.size() ? line[k - 1] : ' '; }

bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

Text<4> pdbAtomName(std::string_view line) {
  Text<4> name;
  if (column(line, 13) != ' ') {
    for (int k = 1; k <= 4; ++k) name.at(k) = column(line, size_t(12 + k));
    return name;
  }
  for (int k = 1; k <= 4; ++k) name.at(k) = column(line, size_t(13 + k));
  // A letter in column 17 is an alternate location; a digit there is kept as the name's fourth
  // character.
  if (isLetter(name.at(4))) name.at(4) = ' ';
  return name;
}

char pdbAltLoc(std::string_view line) {
  const char c17 = column(line, 17);
  if (column(line, 13) != ' ') return c17;
  return isLetter(c17) ? c17 : ' ';
}

Text<4> pdbNameColumns(const Text<4>& name) {
  // For example, "CA  " becomes " CA ", while "HD21" and names already starting with a blank are
  // kept as given.
  if (name.at(4) != ' ' || name.at(1) == ' ') return name;
  Text<4> field;
  for (int k = 1; k <= 3; ++k) field.at(k + 1) = name.at(k);
  return field;
}

Text<2> pdbElementSymbol(const Text<4>& atomName, const Text<4>& resName) {
  std::string e;
  const bool ion = resName.view().substr(0, 3) == "ION";
  // Leading digits are skipped; for ION residues up to two consecutive letters are taken ("CL-"
  // gives "CL"), otherwise only one ("1HB" gives " H").
  for (int k = 1; k <= 4 && e.size() < 2; ++k) {
    const char c = atomName.at(k);
    if (isLetter(c)) e += char(std::toupper(static_cast<unsigned char>(c)));
    else if (!e.empty()) break;
    if (!ion && !e.empty()) break;
  }
  if (e.size() == 1) e = " " + e;
  return Text<2>(e);
}

void writePdbTerRecord(int unit, int serial, const Text<4>& resName, const Text<1>& chain, int resNumb) {
  writeFmt(unit, fmtPdbTer, "TER   ", serial, resName, chain, resNumb);
}

}  // namespace zx
