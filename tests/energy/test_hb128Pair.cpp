// The hb128 pair lookup without donor and class, and the older triplet search with its
// per-atom donors and its capacity.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "energy/hb128Pair.h"
#include "energy/hb128Triplets.h"
#include "energyTestSupport.h"
#include "hb128Fixture.h"
#include "io/stop.h"

namespace {

using namespace zxtest;

class Hb128Pair : public ::testing::Test {
 protected:
  OutputCapture out;
};

// O (acceptor 1), H, N of one triplet at 2 Å and 170°, a second acceptor O 2.5 Å from the
// H and a side-chain acceptor OD1 (acceptor 2) 3 Å from it.
std::vector<FixAtom> twoAcceptors() {
  std::vector<FixAtom> at = tripletAt(2.0f, 170.0f);
  at.push_back({"O", 3, 0.0f, 2.5f, 0.0f});
  at.push_back({"OD1", 4, 0.0f, -3.0f, 0.0f});
  return at;
}

TEST_F(Hb128Pair, PairsOfAHydrogenAndAnAcceptorInEitherOrder) {
  fillTriplets(twoAcceptors());  // 1 O, 2 H, 3 N, 4 O, 5 OD1
  struct Case {
    int i, j, found;
    float rMin, eMin;
    int p;  // pair position of A and B
  } cases[] = {
      {1, 2, 1, 1.9f, 2.0f, 1}, {2, 1, 1, 1.9f, 2.0f, 1}, {2, 5, 1, 1.8f, 1.5f, 2},
      {1, 4, 0, 0, 0, 0},       {3, 1, 0, 0, 0, 0},       {2, 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    float rMin = -1, eMin = -1, A = -1, B = -1;
    int found = -1;
    zx::getHb128ijPar(c.i, c.j, rMin, eMin, A, B, found);
    EXPECT_EQ(found, c.found) << c.i << " " << c.j;
    EXPECT_EQ(rMin, c.rMin) << c.i << " " << c.j;
    EXPECT_EQ(eMin, c.eMin) << c.i << " " << c.j;
    EXPECT_EQ(A, c.p > 0 ? zx::hb128_02.hb128AB[c.p][1] : 0.0f) << c.i << " " << c.j;
    EXPECT_EQ(B, c.p > 0 ? zx::hb128_02.hb128AB[c.p][2] : 0.0f) << c.i << " " << c.j;
    // the triplet lookup gives the same values when the hydrogen has its donor
    int Y, H, X, foundT, cls;
    float r2, e2, A2, B2;
    zx::getHb128ijkTripPar(c.i, c.j, Y, H, X, r2, e2, A2, B2, foundT, cls);
    EXPECT_EQ(foundT, c.found);
    EXPECT_EQ(r2, rMin);
    EXPECT_EQ(B2, B);
  }
  // without a donor the pair still has its parameters; the triplet lookup has none
  fillTriplets(twoAcceptors(), true);
  float rMin, eMin, A, B;
  int found;
  zx::getHb128ijPar(1, 2, rMin, eMin, A, B, found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(rMin, 1.9f);
}

// Runs of V partners much longer than one test chunk: the pairs the search visits are those
// of a hydrogen and an acceptor (either way round) closer than the cut-off, in run order.
TEST_F(Hb128Pair, LongRunsVisitTheirPartnersInRunOrder) {
  fillTriplets(twoAcceptors());  // the types and parameters; atoms set below
  const int natom = 300, nHX = zx::hb128_01.nHXhb128;
  std::vector<float> xyz(3 * natom + 1);
  for (int i = 1; i <= natom; ++i) {
    zx::hb128_06.hb128AtType[i] = (i * 7) % 4;  // none, H, O, OD1 in turn
    for (int c = 1; c <= 3; ++c) xyz[size_t(3 * i - 3 + c)] = float((i * (11 + 5 * c)) % 7) - 3.0f;
  }
  // Two driving atoms, a hydrogen and an acceptor, each with a run of 250 partners in a
  // scrambled order; a run of 1 and an empty run besides.
  const int drive[5] = {0, 3, 2, 5, 4};  // types 1 (H), 2 (O), 3, 0
  std::vector<int> listV(1), startV(natom + 1, 1), countV(natom + 1, 0);
  for (int m = 1; m <= 4; ++m) {
    const int i = drive[m], n = m <= 2 ? 250 : m == 3 ? 1 : 0;
    startV[size_t(i)] = int(listV.size());
    countV[size_t(i)] = n;
    for (int k = 0; k < n; ++k) listV.push_back(6 + (k * 37) % 290);
  }
  const float rcut = 3.5f;
  std::vector<std::pair<int, int>> got, want;
  zx::forHb128Vpairs(xyz.data(), 4, drive, listV.data(), startV.data(), countV.data(), rcut,
                     [&](int i, int j) { got.emplace_back(i, j); });
  for (int m = 1; m <= 4; ++m) {
    const int i = drive[m], ti = zx::hb128_06.hb128AtType[i];
    for (int k = startV[size_t(i)]; k < startV[size_t(i)] + countV[size_t(i)]; ++k) {
      const int j = listV[size_t(k)], tj = zx::hb128_06.hb128AtType[j];
      float d2 = 0.0f;
      for (int c = 1; c <= 3; ++c) {
        const float d = xyz[size_t(3 * j - 3 + c)] - xyz[size_t(3 * i - 3 + c)];
        d2 += d * d;
      }
      if (ti != 0 && tj != 0 && (ti <= nHX) != (tj <= nHX) && d2 < rcut * rcut) want.emplace_back(i, j);
    }
  }
  EXPECT_GT(want.size(), 40u);
  EXPECT_EQ(got, want);
}

class Hb128XHY : public Hb128Pair {
 protected:
  // The older search over the V list with types by name and donor N for the hydrogen.
  int searchXHY(int capacity) {
    for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
      zx::pdbinfo2.ffAtomName[i] = std::string_view(zx::pdbinfo2.atomName[i].view().substr(0, 2));
      donorOf[i] = zx::pdbinfo2.atomName[i] == "H" ? 3 : 0;
    }
    int n = -1;
    zx::getHbXHYtriplet(zx::pdbinfo4.atomXYZ, zx::pdbinfo2.ffAtomName, zx::moveatom.nmoveatom,
                        zx::moveatom.moveAtomList, zx::pairlvdw.nbpairListV,
                        zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV, donorOf, 3.5f,
                        capacity, n, trip, par);
    return n;
  }
  int donorOf[8] = {};
  int trip[4][3 + 1] = {};
  float par[4][4 + 1] = {};
};

TEST_F(Hb128XHY, TripletsTakeTheirDonorFromTheArrayAndKeepTheSlotsBehind) {
  fillTriplets(twoAcceptors());
  trip[3][1] = 77;  // behind the triplets: not cleared
  ASSERT_EQ(searchXHY(3), 3);
  // in V-list order: the run of O 1 meets H 2 (H is the partner), the run of H 2 meets
  // OD1 5 and O 4 (H is the driving atom)
  const int want[3][3 + 1] = {{0, 1, 2, 3}, {0, 5, 2, 3}, {0, 4, 2, 3}};
  for (int k = 1; k <= 3; ++k)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(trip[k][c], want[k - 1][c]) << k << " " << c;
  EXPECT_EQ(par[1][1], 1.9f);  // (Rmin, Em, A, B)
  EXPECT_EQ(par[1][2], 2.0f);
  EXPECT_EQ(par[1][3], zx::hb128_02.hb128AB[1][1]);
  EXPECT_EQ(par[1][4], zx::hb128_02.hb128AB[1][2]);
  EXPECT_EQ(par[2][1], 1.8f);
  fillTriplets(tripletAt(2.0f, 170.0f));
  EXPECT_EQ(searchXHY(3), 1);
  EXPECT_EQ(trip[3][1], 4);  // left from the last search
}

TEST_F(Hb128XHY, ATripletPastTheCapacityStopsTheRun) {
  fillTriplets(twoAcceptors());
  try {
    searchXHY(2);
    ADD_FAILURE() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_EQ(out.log().back(), "getHbXHYtriplet: ERROR! nHBbondHxYMAX is small ! 2");
}

}  // namespace
