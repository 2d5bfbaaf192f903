#include "pairlist/clusterPairs.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "math/simdPack.h"
#include "math/simdPack16.h"
#include "math/simdPack8.h"
#include "math/simdPackEmu16.h"
#include "math/simdSet.h"
#include "pairlist/clusterBuild.h"
#include "pairlist/nonbondListFail.h"
#include "pairlist/pairRules.h"

namespace zx {

namespace {

using namespace clusterbuild;

const unsigned selfPairs = 0x08CEu;  // the pairs a < b of a cluster with itself

// The bits set in each byte value (std::popcount calls a library routine on the base x86-64).
struct ByteBits {
  unsigned char n[256];
  constexpr ByteBits() : n() {
    for (int b = 1; b < 256; ++b) n[b] = static_cast<unsigned char>(n[b >> 1] + (b & 1));
  }
};
constexpr ByteBits byteBits;

// The bits set in a 16-bit mask.
inline int bitCount16(unsigned x) { return byteBits.n[x & 0xFFu] + byteBits.n[(x >> 8) & 0xFFu]; }

// The squared distance up to which a partner of kinds k (excludedKinds) is left out, by k:
// that of its kind with the largest threshold (1-2 < 1-3 < 1-4); none for k = 0.
const float excludedBelow[8] = {-1.0f, excl12D2, excl13D2, excl13D2, excl14D2, excl14D2, excl14D2, excl14D2};

// Bit of the pair (lane la of ci, lane lb of cj) in a mask.
inline unsigned pairBit(int la, int lb, bool self) {
  if (self && la > lb) std::swap(la, lb);
  return 1u << (4 * la + lb);
}

// The bits of the pairs (lane a of ci, lane b of cj) for the lanes a of `lanes`, as pairBit
// sets them one by one.
inline unsigned pairBits14(unsigned lanes, int b, bool self) {
  auto column = [](unsigned x) { return (x & 1u) | (x & 2u) << 3 | (x & 4u) << 6 | (x & 8u) << 9; };
  if (!self) return column(lanes) << b;
  const unsigned upTo = (2u << b) - 1u;  // the lanes a <= b keep bit 4a + b, the others 4b + a
  return column(lanes & upTo) << b | (lanes & ~upTo) << (4 * b);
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

// Is the pair of clusters plain: both simple, no atom of cj marked by ci (no excluded partner,
// no scaled 1-4 pair) and no residue of blocks beginning with 'B' in both? Then its V and C
// pairs are those of the distances alone, as pairMasks finds them.
inline bool plainPair(const Lanes& I, const Lanes& J, int ci, int cj) {
  return I.simple && J.simple && scratch.markStamp[cj] != ci && !(I.bResLo <= J.bResHi && J.bResLo <= I.bResHi);
}

PairMasks pairMasks(int ci, int cj, const ClusterPairInput& in, bool doV, bool doC) {
  const Lanes& I = scratch.lanes[ci];
  const Lanes& J = scratch.lanes[cj];
  const bool self = ci == cj;
  unsigned valid = I.realRows & J.realCols;
  if (self) valid &= selfPairs;

  float d2[16];
  unsigned vb, cb, close;
  pairDistances(I, J, in, doV, doC, d2, vb, cb, close);
  PairMasks m{vb & valid, cb & valid, 0, 0, 0, I.simple && J.simple, 0};

  // The marks of ci on the atoms of cj: scaled 1-4 partners, excluded partners (as partner
  // of a run of ci's atom, as owner of a run that holds ci's atom); none unless ci marked an
  // atom of cj.
  // Without a branch on the marks of each atom (kept by `mine`, all bits or none).
  unsigned asPartner[clusterSize] = {0, 0, 0, 0}, asOwner[clusterSize] = {0, 0, 0, 0}, anyMark = 0;
  if (scratch.markStamp[cj] == ci)
    for (int b = 0; b < clusterSize; ++b) {
      const AtomMark& mk = scratch.mark[J.atom[b]];  // atom 0 (an empty lane) is never marked
      const unsigned mine = 0u - unsigned(mk.stamp == ci);
      asPartner[b] = mk.partner & mine;
      asOwner[b] = mk.owner & mine;
      m.m14 |= pairBits14(mk.p14 & mine, b, self);
      anyMark |= asPartner[b] | asOwner[b];
    }
  // Kinds of the excluded pair (lane a of ci, lane b of cj) in the runs of ci's atom or of cj's.
  auto kindsOfI = [&](int p) { return (asPartner[p % 4] >> (3 * (p / 4))) & 7u; };
  auto kindsOfJ = [&](int p) { return (asOwner[p % 4] >> (3 * (p / 4))) & 7u; };

  const unsigned listed = m.v | m.c;
  if (listed == 0) return m;
  const bool blocks = I.bResLo <= J.bResHi && J.bResLo <= I.bResHi;
  if (I.simple && J.simple) {
    // One owner, the lower-numbered atom: its runs' exclusions (close pairs only), then the
    // blocks; the exclusions by the threshold of the kinds, without a branch on them.
    unsigned drop = 0;
    for (unsigned bits = anyMark != 0 ? listed & close : 0u; bits != 0; bits &= bits - 1) {
      const int p = std::countr_zero(bits);
      const unsigned byI = 0u - unsigned(I.atom[p / 4] < J.atom[p % 4]);
      const unsigned kinds = (kindsOfI(p) & byI) | (kindsOfJ(p) & ~byI);
      drop |= unsigned(d2[p] <= excludedBelow[kinds]) << p;
    }
    for (unsigned bits = blocks ? listed & ~drop : 0u; bits != 0; bits &= bits - 1) {
      const int p = std::countr_zero(bits);
      if (inOneBBlock(I.atom[p / 4], J.atom[p % 4], in.resNumb, in.block)) drop |= 1u << p;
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

// Counts the n C pairs of mask c and appends their cluster pair (cj, c) when c is not empty:
// written one past the last in any case, kept only then (no branch on the mask).
inline void appendCPair(int cj, unsigned c, int n, const ClusterPairInput& in, Sink& s) {
  s.nC += n;
  if (s.nC > in.capacityC) pairListCapacityStop(PairListKind::C, in.capacityC + 1);
  if (s.posC < nClusterPairCMAX) {  // always so while nC fits: every kept pair holds an entry
    clusterpairs.cPair[s.posC + 1] = ClusterPair{cj, std::uint16_t(c), 0};
    s.posC += c != 0 ? 1 : 0;
  }
}

// The 4 x 4 bits of a pair mask transposed: bit 4a + b to bit 4b + a.
inline unsigned transposed(unsigned x) {
  unsigned t = (x ^ (x >> 3)) & 0x0A0Au;  // the 2 x 2 blocks, each transposed
  x ^= t ^ (t << 3);
  t = (x ^ (x >> 6)) & 0x00CCu;  // the two off-diagonal blocks swapped
  return x ^ t ^ (t << 6);
}

// The V entries of `owned` into the rows of O's atoms: bit 4a + b the partner lane b of P of
// the atom of lane a of O. All 16 pairs are visited without a branch on their bits (a bit
// not owned adds 0 to a row, that of rank 1 for an atom that owns no row), or with `sparse`
// (few bits, as the side pairs of ClusterPairInput::vSide) only the bits set.
inline void setEntries(const Lanes& O, const Lanes& P, unsigned owned, bool sparse) {
  if (owned == 0) return;
  if (sparse) {
    for (; owned != 0; owned &= owned - 1) {
      const int p = std::countr_zero(owned);
      scratch.vBits[O.row[p / 4] + P.colWord[p % 4]] |= P.colBit[p % 4];
    }
    return;
  }
  for (int a = 0; a < clusterSize; ++a) {
    std::uint64_t* const row = scratch.vBits + O.row[a];
    for (int b = 0; b < clusterSize; ++b)
      row[P.colWord[b]] |= P.colBit[b] & (std::uint64_t(0) - ((owned >> (4 * a + b)) & 1u));
  }
}

// The pairs of an atom of side 1 with an atom of side 2 (bit 4a + b: lane a of I, lane b of
// J): every pair without ClusterPairInput::vSide.
inline unsigned sidePairs(const Lanes& I, const Lanes& J) {
  return (I.side1Rows & J.side2Cols) | (I.side2Rows & J.side1Cols);
}

// The V entries of one cluster pair into the rows of their owners (those placed, see vSide).
void emitVEntries(const Lanes& I, const Lanes& J, const PairMasks& m, const ClusterPairInput& in) {
  const int nv = bitCount16(m.v) + bitCount16(m.extraV);
  if (nv == 0) return;
  if (scratch.nEntries + nv > in.capacityV) pairListCapacityStop(PairListKind::V, in.capacityV + 1);
  scratch.nEntries += nv;
  const unsigned placed = sidePairs(I, J);
  if (((m.v | m.extraV) & placed) == 0) return;
  // The pairs owned by the j atom: those of ownerJ, or in simple clusters those whose j atom
  // has the lower number.
  unsigned byJ = m.ownerJ;
  if (m.simple) {
    using simd::Pack4;
    const Pack4 atomJ = Pack4::load(J.atomF);
    byJ = 0;
    for (int a = 0; a < clusterSize; ++a) byJ |= simd::bits(atomJ < Pack4::set1(I.atomF[a])) << (4 * a);
  }
  const bool sparse = in.vSide != nullptr;
  setEntries(I, J, m.v & ~byJ & placed, sparse);
  // Owned by the j atom alone, or by both (extraV: the i atom's entry is one of m.v & ~byJ).
  setEntries(J, I, transposed(((m.v & byJ) | m.extraV) & placed), sparse);
}

void storePair(int ci, int cj, const PairMasks& m, const ClusterPairInput& in, Sink& s) {
  Clusterpairs& cp = clusterpairs;
  emitVEntries(scratch.lanes[ci], scratch.lanes[cj], m, in);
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

// The lanes of the bits of a 4-bit mask, lowest first (the lanes past its count unused).
struct LanesOfBits {
  unsigned char lane[16][4];
  constexpr LanesOfBits() : lane() {
    for (int m = 0; m < 16; ++m)
      for (int b = 0, n = 0; b < 4; ++b)
        if (m >> b & 1) lane[m][n++] = static_cast<unsigned char>(b);
  }
};
constexpr LanesOfBits lanesOfBits;

// Appends the clusters k + l of the lanes l of `near` to the candidates from position n, as
// 2 (k + l) plus their bit of `far`, without a branch on the bits; returns the new count.
inline int appendCandidates(int k, unsigned near, unsigned far, int n) {
  const unsigned char* lane = lanesOfBits.lane[near];
  for (int a = 0; a < 4; ++a) scratch.candidate[n + a] = 2 * (k + lane[a]) + int(far >> lane[a] & 1u);
  return n + byteBits.n[near];
}

// Cluster index range [a, b] of the cells covering [x0, x1] along an axis of cells of edge
// `edge` from lo, within 1..n.
void window(float x0, float x1, float lo, float edge, int n, int& a, int& b) {
  a = std::max(1, truncWithin((x0 - lo) / edge, 0, n + 1));
  b = std::min(n, truncWithin((x1 - lo) / edge, 0, n + 1) + 1);
}

// Squared gap, less the safety margin, of [lo1, hi1] and [lo2, hi2].
inline float gapSq(float lo1, float hi1, float lo2, float hi2) {
  const float g = std::max(0.0f, std::max(lo2 - hi1, lo1 - hi2) - gapMargin);
  return g * g;
}

// The scan of the i-clusters (scanClusters), compiled for each set (SSE2, AVX2 and FMA,
// AVX-512), each run only where the processor has it (math/simdSet.h): the same pairs in the
// same order whatever the set.
#define ZX_LANE_KERNELS "pairlist/clusterScan.inc"
#include "math/simdEachSet.inc"
// The 16-lane scan once more on the portable pack, which tests choose.
#define ZX_LANE_KERNELS "pairlist/clusterScan.inc"
#include "math/simdEmulated16.inc"

}  // namespace

void buildClusterPairs(const CellGrid& g, const ClusterPairInput& in, bool doV, bool doC) {
  Clusterpairs& cp = clusterpairs;
  if (!doV) return;
  if (cp.nCluster == 0 || cp.natom != in.natom) doC = true;  // no clusters for these atoms yet
  if (doC) formClusters(g, in.xyz, in.natom);
  if (scratch.dirtyWords > 0) std::fill(scratch.vBits, scratch.vBits + scratch.dirtyWords, std::uint64_t(0));
  scratch.rowWords = (in.natom + 63) / 64;
  scratch.dirtyWords = long(in.nDrive) * scratch.rowWords;
  const float drift = doC ? 0.0f : driftSinceForming(in.xyz, in.natom);
  fillLanes(g, in);
  collectPartners(in);
  collectScaled14();

  const float reach2 = std::max(in.VL, doC ? in.CH : 0.0f);
  const float reach = std::sqrt(reach2) + gapMargin;
  const float w = reach + drift + cp.margin;  // window over the forming positions
  Sink s{0, 0, 0, 0, 0};
  scratch.nEntries = 0;
  std::fill(scratch.seenStamp + 1, scratch.seenStamp + cp.nCluster + 1, 0);
  std::fill(scratch.markStamp + 1, scratch.markStamp + cp.nCluster + 1, 0);
  for (int a = 0; a <= in.natom; ++a) scratch.mark[a].stamp = 0;
  // Beyond it a pair of clusters holds no V pair and no excluded partner.
  const float farGap2 = std::max(in.VL, excl14D2);
  const int lanes = simdLanesOrEmulated();
  if (lanes == emulated16) we16::scanClusters(in, doC, reach2, farGap2, w, s);
  else if (lanes == 16) w16::scanClusters(in, doC, reach2, farGap2, w, s);
  else if (lanes == 8) w8::scanClusters(in, doC, reach2, farGap2, w, s);
  else w4::scanClusters(in, doC, reach2, farGap2, w, s);
  cp.vFirst[cp.nCluster + 1] = s.posV + 1;
  cp.nV = int(s.nV);
  if (doC) {
    cp.cFirst[cp.nCluster + 1] = s.posC + 1;
    cp.nC = int(s.nC);
  }
}

int placeVList(const CellGrid& g, const ClusterPairInput& in, int* list, int* start, int* count) {
  // Row by row (the driving order), each by column (the slot order); the words read are cleared.
  // A row of an atom of side 0 holds no placed entry.
  std::uint64_t* w = scratch.vBits;
  int pos = 0;
  for (int m = 1; m <= in.nDrive; ++m) {
    const int i = in.driveList[m];
    start[i] = pos + 1;
    if (in.vSide != nullptr && in.vSide[i] == 0) {
      w += scratch.rowWords;
      count[i] = 0;
      continue;
    }
    for (int k = 0; k < scratch.rowWords; ++k, ++w) {
      if (*w == 0) continue;
      for (std::uint64_t b = *w; b != 0; b &= b - 1) list[++pos] = g.slotAtom[64 * k + std::countr_zero(b) + 1];
      *w = 0;
    }
    count[i] = pos + 1 - start[i];
  }
  scratch.dirtyWords = 0;
  return pos;
}

}  // namespace zx
