#include "pairlist/clusterPairs.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "math/simdPack.h"
#include "pairlist/nonbondListFail.h"
#include "pairlist/pairRules.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

constexpr int colCellsX = 2;         // cells of a column along x
const float colEdgeX = float(colCellsX) * cellEdge;  // Å
const float padCoord = 1.0e15f;      // Å, the coordinates of an empty lane
const unsigned selfPairs = 0x08CEu;  // the pairs a < b of a cluster with itself
constexpr int keyShift = 14;         // 2^14 = 16384 is above every slot number
constexpr int keySlot = (1 << keyShift) - 1;

// The build's view of one cluster.
struct Lanes {
  float x[clusterSize], y[clusterSize], z[clusterSize];
  int atom[clusterSize];
  unsigned real;       // lanes that hold an atom
  bool simple;         // every atom drives and has ownership flag 1
  int bResLo, bResHi;  // residues of the atoms whose block begins with 'B' (lo > hi: none)
};

struct Box {
  float lo[3], hi[3];  // Å, x y z
};

// The marks of the current i-cluster on one atom, valid while stamp is that cluster: in
// p14 bit a when the atom is the scaled 1-4 partner of lane a; in partner (owner) bits
// 3a .. 3a + 2 the kinds 1-2, 1-3, 1-4 of the atom as a partner in the runs of lane a's atom
// (as the owner of a run that holds lane a's atom).
struct AtomMark {
  int stamp;
  unsigned p14, partner, owner;
};


struct Scratch {
  Lanes lanes[nClusterMAX + 1];
  Box box[nClusterMAX + 1];
  Box colBox[nClusterColMAX + 1];  // x and y of the clusters of each column
  // The owners of excluded-partner runs by partner: owners revOwner[k] with kinds revKind[k]
  // (1: 1-2, 2: 1-3, 4: 1-4), k = revFirst[a] .. revFirst[a + 1] - 1 for partner a.
  int revFirst[atomMAX + 2];
  int revOwner[np12MAX + np13MAX + np14MAX + 1];
  unsigned char revKind[np12MAX + np13MAX + np14MAX + 1];
  AtomMark mark[atomMAX + 1];
  int clusterOf[atomMAX + 1], laneOf[atomMAX + 1];
  bool driving[atomMAX + 1];
  int colAtom[atomMAX + 1];  // atoms of one column while it is cut into clusters
  float colZ[atomMAX + 1];
  // The scaled 1-4 pairs of the short-range term by their lower cluster: atoms e14Lower[k]
  // (in that cluster) and e14Upper[k], k = e14First[c] .. e14First[c + 1] - 1.
  int e14First[nClusterMAX + 2];
  int e14Lower[np14MAX + 1], e14Upper[np14MAX + 1];
  // Per i-cluster: marks of the 1-4 partners (stamp = the i-cluster, bits = its lanes) and
  // the clusters examined.
  int seenStamp[nClusterMAX + 1];
  ClusterPair pairs14[np14MAX + 1];  // the V pairs with 1-4 bits of the current i-cluster
  // The V entries of the build, each as rankOf[owner]·2^keyShift + slot of the partner, first
  // as found, then ordered by slot; counts by slot and by rank.
  int rankOf[atomMAX + 1];
  int nKeys;
  int vKeys[nnbpLVMAX + 1], vKeysBySlot[nnbpLVMAX + 1];
  int perSlot[atomMAX + 2], perRank[atomMAX + 2];
};
Scratch scratch;

