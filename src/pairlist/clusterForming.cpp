#include <algorithm>
#include <cmath>
#include <cstring>

#include "pairlist/clusterBuild.h"
#include "pairlist/pairRules.h"
#include "records/clusterPairs.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx::clusterbuild {

// Forms the clusters from the atoms of grid g and stores their forming state.
void formClusters(const CellGrid& g, const float* xyz, int natom) {
  Clusterpairs& cp = clusterpairs;
  for (int k = 1; k <= 3; ++k) cp.lo[k] = g.lo[k];
  cp.margin = g.margin;
  int nCol[3];
  for (int k = 1; k <= 2; ++k) {
    const float span = g.hi[k] - g.lo[k];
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
      for (int p = 0; p < n; p += clusterSize) {
        ++nc;
        for (int l = 0; l < clusterSize; ++l) cp.clusterAtom[nc][l] = p + l < n ? scratch.colAtom[p + l] : 0;
        cp.formZlo[nc] = scratch.colZ[p];
        cp.formZhi[nc] = scratch.colZ[std::min(p + clusterSize, n) - 1];
      }
    }
  cp.colFirst[cp.nColX * cp.nColY + 1] = nc + 1;
  cp.nCluster = nc;
  cp.natom = natom;
  std::copy(xyz + 1, xyz + 3 * natom + 1, cp.formXYZ + 1);
}

// The largest move of an atom along an axis since the clusters were formed.
float driftSinceForming(const float* xyz, int natom) {
  float d = 0.0f;
  for (int k = 1; k <= 3 * natom; ++k) d = std::max(d, std::fabs(xyz[k] - clusterpairs.formXYZ[k]));
  return d;
}

void fillLanes(const CellGrid& g, const ClusterPairInput& in) {
  const Clusterpairs& cp = clusterpairs;
  std::fill(scratch.driving + 1, scratch.driving + in.natom + 1, false);
  for (int m = 1; m <= in.nDrive; ++m) {
    scratch.driving[in.driveList[m]] = true;
    scratch.rankOf[in.driveList[m]] = m;
  }
  for (int c = 1; c <= cp.nCluster; ++c) {
    Lanes& L = scratch.lanes[c];
    Box& B = scratch.box[c];
    L.real = L.realRows = L.realCols = 0;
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
        L.x[l] = L.y[l] = L.z[l] = emptyLaneCoord;
        continue;
      }
      if (scratch.driving[a]) L.row[l] = (scratch.rankOf[a] - 1) * scratch.rowWords;
      const int col = g.atomSlot[a] - 1;
      L.colWord[l] = col >> 6;
      L.colBit[l] = std::uint64_t(1) << (col & 63);
      scratch.clusterOf[a] = c;
      scratch.laneOf[a] = l;
      L.real |= 1u << l;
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
  for (int c = 1; c <= cp.nCluster; ++c)
    for (int k = 0; k < 3; ++k) {
      bl.lo[k][c] = scratch.box[c].lo[k];
      bl.hi[k][c] = scratch.box[c].hi[k];
    }
  const int nCol = cp.nColX * cp.nColY;
  for (int col = 1; col <= nCol; ++col) {
    Box& B = scratch.colBox[col];
    for (int k = 0; k < 2; ++k) {
      B.lo[k] = 1.0e30f;
      B.hi[k] = -1.0e30f;
    }
    for (int c = cp.colFirst[col]; c < cp.colFirst[col + 1]; ++c)
      for (int k = 0; k < 2; ++k) {
        B.lo[k] = std::min(B.lo[k], scratch.box[c].lo[k]);
        B.hi[k] = std::max(B.hi[k], scratch.box[c].hi[k]);
      }
  }
}

namespace {

// The last list position that a run of r reads for atoms 1..natom (0: none).
int runsEnd(const PartnerRuns& r, int natom) {
  int end = 0;
  for (int a = 1; a <= natom; ++a)
    if (r.start[a] >= 1 && r.count[a] > 0) end = std::max(end, r.start[a] + r.count[a] - 1);
  return end;
}

template <class T>
bool sameInts(const T* a, const T* b, int n) {
  return n <= 0 || std::memcmp(a, b, sizeof(T) * std::size_t(n)) == 0;
}

// The runs the partners are collected from: 1-2, 1-3, 1-4, scaled 1-4.
struct Runs4 {
  const PartnerRuns* r[4];
};
Runs4 runsOf(const ClusterPairInput& in) { return {{&in.ex12, &in.ex13, &in.ex14, &in.scaled14}}; }

// Are the inputs of the partners those of the last collection?
bool samePartnerInput(const ClusterPairInput& in) {
  const PartnerInput& k = partnerInput;
  if (!k.valid || k.natom != in.natom || k.nDrive != in.nDrive) return false;
  if (!sameInts(k.driveList + 1, in.driveList + 1, in.nDrive)) return false;
  const Runs4 runs = runsOf(in);
  for (int r = 0; r < 4; ++r) {
    const PartnerRuns& t = *runs.r[r];
    if (!sameInts(k.start[r] + 1, t.start + 1, in.natom) || !sameInts(k.count[r] + 1, t.count + 1, in.natom) ||
        !sameInts(k.list[r] + 1, t.list + 1, k.listEnd[r]))
      return false;
  }
  return sameInts(k.resNumb + 1, in.resNumb + 1, in.natom) &&
         std::memcmp(k.block + 1, in.block + 1, sizeof(Text<4>) * std::size_t(in.natom)) == 0;
}

// Keeps the inputs of the partners just collected (none when a list reads past the copy).
void keepPartnerInput(const ClusterPairInput& in) {
  PartnerInput& k = partnerInput;
  const Runs4 runs = runsOf(in);
  for (int r = 0; r < 4; ++r) {
    k.listEnd[r] = runsEnd(*runs.r[r], in.natom);
    if (k.listEnd[r] > np14MAX) return;
  }
  k.natom = in.natom;
  k.nDrive = in.nDrive;
  std::copy(in.driveList + 1, in.driveList + in.nDrive + 1, k.driveList + 1);
  for (int r = 0; r < 4; ++r) {
    const PartnerRuns& t = *runs.r[r];
    std::copy(t.start + 1, t.start + in.natom + 1, k.start[r] + 1);
    std::copy(t.count + 1, t.count + in.natom + 1, k.count[r] + 1);
    std::copy(t.list + 1, t.list + k.listEnd[r] + 1, k.list[r] + 1);
  }
  std::copy(in.resNumb + 1, in.resNumb + in.natom + 1, k.resNumb + 1);
  std::copy(in.block + 1, in.block + in.natom + 1, k.block + 1);
  k.valid = true;
}

// The scaled 1-4 pairs of the short-range term into s14I, s14J; false when a partner lies
// outside the atoms (whose residue and block the inputs kept do not hold).
bool collectScaled14Pairs(const ClusterPairInput& in) {
  const PartnerRuns& r = in.scaled14;
  bool inside = true;
  int n = 0;
  for (int m = 1; m <= in.nDrive; ++m) {
    const int i = in.driveList[m];
    if (r.start[i] < 1 || r.count[i] <= 0) continue;
    for (int k = r.start[i]; k < r.start[i] + r.count[i]; ++k) {
      const int j = r.list[k];
      inside = inside && j >= 1 && j <= in.natom;
      const bool bothB = in.block[i].at(1) == 'B' && in.block[j].at(1) == 'B';
      if (!(i < j) || (in.resNumb[i] == in.resNumb[j] && bothB)) continue;
      if (++n > np14MAX) continue;  // counted for the report, not kept
      scratch.s14I[n] = i;
      scratch.s14J[n] = j;
    }
  }
  scratch.n14Pairs = n;
  return inside;
}

}  // namespace

