// The topology fixture of tests/data/model/1ubq_openmm_topology.txt (written by
// tools/openmm_bonded_counts.py): the counts OpenMM lists ("COUNT key n"), its atoms
// ("ATOM index residue name") and its bonds ("BOND i j", atom indices from 1).
#pragma once
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../testutil/testState.h"

namespace zxtest {

struct OpenmmTopology {
  struct Atom {
    int res;
    std::string name;
  };
  std::map<std::string, int> count;
  std::vector<Atom> atoms;  // atom i at [i - 1]
  std::vector<std::pair<int, int>> bonds;
};

inline OpenmmTopology readOpenmmTopology(const std::string& name = "model/1ubq_openmm_topology.txt") {
  OpenmmTopology f;
  std::ifstream in(testDataPath(name));
  std::string line, tag;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s >> tag;
    if (tag == "COUNT") {
      std::string key;
      int n = 0;
      s >> key >> n;
      f.count[key] = n;
    } else if (tag == "ATOM") {
      int i = 0;
      OpenmmTopology::Atom a;
      s >> i >> a.res >> a.name;
      f.atoms.push_back(a);
    } else if (tag == "BOND") {
      int i = 0, j = 0;
      s >> i >> j;
      f.bonds.emplace_back(i, j);
    }
  }
  return f;
}

}  // namespace zxtest
