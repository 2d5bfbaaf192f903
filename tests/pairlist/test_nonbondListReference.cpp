// The cell-grid pair lists against the brute-force reference: random clusters with fixed and
// moving atoms, blocks and exclusions, a protein, the lists of a whole-program run on the
// completed ubiquitin, the flag combinations and the ligand lists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <array>
#include <memory>
#include <vector>

#include "../run/completionRun.h"
#include "../testutil/bondsFromDistance.h"
#include "../testutil/moleculeTables.h"
#include "../testutil/testState.h"
#include "clusterPairCheck.h"
#include "nonbondListFixture.h"
#include "energy/hb128Triplets.h"
#include "pairlist/nonbondListVCS.h"
#include "pairlist/vPairRuns.h"
#include "io/stop.h"
#include "records/hbond128.h"

namespace {

using namespace zxtest;

struct ClusterCase {
  const char* name;
  unsigned seed;
  int n, far;
  float edge;
  bool shuffled;
  Cutoffs cut;
  float spreadFarOff = -1.0f;  // >= 0: residues spread out (spreadResidues), the last this far off
};

class PairListsMatchReference : public ::testing::TestWithParam<ClusterCase> {};

TEST_P(PairListsMatchReference, OnRandomCluster) {
  const ClusterCase& c = GetParam();
  RunDir dir;
  makeCluster(c.seed, c.n, c.edge, c.far, c.shuffled);
  if (c.spreadFarOff >= 0.0f) spreadResidues(c.spreadFarOff);
  setFullCapacities();
  setCutoffs(c.cut);
  const RefLists ref = referenceLists(tablesInput(movingDrive(), zx::moveatom.mvFlag, c.cut, true, true, true));
  buildMovingLists();
  expectMovingLists(ref, movingDrive(), true, true, true, 200000);
  EXPECT_GT(zx::pairlvdw.nnbPsV, 1000);
  EXPECT_GT(zx::paircl.nnbPsC, 1000);
  EXPECT_EQ(zx::pairlvdw.ncallNBPL, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Clusters, PairListsMatchReference,
    ::testing::Values(ClusterCase{"defaults", 11, 1400, 12, 30.0f, false, {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f}},
                      ClusterCase{"shortShuffled", 23, 1500, 20, 36.0f, true, {6.5f, 9.0f, 7.3f, 0.5f, 0.8f, 0.3f}},
                      ClusterCase{"raisedOnEntry", 37, 900, 5, 25.0f, true, {5.0f, 4.0f, 3.0f, 1.0f, 1.0f, 1.0f}},
                      ClusterCase{"wideS", 41, 1000, 8, 28.0f, false, {7.0f, 12.0f, 11.0f, 1.5f, 0.0f, 1.0f}},
                      // Boxes of more than 60 cells of 2.5 Å: about 400 x 170 x 40 Å, then one
                      // residue 9000 Å off.
                      ClusterCase{"spread", 43, 3000, 20, 30.0f, true, {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f}, 0.0f},
                      ClusterCase{"spreadFarOff", 47, 3000, 20, 30.0f, false, {8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f},
                                  9000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// With zero buffers the lists still hold every pair of the energy zones: d2 below trunc(rcutV²)
// in V, d2 from trunc(rcutV²) to below trunc(rcutC²) in V or C.
TEST(PairLists, CoverTheTruncatedZonesWithoutBuffers) {
  RunDir dir;
  makeCluster(5, 1200, 28.0f, 0, false);
  setFullCapacities();
  const Cutoffs cut{8.5f, 11.7f, 8.5f, 0.0f, 0.0f, 0.0f};
  setCutoffs(cut);
  buildMovingLists();
  const RefLists all = referenceLists(tablesInput(movingDrive(), zx::moveatom.mvFlag,
                                                  {12.0f, 12.0f, 12.0f, 0.5f, 0.5f, 0.5f}, true, false, false));
  const float L1 = std::trunc(cut.rcutV * cut.rcutV), L2 = std::trunc(cut.rcutC * cut.rcutC);
  auto listed = [](const int* list, const int* start, const int* count, int i, int j) {
    for (int k = start[i]; k < start[i] + count[i]; ++k)
      if (list[k] == j) return true;
    return false;
  };
  int inR1 = 0, inR2 = 0;
  const std::vector<int> drive = movingDrive();
  for (size_t m = 0; m < drive.size(); ++m) {
    const int i = drive[m];
    for (int j : all.v[m]) {
      const float d2 = dist2(i, j);
      const bool inV = listed(zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV, i, j);
      const bool inC = listed(zx::paircl.nbpairListC, zx::paircl.startnbPairLC, zx::paircl.nnbPairLC, i, j);
      if (d2 < L1) {
        ++inR1;
        EXPECT_TRUE(inV) << i << " " << j << " d2 " << d2;
      } else if (d2 < L2) {
        ++inR2;
        EXPECT_TRUE(inV || inC) << i << " " << j << " d2 " << d2;
      }
    }
  }
  EXPECT_GT(inR1, 1000);
  EXPECT_GT(inR2, 1000);
}

// A protein: 1UBQ as read (heavy atoms), 1-2 partners from distances, backbone and side-chain
// blocks; the whole protein moving, then one loop of residues 20-40 moving.
TEST(PairLists, MatchReferenceOnProtein) {
  RunDir dir;
  readTestStructure("1ubq.pdb");
  const int natom = zx::pdbinfo3a.natom;
  ASSERT_GT(natom, 500);
  for (int a = 1; a <= natom; ++a) {
    const std::string n = zx::pdbinfo2.atomName[a].str();
    zx::pdbinfo2.atomBlockName[a] = n == "N" || n == "CA" || n == "C" || n == "O" ? "BKB " : "SCH ";
  }
  setFullCapacities();
  const Cutoffs cut{8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f};
  for (int loopMode = 0; loopMode <= 1; ++loopMode) {
    SCOPED_TRACE(loopMode ? "loop" : "whole protein");
    moveAllAtoms();
    if (loopMode) {
      int nm = 0;
      for (int a = 1; a <= natom; ++a) {
        const int r = zx::pdbinfo3a.resNumb[a];
        zx::moveatom.mvFlag[a] = r >= 20 && r <= 40 ? 1 : 0;
        if (zx::moveatom.mvFlag[a]) zx::moveatom.moveAtomList[++nm] = a;
      }
      zx::moveatom.nmoveatom = nm;
    }
    ASSERT_TRUE(fillExclusionsFromDistance());
    setCutoffs(cut);
    const RefLists ref = referenceLists(tablesInput(movingDrive(), zx::moveatom.mvFlag, cut, true, true, true));
    buildMovingLists();
    expectMovingLists(ref, movingDrive(), true, true, true, 400000);
  }
}

// The lists of the single energy of a whole run on ubiquitin completed by the program (1231
// atoms): the exclusions of its bonded topology, its library blocks, the cut-offs of the
// parameter file, the coordinates the objective function builds on; the whole protein moving,
// then two loops.
class PairListsOfCompletedUbiquitin : public CompletionRunTest {
 protected:
  // Atoms i and j of a donor hydrogen and an acceptor by their hb128 types.
  static bool hb128TypePair(int i, int j) {
    const int ti = zx::hb128_06.hb128AtType[i], tj = zx::hb128_06.hb128AtType[j], nHX = zx::hb128_01.nHXhb128;
    auto hydrogen = [&](int t) { return t >= 1 && t <= nHX; };
    return ti != 0 && tj != 0 && hydrogen(ti) != hydrogen(tj);
  }
  // The triplets the hb128 search finds with the run's V list, then with the whole V list:
  // the same, in the same order.
  static void expectSameTripletsAsTheWholeList() {
    zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");  // the run closed its log
    const float* xyz = zx::pdbinfoopt.atomXYZopt;
    auto triplets = [&] {
      int v = 1, c = 1, s = 1;
      zx::initNonBondList(xyz, v, c, s);
      zx::getHbTripletMoving(xyz);
      const zx::Hb128_03& t = zx::hb128_03;
      std::vector<std::array<int, 3>> out;
      for (int k = 1; k <= t.nHBbondHxY; ++k) out.push_back({t.hbTripYHX[k][1], t.hbTripYHX[k][2], t.hbTripYHX[k][3]});
      return out;
    };
    const auto run = triplets();
    zx::pairlvdw.vListHb128Pairs = 0;
    const auto whole = triplets();
    zx::pairlvdw.vListHb128Pairs = 1;
    zx::closeUnit(zx::kanal00.kanalRunOut);
    EXPECT_GT(run.size(), 20u);
    EXPECT_EQ(run, whole);
  }
  void expectRunListsMatchReference() {
    const Cutoffs cut{zx::pairlvdw.rcutV, zx::paircl.rcutC, zx::pairls.rcutS,
                      zx::pairlvdw.drV,   zx::paircl.drC,   zx::pairls.drS};
    EXPECT_EQ(zx::pairlvdw.ncallNBPL, 1);
    RefInput in = tablesInput(movingDrive(), zx::moveatom.mvFlag, cut, true, true, true);
    in.xyz = zx::pdbinfoopt.atomXYZopt;
    const RefLists ref = referenceLists(in);
    const std::vector<int> drive = movingDrive();
    // The run's V list: the reference runs with only the pairs of a donor hydrogen and an
    // acceptor (what the hb128 search takes), in their order; the total counts every V pair.
    ASSERT_EQ(zx::pairlvdw.vListHb128Pairs, 1);
    std::vector<std::vector<int>> hbRuns = ref.v;
    size_t nRef = 0;
    int placed = 0;
    for (size_t m = 0; m < drive.size(); ++m) {
      nRef += ref.v[m].size();
      std::erase_if(hbRuns[m], [&](int j) { return !hb128TypePair(drive[m], j); });
      placed += int(hbRuns[m].size());
    }
    EXPECT_GT(placed, 100);
    EXPECT_EQ(zx::pairlvdw.nnbPsV, int(nRef));
    // The hb128 pairs come apart, through the accessor of their reader; the V runs are empty.
    ASSERT_EQ(zx::pairlvdw.vListWhole, 0);
    const zx::PartnerRuns hb = zx::hb128VPairs();
    EXPECT_EQ(hb.list, zx::pairlhb128.nbpairListHb);
    expectList("V", drive, hbRuns, zx::pairlhb128.nbpairListHb, zx::pairlhb128.startnbPairLHb,
               zx::pairlhb128.nnbPairLHb, placed, 400000);
    EXPECT_EQ(zx::pairlhb128.nnbPsHb, placed);
    for (int a = 1; a <= zx::pdbinfo3a.natom; ++a)
      ASSERT_EQ(zx::pairlvdw.startnbPairLV[a] + zx::pairlvdw.nnbPairLV[a], 0) << "atom " << a;
    expectSameTripletsAsTheWholeList();
    // The C list as the cluster pairs hold it; no S list while no term walks it.
    AtomPairs refV, refC;
    for (size_t m = 0; m < drive.size(); ++m) {
      for (int j : ref.v[m]) refV.emplace_back(std::min(drive[m], j), std::max(drive[m], j));
      for (int j : ref.c[m]) refC.emplace_back(std::min(drive[m], j), std::max(drive[m], j));
    }
    std::sort(refV.begin(), refV.end());
    std::sort(refC.begin(), refC.end());
    EXPECT_EQ(clusterMaskPairs(1), refV);
    EXPECT_EQ(clusterMaskPairs(3), refC);
    EXPECT_EQ(clusterMaskPairs(2), scaled14Pairs());
    EXPECT_EQ(zx::paircl.nnbPsC, int(refC.size()));
    EXPECT_EQ(zx::pairls.nnbPsS, 0);
    expectWholeVListReaderStops();
  }
  // A reader of the whole V list after a build that placed only the hb128 pairs stops with
  // its reason; after a build that placed it whole it gets the list.
  static void expectWholeVListReaderStops() {
    zx::openUnit(zx::kanal00.kanalRunOut, "reader.log", "replace");
    int v = 1, c = 1, s = 1;
    zx::initNonBondList(zx::pdbinfoopt.atomXYZopt, v, c, s);  // as the run builds: apart
    ASSERT_EQ(zx::pairlvdw.vListWhole, 0);
    testing::internal::CaptureStdout();
    const int status = zx::runGuarded([] { zx::movingVPairs(); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, zx::exitFatal);
    EXPECT_NE(out.find("Error: movingVPairs: the whole V pair list is not built in this run"), std::string::npos)
        << out;
    EXPECT_NE(slurp("reader.log").find("ERROR: movingVPairs: the V pair list of the last build holds only its hb128"),
              std::string::npos);
    zx::openUnit(zx::kanal00.kanalRunOut, "reader.log", "replace");
    zx::pairlvdw.vListHb128Pairs = 0;
    v = c = s = 1;
    zx::initNonBondList(zx::pdbinfoopt.atomXYZopt, v, c, s);
    zx::pairlvdw.vListHb128Pairs = 1;
    zx::closeUnit(zx::kanal00.kanalRunOut);
    const zx::PartnerRuns whole = zx::movingVPairs();
    EXPECT_EQ(whole.list, zx::pairlvdw.nbpairListV);
    EXPECT_EQ(zx::hb128VPairs().list, zx::pairlvdw.nbpairListV);
    EXPECT_EQ(listPairs(whole.list, whole.start, whole.count).size(), size_t(zx::pairlvdw.nnbPsV));
  }
};

TEST_F(PairListsOfCompletedUbiquitin, WholeProteinMoving) {
  completeUbiquitin("$engCalc\n");
  ASSERT_EQ(zx::moveatom.nmoveatom, 1231);
  expectRunListsMatchReference();
  EXPECT_EQ(zx::pairlvdw.nnbPsV, 115464);
  EXPECT_EQ(zx::paircl.nnbPsC, 311787);
}

TEST_F(PairListsOfCompletedUbiquitin, TwoLoopsMoving) {
  put("moveRes.inp", "MOVRES   7  11\nMOVRES  45  52\n");
  completeUbiquitin("$engCalc\n$MovingRes\n");
  ASSERT_GT(zx::moveatom.nmoveatom, 100);
  ASSERT_LT(zx::moveatom.nmoveatom, 300);
  expectRunListsMatchReference();
}

// Each flag combination of a direct build: the lists asked for match the reference, the
// others keep their entries and totals; a C build without V also builds V and sets its flag.
TEST(PairLists, FlagCombinations) {
  RunDir dir;
  makeCluster(3, 700, 24.0f, 4, true);
  setFullCapacities();
  const Cutoffs cut{7.0f, 11.0f, 7.5f, 1.0f, 1.0f, 0.5f};
  struct Flags {
    int v, c, s;
    bool buildV, buildC, buildS;
  };
  const Flags table[] = {{1, 1, 1, true, true, true}, {1, 0, 0, true, false, false}, {0, 0, 1, false, false, true},
                         {0, 1, 0, true, true, false}, {1, 0, 1, true, false, true}, {0, 0, 0, false, false, false}};
  for (const Flags& f : table) {
    SCOPED_TRACE(testing::Message() << "flags " << f.v << f.c << f.s);
    // Lists of a different earlier build, which the build below must leave where not asked.
    setCutoffs({6.0f, 8.0f, 6.0f, 0.5f, 0.5f, 0.5f});
    int v0 = 1, c0 = 1, s0 = 1;
    zx::initNonBondList(zx::pdbinfo4.atomXYZ, v0, c0, s0);
    const auto vBefore = std::make_unique<zx::Pairlvdw>(zx::pairlvdw);
    const auto cBefore = std::make_unique<zx::Paircl>(zx::paircl);
    const auto sBefore = std::make_unique<zx::Pairls>(zx::pairls);
    int v = f.v, c = f.c, s = f.s;
    const zx::Pair1234& p = zx::pair1234;
    int ncall = 0;
    float rV = cut.rcutV, rC = cut.rcutC, rS = cut.rcutS;
    zx::nonbondListVCS(ncall, {rV, rC, rS, cut.drV, cut.drC, cut.drS}, {v, c, s},
                       {zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.natom, zx::moveatom.nmoveatom, zx::moveatom.moveAtomList,
                        zx::moveatom.mvFlag, zx::pdbinfo3a.resNumb, zx::pdbinfo2.atomBlockName,
                        {p.pair12List, p.startPairL12, p.nPairL12}, {p.pair13List, p.startPairL13, p.nPairL13},
                        {p.pair14List, p.startPairL14, p.nPairL14}},
                       {{zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV,
                         &zx::pairlvdw.nnbPsV, zx::nnbpLVMAX},
                        {zx::paircl.nbpairListC, zx::paircl.startnbPairLC, zx::paircl.nnbPairLC, &zx::paircl.nnbPsC,
                         zx::nnbpLCMAX},
                        {zx::pairls.nbpairListS, zx::pairls.startnbPairLS, zx::pairls.nnbPairLS, &zx::pairls.nnbPsS,
                         zx::nnbpLSMAX}});
    EXPECT_EQ(v, f.buildV ? 1 : 0);
    EXPECT_EQ(ncall, f.buildV || f.buildS ? 1 : 0);
    const RefLists ref =
        referenceLists(tablesInput(movingDrive(), zx::moveatom.mvFlag, cut, f.buildV, f.buildC, f.buildS));
    expectMovingLists(ref, movingDrive(), f.buildV, f.buildC, f.buildS, 100000);
    if (!f.buildV) {
      EXPECT_EQ(std::memcmp(&zx::pairlvdw, vBefore.get(), sizeof *vBefore), 0);
    }
    if (!f.buildC) {
      EXPECT_EQ(std::memcmp(&zx::paircl, cBefore.get(), sizeof *cBefore), 0);
    }
    if (!f.buildS) {
      EXPECT_EQ(std::memcmp(&zx::pairls, sBefore.get(), sizeof *sBefore), 0);
    }
  }
}

// The moving-atom entry point rebuilds nothing while makeVdW is 0, whatever the other flags.
TEST(PairLists, NothingWithoutTheVFlag) {
  RunDir dir;
  makeCluster(9, 300, 20.0f, 0, false);
  setFullCapacities();
  setCutoffs({8.0f, 14.0f, 8.0f, 1.0f, 1.0f, 1.0f});
  int v = 0, c = 1, s = 1;
  zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(zx::pairlvdw.ncallNBPL, 0);
  EXPECT_EQ(zx::paircl.nnbPsC, 0);
  EXPECT_EQ(zx::pairls.nnbPsS, 0);
  EXPECT_EQ(zx::pairls.nbpairListS[1], 0);
  EXPECT_EQ(dir.log().find("nonbondListVCS"), std::string::npos);
  EXPECT_FLOAT_EQ(zx::pairlvdw.rcutV, 8.0f);
}

// The ligand lists: ligand atoms as driving list, ligand numbers as ownership, the cut-offs
// of the moving-atom records; the moving-atom lists and counter stay as they are.
TEST(PairLists, LigandEntryPoint) {
  RunDir dir;
  makeCluster(17, 1000, 26.0f, 6, false);
  setFullCapacities();
  const Cutoffs cut{5.5f, 12.0f, 4.0f, 1.0f, 1.0f, 1.0f};
  setCutoffs(cut);
  zx::Liginfo03& l = zx::liginfo03;
  for (int a = 81; a <= 160; ++a) {  // residues 11 to 20, all moving
    zx::moveatom.mvFlag[a] = 1;
    l.atomInLigList[++l.nAtomInLig] = a;
    l.ligAtomFlag[a] = 1;
  }
  const RefLists ref = referenceLists(tablesInput(ligandDrive(), l.ligAtomFlag, cut, true, true, true));
  int v = 1, c = 1, s = 1;
  zx::initNonBondListLig(zx::pdbinfo4.atomXYZ, v, c, s);
  expectList("V", ligandDrive(), ref.v, zx::lignbondvl.nbpairListVLig, zx::lignbondvl.startnbPairLVLig,
             zx::lignbondvl.nnbPairLVLig, zx::lignbondvl.nnbpLVLigT, 50000);
  int totC = 0, totS = 0;
  for (const auto& r : ref.c) totC += int(r.size());
  for (const auto& r : ref.s) totS += int(r.size());
  expectList("C", ligandDrive(), ref.c, zx::lignbondcl.nbpairListCLig, zx::lignbondcl.startnbPairLCLig,
             zx::lignbondcl.nnbPairLCLig, totC, 50000);
  expectList("S", ligandDrive(), ref.s, zx::lignbondl.nbpairListSLig, zx::lignbondl.startnbPairLSLig,
             zx::lignbondl.nnbPairLSLig, totS, 50000);
  EXPECT_GT(zx::lignbondvl.nnbpLVLigT, 500);
  EXPECT_EQ(zx::lignbondvl.ncallNBPLLig, 1);
  EXPECT_EQ(zx::pairlvdw.ncallNBPL, 0);
  EXPECT_EQ(zx::pairlvdw.nnbPsV, 0);
  EXPECT_FLOAT_EQ(zx::pairlvdw.rcutV, 6.0f);  // the raise rule applies to the shared cut-offs
  EXPECT_FLOAT_EQ(zx::pairls.rcutS, 6.0f);
  EXPECT_NE(dir.log().find("nonbondListVCS: ncall:       1"), std::string::npos);

  int v0 = 0;
  zx::initNonBondListLig(zx::pdbinfo4.atomXYZ, v0, c, s);
  EXPECT_EQ(zx::lignbondvl.ncallNBPLLig, 1);
}

// A smaller rebuild leaves zeros past its total, as after clearing the whole list, and
// clears the runs of atoms that are no longer driving atoms.
TEST(PairLists, RebuildClearsWhatTheLastBuildLeft) {
  RunDir dir;
  makeCluster(29, 1200, 28.0f, 0, false);
  setFullCapacities();
  setCutoffs({9.0f, 15.0f, 10.0f, 1.0f, 1.0f, 1.0f});
  buildMovingLists();
  const int bigV = zx::pairlvdw.nnbPsV, bigC = zx::paircl.nnbPsC, bigS = zx::pairls.nnbPsS;
  const Cutoffs small{6.0f, 7.0f, 6.0f, 0.5f, 0.5f, 0.5f};
  setCutoffs(small);
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a) zx::moveatom.mvFlag[a] = a % 2;
  int nm = 0;
  for (int a = 1; a <= zx::pdbinfo3a.natom; a += 2) zx::moveatom.moveAtomList[++nm] = a;
  zx::moveatom.nmoveatom = nm;
  buildMovingLists();
  ASSERT_LT(zx::pairlvdw.nnbPsV, bigV);
  ASSERT_LT(zx::paircl.nnbPsC, bigC);
  ASSERT_LT(zx::pairls.nnbPsS, bigS);
  const RefLists ref = referenceLists(tablesInput(movingDrive(), zx::moveatom.mvFlag, small, true, true, true));
  expectMovingLists(ref, movingDrive(), true, true, true, zx::nnbpLVMAX);
  EXPECT_EQ(zx::pairlvdw.ncallNBPL, 2);
}

}  // namespace
