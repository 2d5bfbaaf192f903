// Rules of the pair lists on small hand-made fixtures: ownership, exclusion thresholds,
// blocks, list boundaries, the raise rule, runs without partners, the build line, and
// every report that stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "../testutil/testState.h"
#include "clusterPairCheck.h"
#include "pairlist/nonbondListVCS.h"
#include "nonbondListFixture.h"
#include "io/stop.h"

namespace {

using namespace zxtest;
using zx::pair1234;

struct Atom {
  float x, y, z;
  int moving;
  int res = 0;  // 0: a residue of its own
  const char* block = "    ";
};

// The atoms into the tables, moving atoms listed by increasing index, no exclusions.
void setAtoms(const std::vector<Atom>& atoms) {
  zx::pdbinfo3a.natom = int(atoms.size());
  zx::moveatom.nmoveatom = 0;
  for (int a = 1; a <= int(atoms.size()); ++a) {
    const Atom& t = atoms[size_t(a - 1)];
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, a);
    x[1] = t.x, x[2] = t.y, x[3] = t.z;
    zx::moveatom.mvFlag[a] = t.moving;
    if (t.moving) zx::moveatom.moveAtomList[++zx::moveatom.nmoveatom] = a;
    zx::pdbinfo3a.resNumb[a] = t.res ? t.res : 100 + a;
    zx::pdbinfo2.atomBlockName[a] = t.block;
  }
  setFullCapacities();
}

// The lists by the rules, and the cluster pairs of the moving-atom entry point checked
// against them.
void build(const Cutoffs& k = {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f}) {
  setCutoffs(k);
  buildMovingLists();
}

std::vector<int> run(const int* list, const int* start, const int* count, int i) {
  std::vector<int> r;
  for (int k = start[i]; k < start[i] + count[i]; ++k) r.push_back(list[k]);
  std::sort(r.begin(), r.end());
  return r;
}
std::vector<int> runV(int i) { return run(zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV, i); }
std::vector<int> runC(int i) { return run(zx::paircl.nbpairListC, zx::paircl.startnbPairLC, zx::paircl.nnbPairLC, i); }
std::vector<int> runS(int i) { return run(zx::pairls.nbpairListS, zx::pairls.startnbPairLS, zx::pairls.nnbPairLS, i); }
using V = std::vector<int>;

TEST(PairListRules, OwnershipOfMovingAndFixedAtoms) {
  RunDir dir;
  // 1 fixed, 2 and 3 moving, 4 fixed, all within 5 Å of each other.
  setAtoms({{0, 0, 0, 0}, {3, 0, 0, 1}, {0, 3, 0, 1}, {0, 0, 3, 0}});
  build();
  EXPECT_EQ(runV(2), (V{1, 3, 4}));
  EXPECT_EQ(runV(3), (V{1, 4}));  // 2-3 only in the lower atom's run; 1 whatever the index order
  EXPECT_EQ(runS(2), (V{1, 3, 4}));
  EXPECT_EQ(runS(3), (V{1, 2, 4}));
  for (int fixedAtom : {1, 4}) {
    EXPECT_EQ(zx::pairlvdw.startnbPairLV[fixedAtom], 0);
    EXPECT_EQ(zx::pairlvdw.nnbPairLV[fixedAtom], 0);
    EXPECT_EQ(zx::pairls.nnbPairLS[fixedAtom], 0);
  }
  EXPECT_EQ(zx::pairlvdw.nnbPsV, 5);  // 1-4 never
  EXPECT_EQ(zx::pairls.nnbPsS, 6);
}

struct ExclCase {
  int kind;  // 12, 13 or 14; 0: the partner is in the run of atom 2 only
  float d;   // Å
  bool excluded;
};

class ExclusionThreshold : public ::testing::TestWithParam<ExclCase> {};

TEST_P(ExclusionThreshold, DecidesTheLookUp) {
  const ExclCase& t = GetParam();
  RunDir dir;
  setAtoms({{0, 0, 0, 1}, {t.d, 0, 0, 1}});
  pair1234.pair12List[1] = pair1234.pair13List[1] = pair1234.pair14List[1] = 2;
  const int i = t.kind == 0 ? 2 : 1;
  if (t.kind == 0) pair1234.pair13List[1] = 1;  // atom 2 lists 1, but only i's runs exclude
  int* start = t.kind == 14 ? pair1234.startPairL14 : t.kind == 12 ? pair1234.startPairL12 : pair1234.startPairL13;
  int* count = t.kind == 14 ? pair1234.nPairL14 : t.kind == 12 ? pair1234.nPairL12 : pair1234.nPairL13;
  start[i] = 1;
  count[i] = 1;
  build();
  EXPECT_EQ(runV(1), t.excluded ? V{} : V{2}) << "d " << t.d;
  EXPECT_EQ(runS(1), V{2});
  EXPECT_EQ(runS(2), V{1});
}

