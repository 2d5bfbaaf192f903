// The working state of one build of the cluster pairs, shared by the forming of the clusters
// (clusterForming.cpp), the partners from the topology (clusterPartners.cpp) and the pair
// search (clusterPairs.cpp); nothing outside them reads it.
#pragma once
#include <cstdint>

#include "pairlist/cellGrid.h"
#include "pairlist/clusterPairs.h"

namespace zx::clusterbuild {

const float colEdge = 4.0f;  // Å, the edge of a column along x and y (or longer, see nColAxisMAX)
constexpr int nColAxisMAX = 64;      // columns along x and along y
const float emptyLaneCoord = 1.0e15f;                // Å, the coordinates of an empty lane

// The build's view of one cluster.
struct Lanes {
  float x[clusterSize], y[clusterSize], z[clusterSize];
  int atom[clusterSize];
  float atomF[clusterSize];  // the atom numbers as floats (exact: below 2^24), 0 for an empty lane
  int row[clusterSize];   // first word of the row of V entries of a driving atom (0 for others)
  // The atom's column in the rows, its slot on the grid − 1: word col / 64 and bit col % 64
  // (0 and 0 for an empty lane).
  int colWord[clusterSize];
  std::uint64_t colBit[clusterSize];
  unsigned real;       // lanes that hold an atom
  unsigned realRows;   // the pair bits 4a .. 4a + 3 of each such lane a (as the i-cluster)
  unsigned realCols;   // the pair bits 4a + b of each such lane b (as the j-cluster)
  // The pair bits of the lanes whose atom is of side 1 (2) of ClusterPairInput::vSide, as the
  // i-cluster (rows) and as the j-cluster (cols); without vSide every pair is one of side 1
  // with side 2 (side1Rows, side2Cols all pairs, the others none).
  unsigned side1Rows, side2Rows, side1Cols, side2Cols;
  bool simple;         // every atom drives and has ownership flag 1
  int bResLo, bResHi;  // residues of the atoms whose block begins with 'B' (lo > hi: none)
};

struct Box {
  float lo[3], hi[3];  // Å, x y z
};

// The boxes of the clusters by axis (lo[k][c], hi[k][c]) for packs of consecutive clusters,
// with room for a pack of 16 past the last.
struct BoxLanes {
  float lo[3][nClusterMAX + 17], hi[3][nClusterMAX + 17];
};

// The marks of the current i-cluster on one atom, valid while stamp is that cluster: in
// p14 bit a when the atom is the scaled 1-4 partner of lane a; in partner (owner) bits
// 3a .. 3a + 2 the kinds 1-2, 1-3, 1-4 of the atom as a partner in the runs of lane a's atom
// (as the owner of a run that holds lane a's atom).
struct AtomMark {
  int stamp;
  unsigned p14, partner, owner;
};

// The scratch arrays of a build (not a record: nothing reads them between builds).
struct Scratch {
  Lanes lanes[nClusterMAX + 1];
  Box box[nClusterMAX + 1];
  BoxLanes boxLanes;
  // The z bounds of the clusters at forming (Clusterpairs::formZlo, formZhi), with room for
  // a pack of 16 past the last.
  float formZlo[nClusterMAX + 17], formZhi[nClusterMAX + 17];
  Box colBox[nClusterColMAX + 1];  // x and y of the clusters of each column
  // The exclusion marks that each atom a of an i-cluster sets (markExclusions), kept from
  // build to build while their inputs are those of partnerInput: on atom markAtom[k] the kinds
  // markKinds[k] (1: 1-2, 2: 1-3, 4: 1-4) as a partner in the runs of a (a driving atom) in
  // bits 0 .. 2 and as the owner of a run that holds a in bits 3 .. 5, k = markFirst[a] ..
  // markFirst[a + 1] - 1.
  int markFirst[atomMAX + 2];
  int markAtom[2 * (np12MAX + np13MAX + np14MAX) + 1];
  unsigned char markKinds[2 * (np12MAX + np13MAX + np14MAX) + 1];
  AtomMark mark[atomMAX + 1];
  int clusterOf[atomMAX + 1], laneOf[atomMAX + 1];
  bool driving[atomMAX + 1];
  int colX[atomMAX + 1], colY[atomMAX + 1];  // the column of each atom
  int colAtom[atomMAX + 1];  // atoms of one column while it is cut into clusters
  // The slots of the atoms by column while the clusters are formed: those of column col at
  // colSlot[colSlotFirst[col − 1] .. colSlotFirst[col] − 1] (from 1 for column 1).
  int colSlot[atomMAX + 1];
  int colSlotFirst[nClusterColMAX + 2];
  float colZ[atomMAX + 1];
  // The scaled 1-4 pairs of the short-range term (i a driving atom, j in its scaled 1-4 run,
  // i < j, not in one residue with both block names beginning with 'B'): atoms s14I[k],
  // s14J[k], k = 1 .. n14Pairs, in driving-list and run order.
  int n14Pairs;
  int s14I[np14MAX + 1], s14J[np14MAX + 1];
  // The scaled 1-4 pairs of the short-range term by their lower cluster: atoms e14Lower[k]
  // (in that cluster) and e14Upper[k], k = e14First[c] .. e14First[c + 1] - 1.
  int e14First[nClusterMAX + 2];
  int e14Lower[np14MAX + 1], e14Upper[np14MAX + 1];
  int seenStamp[nClusterMAX + 1];  // the i-cluster that last examined each cluster
  // The candidate j-clusters of the current i-cluster in scan order, 2 kj + 1 for those as far
  // as farGap2 or more, 2 kj for the others (each group of four writes four, some past the last).
  int candidate[nClusterMAX + 4];
  int markStamp[nClusterMAX + 1];  // the last i-cluster that marked an atom of each cluster
  ClusterPair pairs14[np14MAX + 1];  // the V pairs with 1-4 bits of the current i-cluster
  // The V entries of the build as bits of a table: a row of rowWords words for each owner
  // (the driving atoms in driving-list order, rank m at words (m − 1)·rowWords ..), the
  // partner at bit slot − 1 of the row. The placement clears the words it reads; words up to
  // dirtyWords may still hold bits of a build that stopped before its placement.
  int rankOf[atomMAX + 1];
  int nEntries;  // V entries set
  int rowWords;
  long dirtyWords;
  std::uint64_t vBits[long(atomMAX) * ((atomMAX + 63) / 64)];
};
inline Scratch scratch;

// The inputs of the exclusion marks and of the scaled 1-4 pairs of the last build that
// collected them: the atom count, the driving atoms, the 1-2, 1-3, 1-4 and scaled 1-4 runs
// (positions 1 .. listEnd of each list, the last one a run reads), the residues and blocks;
// valid false when there are none to compare (a list read past the copy, a scaled 1-4 partner
// outside the atoms).
struct PartnerInput {
  bool valid;
  int natom, nDrive;
  int driveList[atomMAX + 1];
  int start[4][atomMAX + 1], count[4][atomMAX + 1];
  int listEnd[4];
  int list[4][np14MAX + 1];
  int resNumb[atomMAX + 1];
  Text<4> block[atomMAX + 1];
};
inline PartnerInput partnerInput;

// Forms the clusters from the atoms of grid g and stores their forming state in clusterpairs.
void formClusters(const CellGrid& g, const float* xyz, int natom);
// The largest move of an atom along an axis since the clusters were formed.
float driftSinceForming(const float* xyz, int natom);
// The lanes, boxes and flags of every cluster and the column boxes, at in.xyz, with the
// atoms' rows and columns of the V entries (slots on grid g).
void fillLanes(const CellGrid& g, const ClusterPairInput& in);
// The exclusion marks that each atom sets (Scratch::markFirst) and the scaled 1-4 pairs of
// the short-range term (Scratch::s14I, s14J), collected anew only when their inputs differ
// from those of the last collection (PartnerInput).
void collectPartners(const ClusterPairInput& in);
// The scaled 1-4 pairs of the short-range term (collectPartners), by lower cluster.
void collectScaled14();

// The marks of ci on an atom, started empty when they were another cluster's. Without a
// branch on the stamp, which the processor cannot foresee (the cluster of an atom marked by
// ci before holds markStamp ci already).
inline AtomMark& markOf(int atom, int ci) {
  AtomMark& m = scratch.mark[atom];
  const unsigned keep = 0u - unsigned(m.stamp == ci);
  m = AtomMark{ci, m.p14 & keep, m.partner & keep, m.owner & keep};
  scratch.markStamp[scratch.clusterOf[atom]] = ci;
  return m;
}

// The marks of ci: the partners in the runs of its driving atoms and the owners of runs that
// hold its atoms.
void markExclusions(int ci);

}  // namespace zx::clusterbuild