// Forms the clusters from the atoms of grid g and stores their forming state.
void formClusters(const CellGrid& g, const float* xyz, int natom) {
  Clusterpairs& cp = clusterpairs;
  cp.nColX = (g.nmax[1] + colCellsX - 1) / colCellsX;
  cp.nColY = g.nmax[2];
  for (int k = 1; k <= 3; ++k) cp.lo[k] = g.lo[k];
  int nc = 0;
  for (int Y = 1; Y <= cp.nColY; ++Y)
    for (int X = 1; X <= cp.nColX; ++X) {
      cp.colFirst[X + cp.nColX * (Y - 1)] = nc + 1;
      int n = 0;
      const int cx0 = colCellsX * (X - 1) + 1, cx1 = std::min(colCellsX * X, g.n[1]);
      for (int cz = 1; cz <= g.nmax[3]; ++cz) {
        const int k1 = g.cellStart[cellNumber(g, cx1, Y, cz) + 1];
        for (int k = g.cellStart[cellNumber(g, cx0, Y, cz)]; k < k1; ++k) {
          // Insertion by z (the cells come in increasing z, so the moves are short).
          const float z = at3(g.slotXYZ, k)[3];
          int p = n++;
          for (; p > 0 && scratch.colZ[p - 1] > z; --p) {
            scratch.colZ[p] = scratch.colZ[p - 1];
            scratch.colAtom[p] = scratch.colAtom[p - 1];
          }
          scratch.colZ[p] = z;
          scratch.colAtom[p] = g.slotAtom[k];
        }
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

void fillLanes(const ClusterPairInput& in) {
  const Clusterpairs& cp = clusterpairs;
  std::fill(scratch.driving + 1, scratch.driving + in.natom + 1, false);
  for (int m = 1; m <= in.nDrive; ++m) {
    scratch.driving[in.driveList[m]] = true;
    scratch.rankOf[in.driveList[m]] = m;
  }
  for (int c = 1; c <= cp.nCluster; ++c) {
    Lanes& L = scratch.lanes[c];
    Box& B = scratch.box[c];
    L.real = 0;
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
      if (a == 0) {
        L.x[l] = L.y[l] = L.z[l] = padCoord;
        continue;
      }
      scratch.clusterOf[a] = c;
      scratch.laneOf[a] = l;
      L.real |= 1u << l;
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

// The owners of each atom in the excluded-partner runs of the driving atoms.
void collectRunOwners(const ClusterPairInput& in) {
  int* first = scratch.revFirst;
  std::fill(first + 1, first + in.natom + 2, 0);
  const PartnerRuns* runs[3] = {&in.ex12, &in.ex13, &in.ex14};
  auto forEachEntry = [&](auto take) {
    for (int m = 1; m <= in.nDrive; ++m) {
      const int o = in.driveList[m];
      for (int r = 0; r < 3; ++r) {
        const PartnerRuns& t = *runs[r];
        if (t.start[o] < 1 || t.count[o] <= 0) continue;
        for (int k = t.start[o]; k < t.start[o] + t.count[o]; ++k)
          if (t.list[k] >= 1 && t.list[k] <= in.natom) take(o, t.list[k], 1u << r);
      }
    }
  };
  long n = 0;
  forEachEntry([&](int, int p, unsigned) { ++first[p], ++n; });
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
    const int k = --first[p];
    scratch.revOwner[k] = o;
    scratch.revKind[k] = static_cast<unsigned char>(kind);
  });
}

// The marks of ci on an atom, started empty when they were another cluster's.
inline AtomMark& markOf(int atom, int ci) {
  AtomMark& m = scratch.mark[atom];
  if (m.stamp != ci) m = AtomMark{ci, 0, 0, 0};
  return m;
}

// The marks of ci: the partners in the runs of its driving atoms and the owners of runs that
// hold its atoms.
void markExclusions(int ci, const ClusterPairInput& in) {
  const Lanes& I = scratch.lanes[ci];
  for (int a = 0; a < clusterSize; ++a) {
    const int x = I.atom[a];
    if (x == 0) continue;
    if (scratch.driving[x])
      forEachExcluded(x, in.natom, in.ex12, in.ex13, in.ex14,
                      [&](int p, unsigned kind) { markOf(p, ci).partner |= kind << (3 * a); });
    for (int k = scratch.revFirst[x]; k < scratch.revFirst[x + 1]; ++k)
      markOf(scratch.revOwner[k], ci).owner |= unsigned(scratch.revKind[k]) << (3 * a);
  }
}


// The scaled 1-4 pairs of the short-range term, by lower cluster.
void collectScaled14(const ClusterPairInput& in) {
  const int nc = clusterpairs.nCluster;
  int* first = scratch.e14First;
  std::fill(first + 1, first + nc + 2, 0);
  const PartnerRuns& r = in.scaled14;
  auto forEachPair = [&](auto take) {
    for (int m = 1; m <= in.nDrive; ++m) {
      const int i = in.driveList[m];
      if (r.start[i] < 1 || r.count[i] <= 0) continue;
      for (int k = r.start[i]; k < r.start[i] + r.count[i]; ++k) {
        const int j = r.list[k];
        const bool bothB = in.block[i].at(1) == 'B' && in.block[j].at(1) == 'B';
        if (!(i < j) || (in.resNumb[i] == in.resNumb[j] && bothB)) continue;
        take(i, j);
      }
    }
  };
  auto lowerUpper = [](int i, int j, int& lower, int& upper) {
    const bool iLow = scratch.clusterOf[i] <= scratch.clusterOf[j];
    lower = iLow ? i : j;
    upper = iLow ? j : i;
  };
  int n = 0;
  forEachPair([&](int i, int j) {
    int lower, upper;
    lowerUpper(i, j, lower, upper);
    ++first[scratch.clusterOf[lower]];
    ++n;
  });
  if (n > np14MAX) {  // more pairs than the scaled 1-4 list can hold: not a list of the bonded lists
    writeLog("ERROR:clusterPairs: scaled 1-4 pairs above np14MAX:", n);
    stopFatal();
  }
  int end = 1;
  for (int c = 1; c <= nc; ++c) {
    end += first[c];
    first[c] = end;
  }
  first[nc + 1] = end;
  forEachPair([&](int i, int j) {
    int lower, upper;
    lowerUpper(i, j, lower, upper);
    const int k = --first[scratch.clusterOf[lower]];
    scratch.e14Lower[k] = lower;
    scratch.e14Upper[k] = upper;
  });
}

// The bits set in a 16-bit mask (std::popcount calls a library routine on the base x86-64).
inline int bitCount16(unsigned x) {
  x = x - ((x >> 1) & 0x5555u);
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x + (x >> 4)) & 0x0F0Fu;
  return int((x + (x >> 8)) & 0x1Fu);
}

// Bit of the pair (lane la of ci, lane lb of cj) in a mask.
inline unsigned pairBit(int la, int lb, bool self) {
  if (self && la > lb) std::swap(la, lb);
  return 1u << (4 * la + lb);
}

struct Sink {
  int posV, posC, n14;
  long nV, nC;
};

// What one candidate pair of clusters adds: V and C pairs, the pairs listed twice (both atoms
// own them), the scaled 1-4 pairs; the owner of each V pair listed once: the lower-numbered
// atom when `simple`, else the j atom for the pairs of ownerJ.
struct PairMasks {
  unsigned v, c, extraV, extraC, m14;
  bool simple;
  unsigned ownerJ;
};

// Squared distances of the 16 atom pairs and the pairs below the thresholds.
void pairDistances(const Lanes& I, const Lanes& J, const ClusterPairInput& in, bool doV, bool doC,
                   float* d2, unsigned& vb, unsigned& cb, unsigned& close) {
  using simd::Pack4;
  const Pack4 xb = Pack4::load(J.x), yb = Pack4::load(J.y), zb = Pack4::load(J.z);
  const Pack4 VL = Pack4::set1(in.VL), CL = Pack4::set1(in.CL), CH = Pack4::set1(in.CH);
  const Pack4 t14 = Pack4::set1(excl14D2);
  vb = cb = close = 0;
  for (int a = 0; a < clusterSize; ++a) {
    const Pack4 dx = xb - Pack4::set1(I.x[a]), dy = yb - Pack4::set1(I.y[a]), dz = zb - Pack4::set1(I.z[a]);
    const Pack4 r2 = dx * dx + dy * dy + dz * dz;
    r2.store(d2 + 4 * a);
    if (doV) vb |= simd::bits(r2 < VL) << (4 * a);
    if (doC) cb |= simd::bits((CL < r2) & (r2 < CH)) << (4 * a);
    close |= simd::bits(r2 <= t14) << (4 * a);
  }
}

PairMasks pairMasks(int ci, int cj, const ClusterPairInput& in, bool doV, bool doC) {
  const Lanes& I = scratch.lanes[ci];
  const Lanes& J = scratch.lanes[cj];
  const bool self = ci == cj;
  unsigned valid = 0;
  for (int a = 0; a < clusterSize; ++a)
    if (I.real & (1u << a)) valid |= J.real << (4 * a);
  if (self) valid &= selfPairs;

  float d2[16];
  unsigned vb, cb, close;
  pairDistances(I, J, in, doV, doC, d2, vb, cb, close);
  PairMasks m{vb & valid, cb & valid, 0, 0, 0, I.simple && J.simple, 0};

  // The marks of ci on the atoms of cj: scaled 1-4 partners, excluded partners (as partner
  // of a run of ci's atom, as owner of a run that holds ci's atom).
  unsigned asPartner[clusterSize], asOwner[clusterSize], anyMark = 0;
  for (int b = 0; b < clusterSize; ++b) {
    const AtomMark& mk = scratch.mark[J.atom[b]];  // atom 0 (an empty lane) is never marked
    const bool mine = mk.stamp == ci;
    asPartner[b] = mine ? mk.partner : 0u;
    asOwner[b] = mine ? mk.owner : 0u;
    for (unsigned bits = mine ? mk.p14 : 0u; bits != 0; bits &= bits - 1)
      m.m14 |= pairBit(std::countr_zero(bits), b, self);
    anyMark |= asPartner[b] | asOwner[b];
  }
  // Kinds of the excluded pair (lane a of ci, lane b of cj) in the runs of ci's atom or of cj's.
  auto kindsOfI = [&](int p) { return (asPartner[p % 4] >> (3 * (p / 4))) & 7u; };
  auto kindsOfJ = [&](int p) { return (asOwner[p % 4] >> (3 * (p / 4))) & 7u; };

  const unsigned listed = m.v | m.c;
  if (listed == 0) return m;
  const bool blocks = I.bResLo <= J.bResHi && J.bResLo <= I.bResHi;
  if (I.simple && J.simple) {
    // One owner, the lower-numbered atom: its runs' exclusions (close pairs only), the blocks.
    unsigned drop = 0;
    const unsigned check = (anyMark != 0 ? listed & close : 0u) | (blocks ? listed : 0u);
    for (unsigned bits = check; bits != 0; bits &= bits - 1) {
      const int p = std::countr_zero(bits);
      const int ia = I.atom[p / 4], ib = J.atom[p % 4];
      if (excludedKinds(ia < ib ? kindsOfI(p) : kindsOfJ(p), d2[p]) || inOneBBlock(ia, ib, in.resNumb, in.block))
        drop |= 1u << p;
    }
    m.v &= ~drop;
    m.c &= ~drop;
    return m;
  }
  // Any ownership: each atom that owns the pair lists it once.
  for (unsigned bits = listed; bits != 0; bits &= bits - 1) {
    const int p = std::countr_zero(bits);
    const int ia = I.atom[p / 4], ib = J.atom[p % 4];
    const unsigned bit = 1u << p;
    bool byI = false, byJ = false;
    if (!inOneBBlock(ia, ib, in.resNumb, in.block)) {
      const int fa = in.own[ia], fb = in.own[ib];
      byI = scratch.driving[ia] && ownsPair(ia, ib, fa, fb) && !excludedKinds(kindsOfI(p), d2[p]);
      byJ = scratch.driving[ib] && ownsPair(ib, ia, fb, fa) && !excludedKinds(kindsOfJ(p), d2[p]);
    }
    const int n = int(byI) + int(byJ);
    if (n == 1 && byJ) m.ownerJ |= bit;
    if (n == 0) {
      m.v &= ~bit;
      m.c &= ~bit;
    }
    if (n == 2) {
      m.extraV |= m.v & bit;
      m.extraC |= m.c & bit;
    }
  }
  return m;
}

// A pair of clusters farther apart than the V range and the exclusion thresholds: its C
// pairs from the distances alone when both clusters are simple and share no residue of
// blocks beginning with 'B'. Returns false, leaving it to the full path, otherwise.
bool farCPair(int ci, int cj, const ClusterPairInput& in, Sink& s) {
  const Lanes& I = scratch.lanes[ci];
  const Lanes& J = scratch.lanes[cj];
  if (!(I.simple && J.simple) || (I.bResLo <= J.bResHi && J.bResLo <= I.bResHi)) return false;
  using simd::Pack4;
  const Pack4 xb = Pack4::load(J.x), yb = Pack4::load(J.y), zb = Pack4::load(J.z);
  const Pack4 CL = Pack4::set1(in.CL), CH = Pack4::set1(in.CH);
  unsigned cb = 0;
  for (int a = 0; a < clusterSize; ++a) {
    if (!(I.real & (1u << a))) continue;
    const Pack4 dx = xb - Pack4::set1(I.x[a]), dy = yb - Pack4::set1(I.y[a]), dz = zb - Pack4::set1(I.z[a]);
    const Pack4 r2 = dx * dx + dy * dy + dz * dz;
    cb |= (simd::bits((CL < r2) & (r2 < CH)) & J.real) << (4 * a);
  }
  if (cb != 0) {
    s.nC += bitCount16(cb);
    if (s.nC > in.capacityC) pairListCapacityStop(PairListKind::C, in.capacityC + 1);
    clusterpairs.cPair[++s.posC] = ClusterPair{cj, std::uint16_t(cb), 0};
  }
  return true;
}

// A V entry of the list: owner o, partner t.
inline void emitV(int o, int t, const CellGrid& g, const ClusterPairInput& in) {
  if (scratch.nKeys >= in.capacityV) pairListCapacityStop(PairListKind::V, in.capacityV + 1);
  const int rank = scratch.rankOf[o], slot = g.atomSlot[t];
  scratch.vKeys[++scratch.nKeys] = (rank << keyShift) | slot;
  ++scratch.perRank[rank];
  ++scratch.perSlot[slot];
}

void storePair(int ci, int cj, const PairMasks& m, const CellGrid& g, const ClusterPairInput& in, Sink& s) {
  Clusterpairs& cp = clusterpairs;
  const Lanes& I = scratch.lanes[ci];
  const Lanes& J = scratch.lanes[cj];
  for (unsigned bits = m.v; bits != 0; bits &= bits - 1) {
    const int p = std::countr_zero(bits);
    const int ia = I.atom[p / 4], ib = J.atom[p % 4];
    const bool byJ = m.simple ? ib < ia : (m.ownerJ >> p) & 1u;
    const int o = byJ ? ib : ia;
    emitV(o, ia + ib - o, g, in);
  }
  for (unsigned bits = m.extraV; bits != 0; bits &= bits - 1) {
    const int p = std::countr_zero(bits);
    emitV(J.atom[p % 4], I.atom[p / 4], g, in);
  }
  auto putV = [&](unsigned mask, unsigned m14) {
    if (mask == 0 && m14 == 0) return;
    const ClusterPair e{cj, std::uint16_t(mask), std::uint16_t(m14)};
    if (m14 != 0) {
      scratch.pairs14[++s.n14] = e;
    } else {
      if (s.posV >= nClusterPairVMAX) pairListCapacityStop(PairListKind::V, int(s.nV) + 1);
      cp.vPair[++s.posV] = e;
    }
    s.nV += bitCount16(mask);
  };
  auto putC = [&](unsigned mask) {
    if (mask == 0) return;
    s.nC += bitCount16(mask);
    if (s.nC > in.capacityC) pairListCapacityStop(PairListKind::C, in.capacityC + 1);
    cp.cPair[++s.posC] = ClusterPair{cj, std::uint16_t(mask), 0};
  };
  putV(m.v, m.m14);
  putV(m.extraV, 0);
  putC(m.c);
  putC(m.extraC);
}

// Marks the scaled 1-4 partners of ci's bucket (a partner met twice gets an entry of its own).
void markScaled14(int ci, Sink& s) {
  for (int k = scratch.e14First[ci]; k < scratch.e14First[ci + 1]; ++k) {
    const int lower = scratch.e14Lower[k], upper = scratch.e14Upper[k];
    const unsigned lane = 1u << scratch.laneOf[lower];
    AtomMark& mk = markOf(upper, ci);
    if (mk.p14 & lane) {
      const int cj = scratch.clusterOf[upper];
      scratch.pairs14[++s.n14] =
          ClusterPair{cj, 0, std::uint16_t(pairBit(scratch.laneOf[lower], scratch.laneOf[upper], cj == ci))};
    } else {
      mk.p14 |= lane;
    }
  }
}

// The 1-4 pairs of ci whose clusters were not examined (farther than the reach at the build).
void unexaminedScaled14(int ci, Sink& s) {
  const int first14 = s.n14 + 1;
  for (int k = scratch.e14First[ci]; k < scratch.e14First[ci + 1]; ++k) {
    const int lower = scratch.e14Lower[k], upper = scratch.e14Upper[k];
    const int cj = scratch.clusterOf[upper];
    if (scratch.seenStamp[cj] == ci) continue;
    const unsigned bit = pairBit(scratch.laneOf[lower], scratch.laneOf[upper], cj == ci);
    int e = first14;
    while (e <= s.n14 && scratch.pairs14[e].cj != cj) ++e;
    if (e > s.n14) scratch.pairs14[++s.n14] = ClusterPair{cj, 0, 0};
    ClusterPair& p = scratch.pairs14[e];
    if (p.mask14 & bit) scratch.pairs14[++s.n14] = ClusterPair{cj, 0, std::uint16_t(bit)};
    else p.mask14 = std::uint16_t(p.mask14 | bit);
  }
}

// Cluster index range [a, b] of the cells covering [x0, x1] along an axis of cells of edge
// `edge` from lo, within 1..n.
void window(float x0, float x1, float lo, float edge, int n, int& a, int& b) {
  a = std::max(1, truncWithin((x0 - lo) / edge, 0, n + 1));
  b = std::min(n, truncWithin((x1 - lo) / edge, 0, n + 1) + 1);
}

}  // namespace

void buildClusterPairs(const CellGrid& g, const ClusterPairInput& in, bool doV, bool doC) {
  Clusterpairs& cp = clusterpairs;
  if (!doV) return;
  if (cp.nCluster == 0 || cp.natom != in.natom) doC = true;  // no clusters for these atoms yet
  if (doC) formClusters(g, in.xyz, in.natom);
  const float drift = doC ? 0.0f : driftSinceForming(in.xyz, in.natom);
  fillLanes(in);
  collectScaled14(in);

  const float reach2 = std::max(in.VL, doC ? in.CH : 0.0f);
  const float reach = std::sqrt(reach2) + gapMargin;
  const float w = reach + drift + gapMargin;  // window over the forming positions
  Sink s{0, 0, 0, 0, 0};
  scratch.nKeys = 0;
  std::fill(scratch.perSlot, scratch.perSlot + in.natom + 2, 0);
  std::fill(scratch.perRank, scratch.perRank + in.nDrive + 2, 0);
  std::fill(scratch.seenStamp + 1, scratch.seenStamp + cp.nCluster + 1, 0);
  for (int a = 0; a <= in.natom; ++a) scratch.mark[a].stamp = 0;
  collectRunOwners(in);
  // Beyond it a pair of clusters holds no V pair and no excluded partner.
  const float farGap2 = std::max(in.VL, excl14D2);
  // Squared gap, less the safety margin, of [lo1, hi1] and [lo2, hi2].
  auto gap2 = [](float lo1, float hi1, float lo2, float hi2) {
    const float g = std::max(0.0f, std::max(lo2 - hi1, lo1 - hi2) - gapMargin);
    return g * g;
  };
  for (int ci = 1; ci <= cp.nCluster; ++ci) {
    const Box& I = scratch.box[ci];
    if (doV) cp.vFirst[ci] = s.posV + 1;
    if (doC) cp.cFirst[ci] = s.posC + 1;
    s.n14 = 0;
    if (doV) markScaled14(ci, s);
    markExclusions(ci, in);
    int Xa, Xb, Ya, Yb;
    window(I.lo[0] - w, I.hi[0] + w, cp.lo[1], colEdgeX, cp.nColX, Xa, Xb);
    window(I.lo[1] - w, I.hi[1] + w, cp.lo[2], cellEdge, cp.nColY, Ya, Yb);
    const float zLow = I.lo[2] - w, zHigh = I.hi[2] + w;
    for (int Y = Ya; Y <= Yb; ++Y)
      for (int X = Xa; X <= Xb; ++X) {
        const int col = X + cp.nColX * (Y - 1);
        const int k1 = cp.colFirst[col + 1];
        if (k1 <= ci) continue;  // the whole column before ci
        const Box& C = scratch.colBox[col];
        const float gxy = gap2(I.lo[0], I.hi[0], C.lo[0], C.hi[0]) + gap2(I.lo[1], I.hi[1], C.lo[1], C.hi[1]);
        if (gxy >= reach2) continue;
        // Clusters in increasing z at forming: from the first that may reach up to ci.
        int k = std::max(ci, cp.colFirst[col]);
        while (k < k1 && cp.formZhi[k] < zLow) ++k;
        for (; k < k1 && cp.formZlo[k] <= zHigh; ++k) {
          const Box& J = scratch.box[k];
          const float g2 = gap2(I.lo[0], I.hi[0], J.lo[0], J.hi[0]) + gap2(I.lo[1], I.hi[1], J.lo[1], J.hi[1]) +
                           gap2(I.lo[2], I.hi[2], J.lo[2], J.hi[2]);
          if (g2 >= reach2) continue;
          if (g2 >= farGap2 && farCPair(ci, k, in, s)) continue;
          scratch.seenStamp[k] = ci;
          storePair(ci, k, pairMasks(ci, k, in, doV, doC), g, in, s);
        }
      }
    if (doV) {
      unexaminedScaled14(ci, s);
      cp.v14Start[ci] = s.posV + 1;
      if (s.posV + s.n14 > nClusterPairVMAX) pairListCapacityStop(PairListKind::V, int(s.nV) + 1);
      std::copy(scratch.pairs14 + 1, scratch.pairs14 + s.n14 + 1, cp.vPair + s.posV + 1);
      s.posV += s.n14;
    }
  }
  if (doV) {
    cp.vFirst[cp.nCluster + 1] = s.posV + 1;
    cp.nV = int(s.nV);
  }
  if (doC) {
    cp.cFirst[cp.nCluster + 1] = s.posC + 1;
    cp.nC = int(s.nC);
  }
}

}  // namespace zx

namespace zx {

int placeVList(const CellGrid& g, const ClusterPairInput& in, int* list, int* start, int* count) {
  const int n = scratch.nKeys;
  int* perSlot = scratch.perSlot;
  int* perRank = scratch.perRank;
  // By slot (counting sort), then stably by rank: the runs in driving order, each by slot.
  for (int sl = 1, pos = 0; sl <= in.natom; ++sl) {
    const int c = perSlot[sl];
    perSlot[sl] = pos;
    pos += c;
  }
  for (int k = 1; k <= n; ++k) scratch.vKeysBySlot[++perSlot[scratch.vKeys[k] & keySlot]] = scratch.vKeys[k];
  for (int m = 1, pos = 0; m <= in.nDrive; ++m) {
    const int i = in.driveList[m];
    start[i] = pos + 1;
    count[i] = perRank[m];
    perRank[m] = pos;
    pos += count[i];
  }
  for (int k = 1; k <= n; ++k) {
    const int key = scratch.vKeysBySlot[k];
    list[++perRank[key >> keyShift]] = g.slotAtom[key & keySlot];
  }
  return n;
}

}  // namespace zx