void collectPartners(const ClusterPairInput& in) {
  if (samePartnerInput(in)) return;
  partnerInput.valid = false;
  const bool inside = collectScaled14Pairs(in);
  if (scratch.n14Pairs > np14MAX) {  // more pairs than the scaled 1-4 list can hold: not a list of the bonded lists
    writeLog("ERROR:clusterPairs: scaled 1-4 pairs above np14MAX:", scratch.n14Pairs);
    stopFatal();
  }
  int* first = scratch.markFirst;
  std::fill(first + 1, first + in.natom + 2, 0);
  auto forEachEntry = [&](auto take) {
    for (int m = 1; m <= in.nDrive; ++m) {
      const int o = in.driveList[m];
      forEachExcluded(o, in.natom, in.ex12, in.ex13, in.ex14, [&](int p, unsigned kind) { take(o, p, kind); });
    }
  };
  long n = 0;
  forEachEntry([&](int o, int p, unsigned) { ++first[o], ++first[p], ++n; });
  if (n > np12MAX + np13MAX + np14MAX) {  // more than the three excluded-pair tables hold
    writeLog("ERROR:clusterPairs: excluded-partner entries above np12MAX+np13MAX+np14MAX:", int(n));
    stopFatal();
  }
  int end = 1;
  for (int a = 1; a <= in.natom; ++a) {
    end += first[a];
    first[a] = end;
  }
  first[in.natom + 1] = end;
  forEachEntry([&](int o, int p, unsigned kind) {
    int k = --first[o];  // p as a partner in o's runs
    scratch.markAtom[k] = p;
    scratch.markKinds[k] = static_cast<unsigned char>(kind);
    k = --first[p];  // o as the owner of a run that holds p
    scratch.markAtom[k] = o;
    scratch.markKinds[k] = static_cast<unsigned char>(kind << 3);
  });
  if (inside) keepPartnerInput(in);
}

// The marks of ci: the partners in the runs of its driving atoms and the owners of runs that
// hold its atoms.
void markExclusions(int ci) {
  const Lanes& I = scratch.lanes[ci];
  for (int a = 0; a < clusterSize; ++a) {
    const int x = I.atom[a];
    if (x == 0) continue;
    for (int k = scratch.markFirst[x]; k < scratch.markFirst[x + 1]; ++k) {
      AtomMark& mk = markOf(scratch.markAtom[k], ci);
      const unsigned kinds = scratch.markKinds[k];
      mk.partner |= (kinds & 7u) << (3 * a);
      mk.owner |= (kinds >> 3) << (3 * a);
    }
  }
}

// The scaled 1-4 pairs of the short-range term, by lower cluster.
void collectScaled14() {
  const int nc = clusterpairs.nCluster, n = scratch.n14Pairs;
  int* first = scratch.e14First;
  std::fill(first + 1, first + nc + 2, 0);
  // The lower atom: that of the lower cluster, i when both are in one.
  auto lowerOf = [](int k) {
    const int i = scratch.s14I[k], j = scratch.s14J[k];
    return scratch.clusterOf[i] <= scratch.clusterOf[j] ? i : j;
  };
  for (int k = 1; k <= n; ++k) ++first[scratch.clusterOf[lowerOf(k)]];
  int end = 1;
  for (int c = 1; c <= nc; ++c) {
    end += first[c];
    first[c] = end;
  }
  first[nc + 1] = end;
  for (int k = 1; k <= n; ++k) {
    const int lower = lowerOf(k);
    const int e = --first[scratch.clusterOf[lower]];
    scratch.e14Lower[e] = lower;
    scratch.e14Upper[e] = scratch.s14I[k] + scratch.s14J[k] - lower;
  }
}

}  // namespace zx::clusterbuild
