// Disulfide pairing on small fixtures: the distance limit, the residue name filter, greedy
// order, one bond per sulfur, the bonds in the 1-2 lists, and the residue capacity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "model/completion/disulfideForm.h"
#include "model/topology/getSSbonds.h"
#include "records/runOptions.h"
#include "records/pair1234array.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"

namespace {

struct Res {
  const char* name;
  bool hasSG;
  float x;         // SG at (x, y, 0); CB at (x, y + 5, 0)
  float y = 0.0f;
};

// Residues of two atoms (CB, SG) each, empty packed 1-2 lists.
void fill(const std::vector<Res>& rs, float limit2 = 17.64f) {
  zx::ssbond03.optSSbonds = 1;
  zx::ssbond02.ssResName = "CYX";
  zx::ssbond02.ssAtName = "SG";
  zx::ssbond01.ssBondDist2MX = limit2;
  int n = 0, r = 0;
  for (const Res& res : rs) {
    ++r;
    zx::pdbinfo2.resNameRes[r] = res.name;
    zx::pdbinfo3b.startAtInRes[r] = n + 1;
    for (int k = 0; k < 2; ++k) {
      ++n;
      zx::pdbinfo2.atomName[n] = k == 0 ? "CB" : res.hasSG ? "SG" : "OG";
      zx::pdbinfo2.resName[n] = res.name;
      zx::pdbinfo3a.resNumb[n] = r;
      float* x = zx::at3(zx::pdbinfo4.atomXYZ, n);
      x[1] = res.x;
      x[2] = (k == 0 ? 5.0f : 0.0f) + res.y;
      x[3] = 0.0f;
      zx::pair1234.startPairL12[n] = 1;
      zx::pair1234.nPairL12[n] = 0;
    }
    zx::pdbinfo3b.stopAtInRes[r] = n;
  }
  zx::pdbinfo3b.nres = r;
  zx::pdbinfo3a.natom = n;
}

std::vector<std::pair<int, int>> bonds() {
  std::vector<std::pair<int, int>> b;
  for (int k = 1; k <= zx::ssbond01.nSSbonds; ++k)
    b.emplace_back(zx::ssbond01.ssBondList[k][1], zx::ssbond01.ssBondList[k][2]);
  return b;
}

using Bonds = std::vector<std::pair<int, int>>;

TEST(GetSSbonds, PairingCases) {
  struct Case {
    const char* what;
    std::vector<Res> res;
    float limit2;
    Bonds expect;  // SG atoms are 2, 4, 6, ...
    int nCYSres, nSSatom;
  };
  const Case cases[] = {
      {"4.19 A apart is bonded", {{"CYX", true, 0}, {"CYX", true, 4.19f}}, 17.64f, {{2, 4}}, 2, 2},
      {"exactly the limit is not", {{"CYX", true, 0}, {"CYX", true, 4.0f}}, 16.0f, {}, 2, 2},
      {"CYS is never considered", {{"CYS", true, 0}, {"CYX", true, 2.0f}}, 17.64f, {}, 1, 1},
      {"CYX without SG adds no candidate",
       {{"CYX", false, 0}, {"CYX", true, 2.0f}, {"CYX", true, 4.0f}}, 17.64f, {{4, 6}}, 3, 2},
      {"greedy: SG2 is used when SG3's turn comes",
       {{"CYX", true, 0}, {"CYX", true, 3.0f}, {"CYX", true, 6.0f}}, 17.64f, {{2, 4}}, 3, 3},
      {"SG1 takes one bond although SG2 and SG3 are both near",
       {{"CYX", true, 0}, {"CYX", true, 3.0f}, {"CYX", true, -3.0f}}, 17.64f, {{2, 4}}, 3, 3},
      {"two bridges", {{"CYX", true, 0}, {"CYX", true, 20}, {"CYX", true, 2}, {"CYX", true, 22}},
       17.64f, {{2, 6}, {4, 8}}, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zxtest::TempRunLog log;
    fill(c.res, c.limit2);
    zx::getSSbonds();
    EXPECT_EQ(bonds(), c.expect);
    EXPECT_EQ(zx::ssbond01.nCYSres, c.nCYSres);
    EXPECT_EQ(zx::ssbond01.nSSatom, c.nSSatom);
    // the bonds stand in the 1-2 lists of both atoms
    for (auto [i, j] : c.expect) {
      const zx::Pair1234& p = zx::pair1234;
      ASSERT_EQ(p.nPairL12[i], 1);
      ASSERT_EQ(p.nPairL12[j], 1);
      EXPECT_EQ(p.pair12List[p.startPairL12[i]], j);
      EXPECT_EQ(p.pair12List[p.startPairL12[j]], i);
    }
  }
}

// Four cysteines of a file in a cluster: the bridges 1-3 and 2-4 (SG-SG 2.03 A), while 1-2
// and 3-4 are 3.5 A apart, within the bonding limit and first in list order. The bonds of a
// structure read from a file are the bridges that named the residues; a sequence keeps
// taking the first SG within the limit.
TEST(GetSSbonds, ClusteredCysteinesOfAFileAreBondedAsTheirBridgesAreNamed) {
  zxtest::TempRunLog log;
  const std::vector<Res> cluster = {{"CYS", true, 0.0f, 0.0f}, {"CYS", true, 0.0f, 3.5f},
                                    {"CYS", true, 2.03f, 0.0f}, {"CYS", true, 2.03f, 3.5f}};
  fill(cluster);
  zx::ssbond02.ssResName = "CYX ";
  zx::option_par.OPT_pdbInp = 1;
  zx::nameBridgedCysteines();
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(zx::pdbinfo2.resNameRes[r].view(), "CYX ") << r;
  int reported = 0;
  for (size_t at = log.text().find("disulfides: "); at != std::string::npos; at = log.text().find("disulfides: ", at + 1))
    ++reported;
  EXPECT_EQ(reported, 2);
  zx::getSSbonds();
  EXPECT_EQ(bonds(), (Bonds{{2, 6}, {4, 8}}));
  for (int b = 1; b <= 2; ++b) EXPECT_NEAR(zx::ssbond01.ssBondDist0[b], 2.03f, 1e-4f);

  std::vector<Res> named = cluster;
  for (Res& r : named) r.name = "CYX";
  fill(named);
  zx::option_par.OPT_pdbInp = 0;
  zx::option_par.OPT_resSeqInp = 1;
  zx::getSSbonds();
  EXPECT_EQ(bonds(), (Bonds{{2, 4}, {6, 8}}));
}

TEST(GetSSbonds, DistanceIsStoredAndTheSwitchOffFindsNothing) {
  zxtest::TempRunLog log;
  fill({{"CYX", true, 0}, {"CYX", true, 2.05f}});
  zx::getSSbonds();
  ASSERT_EQ(zx::ssbond01.nSSbonds, 1);
  EXPECT_FLOAT_EQ(zx::ssbond01.ssBondDist0[1], 2.05f);
  EXPECT_NE(log.text().find("initMolecTopSeq01: SS bonds list:nSSbonds= 1"), std::string::npos);
  fill({{"CYX", true, 0}, {"CYX", true, 2.05f}});
  zx::ssbond03.optSSbonds = 0;
  zx::getSSbonds();
  EXPECT_EQ(zx::ssbond01.nSSbonds, 0);
  EXPECT_EQ(zx::ssbond01.nCYSres, 0);
  EXPECT_EQ(zx::pair1234.nPairL12[2], 0);
}

TEST(GetSSbonds, FiftyBridgedResiduesStop) {
  zxtest::TempRunLog log;
  std::vector<Res> rs;
  for (int k = 0; k < 49; ++k) rs.push_back({"CYX", false, 10.0f * float(k)});
  fill(rs);
  zx::getSSbonds();
  EXPECT_EQ(zx::ssbond01.nCYSres, 49);
  rs.push_back({"CYX", false, 1000.0f});
  fill(rs);
  try {
    zx::getSSbonds();
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_NE(log.text().find("nCYSresMAX is low"), std::string::npos);
}

}  // namespace

namespace {

// nRes CYX residues holding nSG candidate atoms between them (as evenly as they go), in
// pairs 2 Å apart, the pairs 10 Å from each other.
void fillCandidates(int nRes, int nSG) {
  zx::ssbond03.optSSbonds = 1;
  zx::ssbond02.ssResName = "CYX";
  zx::ssbond02.ssAtName = "SG";
  zx::ssbond01.ssBondDist2MX = 17.64f;
  int n = 0;
  for (int r = 1; r <= nRes; ++r) {
    zx::pdbinfo2.resNameRes[r] = "CYX";
    zx::pdbinfo3b.startAtInRes[r] = n + 1;
    const int here = nSG / nRes + (r <= nSG % nRes ? 1 : 0);
    for (int k = 0; k < here; ++k) {
      ++n;
      zx::pdbinfo2.atomName[n] = "SG";
      zx::pdbinfo2.resName[n] = "CYX";
      zx::pdbinfo3a.resNumb[n] = r;
      float* x = zx::at3(zx::pdbinfo4.atomXYZ, n);
      x[1] = 10.0f * float((n - 1) / 2) + 2.0f * float((n - 1) % 2);
      x[2] = x[3] = 0.0f;
      zx::pair1234.startPairL12[n] = 1;
      zx::pair1234.nPairL12[n] = 0;
    }
    zx::pdbinfo3b.stopAtInRes[r] = n;
  }
  zx::pdbinfo3b.nres = nRes;
  zx::pdbinfo3a.natom = n;
}

TEST(GetSSbonds, CandidateCapacity) {
  // several candidate atoms per residue reach the candidate capacity (49) with fewer than 50
  // residues. Each candidate takes one bond, so 49 candidates make at most 24 bonds: the 25
  // stored bonds cannot be exceeded.
  const struct {
    int nRes, nSG;
    bool stops;
    int nSSbonds;
  } cases[] = {{10, 49, false, 24}, {10, 50, true, 0}, {49, 49, false, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.nRes) + " residues, " + std::to_string(c.nSG) + " SG");
    zxtest::TempRunLog log;
    testing::internal::CaptureStdout();
    fillCandidates(c.nRes, c.nSG);
    int status = -1;
    try {
      zx::getSSbonds();
    } catch (const zx::RunStop& s) {
      status = s.status;
    }
    const std::string stdOut = testing::internal::GetCapturedStdout();
    EXPECT_EQ(zx::ssbond01.nSSbonds, c.nSSbonds);
    if (!c.stops) {
      EXPECT_EQ(status, -1);
      EXPECT_EQ(zx::ssbond01.nSSatom, c.nSG);
      EXPECT_EQ(bonds().back(), std::make_pair(2 * c.nSSbonds - 1, 2 * c.nSSbonds));
      continue;
    }
    EXPECT_EQ(status, zx::exitFatal);
    EXPECT_EQ(zx::ssbond01.nSSatom, zx::nCYSresMAX - 1);  // the 50th was not stored
    EXPECT_NE(log.text().find("ERROR!:initMolecTopSeq01_JV nCYSresMAX is low increase nCYSresMAX in ssbond"),
              std::string::npos);
    EXPECT_NE(stdOut.find("Error: initMolecTopSeq01 nCYSresMAX is low !"), std::string::npos);
  }
}

}  // namespace
