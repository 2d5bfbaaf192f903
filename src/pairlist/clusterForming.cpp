/*
 * Groups the atoms into clusters of clusterSize and fills the per-build view of them. formClusters
 * sorts the grid slots into x–y columns, orders each column by z, cuts it into clusters and stores
 * that forming state in clusterpairs. driftSinceForming measures how far the atoms have moved
 * since then. fillLanes runs on every build, after scratch.rowWords is set, and turns that state
 * into the lanes, bit masks and boxes that the pair scan reads.
 */
#include <algorithm>
#include <cmath>

#include "pairlist/clusterBuild.h"
#include "pairlist/pairRules.h"
#include "records/clusterPairs.h"

namespace zx::clusterbuild {

// Forms the clusters from the atoms of grid g and stores their forming state.
void formClusters(const CellGrid& g, const float* xyz, int natom) {
  Clusterpairs& cp = clusterpairs;
  for (int k = 1; k <= 3; ++k) cp.lo[k] = g.lo[k];
  cp.margin = g.margin;
  int nCol[3];
  for (int k = 1; k <= 2; ++k) {
    const float span = g.hi[k] - g.lo[k];
    // Columns are at least colEdge wide and widen so that at most nColAxisMAX fit. A 300 Å span
    // gives an edge of 300 / 63.5 ≈ 4.72 and trunc(63.5) + 1 = 64 columns; a 10 Å span gives an
    // edge of 4 and 3 columns.
    cp.colEdge[k] = std::max(colEdge, span / (float(nColAxisMAX) - 0.5f));
    nCol[k] = truncWithin(span / cp.colEdge[k], 0, nColAxisMAX - 1) + 1;
  }
  cp.nColX = nCol[1];
  cp.nColY = nCol[2];
  // The column of each atom along x and y.
  auto columnOf = [&](int k, float v) { return truncWithin((v - cp.lo[k]) / cp.colEdge[k], 0, nCol[k] - 1) + 1; };
  for (int a = 1; a <= natom; ++a) {
    scratch.colX[a] = columnOf(1, at3(xyz, a)[1]);
    scratch.colY[a] = columnOf(2, at3(xyz, a)[2]);
  }
  // The slots of the atoms by column, each column's in increasing slot order.
  const int nColumn = cp.nColX * cp.nColY;
  int* next = scratch.colSlotFirst;
  // A counting sort: next first holds the count of each column, then its first position in
  // colSlot. The extra entry keeps the prefix loop over nColumn + 1 columns in range.
  std::fill(next + 1, next + nColumn + 2, 0);
  auto columnOfSlot = [&](int k) {
    const int a = g.slotAtom[k];
    return scratch.colX[a] + cp.nColX * (scratch.colY[a] - 1);
  };
  for (int k = 1; k <= natom; ++k) ++next[columnOfSlot(k)];
  int end = 1;
  for (int col = 1; col <= nColumn + 1; ++col) {
    const int n = next[col];
    next[col] = end;
    end += n;
  }
  for (int k = 1; k <= natom; ++k) scratch.colSlot[next[columnOfSlot(k)]++] = k;
  // next[col] is now the first slot of column col + 1.
  int nc = 0;
  for (int Y = 1; Y <= cp.nColY; ++Y)
    for (int X = 1; X <= cp.nColX; ++X) {
      const int col = X + cp.nColX * (Y - 1);
      cp.colFirst[col] = nc + 1;
      // The atoms of the column in slot order (by cell, the cells in increasing z), inserted by
      // z (the moves are short).
      int n = 0;
      // The slots of column col run from next[col − 1], the end of the column before, up to
      // next[col].
      for (int q = col > 1 ? next[col - 1] : 1; q < next[col]; ++q) {
        const int k = scratch.colSlot[q];
        const float z = at3(g.slotXYZ, k)[3];
        int p = n++;
        for (; p > 0 && scratch.colZ[p - 1] > z; --p) {
          scratch.colZ[p] = scratch.colZ[p - 1];
          scratch.colAtom[p] = scratch.colAtom[p - 1];
        }
        scratch.colZ[p] = z;
        scratch.colAtom[p] = g.slotAtom[k];
      }
      // The last cluster of a column is padded with atom 0. Six sorted atoms give one cluster of
      // atoms 0–3 and one of 4, 5, 0, 0; the second takes its formZhi from colZ[5].
      for (int p = 0; p < n; p += clusterSize) {
        ++nc;
        for (int l = 0; l < clusterSize; ++l) cp.clusterAtom[nc][l] = p + l < n ? scratch.colAtom[p + l] : 0;
        cp.formZlo[nc] = scratch.colZ[p];
        cp.formZhi[nc] = scratch.colZ[std::min(p + clusterSize, n) - 1];
      }
    }
  // The closing entry lets colFirst[col + 1] end the clusters of the last column.
  cp.colFirst[cp.nColX * cp.nColY + 1] = nc + 1;
  cp.nCluster = nc;
  cp.natom = natom;
  // The forming positions are what driftSinceForming compares against on later builds that do not
  // re-form the clusters.
  std::copy(xyz + 1, xyz + 3 * natom + 1, cp.formXYZ + 1);
}

// The largest move of an atom along an axis since the clusters were formed.
float driftSinceForming(const float* xyz, int natom) {
  float d = 0.0f;
  // This is a per-coordinate maximum, not a distance; the caller widens its search window by it.
  for (int k = 1; k <= 3 * natom; ++k) d = std::max(d, std::fabs(xyz[k] - clusterpairs.formXYZ[k]));
  return d;
}

void fillLanes(const CellGrid& g, const ClusterPairInput& in) {
  const Clusterpairs& cp = clusterpairs;
  // driving is cleared only for atoms 1..in.natom. rankOf keeps old values for the other atoms and
  // is read only for driving atoms.
  std::fill(scratch.driving + 1, scratch.driving + in.natom + 1, false);
  for (int m = 1; m <= in.nDrive; ++m) {
    scratch.driving[in.driveList[m]] = true;
    scratch.rankOf[in.driveList[m]] = m;
  }
  for (int c = 1; c <= cp.nCluster; ++c) {
    Lanes& L = scratch.lanes[c];
    Box& B = scratch.box[c];
    L.real = L.realRows = L.realCols = 0;
    // Without vSide every lane counts as side 1 in its rows and side 2 in its columns, so
    // sidePairs places every pair.
    L.side1Rows = L.side2Cols = in.vSide != nullptr ? 0u : 0xFFFFu;
    L.side2Rows = L.side1Cols = 0;
    L.simple = true;
    L.bResLo = 1 << 30;
    L.bResHi = -(1 << 30);
    for (int k = 0; k < 3; ++k) {
      B.lo[k] = 1.0e30f;
      B.hi[k] = -1.0e30f;
    }
    for (int l = 0; l < clusterSize; ++l) {
      const int a = cp.clusterAtom[c][l];
      L.atom[l] = a;
      L.atomF[l] = float(a);
      L.row[l] = L.colWord[l] = 0;
      L.colBit[l] = 0;
      if (a == 0) {
        // These far-out coordinates keep empty lanes beyond every distance threshold, and they
        // stay out of the cluster box.
        L.x[l] = L.y[l] = L.z[l] = emptyLaneCoord;
        continue;
      }
      // This is the word offset of the atom's row in vBits; a non-driving atom keeps 0, the row of
      // rank 1.
      if (scratch.driving[a]) L.row[l] = (scratch.rankOf[a] - 1) * scratch.rowWords;
      const int col = g.atomSlot[a] - 1;
      L.colWord[l] = col >> 6;
      L.colBit[l] = std::uint64_t(1) << (col & 63);
      scratch.clusterOf[a] = c;
      scratch.laneOf[a] = l;
      L.real |= 1u << l;
      // Lane 2 sets realRows bits 8–11 (0xF00) and realCols 0x4444, where bit 4a + b stands for
      // lane a of the i-cluster with lane b of the j-cluster.
      L.realRows |= 0xFu << (4 * l);
      L.realCols |= 0x1111u << l;
      if (in.vSide != nullptr) {
        const unsigned one = in.vSide[a] == 1 ? 1u : 0u, two = in.vSide[a] == 2 ? 1u : 0u;
        L.side1Rows |= (0xFu * one) << (4 * l);
        L.side2Rows |= (0xFu * two) << (4 * l);
        L.side1Cols |= (0x1111u * one) << l;
        L.side2Cols |= (0x1111u * two) << l;
      }
      const float* xa = at3(in.xyz, a);
      L.x[l] = xa[1], L.y[l] = xa[2], L.z[l] = xa[3];
      for (int k = 0; k < 3; ++k) {
        B.lo[k] = std::min(B.lo[k], xa[k + 1]);
        B.hi[k] = std::max(B.hi[k], xa[k + 1]);
      }
      L.simple = L.simple && scratch.driving[a] && in.own[a] == 1;
      if (in.block[a].at(1) == 'B') {
        L.bResLo = std::min(L.bResLo, in.resNumb[a]);
        L.bResHi = std::max(L.bResHi, in.resNumb[a]);
      }
    }
  }
  BoxLanes& bl = scratch.boxLanes;
  // The boxes are stored axis by axis so that a pack of consecutive clusters loads each bound with
  // one read.
  for (int c = 1; c <= cp.nCluster; ++c)
    for (int k = 0; k < 3; ++k) {
      bl.lo[k][c] = scratch.box[c].lo[k];
      bl.hi[k][c] = scratch.box[c].hi[k];
    }
  std::copy(cp.formZlo + 1, cp.formZlo + cp.nCluster + 1, scratch.formZlo + 1);
  std::copy(cp.formZhi + 1, cp.formZhi + cp.nCluster + 1, scratch.formZhi + 1);
  const int nCol = cp.nColX * cp.nColY;
  for (int col = 1; col <= nCol; ++col) {
    Box& B = scratch.colBox[col];
    for (int k = 0; k < 2; ++k) {
      B.lo[k] = 1.0e30f;
      B.hi[k] = -1.0e30f;
    }
    // A column with no clusters keeps lo 1e30 above hi −1e30, an empty box.
    for (int c = cp.colFirst[col]; c < cp.colFirst[col + 1]; ++c)
      for (int k = 0; k < 2; ++k) {
        B.lo[k] = std::min(B.lo[k], scratch.box[c].lo[k]);
        B.hi[k] = std::max(B.hi[k], scratch.box[c].hi[k]);
      }
  }
}

}  // namespace zx::clusterbuild
