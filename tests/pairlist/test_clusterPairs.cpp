// The cluster pairs of the moving atoms beyond what every list test checks (clusterPairCheck.h):
// a V build alone on moved atoms, pairs that both atoms own, the capacities of the C and V
// entries with a build after a stopped one, a build smaller than the one before it, the S
// list built only while a term walks it, the same records with every lane set, and the
// exclusion marks and scaled 1-4 pairs kept between builds after their inputs change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "../testutil/simdLanes.h"
#include "../testutil/testState.h"
#include "clusterPairCheck.h"
#include "nonbondListFixture.h"
#include "math/simdSet.h"
#include "pairlist/nonbondListVCS.h"
#include "io/stop.h"

namespace {

using namespace zxtest;

// A V build alone keeps the clusters and the C pairs of the last C build; its V pairs are
// those of the moved atoms, found through the windows widened by the largest move.
TEST(ClusterPairs, VBuildAloneOnMovedAtoms) {
  RunDir dir;
  setUpCluster(7, 1300, 30.0f, 10, true, {8.0f, 12.0f, 8.0f, 1.0f, 1.0f, 1.0f});
  buildMovingLists();
  const AtomPairs cBefore = clusterMaskPairs(3);
  std::vector<int> atomsBefore(&zx::clusterpairs.clusterAtom[0][0],
                               &zx::clusterpairs.clusterAtom[zx::clusterpairs.nCluster + 1][0]);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> move(-1.5f, 1.5f);
  for (int k = 1; k <= 3 * zx::pdbinfo3a.natom; ++k) zx::pdbinfo4.atomXYZ[k] += move(rng);
  buildMovingLists(1, 0, 0);  // the V pairs against the V list of the moved atoms
  EXPECT_EQ(clusterMaskPairs(3), cBefore);
  EXPECT_TRUE(std::equal(atomsBefore.begin(), atomsBefore.end(), &zx::clusterpairs.clusterAtom[0][0]));
  EXPECT_EQ(zx::pairlvdw.ncallNBPL, 2);
}

// Driving atoms whose ownership flag is 0 own their pairs with every atom of flag 0: such a
// pair is listed in both runs, and the cluster pairs hold it twice.
TEST(ClusterPairs, PairsOwnedByBothAtoms) {
  RunDir dir;
  setUpCluster(13, 400, 16.0f, 0, false, {8.0f, 12.0f, 8.0f, 1.0f, 1.0f, 1.0f});
  int nm = 0;
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a) {
    zx::moveatom.mvFlag[a] = a % 5 == 0 ? 0 : 1;
    if (a % 3 != 0) zx::moveatom.moveAtomList[++nm] = a;  // some driving atoms have flag 0
  }
  zx::moveatom.nmoveatom = nm;
  buildMovingLists();
  const AtomPairs v = clusterMaskPairs(1);
  EXPECT_NE(std::adjacent_find(v.begin(), v.end()), v.end());  // a pair in two runs
}

// The V runs of the moving atoms in driving order: count, then the partners, of each.
std::vector<int> movingVRuns() {
  std::vector<int> r;
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    r.push_back(zx::pairlvdw.nnbPairLV[i]);
    for (int k = 0; k < zx::pairlvdw.nnbPairLV[i]; ++k)
      r.push_back(zx::pairlvdw.nbpairListV[zx::pairlvdw.startnbPairLV[i] + k]);
  }
  return r;
}

// The records of a cluster-pair build that the kernels and the list readers take: the cluster
// pairs of each i-cluster with their masks, the totals, the placed V runs.
std::vector<long> clusterRecords() {
  const zx::Clusterpairs& cp = zx::clusterpairs;
  std::vector<long> r{cp.nCluster, cp.nV, cp.nC, zx::pairlvdw.nnbPsV, zx::paircl.nnbPsC};
  for (int ci = 1; ci <= cp.nCluster + 1; ++ci) r.insert(r.end(), {cp.vFirst[ci], cp.cFirst[ci]});
  for (int ci = 1; ci <= cp.nCluster; ++ci) r.push_back(cp.v14Start[ci]);
  for (int e = 1; e < cp.vFirst[cp.nCluster + 1]; ++e) r.insert(r.end(), {cp.vPair[e].cj, cp.vPair[e].mask, cp.vPair[e].mask14});
  for (int e = 1; e < cp.cFirst[cp.nCluster + 1]; ++e) r.insert(r.end(), {cp.cPair[e].cj, cp.cPair[e].mask, cp.cPair[e].mask14});
  const std::vector<int> v = movingVRuns();
  r.insert(r.end(), v.begin(), v.end());
  return r;
}

