// The bonded lists of a whole protein against an independent engine: on the bond graph of
// ubiquitin (1UBQ, 1231 atoms) as OpenMM completes it with amber96, the bonds, angles,
// distinct proper torsions and hydrogen bonds equal the terms OpenMM lists
// (tests/data/model/1ubq_openmm_topology.txt, written by tools/openmm_bonded_counts.py).
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../testutil/runDir.h"
#include "model/bondedLists.h"
#include "records/runOptions.h"
#include "smallMolecule.h"

namespace {

using namespace zxtest;

struct ProteinFixture {
  std::map<std::string, int> count;
  std::vector<SmallAtom> atoms;
  std::vector<std::string> names;  // storage of the atom names
  std::vector<std::pair<int, int>> bonds;
};

ProteinFixture readFixture(const std::string& path) {
  ProteinFixture f;
  std::ifstream in(path);
  std::string line, tag;
  std::vector<int> res;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s >> tag;
    if (tag == "COUNT") {
      std::string key;
      int n = 0;
      s >> key >> n;
      f.count[key] = n;
    } else if (tag == "ATOM") {
      int i = 0, r = 0;
      std::string name;
      s >> i >> r >> name;
      res.push_back(r);
      f.names.push_back(name);
    } else if (tag == "BOND") {
      int i = 0, j = 0;
      s >> i >> j;
      f.bonds.emplace_back(i, j);
    }
  }
  for (size_t k = 0; k < res.size(); ++k) f.atoms.push_back({f.names[k].c_str(), res[k]});
  return f;
}

TEST(BondedListsProtein, UbiquitinTermsEqualThoseOfOpenMM) {
  const ProteinFixture f = readFixture(testDataPath("model/1ubq_openmm_topology.txt"));
  ASSERT_EQ(int(f.atoms.size()), f.count.at("atoms"));
  ASSERT_EQ(f.count.at("atoms"), 1231);
  for (int shake : {1, 2}) {
    RunDir dir;
    setSmallMolecule(f.atoms, f.bonds);
    moveAllAtoms();
    zx::shake01.shake = shake;
    zx::initMolecTopSeq02();
    EXPECT_EQ(zx::defgeom12.nbond12, f.count.at("bonds"));
    EXPECT_EQ(zx::defgeom123.nTrip123, f.count.at("angles"));
    EXPECT_EQ(zx::defgeom1234.nQuar1234, f.count.at("properTorsions"));
    EXPECT_EQ(zx::shake01.nShBond, f.count.at(shake == 1 ? "hydrogenBonds" : "allBonds"));
    EXPECT_EQ(zx::moveatom.nAtFreedomDg, 3 * 1231 - zx::shake01.nShBond);
    // Every torsion once: no quadruple is listed in both directions.
    std::set<std::vector<int>> seen;
    const Ints t = torsions();
    for (size_t k = 0; k < t.size(); k += 4) {
      std::vector<int> q(t.begin() + long(k), t.begin() + long(k) + 4), r(q.rbegin(), q.rend());
      EXPECT_TRUE(seen.insert(std::min(q, r)).second);
    }
  }
}

}  // namespace
