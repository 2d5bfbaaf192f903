// Fixtures of the pair-list tests: a random cluster in the molecule tables with moving and
// fixed atoms, blocks and hand-filled exclusion lists; the reference input over the tables;
// and the comparison of a built list with its reference runs.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "nonbondListReference.h"
#include "records/ligInfo.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

// Cut-offs and buffers of one build.
struct Cutoffs {
  float rcutV, rcutC, rcutS, drV, drC, drS;
};

inline void setCutoffs(const Cutoffs& k) {
  zx::pairlvdw.rcutV = k.rcutV;
  zx::paircl.rcutC = k.rcutC;
  zx::pairls.rcutS = k.rcutS;
  zx::pairlvdw.drV = k.drV;
  zx::paircl.drC = k.drC;
  zx::pairls.drS = k.drS;
}

inline void setFullCapacities() {
  zx::pairlvdw.nnbpLVMAX = zx::nnbpLVMAX;
  zx::paircl.nnbpLCMAX = zx::nnbpLCMAX;
  zx::pairls.nnbpLSMAX = zx::nnbpLSMAX;
}

inline float dist2(int i, int j) {
  const float* xi = zx::at3(zx::pdbinfo4.atomXYZ, i);
  const float* xj = zx::at3(zx::pdbinfo4.atomXYZ, j);
  const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
  return dx * dx + dy * dy + dz * dz;
}

// n atoms in a cube of edge `edge` Å around a few dense clumps, plus `far` atoms up to 30 Å
// outside it; residues of 8 atoms; block names from a small set, some beginning with 'B';
// about 70 % moving atoms, listed in a shuffled order when `shuffled`; 1-2 partners for every
// atom and 1-3 and 1-4 partners for the moving atoms, drawn among near atoms so that some lie
// on each side of the exclusion thresholds, with their runs stored in a random order.
inline void makeCluster(unsigned seed, int n, float edge, int far, bool shuffled) {
  std::mt19937 rng(seed);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  const int natom = n + far;
  zx::pdbinfo3a.natom = natom;
  const zx::Text<4> blocks[] = {"BB1 ", "BB1 ", "BB2 ", "SC1 ", "SC1 ", "AB1 "};
  float clump[4][4];
  for (auto& c : clump)
    for (int k = 1; k <= 3; ++k) c[k] = uni(0.0f, edge);
  for (int a = 1; a <= natom; ++a) {
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, a);
    const bool inClump = a <= n && a % 3 == 0;
    for (int k = 1; k <= 3; ++k) {
      if (a > n) x[k] = uni(-30.0f, edge + 30.0f);
      else if (inClump) x[k] = clump[a % 4][k] + uni(-2.5f, 2.5f);
      else x[k] = uni(0.0f, edge);
    }
    zx::pdbinfo3a.resNumb[a] = (a - 1) / 8 + 1;
    zx::pdbinfo2.atomBlockName[a] = blocks[rng() % 6];
    zx::moveatom.mvFlag[a] = rng() % 10 < 7 ? 1 : 0;
  }
  std::vector<int> moving;
  for (int a = 1; a <= natom; ++a)
    if (zx::moveatom.mvFlag[a] == 1) moving.push_back(a);
  if (shuffled) std::shuffle(moving.begin(), moving.end(), rng);
  zx::moveatom.nmoveatom = int(moving.size());
  for (size_t m = 0; m < moving.size(); ++m) zx::moveatom.moveAtomList[m + 1] = moving[m];

  // Exclusion runs, filled atom by atom in a random order of atoms.
  std::vector<int> order(static_cast<size_t>(natom));
  for (int a = 1; a <= natom; ++a) order[size_t(a - 1)] = a;
  std::shuffle(order.begin(), order.end(), rng);
  zx::Pair1234& p = zx::pair1234;
  int n12 = 0, n13 = 0, n14 = 0;
  auto fill = [&](int i, float range, int most, int* list, int* start, int* count, int& tot) {
    std::vector<int> near;
    for (int j = 1; j <= natom; ++j)
      if (j != i && dist2(i, j) < range * range) near.push_back(j);
    std::shuffle(near.begin(), near.end(), rng);
    const int take = std::min(int(near.size()), int(rng() % unsigned(most + 1)));
    start[i] = take > 0 || rng() % 2 ? tot + 1 : 0;  // an empty run may still have a start
    count[i] = take;
    for (int t = 0; t < take; ++t) list[++tot] = near[size_t(t)];
  };
  for (int i : order) {
    fill(i, 3.0f, 3, p.pair12List, p.startPairL12, p.nPairL12, n12);
    if (zx::moveatom.mvFlag[i] != 1) continue;
    fill(i, 4.2f, 6, p.pair13List, p.startPairL13, p.nPairL13, n13);
    fill(i, 5.2f, 8, p.pair14List, p.startPairL14, p.nPairL14, n14);
  }
}

