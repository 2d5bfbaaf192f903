// The cluster pairs of the moving atoms (record clusterpairs), built with their V and C lists
// on the same cell grid: the same pairs as the lists, as masks over pairs of 4-atom clusters.
//
// Clusters: the box of the grid is cut in columns of 4 Å along x and y (longer where that
// would make more than 64 of them); the atoms of a column, sorted by z, are cut into clusters
// of four (the last one of a column may hold fewer): boxes of about 4 x 4 x 3 Å, which hold
// more of their pairs within a cut-off than longer ones. A C build forms the clusters anew; a V build alone keeps them (its masks refer to
// the clusters of the C pairs) unless there are none for these atoms yet.
//
// Each cluster pair is examined once (half shell: ci <= cj), by the gap of the two clusters'
// bounding boxes, then pair by pair with the rules of the list build: a pair is in the V
// (C) masks exactly when the V (C) list of its owner holds it (and twice, as two entries,
// when both atoms own it). The scaled 1-4 pairs of the short-range term (i a driving atom,
// j in its scaled 1-4 run, i < j, not in one residue with both block names beginning with
// 'B') are set in mask14 of the V pair of their clusters (an entry of its own when no V pair
// of those clusters exists, and one more for a partner listed twice).
#pragma once
#include "pairlist/cellGrid.h"
#include "pairlist/pairRules.h"
#include "records/clusterPairs.h"

namespace zx {

struct ClusterPairInput : ListBuildInput {
  PartnerRuns scaled14;  // the scaled 1-4 runs of the short-range term
  int capacityC;         // capacity of the C list: its entries must fit it
  int capacityV;         // capacity of the V list
  // The V entries placed (placeVList): every one when null, else only those of an atom of
  // side 1 with an atom of side 2 (side[atom] 0, 1 or 2); the others are counted all the same.
  const unsigned char* vSide = nullptr;
};

// V masks when doV, and C masks with them when doC (nothing without doV), on grid g (filled
// from in.xyz). A V build without clusters for these atoms builds the C masks too. Stops
// the run, after the report of the C list, when the C entries would pass capacityC.
void buildClusterPairs(const CellGrid& g, const ClusterPairInput& in, bool doV, bool doC);

// The V list of the last V build of the cluster pairs in the order the list scan gives it:
// the runs of the driving atoms in driving-list order, each run by the partners' slots on g
// (the grid of the build); with in.vSide only the entries of a side-1 atom with a side-2
// atom, in the same order. Writes list[1..placed], start and count of the driving atoms (the
// caller has cleared the others) and returns the entries placed. The V build has stopped the run
// already when its entries would pass capacityV.
int placeVList(const CellGrid& g, const ClusterPairInput& in, int* list, int* start, int* count);

}  // namespace zx
