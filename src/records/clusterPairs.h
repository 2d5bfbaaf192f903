// Cluster pairs of the moving atoms: the atoms grouped in clusters of up to four close atoms,
// and the V and C pairs of the moving-atom lists held as 16-bit masks over pairs of clusters,
// for the non-bonded kernels. Built with the V and C lists (pairlist/clusterPairs.h).
//
// A cluster pair (ci, cj) has ci <= cj (each cluster pair once); bit 4a + b of a mask is the
// atom pair (lane a of ci, lane b of cj); in a pair of a cluster with itself only a < b.
#pragma once
#include <cstdint>

#include "records/pairLists.h"
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int clusterSize = 4;       // atoms per cluster
constexpr int nClusterMAX = atomMAX;  // every cluster holds an atom
constexpr int nClusterColMAX = 64 * 64;  // columns of the clusters, at most 64 along x and y
// Every V cluster pair holds a V entry or a scaled 1-4 pair, every C one a C entry.
constexpr int nClusterPairVMAX = nnbpLVMAX + np14MAX;
constexpr int nClusterPairCMAX = nnbpLCMAX;

struct ClusterPair {
  int cj;
  std::uint16_t mask;    // the pairs of the list
  std::uint16_t mask14;  // V pairs: the scaled 1-4 pairs of the short-range term
};

struct Clusterpairs {
  int nCluster;
  int natom;  // atoms 1..natom were clustered
  int vBuild;  // pairlvdw.ncallNBPL of the last V build (0: none)
  int lanesLogged;  // 1 once the kernels' lanes are named on the run log
  int clusterAtom[nClusterMAX + 1][clusterSize];  // 0: an empty lane
  // V pairs of i-cluster c: vFirst[c] .. vFirst[c + 1] - 1, those with scaled 1-4 pairs
  // last (from v14Start[c]); C pairs: cFirst[c] .. cFirst[c + 1] - 1.
  int vFirst[nClusterMAX + 2];
  int v14Start[nClusterMAX + 1];
  int cFirst[nClusterMAX + 2];
  int nV;  // V entries (atom pairs) of the masks
  int nC;  // C entries
  ClusterPair vPair[nClusterPairVMAX + 1];
  ClusterPair cPair[nClusterPairCMAX + 1];

  // Where the clusters were formed: columns of colEdge (x, y) from the cell grid's lo,
  // column (X, Y) = X + nColX·(Y − 1) holding clusters colFirst[col] .. colFirst[col + 1] − 1
  // in increasing z; the coordinates and z ranges at forming.
  float lo[4];
  float colEdge[3];  // Å, the column edge along x at [1] and y at [2]
  float margin;      // Å, the gap margin of the grid
  int nColX, nColY;
  int colFirst[nClusterColMAX + 2];
  float formZlo[nClusterMAX + 1], formZhi[nClusterMAX + 1];
  float formXYZ[3 * atomMAX + 1];
};
ZX_RECORD(Clusterpairs, clusterpairs);

}  // namespace zx