// Spreads the atoms of a cluster far apart (the exclusions stay as they were drawn): residue
// r moved by (r mod 7)·60 Å along x and (r mod 4)·45 Å along y, so that the box passes 60
// cells of 2.5 Å on two axes, and the last residue by `farOff` Å along z.
inline void spreadResidues(float farOff) {
  const int last = zx::pdbinfo3a.resNumb[zx::pdbinfo3a.natom];
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a) {
    const int r = zx::pdbinfo3a.resNumb[a];
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, a);
    x[1] += float(r % 7) * 60.0f;
    x[2] += float(r % 4) * 45.0f;
    if (r == last) x[3] += farOff;
  }
}

// A random cluster (makeCluster) with the full list capacities and the cut-offs `cut`.
inline void setUpCluster(unsigned seed, int n, float edge, int far, bool shuffled, const Cutoffs& cut) {
  makeCluster(seed, n, edge, far, shuffled);
  setFullCapacities();
  setCutoffs(cut);
}

inline RefInput tablesInput(std::vector<int> drive, const int* own, const Cutoffs& k, bool doV, bool doC,
                            bool doS) {
  const zx::Pair1234& p = zx::pair1234;
  return RefInput{zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.natom, zx::pdbinfo3a.resNumb, zx::pdbinfo2.atomBlockName,
                  std::move(drive), own,
                  {p.pair12List, p.startPairL12, p.nPairL12}, {p.pair13List, p.startPairL13, p.nPairL13},
                  {p.pair14List, p.startPairL14, p.nPairL14},
                  k.rcutV, k.rcutC, k.rcutS, k.drV, k.drC, k.drS, doV, doC, doS};
}

inline std::vector<int> movingDrive() {
  return std::vector<int>(zx::moveatom.moveAtomList + 1, zx::moveatom.moveAtomList + zx::moveatom.nmoveatom + 1);
}

inline std::vector<int> ligandDrive() {
  return std::vector<int>(zx::liginfo03.atomInLigList + 1, zx::liginfo03.atomInLigList + zx::liginfo03.nAtomInLig + 1);
}

// A built list against its reference runs: positions, counts and entries of the driving
// atoms, nothing for the other atoms, the total, and zeros past the total up to `clearTo`.
inline void expectList(const char* name, const std::vector<int>& drive, const std::vector<std::vector<int>>& ref,
                       const int* list, const int* start, const int* count, int total, int clearTo) {
  SCOPED_TRACE(name);
  std::vector<bool> driving(size_t(zx::pdbinfo3a.natom) + 1, false);
  int pos = 0;
  long mismatches = 0;
  for (size_t m = 0; m < drive.size(); ++m) {
    const int i = drive[m];
    driving[size_t(i)] = true;
    ASSERT_EQ(start[i], pos + 1) << "first position of atom " << i;
    ASSERT_EQ(count[i], int(ref[m].size())) << "count of atom " << i;
    for (size_t k = 0; k < ref[m].size(); ++k)
      if (list[pos + 1 + int(k)] != ref[m][k] && ++mismatches < 5)
        ADD_FAILURE() << "atom " << i << " partner " << k + 1 << ": " << list[pos + 1 + int(k)] << " expected "
                      << ref[m][k];
    pos += int(ref[m].size());
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(total, pos);
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a)
    if (!driving[size_t(a)]) {
      EXPECT_EQ(start[a], 0) << "atom " << a;
      EXPECT_EQ(count[a], 0) << "atom " << a;
    }
  for (int k = total + 1; k <= clearTo; ++k)
    if (list[k] != 0) {
      ADD_FAILURE() << "entry " << k << " past the total is " << list[k];
      break;
    }
}

inline void expectMovingLists(const RefLists& ref, const std::vector<int>& drive, bool v, bool c, bool s,
                              int clearTo = 0) {
  if (v)
    expectList("V", drive, ref.v, zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV,
               zx::pairlvdw.nnbPsV, clearTo);
  if (c)
    expectList("C", drive, ref.c, zx::paircl.nbpairListC, zx::paircl.startnbPairLC, zx::paircl.nnbPairLC,
               zx::paircl.nnbPsC, clearTo);
  if (s)
    expectList("S", drive, ref.s, zx::pairls.nbpairListS, zx::pairls.startnbPairLS, zx::pairls.nnbPairLS,
               zx::pairls.nnbPsS, clearTo);
}

}  // namespace zxtest
