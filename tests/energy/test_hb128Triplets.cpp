#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "../run/completionRun.h"
#include "energy/hb128Energy.h"
#include "energy/hb128Triplets.h"
#include "energyTestSupport.h"
#include "hb128Fixture.h"
#include "nonBondFixture.h"
#include "records/hbond128.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"

namespace {

using namespace zxtest;

int search(int capacity = zx::nHb128TripMAX) {
  int n = -1;
  zx::getHbTripletAll(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.natom, zx::moveatom.nmoveatom,
                      zx::moveatom.moveAtomList, zx::pairlvdw.nbpairListV,
                      zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV, 3.5f, capacity, n,
                      zx::hb128_03.hbTripYHX, zx::hb128_04.hb128TypeList,
                      zx::hb128_03b.hbTripPar);
  zx::hb128_03.nHBbondHxY = n;
  return n;
}

// O of ASP 44 ... H-N of LYS 48 in 1VII (1.95 Å, 170°), with the CA of LYS 48 and OD1 of
// ASP 44 around.
std::vector<FixAtom> villinHbond() {
  std::vector<FixAtom> out;
  for (const FixAtom& a : villinAtoms())
    if ((a.res == 44 && (a.name == "O" || a.name == "OD1")) ||
        (a.res == 48 && (a.name == "N" || a.name == "H" || a.name == "CA")))
      out.push_back(a);
  return out;
}

class Hb128Triplets : public ::testing::Test {
 protected:
  OutputCapture out;
};

TEST_F(Hb128Triplets, SearchFindsTheBackboneHbondAndItsClass) {
  const std::vector<FixAtom> at = villinHbond();  // O, OD1, N, CA, H
  fillTriplets(at);
  ASSERT_EQ(search(), 1);
  const int* t = zx::hb128_03.hbTripYHX[1];
  EXPECT_EQ(at[size_t(t[1] - 1)].name, "O");
  EXPECT_EQ(at[size_t(t[2] - 1)].name, "H");
  EXPECT_EQ(at[size_t(t[3] - 1)].name, "N");
  EXPECT_EQ(zx::hb128_04.hb128TypeList[1], 1);
  EXPECT_EQ(zx::hb128_03b.hbTripPar[1][1], zx::hb128_02.hb128AB[1][1]);
  EXPECT_EQ(zx::hb128_03b.hbTripPar[1][2], zx::hb128_02.hb128AB[1][2]);
  EXPECT_EQ(zx::hb128_03b.hbTripPar[1][3], 1.9f);
  EXPECT_EQ(zx::hb128_03b.hbTripPar[1][4], 2.0f);
  EXPECT_EQ(zx::hb128_03.hbTripYHX[2][1], 0);  // cleared behind the triplets
  // An acceptor with another name (a side-chain oxygen) makes it class 2.
  zx::pdbinfo2.atomName[t[1]] = "OXT";
  search();
  EXPECT_EQ(zx::hb128_04.hb128TypeList[1], 2);
  // Weights by class.
  zx::setHb128TripWeights(1.5f, 0.75f);
  EXPECT_EQ(zx::hb128_04.hB128WfList[1], 0.75f);
}

TEST_F(Hb128Triplets, SearchDistanceAndMissingDonor) {
  fillTriplets(tripletAt(3.49f, 180.0f));
  EXPECT_EQ(search(), 1);
  fillTriplets(tripletAt(3.5f, 180.0f));
  EXPECT_EQ(search(), 0);
  // A hydrogen without a bonded partner forms no triplet: one warning per search, however
  // many acceptors it meets.
  std::vector<FixAtom> two = tripletAt(2.0f, 170.0f);
  two.push_back({"O", 3, 0.0f, 2.5f, 0.0f});
  fillTriplets(two, true);
  EXPECT_EQ(search(), 0);
  int warnings = 0;
  for (const std::string& rec : out.log())
    if (rec.find("WARNING!") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
  search();
  warnings = 0;
  for (const std::string& rec : out.log())
    if (rec.find("WARNING!") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 2);
}

TEST_F(Hb128Triplets, TooManyTripletsStopTheRun) {
  std::vector<FixAtom> two = tripletAt(2.0f, 170.0f);
  two.push_back({"O", 3, 0.0f, 2.5f, 0.0f});
  fillTriplets(two);
  EXPECT_EQ(search(2), 2);
  try {
    search(1);
    ADD_FAILURE() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_EQ(out.log().back(), "getHb128TrpletAll: ERROR! nHBbondHxYMAX is small !");
}

// The weighted triplet term over the current triplets, at x.
float hbTerm(const std::vector<float>& x, std::vector<float>& f, bool clearAll = true) {
  float e;
  f.assign(x.size(), 3.0f);
  zx::hb128TripletsEforce(x.data(), zx::pdbinfo3a.natom, clearAll, e, f.data());
  f[0] = 0.0f;
  return e;
}

TEST_F(Hb128Triplets, WeightedEnergyAtTheOptimumAndBent) {
  fillTriplets(tripletAt(1.9f, 180.0f));
  ASSERT_EQ(search(), 1);
  zx::setHb128TripWeights(1.5f, 1.0f);
  std::vector<float> f;
  // At the optimum: −Em·w, no force.
  EXPECT_NEAR(hbTerm(recordXyz(), f), -3.0, 1e-6);
  for (size_t k = 1; k < f.size(); ++k) EXPECT_NEAR(f[k], 0.0f, 1e-5);
  EXPECT_NEAR(zx::hb128_04.eHB128[1], -3.0, 1e-6);
  // Bent to 150° at 2.5 Å: w times the kernel's energy, and the forces are −∇E.
  fillTriplets(tripletAt(2.5f, 150.0f));
  search();
  zx::setHb128TripWeights(1.5f, 1.0f);
  const float e = checkForces([](const std::vector<float>& y,
                                 std::vector<float>& g) { return hbTerm(y, g); },
                              recordXyz(), f);
  EXPECT_NEAR(e, 1.5 * -0.256964537, 5e-6);
  // The real villin H-bond, bent to 170°.
  fillTriplets(villinHbond());
  search();
  zx::setHb128TripWeights(1.0f, 1.0f);
  EXPECT_LT(checkForces([](const std::vector<float>& y,
                           std::vector<float>& g) { return hbTerm(y, g); },
                        recordXyz(), f),
            -1.0f);
  // Clearing: all slots, or only those of the current triplets.
  zx::hb128_04.eHB128[2] = 9.0f;
  hbTerm(recordXyz(), f, false);
  EXPECT_EQ(zx::hb128_04.eHB128[2], 9.0f);
  hbTerm(recordXyz(), f, true);
  EXPECT_EQ(zx::hb128_04.eHB128[2], 0.0f);
}

// A cysteine's thiol hydrogen (force-field type HS, the last of the donor-hydrogen types)
// donates: residues 28-34 and 101-107 of 2HHB chain A as two chains, completed by the program
// from the real data files, where HG of Cys 104 lies 3.41 Å from the O of Arg 31. The triplets
// of the single energy, found through the run's V list, hold every pair of HG and an acceptor
// of another residue within the search distance (by the atoms' hb128 types; the cysteine's own
// atoms are its excluded partners), each with SG as donor and the parameters of its HS row;
// HG is never an acceptor.
class Hb128CysteineDonor : public CompletionRunTest {};

TEST_F(Hb128CysteineDonor, ThiolHydrogenDonatesWithItsSulphur) {
  std::string pdb;
  for (const auto& [first, last] : {std::pair{28, 34}, std::pair{101, 107}}) {
    pdb += keepLines(pdbText("2hhb.pdb"), [&](const std::string& l) {
      const int res = std::atoi(field(l, 22, 4).c_str());
      return l.rfind("ATOM", 0) == 0 && field(l, 21, 1) == "A" && res >= first && res <= last;
    });
    pdb += "TER\n";
  }
  ASSERT_EQ(run(pdb + "END\n", "$engCalc\n").status, 0);
  const zx::Pdbinfo2& names = zx::pdbinfo2;
  int hg = 0, sg = 0;
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a) {
    if (names.resName[a] != "CYS") continue;
    if (names.atomName[a] == "HG") hg = a;
    if (names.atomName[a] == "SG") sg = a;
  }
  ASSERT_GT(hg, 0);
  ASSERT_EQ(names.ffAtomName[hg], "HS");
  const int nHX = zx::hb128_01.nHXhb128, hsType = zx::hb128_06.hb128AtType[hg];
  ASSERT_GE(hsType, 1);
  ASSERT_LE(hsType, nHX);
  const float rcut = zx::hb128_07.rcutHb128;
  std::vector<int> expected, found;
  for (int y = 1; y <= zx::pdbinfo3a.natom; ++y) {
    if (zx::hb128_06.hb128AtType[y] <= nHX || zx::pdbinfo3a.resNumb[y] == zx::pdbinfo3a.resNumb[hg]) continue;
    float d2 = 0.0f;
    for (int c = 1; c <= 3; ++c) {
      const float d = zx::at3(zx::pdbinfo4.atomXYZ, y)[c] - zx::at3(zx::pdbinfo4.atomXYZ, hg)[c];
      d2 += d * d;
    }
    if (d2 < rcut * rcut) expected.push_back(y);
  }
  ASSERT_FALSE(expected.empty());
  for (int t = 1; t <= zx::hb128_03.nHBbondHxY; ++t) {
    const int* yhx = zx::hb128_03.hbTripYHX[t];
    EXPECT_NE(yhx[1], hg) << "HG taken as an acceptor";
    if (yhx[2] != hg) continue;
    found.push_back(yhx[1]);
    EXPECT_EQ(yhx[3], sg);
    const int p = (hsType - 1) * zx::hb128_01.nYYhb128 + zx::hb128_06.hb128AtType[yhx[1]] - nHX;
    EXPECT_EQ(zx::hb128_03b.hbTripPar[t][3], zx::hb128_02.hb128RmEm[p][1]);
    EXPECT_EQ(zx::hb128_03b.hbTripPar[t][4], zx::hb128_02.hb128RmEm[p][2]);
  }
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
  // The O of Arg 31 among them, with the HS...O row of the data file.
  const auto arg = std::find_if(expected.begin(), expected.end(), [&](int y) {
    return names.resName[y] == "ARG" && names.atomName[y] == "O";
  });
  EXPECT_NE(arg, expected.end());
}

}  // namespace