// Every lane set the processor runs builds the same cluster pairs, in the same order, as the
// 4 lanes (the distances of the scan in packs of 4, 8 or 16): with moving and fixed atoms,
// exclusions and blocks, at both settings of the cut-offs, and in a V build alone on moved
// atoms.
TEST(ClusterPairs, SameRecordsWithEveryLaneSet) {
  for (const Cutoffs& cut : {Cutoffs{8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f}, Cutoffs{12.0f, 12.0f, 8.0f, 1.0f, 1.0f, 1.0f}}) {
    SCOPED_TRACE(cut.rcutC);
    RunDir dir;
    setUpCluster(53, 1100, 26.0f, 6, true, cut);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> move(-0.6f, 0.6f);
    std::vector<float> moved(zx::pdbinfo4.atomXYZ, zx::pdbinfo4.atomXYZ + 3 * zx::pdbinfo3a.natom + 1);
    for (size_t k = 1; k < moved.size(); ++k) moved[k] += move(rng);
    auto builds = [&] {
      std::vector<long> r;
      int v = 1, c = 1, s = 1;
      zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
      r = clusterRecords();
      v = 1, c = 0, s = 0;
      zx::initNonBondList(moved.data(), v, c, s);
      const std::vector<long> vAlone = clusterRecords();
      r.insert(r.end(), vAlone.begin(), vAlone.end());
      return r;
    };
    std::vector<long> four;
    {
      const SimdLanes chosen(4);
      four = builds();
    }
    ASSERT_GT(four.size(), 20000u);
    for (int width : {8, 16, zx::emulated16}) {
      if (!zx::simdRuns(width)) continue;
      const SimdLanes chosen(width);
      EXPECT_EQ(builds(), four) << "lanes " << width;
    }
  }
}

// More C (V) entries than the C (V) capacity stop the build with that list's report; a build
// after it gives the V list of the list engine, entry for entry, with nothing of the stopped one.
TEST(ClusterPairs, EntriesPastTheirCapacityThenABuild) {
  struct Case {
    const char* list;
    int* capacity;
    int full;
  };
  for (const Case& k :
       {Case{"C", &zx::paircl.nnbpLCMAX, zx::nnbpLCMAX}, Case{"V", &zx::pairlvdw.nnbpLVMAX, zx::nnbpLVMAX}}) {
    SCOPED_TRACE(k.list);
    RunDir dir;
    setUpCluster(29, 700, 22.0f, 0, false, {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f});
    *k.capacity = 100;
    int v = 1, c = 1, s = 1;
    EXPECT_EQ(stopStatusOf([&] { zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s); }), zx::exitFatal);
    const std::string name = std::string("nnbpL") + k.list + "MAX";
    EXPECT_NE(dir.log().find("ERROR:nonbondListVCS: " + name + " is low!!\nincrease param: " + name + ": 101\n"),
              std::string::npos)
        << dir.log();
    *k.capacity = k.full;
    // The driving atoms in the reverse order: every run in another place.
    std::reverse(zx::moveatom.moveAtomList + 1, zx::moveatom.moveAtomList + zx::moveatom.nmoveatom + 1);
    int ncall = 0;
    float rV = zx::pairlvdw.rcutV, rC = zx::paircl.rcutC, rS = zx::pairls.rcutS;
    v = c = s = 1;
    zx::movingAtomLists(zx::pdbinfo4.atomXYZ, ncall, rV, rC, rS, v, c, s);
    const std::vector<int> engine = movingVRuns();
    ASSERT_GT(engine.size(), 10000u);
    v = c = s = 1;
    zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
    EXPECT_EQ(movingVRuns(), engine);
  }
}

// A build on fewer atoms and clusters than the build before it, whose working state it
// finds, gives the V runs of the list engine entry for entry, and the cluster masks its lists.
TEST(ClusterPairs, SmallerBuildAfterALargerOne) {
  for (const int n : {900, 37}) {
    SCOPED_TRACE(n);
    RunDir dir;
    setUpCluster(41 + unsigned(n), n, n > 100 ? 24.0f : 9.0f, 3, true, {12.0f, 12.0f, 8.0f, 1.0f, 1.0f, 1.0f});
    buildMovingLists();
    int ncall = 0, v = 1, c = 1, s = 1;
    float rV = zx::pairlvdw.rcutV, rC = zx::paircl.rcutC, rS = zx::pairls.rcutS;
    zx::movingAtomLists(zx::pdbinfo4.atomXYZ, ncall, rV, rC, rS, v, c, s);
    const std::vector<int> engine = movingVRuns();
    ASSERT_GT(engine.size(), size_t(n));
    v = c = s = 1;
    zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
    EXPECT_EQ(movingVRuns(), engine);
  }
}

