/*
 * Reads the ATOM records of a test-data PDB file through unit 90. Each line is first read for its
 * six-column tag, lines not tagged ATOM are skipped, and the rest are parsed by fixed PDB columns;
 * the serial number and chain letter are dropped.
 */
#include "pdbAtoms.h"

#include "io/editfmt.h"
#include "io/units.h"

namespace zxtest {

std::vector<PdbAtom> readPdbAtoms(const std::string& pdbName) {
  const int unit = 90;
  zx::openUnit(unit, std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/pdb/" + pdbName, "old");
  std::vector<PdbAtom> atoms;
  std::string line;
  while (zx::readLine(unit, line)) {
    zx::Text<6> tag;
    zx::readFmtRec(unit, line, "(A6)", tag);
    if (!(tag == "ATOM")) continue;
    PdbAtom a;
    zx::Text<1> chain;
    int serial = 0;
    zx::readFmtRec(unit, line, "(A6,I5,1X,A4,1X,A3,1X,A1,I4,4X,3F8.3)", tag, serial, a.name,
                   a.resName, chain, a.resNo, a.x, a.y, a.z);
    atoms.push_back(a);
  }
  zx::closeUnit(unit);
  return atoms;
}

}  // namespace zxtest