INSTANTIATE_TEST_SUITE_P(PairListRules, ExclusionThreshold,
                         ::testing::Values(ExclCase{12, 2.55f, true}, ExclCase{12, 2.56f, false},
                                           ExclCase{13, 3.5f, true}, ExclCase{13, 3.55f, true},
                                           ExclCase{13, 3.6f, false}, ExclCase{14, 4.5f, true},
                                           ExclCase{14, 4.6f, false}, ExclCase{12, 1.0f, true},
                                           ExclCase{0, 1.5f, false}));

struct BlockCase {
  int res1, res2;
  const char *block1, *block2;
  bool excluded;
};

class BlockRule : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockRule, SameResidueAndBlockBeginningWithB) {
  const BlockCase& t = GetParam();
  RunDir dir;
  setAtoms({{0, 0, 0, 1, t.res1, t.block1}, {3, 0, 0, 1, t.res2, t.block2}});
  build();
  EXPECT_EQ(runV(1), t.excluded ? V{} : V{2});
  EXPECT_EQ(runS(1), V{2});
  EXPECT_EQ(runS(2), V{1});
}

INSTANTIATE_TEST_SUITE_P(PairListRules, BlockRule,
                         ::testing::Values(BlockCase{5, 5, "BB1 ", "BB1 ", true}, BlockCase{5, 5, "B   ", "B   ", true},
                                           BlockCase{5, 6, "BB1 ", "BB1 ", false},
                                           BlockCase{5, 5, "AB1 ", "AB1 ", false},
                                           BlockCase{5, 5, "BB1 ", "BB2 ", false},
                                           BlockCase{5, 5, "BB1 ", "BB1X", false}));

struct BoundaryCase {
  Cutoffs cut;
  float d;  // Å
  bool inV, inC, inS;
};

class ListBoundary : public ::testing::TestWithParam<BoundaryCase> {};

// The list thresholds are the squares of cut-off plus buffer, strict, untruncated; the
// energy zones' trunc of the squared cut-offs lies inside them.
TEST_P(ListBoundary, StrictSquaredThresholds) {
  const BoundaryCase& t = GetParam();
  RunDir dir;
  setAtoms({{0, 0, 0, 1}, {t.d, 0, 0, 0}});
  build(t.cut);
  EXPECT_EQ(runV(1), t.inV ? V{2} : V{}) << "d " << t.d;
  EXPECT_EQ(runC(1), t.inC ? V{2} : V{}) << "d " << t.d;
  EXPECT_EQ(runS(1), t.inS ? V{2} : V{}) << "d " << t.d;
}

const Cutoffs defaults{8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f};
const Cutoffs fractional{8.3f, 12.6f, 9.0f, 1.0f, 0.0f, 0.25f};  // (9.3)² = 86.49, trunc 86
INSTANTIATE_TEST_SUITE_P(
    PairListRules, ListBoundary,
    ::testing::Values(BoundaryCase{defaults, 6.0f, true, false, true}, BoundaryCase{defaults, 7.0f, true, false, true},
                      BoundaryCase{defaults, 7.25f, true, true, true}, BoundaryCase{defaults, 8.75f, true, true, true},
                      BoundaryCase{defaults, 9.0f, false, true, false},
                      BoundaryCase{defaults, 14.75f, false, true, false},
                      BoundaryCase{defaults, 15.0f, false, false, false},
                      BoundaryCase{fractional, 9.29f, true, true, false}, BoundaryCase{fractional, 9.31f, false, true, false},
                      BoundaryCase{fractional, 8.31f, true, true, true}, BoundaryCase{fractional, 8.3f, true, false, true},
                      BoundaryCase{fractional, 9.25f, true, true, false},
                      BoundaryCase{fractional, 12.59f, false, true, false}));