// The exclusion marks and the scaled 1-4 pairs are kept from build to build while their
// inputs stay: a build after a change of each input (a partner, a run's count or start, the
// driving atoms, their order, the residues, the blocks) still has the pairs of the list
// engine and the scaled 1-4 pairs of the runs.
TEST(ClusterPairs, PartnersAfterTheirInputsChange) {
  RunDir dir;
  setUpCluster(29, 600, 18.0f, 0, false, {8.0f, 12.0f, 8.0f, 1.0f, 1.0f, 1.0f});
  zx::Pair1234& p = zx::pair1234;
  zx::Moveatom& mv = zx::moveatom;
  const int natom = zx::pdbinfo3a.natom;
  // Scaled 1-4 runs: the 1-4 runs.
  std::copy(p.pair14List + 1, p.pair14List + zx::np14MAX + 1, p.pair14VList + 1);
  std::copy(p.startPairL14 + 1, p.startPairL14 + natom + 1, p.startPairL14V + 1);
  std::copy(p.nPairL14 + 1, p.nPairL14 + natom + 1, p.nPairL14V + 1);
  buildMovingLists();
  ASSERT_FALSE(scaled14Pairs().empty());
  struct Change {
    const char* name;
    void (*apply)(zx::Pair1234&, zx::Moveatom&, int natom);
  };
  const Change changes[] = {
      {"1-2 partners dropped",
       [](zx::Pair1234& q, zx::Moveatom&, int n) {
         for (int a = 2; a <= n; a += 2)
           if (q.startPairL12[a] >= 1 && q.nPairL12[a] > 0) q.pair12List[q.startPairL12[a]] = 0;
       }},
      {"1-3 runs shortened",
       [](zx::Pair1234& q, zx::Moveatom&, int n) {
         for (int a = 3; a <= n; a += 3) q.nPairL13[a] = std::max(0, q.nPairL13[a] - 1);
       }},
      {"1-4 runs without a start",
       [](zx::Pair1234& q, zx::Moveatom&, int n) {
         for (int a = 1; a <= n; a += 4) q.startPairL14[a] = 0;
       }},
      {"scaled 1-4 partners moved",
       [](zx::Pair1234& q, zx::Moveatom&, int n) {
         for (int a = 1; a <= n; a += 3)
           if (q.startPairL14V[a] >= 1 && q.nPairL14V[a] > 0) q.pair14VList[q.startPairL14V[a]] = a % n + 1;
       }},
      {"residues renumbered",
       [](zx::Pair1234&, zx::Moveatom&, int n) {
         for (int a = 1; a <= n; ++a) zx::pdbinfo3a.resNumb[a] = (a - 1) / 5 + 1;
       }},
      {"blocks renamed",
       [](zx::Pair1234&, zx::Moveatom&, int n) {
         for (int a = 1; a <= n; a += 2) zx::pdbinfo2.atomBlockName[a] = "BB1 ";
       }},
      {"fewer driving atoms", [](zx::Pair1234&, zx::Moveatom& m, int) { m.nmoveatom -= m.nmoveatom / 4; }},
      {"driving atoms reversed",
       [](zx::Pair1234&, zx::Moveatom& m, int) {
         std::reverse(m.moveAtomList + 1, m.moveAtomList + m.nmoveatom + 1);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(p, mv, natom);
    buildMovingLists();
  }
}

// The S list of the moving atoms is built only while the Gaussian-shell term is on.
TEST(ClusterPairs, SListOnlyForTheTermThatWalksIt) {
  RunDir dir;
  setUpCluster(23, 500, 20.0f, 0, false, {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f});
  ASSERT_FALSE(zx::sPairListWanted());
  int v = 1, c = 1, s = 1;
  zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
  EXPECT_EQ(zx::pairls.nnbPsS, 0);
  EXPECT_EQ(zx::pairls.nbpairListS[1], 0);
  zx::option_par.OPT_SolvGS = 1;
  EXPECT_TRUE(zx::sPairListWanted());
  zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
  EXPECT_GT(zx::pairls.nnbPsS, 1000);
  EXPECT_EQ(s, 1);  // the flags stay as they were
}

}  // namespace
