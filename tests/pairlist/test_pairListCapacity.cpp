// The pair lists counted at set-up: the entries counted are those of the brute-force
// reference of the builds (random clusters with fixed atoms, blocks, exclusions; moving-atom
// and ligand ownership), and the largest cut-off said to fit does fit.
#include <gtest/gtest.h>

#include <vector>

#include "../testutil/testState.h"
#include "nonbondListFixture.h"
#include "pairlist/pairListCapacity.h"

namespace {

using namespace zxtest;

// The atoms of the tables driven by drive1[1..] (drive1[0] unused).
zx::ListAtoms tableAtoms(const std::vector<int>& drive1, const int* own) {
  const zx::Pair1234& p = zx::pair1234;
  return {zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.natom, int(drive1.size()) - 1, drive1.data(), own,
          zx::pdbinfo3a.resNumb, zx::pdbinfo2.atomBlockName, {p.pair12List, p.startPairL12, p.nPairL12},
          {p.pair13List, p.startPairL13, p.nPairL13}, {p.pair14List, p.startPairL14, p.nPairL14}};
}

int entries(const std::vector<std::vector<int>>& runs) {
  int n = 0;
  for (const auto& r : runs) n += int(r.size());
  return n;
}

zx::PairListNeeds need;  // large: kept out of the stack

TEST(PairListCapacity, CountsWhatTheBuildsHold) {
  struct Case {
    unsigned seed;
    int n, far;
    float edge;
    bool shuffled, ligand;
    Cutoffs cut;
  };
  const Case cases[] = {{11, 1400, 12, 30.0f, false, false, {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f}},
                        {23, 1500, 20, 36.0f, true, false, {6.5f, 9.0f, 7.3f, 0.5f, 0.8f, 0.3f}},
                        {41, 1000, 8, 28.0f, false, false, {7.0f, 12.0f, 11.0f, 1.5f, 0.0f, 1.0f}},
                        {53, 1200, 10, 30.0f, true, true, {8.0f, 20.0f, 8.0f, 1.0f, 1.0f, 1.0f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    RunDir dir;
    makeCluster(c.seed, c.n, c.edge, c.far, c.shuffled);
    std::vector<int> drive = movingDrive();
    const int* own = zx::moveatom.mvFlag;
    if (c.ligand) {  // every third moving atom in the ligand, owned by ligand number 1
      static int ligFlag[zx::atomMAX + 1];
      std::vector<int> lig;
      for (int a = 1; a <= zx::atomMAX; ++a) ligFlag[a] = 0;
      for (size_t m = 0; m < drive.size(); m += 3) lig.push_back(drive[m]), ligFlag[drive[m]] = 1;
      drive = lig;
      own = ligFlag;
    }
    const RefLists ref = referenceLists(tablesInput(drive, own, c.cut, true, true, true));
    std::vector<int> drive1 = {0};
    drive1.insert(drive1.end(), drive.begin(), drive.end());
    zx::countPairListNeeds(tableAtoms(drive1, own), c.cut.rcutV, c.cut.rcutC, c.cut.rcutS, c.cut.drV, c.cut.drC,
                           c.cut.drS, true, need);
    EXPECT_EQ(need.v, entries(ref.v));
    EXPECT_EQ(need.c, entries(ref.c));
    EXPECT_EQ(need.s, entries(ref.s));
    EXPECT_GT(need.c, 1000);
    zx::countPairListNeeds(tableAtoms(drive1, own), c.cut.rcutV, c.cut.rcutC, c.cut.rcutS, c.cut.drV, c.cut.drC,
                           c.cut.drS, false, need);
    EXPECT_EQ(need.s, 0);
    EXPECT_EQ(need.c, entries(ref.c));
  }
}

// The cut-off said to fit a capacity of half the count holds at most that many entries when
// counted again, and 0.2 A more holds more; none fits a capacity below the pairs at the least value.
TEST(PairListCapacity, LargestFittingCutoffFits) {
  RunDir dir;
  makeCluster(61, 1500, 32.0f, 10, false);
  std::vector<int> drive1 = {0};
  for (int a : movingDrive()) drive1.push_back(a);
  const zx::ListAtoms atoms = tableAtoms(drive1, zx::moveatom.mvFlag);
  zx::countPairListNeeds(atoms, 8.0f, 20.0f, 8.0f, 1.0f, 1.0f, 1.0f, true, need);
  const int capC = need.c / 2, capV = need.v / 2, capS = need.s / 3;
  const float fitC = zx::largestFittingCutoff(need.vcBin, need.belowCL, 1.0f, capC, 20.0f, 8.0f);
  const float fitV = zx::largestFittingCutoff(need.vcBin, 0, 1.0f, capV, 8.0f, 6.0f);
  const float fitS = zx::largestFittingCutoff(need.sBin, 0, 1.0f, capS, 8.0f, 6.0f);
  ASSERT_GT(fitC, 8.0f);
  ASSERT_LT(fitC, 20.0f);
  zx::PairListNeeds again;
  auto count = [&](float rV, float rC) {
    zx::countPairListNeeds(atoms, rV, rC, rV, 1.0f, 1.0f, 1.0f, true, again);
    return again;
  };
  EXPECT_LE(count(8.0f, fitC).c, capC);
  EXPECT_GT(count(8.0f, fitC + 0.2f).c, capC);
  if (fitV > 0.0f) {
    EXPECT_LE(count(fitV, fitV).v, capV);
    EXPECT_GT(count(fitV + 0.2f, fitV + 0.2f).v, capV);
  }
  if (fitS > 0.0f) {
    EXPECT_LE(count(fitS, fitS).s, capS);
  }
  EXPECT_EQ(zx::largestFittingCutoff(need.vcBin, 0, 1.0f, count(6.0f, 6.0f).v - 1, 8.0f, 6.0f), 0.0f);
}

}  // namespace