// The first build tests with the cut-offs on entry and then raises them; the second build
// tests with the raised values.
TEST(PairListRules, RaiseRule) {
  RunDir dir;
  setAtoms({{0, 0, 0, 1}, {6.5f, 0, 0, 0}});
  build({5.0f, 4.0f, 3.0f, 1.0f, 1.0f, 1.0f});
  EXPECT_EQ(runV(1), V{});  // 42.25 >= (5 + 1)²
  EXPECT_EQ(runS(1), V{});  // >= (3 + 1)²
  EXPECT_EQ(runC(1), V{});  // (5 - 1)² < 42.25 but not < (4 + 1)²
  EXPECT_FLOAT_EQ(zx::pairlvdw.rcutV, 6.0f);
  EXPECT_FLOAT_EQ(zx::paircl.rcutC, 6.0f);
  EXPECT_FLOAT_EQ(zx::pairls.rcutS, 6.0f);
  buildMovingLists();
  EXPECT_EQ(runV(1), V{2});  // < (6 + 1)²
  EXPECT_EQ(runC(1), V{2});  // between (6 - 1)² and (6 + 1)²
  EXPECT_EQ(runS(1), V{2});

  struct Raise {
    Cutoffs in;
    float v, c, s;
  };
  for (const Raise& r : {Raise{{6.0f, 10.0f, 2.0f, 1, 1, 1}, 6.0f, 10.0f, 6.0f},
                         Raise{{7.0f, 5.0f, 7.0f, 1, 1, 1}, 7.0f, 7.0f, 7.0f},
                         Raise{{9.0f, 14.0f, 10.0f, 1, 1, 1}, 9.0f, 14.0f, 10.0f}}) {
    build(r.in);
    EXPECT_FLOAT_EQ(zx::pairlvdw.rcutV, r.v);
    EXPECT_FLOAT_EQ(zx::paircl.rcutC, r.c);
    EXPECT_FLOAT_EQ(zx::pairls.rcutS, r.s);
  }
}

// A driving atom without partners gets count 0 and the running total + 1 as first position;
// the build line carries the counter and the V, C and S totals.
TEST(PairListRules, EmptyRunAndBuildLine) {
  RunDir dir;
  setAtoms({{0, 0, 0, 1}, {40, 0, 0, 1}, {4, 0, 0, 1}, {50, 0, 0, 0}});
  zx::moveatom.moveAtomList[1] = 1, zx::moveatom.moveAtomList[2] = 2, zx::moveatom.moveAtomList[3] = 3;
  build();
  EXPECT_EQ(zx::pairlvdw.startnbPairLV[2], 2);
  EXPECT_EQ(zx::pairlvdw.nnbPairLV[2], 0);
  EXPECT_EQ(zx::pairls.startnbPairLS[2], 2);
  EXPECT_EQ(zx::pairls.nnbPairLS[2], 0);  // atom 4 at 10 Å: in C only
  EXPECT_EQ(zx::pairlvdw.startnbPairLV[3], 2);
  EXPECT_EQ(zx::pairlvdw.nnbPairLV[3], 0);
  const std::string line =
      "nonbondListVCS: ncall:       1         numbPairTot:nnbPsV,nnbPsC,nnbPsS:       1       1       2\n";
  EXPECT_NE(dir.log().find(line), std::string::npos) << dir.log();
}

int stopStatus(const std::function<void()>& f) {
  try {
    f();
  } catch (const zx::RunStop& s) {
    return s.status;
  }
  return -1;
}

TEST(PairListRules, MoreAtomsThanTheTables) {
  RunDir dir;
  setAtoms({{0, 0, 0, 1}, {1, 0, 0, 1}});
  zx::pdbinfo3a.natom = zx::atomMAX + 1;
  EXPECT_EQ(stopStatus([] { build(); }), zx::exitFatal);
  EXPECT_NE(dir.log().find("ERROR!:nonbondListVCS:natomLMAX is low!!"), std::string::npos);
}

// 147.5 Å along an axis is 60 cells of 2.5 Å; 150 Å would be 61 and takes longer cells, as
// does an atom thousands of Å off: every box builds, with the same pairs.
TEST(PairListRules, BoxOfAnyExtent) {
  struct Box {
    const char* name;
    std::vector<Atom> atoms;
    V near2, near4;  // the V runs of atoms 2 and 4
  };
  const Box boxes[] = {
      {"60 cells", {{0, 0, 0, 1}, {147.5f, 0, 0, 1}, {140, 1, 1, 1}, {0, 0, 7, 1}}, V{3}, V{}},
      {"61 cells", {{0, 0, 0, 1}, {0, 150.0f, 0, 1}, {0, 144, 0, 1}, {0, 3, 5, 1}}, V{3}, V{}},
      {"far off", {{0, 0, 0, 1}, {9000, -9000, 9000, 1}, {9004, -9005, 9000, 1}, {0, 3, 5, 1}}, V{3}, V{}},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.name);
    RunDir dir;
    setAtoms(b.atoms);
    EXPECT_EQ(stopStatus([] { build(); }), -1);
    EXPECT_EQ(runV(1), V{4});
    EXPECT_EQ(runV(2), b.near2);
    EXPECT_EQ(runV(4), b.near4);
  }
}

