// The cluster pairs of the moving atoms against the lists they stand for: the list engine
// builds the V, C and S lists of the moving atoms as the pair-list rules define them, the
// moving-atom entry point builds the V list and the cluster pairs, and the cluster masks must
// hold exactly the atom pairs of the V and C lists (with their repeats) and the scaled 1-4
// pairs of the short-range term.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "pairlist/nonbondListVCS.h"
#include "records/clusterPairs.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

using AtomPairs = std::vector<std::pair<int, int>>;

// The pairs (lower, higher atom) of the runs of the moving atoms in a list, sorted.
inline AtomPairs listPairs(const int* list, const int* start, const int* count) {
  AtomPairs p;
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    for (int k = start[i]; k < start[i] + count[i]; ++k) p.emplace_back(std::min(i, list[k]), std::max(i, list[k]));
  }
  std::sort(p.begin(), p.end());
  return p;
}

// The pairs of the V masks (which 1), of the V pairs' mask14 (2) or of the C masks (3), sorted.
inline AtomPairs clusterMaskPairs(int which) {
  const zx::Clusterpairs& cp = zx::clusterpairs;
  AtomPairs p;
  for (int ci = 1; ci <= cp.nCluster; ++ci) {
    const int e0 = which == 3 ? cp.cFirst[ci] : cp.vFirst[ci], e1 = which == 3 ? cp.cFirst[ci + 1] : cp.vFirst[ci + 1];
    for (int e = e0; e < e1; ++e) {
      const zx::ClusterPair& q = which == 3 ? cp.cPair[e] : cp.vPair[e];
      EXPECT_GE(q.cj, ci);
      EXPECT_EQ(q.mask14 != 0, which != 3 && e >= cp.v14Start[ci]) << "cluster " << ci << " entry " << e;
      const unsigned mask = which == 2 ? q.mask14 : q.mask;
      for (int bit = 0; bit < 16; ++bit) {
        if (!(mask & (1u << bit))) continue;
        const int a = cp.clusterAtom[ci][bit / 4], b = cp.clusterAtom[q.cj][bit % 4];
        EXPECT_TRUE(a != 0 && b != 0 && (q.cj != ci || bit / 4 < bit % 4)) << "cluster " << ci << " bit " << bit;
        p.emplace_back(std::min(a, b), std::max(a, b));
      }
    }
  }
  std::sort(p.begin(), p.end());
  return p;
}

// The scaled 1-4 pairs the short-range term takes: i driving, j in its scaled 1-4 run, i < j,
// not in one residue with both block names beginning with 'B'; sorted.
inline AtomPairs scaled14Pairs() {
  const zx::Pair1234& q = zx::pair1234;
  AtomPairs p;
  for (int m = 1; m <= zx::moveatom.nmoveatom; ++m) {
    const int i = zx::moveatom.moveAtomList[m];
    if (q.startPairL14V[i] < 1) continue;
    for (int k = q.startPairL14V[i]; k < q.startPairL14V[i] + q.nPairL14V[i]; ++k) {
      const int j = q.pair14VList[k];
      const bool bothB = zx::pdbinfo2.atomBlockName[i].at(1) == 'B' && zx::pdbinfo2.atomBlockName[j].at(1) == 'B';
      if (i < j && !(zx::pdbinfo3a.resNumb[i] == zx::pdbinfo3a.resNumb[j] && bothB)) p.emplace_back(i, j);
    }
  }
  std::sort(p.begin(), p.end());
  return p;
}

// Every atom in one lane of one cluster, no cluster empty.
inline void expectClustersCoverAtoms() {
  const zx::Clusterpairs& cp = zx::clusterpairs;
  std::vector<int> seen(size_t(zx::pdbinfo3a.natom) + 1, 0);
  for (int c = 1; c <= cp.nCluster; ++c) {
    int n = 0;
    for (int l = 0; l < zx::clusterSize; ++l)
      if (const int a = cp.clusterAtom[c][l]; a != 0) ++seen[size_t(a)], ++n;
    EXPECT_GT(n, 0) << "cluster " << c;
  }
  for (int a = 1; a <= zx::pdbinfo3a.natom; ++a) EXPECT_EQ(seen[size_t(a)], 1) << "atom " << a;
}

// The list engine's V, C and S lists of the moving atoms (a counter of its own, the cut-offs
// of the records as they are on entry, left unchanged), then the moving-atom entry point with
// the S list asked for and the whole V list placed (vListHb128Pairs left 0, as a run's set-up
// may have set it); the cluster masks against the lists when both built them.
inline void buildMovingLists(int makeV = 1, int makeC = 1, int makeS = 1) {
  int ncall = 0, v = makeV, c = makeC, s = makeS;
  float rV = zx::pairlvdw.rcutV, rC = zx::paircl.rcutC, rS = zx::pairls.rcutS;
  zx::movingAtomLists(zx::pdbinfo4.atomXYZ, ncall, rV, rC, rS, v, c, s);
  const int totC = zx::paircl.nnbPsC;
  const AtomPairs listV = listPairs(zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV);
  const AtomPairs listC = listPairs(zx::paircl.nbpairListC, zx::paircl.startnbPairLC, zx::paircl.nnbPairLC);

  const int saved = zx::option_par.OPT_SolvGS;
  zx::option_par.OPT_SolvGS = 1;
  zx::pairlvdw.vListHb128Pairs = 0;
  v = makeV, c = makeC, s = makeS;
  zx::initNonBondList(zx::pdbinfo4.atomXYZ, v, c, s);
  zx::option_par.OPT_SolvGS = saved;
  if (makeV == 0) return;
  expectClustersCoverAtoms();
  EXPECT_EQ(clusterMaskPairs(1), listV);
  EXPECT_EQ(zx::clusterpairs.nV, zx::pairlvdw.nnbPsV);
  EXPECT_EQ(clusterMaskPairs(2), scaled14Pairs());
  if (makeC == 1) {
    EXPECT_EQ(clusterMaskPairs(3), listC);
    EXPECT_EQ(zx::paircl.nnbPsC, totC);
  }
}

}  // namespace zxtest
