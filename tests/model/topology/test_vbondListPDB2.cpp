// The topology from covalent radii: the partner rules on small fixtures whose distances sit
// on either side of each limit, the ownership of terms with a fixed end, the cysteine window,
// and the lists of completed ubiquitin and lysozyme against the residue-library topology.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "../../run/completionRun.h"
#include "../../testutil/testState.h"
#include "io/units.h"
#include "model/topology/vbondListPDB2.h"
#include "records/defgeom.h"
#include "records/pair1234array.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "../smallMolecule.h"

namespace {

using namespace zxtest;

struct FixAtom {
  const char* name;
  int res;
  const char* resName;
  char chain;
  float x;  // Å, on the x axis
};

// Atoms 1..n on the given residues; every residue's chain letter is its first atom's, and the
// chain table opens a chain where the letter changes and at each residue of `breaks`. The
// capacity members as the first topology pass sets them. Moving: the atoms listed (all when
// empty), in that order.
void setFixture(const std::vector<FixAtom>& atoms, const std::vector<int>& moving = {},
                const std::vector<int>& breaks = {}) {
  using namespace zx;
  const int n = int(atoms.size());
  pdbinfo3a.natom = n;
  pdbinfo3b.nres = 0;
  for (int i = 1; i <= n; ++i) {
    const FixAtom& a = atoms[size_t(i - 1)];
    pdbinfo2.atomName[i] = a.name;
    pdbinfo2.resName[i] = a.resName;
    pdbinfo2.atomChain[i] = zx::Text<1>(std::string_view(&a.chain, 1));
    pdbinfo3a.resNumb[i] = a.res;
    float* x = at3(pdbinfo4.atomXYZ, i);
    x[1] = a.x;
    x[2] = 0.0f;
    x[3] = 0.0f;
    if (a.res != pdbinfo3b.nres) {
      pdbinfo3b.nres = a.res;
      pdbinfo3b.startAtInRes[a.res] = i;
      pdbinfo2.resNameRes[a.res] = a.resName;
      pdbinfo2.resChain[a.res] = zx::Text<1>(std::string_view(&a.chain, 1));
    }
  }
  pdbinfo3b.startAtInRes[pdbinfo3b.nres + 1] = n + 1;
  Pdbinfo3e& e = pdbinfo3e;
  e.nCha = 0;
  for (int r = 1; r <= pdbinfo3b.nres; ++r) {
    const bool opens = r == 1 || !(pdbinfo2.resChain[r] == pdbinfo2.resChain[r - 1]) ||
                       std::find(breaks.begin(), breaks.end(), r) != breaks.end();
    if (opens) e.startResInCha[++e.nCha] = r;
    e.stopResInCha[e.nCha] = r;
  }
  pair1234.np12MAX = np12MAX;
  pair1234.np13MAX = np13MAX;
  pair1234.np14MAX = np14MAX;
  defgeom123.np123MAX = np123MAX;
  defgeom1234.np1234MAX = np1234MAX;
  defgeomimp1234.nImp1234MAX = nImp1234MAX;
  for (int i = 1; i <= n; ++i) moveatom.mvFlag[i] = 0;
  moveatom.nmoveatom = 0;
  std::vector<int> list = moving;
  if (list.empty())
    for (int i = 1; i <= n; ++i) list.push_back(i);
  for (int i : list) {
    moveatom.moveAtomList[++moveatom.nmoveatom] = i;
    moveatom.mvFlag[i] = 1;
  }
}

Ints partners12(int i) {
  return partnersOf(i, zx::pair1234.pair12List, zx::pair1234.startPairL12, zx::pair1234.nPairL12);
}

TEST(CovalentRadii, ByFirstLetterOfTheName) {
  const std::vector<std::pair<const char*, float>> table = {
      {"CA  ", 0.9f}, {"N   ", 0.8f}, {"OXT ", 0.8f}, {"HD11", 0.4f}, {"SG  ", 1.2f},
      {"X   ", 1.2f}, {"P   ", 1.2f}, {"1HD1", 1.2f}};
  for (const auto& [name, rad] : table) {
    float r = 0.0f;
    zx::getCovAtRad(zx::Text<4>(name), r);
    EXPECT_EQ(r, rad) << name;
  }
}

// Two atoms 1 and 2 at distance d: bonded or not, by the rules of their names and residues.
TEST(VbondListPDB2, PartnerRules) {
  struct Case {
    const char* what;
    FixAtom a, b;
    bool bonded;
  };
  const std::vector<Case> cases = {
      {"C-C within 1.8 A", {"CA", 1, "ALA", 'A', 0.0f}, {"CB", 1, "ALA", 'A', 1.79f}, true},
      {"C-C beyond 1.8 A", {"CA", 1, "ALA", 'A', 0.0f}, {"CB", 1, "ALA", 'A', 1.81f}, false},
      {"C-H within 1.3 A", {"CA", 1, "ALA", 'A', 0.0f}, {"HA", 1, "ALA", 'A', 1.29f}, true},
      {"C-H beyond 1.3 A", {"CA", 1, "ALA", 'A', 0.0f}, {"HA", 1, "ALA", 'A', 1.31f}, false},
      {"S-S of two CYX within 2.4 A", {"SG", 1, "CYX", 'A', 0.0f}, {"SG", 2, "CYX", 'A', 2.39f}, true},
      {"S-S of two CYX beyond 2.4 A", {"SG", 1, "CYX", 'A', 0.0f}, {"SG", 2, "CYX", 'A', 2.41f}, false},
      {"S-S of a CYS and a MET", {"SG", 1, "CYS", 'A', 0.0f}, {"SD", 2, "MET", 'A', 2.0f}, false},
      {"C(r)-N(r+1) at any distance", {"C", 1, "ALA", 'A', 0.0f}, {"N", 2, "GLY", 'A', 6.0f}, true},
      {"N(r)-C(r+1) is no peptide bond", {"N", 1, "ALA", 'A', 0.0f}, {"C", 2, "GLY", 'A', 1.2f}, false},
      {"close atoms of two residues", {"CB", 1, "ALA", 'A', 0.0f}, {"CA", 2, "GLY", 'A', 1.2f}, false},
      {"C(r)-N(r+1) across chain letters", {"C", 1, "ALA", 'A', 0.0f}, {"N", 2, "GLY", 'B', 1.3f}, false},
  };
  for (const Case& c : cases) {
    RunDir dir;
    setFixture({c.a, c.b});
    zx::vbondListPDB2();
    EXPECT_EQ(partners12(1) == Ints{2}, c.bonded) << c.what;
    EXPECT_EQ(zx::defgeom12.nbond12, c.bonded ? 1 : 0) << c.what;
    if (c.bonded) {
      EXPECT_EQ(bonds(), (Ints{1, 2})) << c.what;
    }
  }
}

// A chain that the input breaks keeps its letter on both sides: the chain table, not the
// letter, tells that C(1) and N(2) are in two chains.
TEST(VbondListPDB2, NoPeptideBondAcrossAChainBreak) {
  RunDir dir;
  setFixture({{"C", 1, "ALA", 'A', 0.0f}, {"N", 2, "GLY", 'A', 6.0f}}, {}, {2});
  zx::vbondListPDB2();
  EXPECT_EQ(partners12(1), Ints{});
  EXPECT_EQ(partners12(2), Ints{});
  EXPECT_EQ(zx::defgeom12.nbond12, 0);
}

// The peptide bond is found from both ends (the 1-2 runs stay symmetric); each record names
// both atoms and the squared distance.
TEST(VbondListPDB2, PeptideBondFromBothEnds) {
  RunDir dir;
  setFixture({{"C", 1, "ALA", 'A', 0.0f}, {"N", 2, "GLY", 'A', 6.0f}});
  zx::vbondListPDB2();
  EXPECT_EQ(partners12(1), Ints{2});
  EXPECT_EQ(partners12(2), Ints{1});
  EXPECT_EQ(bonds(), (Ints{1, 2}));
  const std::string log = dir.log();
  EXPECT_NE(log.find("Start vbondList2JV:\nC-N vBondij: ia:atNam,resNumb: 1C    1 ja:atNam,resNumb: 2N    2 "
                     "dij2: 36 np12: 1\nC-N vBondij: ia:atNam,resNumb: 2N    2 ja:atNam,resNumb: 1C    1 "
                     "dij2: 36 np12: 1\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("end of vbondListJV:"), std::string::npos);
}

// Chain C1-C2-C3-C4-C5 with 1 and 5 fixed: the fixed atoms get no partners of their own, yet
// every bond, angle and torsion with a moving atom at its owned end is listed, also where the
// fixed end has the lower index; an angle whose vertex is fixed is not found.
TEST(VbondListPDB2, FixedEndsAndOwnership) {
  RunDir dir;
  setFixture({{"C1", 1, "ALA", 'A', 0.0f},
              {"C2", 1, "ALA", 'A', 1.5f},
              {"C3", 1, "ALA", 'A', 3.0f},
              {"C4", 1, "ALA", 'A', 4.5f},
              {"C5", 1, "ALA", 'A', 6.0f}},
             {2, 3, 4});
  zx::vbondListPDB2();
  EXPECT_EQ(partners12(1), Ints{});
  EXPECT_EQ(partners12(5), Ints{});
  EXPECT_EQ(partners12(3), (Ints{2, 4}));
  EXPECT_EQ(bonds(), (Ints{2, 1, 2, 3, 3, 4, 4, 5}));
  std::set<std::array<int, 3>> a;
  const Ints al = angles();
  for (size_t k = 0; k < al.size(); k += 3) a.insert({al[k], al[k + 1], al[k + 2]});
  EXPECT_EQ(a, (std::set<std::array<int, 3>>{{2, 3, 4}, {3, 2, 1}, {3, 4, 5}}));
  EXPECT_EQ(torsions(), (Ints{2, 3, 4, 5, 4, 3, 2, 1}));
  EXPECT_EQ(impropers(), Ints{});
}

// The SG of a cysteine-like residue looks into every other one, each residue once: the
// bridge partner of the next residue (inside the window already) is listed once.
TEST(VbondListPDB2, NeighbouringCysteinesAreSearchedOnce) {
  RunDir dir;
  setFixture({{"SG", 1, "CYX", 'A', 0.0f}, {"SG", 2, "CYX", 'A', 2.04f}, {"SG", 3, "CYX", 'A', 20.0f},
              {"SG", 4, "CYX", 'A', 22.04f}});
  zx::vbondListPDB2();
  EXPECT_EQ(partners12(1), Ints{2});
  EXPECT_EQ(partners12(2), Ints{1});
  EXPECT_EQ(partners12(3), Ints{4});
  EXPECT_EQ(bonds(), (Ints{1, 2, 3, 4}));
}

// Capacities: the 51st residue named CY.. and the 1-2 entry past np12MAX stop the run.
TEST(VbondListPDB2, Capacities) {
  for (int nCys : {50, 51}) {
    RunDir dir;
    std::vector<FixAtom> atoms;
    for (int r = 1; r <= nCys; ++r) atoms.push_back({"SG", r, "CYS", 'A', 10.0f * float(r)});
    setFixture(atoms);
    const int status = stopStatusOf([] { zx::vbondListPDB2(); });
    EXPECT_EQ(status, nCys == 50 ? -1 : 1) << nCys;
    if (nCys == 51) {
      EXPECT_NE(dir.log().find("ERROR!:vbondListPDB2:nCYSresMAX is low"), std::string::npos);
      EXPECT_NE(dir.out().find("Error: vbondListPDB2:nCYSresMAX is low !"), std::string::npos);
    }
  }
  RunDir dir;
  setFixture({{"C1", 1, "ALA", 'A', 0.0f}, {"C2", 1, "ALA", 'A', 1.5f}});
  zx::pair1234.np12MAX = 1;
  EXPECT_EQ(stopStatusOf([] { zx::vbondListPDB2(); }), 1);
  EXPECT_NE(dir.log().find("ERROR:vbondList:np12MAX is low"), std::string::npos);
}

// The lists of a completed protein against the residue-library topology of the same run.
class CovalentTopology : public CompletionRunTest {
 protected:
  using T3 = std::array<int, 3>;
  using T4 = std::array<int, 4>;
  struct Lists {
    std::set<std::pair<int, int>> bonds;
    std::set<T3> angles;
    std::set<T4> torsions;
    std::set<int> impCentres;
  };
  // The lists as sets, each term in one direction; with movingOnly the angles whose vertex
  // moves and the torsions whose two middle atoms move.
  static Lists lists(bool movingOnly) {
    Lists l;
    const int* mv = zx::moveatom.mvFlag;
    const Ints b = bonds(), a = angles(), t = torsions();
    for (size_t k = 0; k < b.size(); k += 2) l.bonds.insert(std::minmax(b[k], b[k + 1]));
    for (size_t k = 0; k < a.size(); k += 3) {
      if (movingOnly && mv[a[k + 1]] == 0) continue;
      l.angles.insert(std::min(T3{a[k], a[k + 1], a[k + 2]}, T3{a[k + 2], a[k + 1], a[k]}));
    }
    for (size_t k = 0; k < t.size(); k += 4) {
      if (movingOnly && (mv[t[k + 1]] == 0 || mv[t[k + 2]] == 0)) continue;
      l.torsions.insert(std::min(T4{t[k], t[k + 1], t[k + 2], t[k + 3]}, T4{t[k + 3], t[k + 2], t[k + 1], t[k]}));
    }
    const Ints im = impropers();
    for (size_t k = 0; k < im.size(); k += 4) l.impCentres.insert(im[k + 1]);
    return l;
  }
  // The library topology of the run, then the topology from the coordinates.
  void compare(const char* what, bool movingOnly) {
    const Lists lib = lists(movingOnly);
    zx::openUnit(zx::kanal00.kanalRunOut, "pdb2.log", "unknown");
    zx::vbondListPDB2();
    zx::closeUnit(zx::kanal00.kanalRunOut);
    const Lists cov = lists(movingOnly);
    EXPECT_EQ(cov.bonds, lib.bonds) << what;
    EXPECT_EQ(cov.angles, lib.angles) << what;
    EXPECT_EQ(cov.torsions, lib.torsions) << what;
    EXPECT_EQ(int(cov.bonds.size()), zx::defgeom12.nbond12) << what;  // each bond once
    // Both put an improper on every moving atom with three partners.
    EXPECT_EQ(cov.impCentres, lib.impCentres) << what;
    EXPECT_EQ(int(cov.impCentres.size()), zx::defgeomimp1234.nImp1234) << what;
  }
};

TEST_F(CovalentTopology, UbiquitinWholeProtein) {
  completeUbiquitin();
  compare("1UBQ", false);
}

TEST_F(CovalentTopology, LysozymeWithItsBridges) {
  const Run r = run(allCysteinesBridged(withoutHetatm(pdbText("1hel.pdb"))));
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::ssbond01.nSSbonds, 4);
  compare("1HEL", false);
}

// 1UBQ without residues 30-32: both sides of the break keep chain letter A, and no bond, angle
// or torsion crosses it.
TEST_F(CovalentTopology, UbiquitinBrokenChain) {
  const Run r = run(filterPdb(
      withoutHetatm(pdbText("1ubq.pdb")),
      [](const std::string& l) {
        if (l.compare(0, 4, "ATOM") != 0) return true;
        const int seq = std::stoi(field(l, 22, 4));
        return seq < 30 || seq > 32;
      },
      [](std::string l) { return l; }));
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::pdbinfo3e.nCha, 2);
  compare("1UBQ without 30-32", false);
}

TEST_F(CovalentTopology, UbiquitinLoops) {
  put("moveRes.inp", "MOVRES   7  11\nMOVRES  45  52\n");
  completeUbiquitin("$MovingRes\n");
  ASSERT_LT(zx::moveatom.nmoveatom, 300);
  compare("1UBQ loops 7-11, 45-52", true);
}

}  // namespace