// Coordinates that are not finite stop the run with the atom dump, naming the atom, before
// any of them is turned into a cell index; so does a box whose span overflows a real.
TEST(PairListRules, CoordinatesNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Bad {
    float x1, y2;
    const char* named;
  };
  for (const Bad& b : {Bad{0, inf, "nonbondListVCS: coordinates not finite: atom: 2\n"},
                       Bad{0, -inf, "nonbondListVCS: coordinates not finite: atom: 2\n"},
                       Bad{0, std::numeric_limits<float>::quiet_NaN(), "nonbondListVCS: coordinates not finite: atom: 2\n"},
                       Bad{-3.0e38f, 3.0e38f, ""}}) {
    RunDir dir;
    setAtoms({{b.x1, 0, 0, 1}, {3.0e38f, b.y2, 3, 1}, {2, 0, 0, 0}});
    if (b.named[0]) zx::at3(zx::pdbinfo4.atomXYZ, 2)[1] = 1.0f;
    EXPECT_EQ(stopStatus([] { build(); }), zx::exitFatal);
    const std::string log = dir.log();
    EXPECT_NE(log.find(std::string("ERROR1:nonbondListVCS: in atomXYZ !! \n") + b.named + "ATOM      1     "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("ATOM      3         2.000   0.000   0.000\n"), std::string::npos);
    EXPECT_NE(dir.out().find("Error: molecule XYZ box is too large ...  molecule is unstable ..."), std::string::npos)
        << dir.out();
    EXPECT_EQ(zx::pairlvdw.ncallNBPL, 0);
  }
}

struct CapacityCase {
  int list;  // 1 V, 2 C, 3 S
  int cap;
  const char *first, *second;
};

class ListCapacity : public ::testing::TestWithParam<CapacityCase> {};

// Four moving atoms 8 Å apart: 6 V, 6 C and 12 S entries. A list that would pass its
// capacity stops the build before the store.
TEST_P(ListCapacity, StopsBeforeTheStore) {
  const CapacityCase& t = GetParam();
  RunDir dir;
  const float e = 8.0f / std::sqrt(2.0f);  // tetrahedron on alternate cube corners, edge 8 Å
  setAtoms({{0, 0, 0, 1}, {e, e, 0, 1}, {e, 0, e, 1}, {0, e, e, 1}});
  int* list = t.list == 1 ? zx::pairlvdw.nbpairListV
                                  : t.list == 2 ? zx::paircl.nbpairListC : zx::pairls.nbpairListS;
  (t.list == 1 ? zx::pairlvdw.nnbpLVMAX : t.list == 2 ? zx::paircl.nnbpLCMAX : zx::pairls.nnbpLSMAX) =
      t.cap;
  list[t.cap + 1] = -7;
  EXPECT_EQ(stopStatus([] { build(); }), zx::exitFatal);
  EXPECT_EQ(list[t.cap + 1], -7);
  const std::string log = dir.log();
  EXPECT_NE(log.find(std::string(t.first) + "\n" + t.second + " " + std::to_string(t.cap + 1) + "\n"),
            std::string::npos)
      << log;
  // The error record names the list, its capacity, the count and the cut-off to lower.
  const char* const name[] = {"", "V", "C", "S"};
  const std::string error = std::string("Error: nonbondListVCS: the ") + name[t.list] + " pair list (nnbpL" +
                            name[t.list] + "MAX) passed its capacity with " + std::to_string(t.cap + 1) +
                            " entries at $rcutV ";
  const std::string out = dir.out();
  EXPECT_NE(out.find(error), std::string::npos) << out;
  EXPECT_NE(out.find(t.list == 2 ? ": lower $rcutC\n" : ": lower $rcutV\n"), std::string::npos) << out;
  list[t.cap + 1] = 0;
}

INSTANTIATE_TEST_SUITE_P(
    PairListRules, ListCapacity,
    ::testing::Values(CapacityCase{1, 5, "ERROR:nonbondListVCS: nnbpLVMAX is low!!", "increase param: nnbpLVMAX:"},
                      CapacityCase{2, 0, "ERROR:nonbondListVCS: nnbpLCMAX is low!!", "increase param: nnbpLCMAX:"},
                      CapacityCase{3, 11, "ERROR:nonbondListCVS: nnbpLSMAX is low!!", "increase param: nnbpLSMAX:"}));

// With exactly the entries the capacity allows the build completes.
TEST(PairListRules, FullCapacityBuilds) {
  RunDir dir;
  const float e = 8.0f / std::sqrt(2.0f);
  setAtoms({{0, 0, 0, 1}, {e, e, 0, 1}, {e, 0, e, 1}, {0, e, e, 1}});
  zx::pairlvdw.nnbpLVMAX = 6;
  zx::paircl.nnbpLCMAX = 6;
  zx::pairls.nnbpLSMAX = 12;
  EXPECT_EQ(stopStatus([] { build(); }), -1);
  EXPECT_EQ(zx::pairlvdw.nnbPsV, 6);
  EXPECT_EQ(zx::paircl.nnbPsC, 6);
  EXPECT_EQ(zx::pairls.nnbPsS, 12);
}

}  // namespace
