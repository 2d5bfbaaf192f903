// The ATOM records of a PDB file of the test data, read through the formatted-I/O layer.
#pragma once
#include <string>
#include <vector>

#include "records/record.h"

namespace zxtest {

struct PdbAtom {
  zx::Text<4> name;  // columns 13-16, as they stand (" CA ", "HD11")
  zx::Text<3> resName;
  int resNo = 0;
  float x = 0, y = 0, z = 0;
};

// Every ATOM record of tests/data/pdb/<pdbName>, in file order (up to the end of the file).
std::vector<PdbAtom> readPdbAtoms(const std::string& pdbName);

}  // namespace zxtest
