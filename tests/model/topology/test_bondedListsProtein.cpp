// The bonded lists of a whole protein against an independent engine: the bonds, angles,
// distinct proper torsions and hydrogen bonds of ubiquitin (1UBQ, 1231 atoms) equal the terms
// OpenMM lists with amber96 (tests/data/model/1ubq_openmm_topology.txt, written by
// tools/openmm_bonded_counts.py), on OpenMM's bond graph and on the molecule the program
// completes itself, whose bonds are then compared with OpenMM's one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../../run/completionRun.h"
#include "../../testutil/testState.h"
#include "model/topology/bondedLists.h"
#include "../openmmTopology.h"
#include "records/runOptions.h"
#include "../smallMolecule.h"

namespace {

using namespace zxtest;

TEST(BondedListsProtein, UbiquitinTermsEqualThoseOfOpenMM) {
  const OpenmmTopology f = readOpenmmTopology();
  ASSERT_EQ(int(f.atoms.size()), f.count.at("atoms"));
  ASSERT_EQ(f.count.at("atoms"), 1231);
  std::vector<SmallAtom> atoms;
  for (const OpenmmTopology::Atom& a : f.atoms) atoms.push_back({a.name.c_str(), a.res});
  for (int shake : {1, 2}) {
    RunDir dir;
    setSmallMolecule(atoms, f.bonds);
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

class CompletedUbiquitin : public CompletionRunTest {
 protected:
  using AtomKey = std::pair<int, std::string>;  // (residue, atom name)
  using BondKey = std::pair<AtomKey, AtomKey>;  // in increasing order
  static BondKey bondKey(AtomKey a, AtomKey b) { return a < b ? BondKey{a, b} : BondKey{b, a}; }
  static AtomKey ourAtom(int i) {
    return {zx::pdbinfo3a.resNumb[i], zx::pdbinfo2.atomName[i].str()};
  }
  static bool bonded(int i, int j) {
    const zx::Pair1234& p = zx::pair1234;
    for (int k = p.startPairL12[i]; k < p.startPairL12[i] + p.nPairL12[i]; ++k)
      if (p.pair12List[k] == j) return true;
    return false;
  }
};

TEST_F(CompletedUbiquitin, BondedListsEqualThoseOfOpenMM) {
  completeUbiquitin();
  const OpenmmTopology f = readOpenmmTopology();
  const int natom = zx::pdbinfo3a.natom;
  ASSERT_EQ(natom, f.count.at("atoms"));
  ASSERT_EQ(zx::moveatom.nmoveatom, natom);
  EXPECT_EQ(zx::defgeom12.nbond12, f.count.at("bonds"));                               // 1237
  EXPECT_EQ(zx::defgeom12.nbond12 - zx::defgeom12.nbond12nH, f.count.at("hydrogenBonds"));  // 629
  EXPECT_EQ(zx::defgeom123.nTrip123, f.count.at("angles"));                            // 2257
  EXPECT_EQ(zx::defgeom1234.nQuar1234, f.count.at("properTorsions"));                  // 3293

  // Each bond a 1-2 pair, the hydrogen bonds last.
  const Ints b = bonds();
  for (int k = 1; k <= zx::defgeom12.nbond12; ++k) {
    const int i = b[size_t(2 * k - 2)], j = b[size_t(2 * k - 1)];
    EXPECT_TRUE(bonded(i, j)) << "bond " << k;
    const bool withH = zx::pdbinfo2.atomName[i].at(1) == 'H' || zx::pdbinfo2.atomName[j].at(1) == 'H';
    EXPECT_EQ(withH, k > zx::defgeom12.nbond12nH) << "bond " << k;
  }
  // The angles and torsions are every distinct path of two and three bonds of the 1-2
  // lists, each once in one of its two directions.
  std::set<std::array<int, 3>> paths3, listed3;
  std::set<std::array<int, 4>> paths4, listed4;
  const zx::Pair1234& p = zx::pair1234;
  auto partners = [&](int i) { return partnersOf(i, p.pair12List, p.startPairL12, p.nPairL12); };
  for (int i = 1; i <= natom; ++i)
    for (int j : partners(i))
      for (int k : partners(j)) {
        if (k == i) continue;
        paths3.insert(std::min(std::array<int, 3>{i, j, k}, std::array<int, 3>{k, j, i}));
        for (int m : partners(k))
          if (m != j && m != i) paths4.insert(std::min(std::array<int, 4>{i, j, k, m}, std::array<int, 4>{m, k, j, i}));
      }
  const Ints a = angles(), t = torsions();
  for (size_t k = 0; k < a.size(); k += 3) {
    const std::array<int, 3> q{a[k], a[k + 1], a[k + 2]};
    EXPECT_TRUE(listed3.insert(std::min(q, std::array<int, 3>{q[2], q[1], q[0]})).second) << "angle " << k / 3 + 1;
  }
  for (size_t k = 0; k < t.size(); k += 4) {
    const std::array<int, 4> q{t[k], t[k + 1], t[k + 2], t[k + 3]};
    EXPECT_TRUE(listed4.insert(std::min(q, std::array<int, 4>{q[3], q[2], q[1], q[0]})).second)
        << "torsion " << k / 4 + 1;
  }
  EXPECT_TRUE(listed3 == paths3);
  EXPECT_TRUE(listed4 == paths4);

  // Bond by bond, atoms matched by residue and name. OpenMM names the first amide hydrogen H
  // (the library H1), and it protonates His 68 on ND1 where the program takes HIS as HIE.
  std::set<BondKey> ours, theirs;
  for (int k = 1; k <= zx::defgeom12.nbond12; ++k) {
    AtomKey x = ourAtom(b[size_t(2 * k - 2)]), y = ourAtom(b[size_t(2 * k - 1)]);
    for (AtomKey* e : {&x, &y})
      if (*e == AtomKey{1, "H1"}) e->second = "H";
    ours.insert(bondKey(x, y));
  }
  for (auto [i, j] : f.bonds) {
    const OpenmmTopology::Atom &x = f.atoms[size_t(i - 1)], &y = f.atoms[size_t(j - 1)];
    theirs.insert(bondKey({x.res, x.name}, {y.res, y.name}));
  }
  std::vector<BondKey> onlyOurs, onlyTheirs;
  std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(), std::back_inserter(onlyOurs));
  std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(), std::back_inserter(onlyTheirs));
  EXPECT_EQ(int(ours.size()), zx::defgeom12.nbond12);
  EXPECT_EQ(onlyOurs, (std::vector<BondKey>{bondKey({68, "NE2"}, {68, "HE2"})}));
  EXPECT_EQ(onlyTheirs, (std::vector<BondKey>{bondKey({68, "ND1"}, {68, "HD1"})}));
}

}  // namespace
