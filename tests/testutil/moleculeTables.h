// Checks of the molecule-table invariants, for tests of every stage that changes the tables.
#pragma once
#include <gtest/gtest.h>

#include <string>

namespace zxtest {

struct TableCover {
  bool chains = true;     // the chains cover every residue (no residue after the last chain)
  bool molecules = true;  // the molecules cover every residue
};

// Residues contiguous, in order and covering the atoms; resNumb matching; chains and
// molecules contiguous runs of residues (empty runs allowed) whose atom ranges follow from
// the residue ranges; counts within the capacities.
::testing::AssertionResult moleculeTablesHold(TableCover cover = {});

// Reads tests/data/pdb/<pdbName> into the molecule tables with the full capacities (inside a
// RunDir, which holds the run log).
void readTestStructure(const std::string& pdbName, int hRead = 0);

}  // namespace zxtest
