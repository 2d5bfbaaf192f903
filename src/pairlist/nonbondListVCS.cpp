#include "pairlist/nonbondListVCS.h"

#include <algorithm>
#include <cmath>

#include "pairlist/cellGrid.h"
#include "pairlist/clusterPairs.h"
#include "pairlist/nonbondListFail.h"
#include "pairlist/pairRules.h"
#include "io/status.h"

namespace zx {

namespace {

CellGrid grid;     // the grid of the current build
AtomMarks marks;  // the excluded partners of the current driving atom, by kind

// Partner entries known to be 0 past this count (listEntriesUsed).
int& clearMarkOf(const PairListSlot& l) { return listEntriesUsed(l.list, l.capacity); }

struct Scan : ListBuildInput {
  float SL;
  float reach2;  // largest threshold of the lists being built
  int span[4];   // cells scanned on each side, per axis
  PairListSlot v, c, s;
};

// Appends j to a list when `take`, without a branch on `take`: j is written one past the
// total while the capacity leaves room, and the total advances only when it is taken. The
// slot past the total is cleared once the build ends.
inline void append(int* list, int& tot, int cap, int j, bool take, PairListKind kind) {
  if (tot < cap) {
    list[tot + 1] = j;
    tot += take ? 1 : 0;
  } else if (take) {
    pairListCapacityStop(kind, tot + 1);
  }
}

template <bool doV, bool doC, bool doS>
void scanAll(Scan& sc, int& totV, int& totC, int& totS) {
  const CellGrid& g = grid;
  const int nx = g.n[1], nxy = g.n[1] * g.n[2];
  const float VL = sc.VL, CL = sc.CL, CH = sc.CH, SL = sc.SL, reach2 = sc.reach2;
  int* const lv = sc.v.list;
  int* const lc = sc.c.list;
  int* const ls = sc.s.list;
  const int capV = sc.v.capacity, capC = sc.c.capacity, capS = sc.s.capacity;
  int tv = totV, tc = totC, ts = totS;
  float gy2[ncellMAX + 2], gz2[ncellMAX + 2];

  for (int m = 1; m <= sc.nDrive; ++m) {
    const int i = sc.driveList[m];
    const int tv0 = tv, tc0 = tc, ts0 = ts;
    if constexpr (doV) sc.v.start[i] = tv + 1;
    if constexpr (doC) sc.c.start[i] = tc + 1;
    if constexpr (doS) sc.s.start[i] = ts + 1;
    const float* xi = at3(sc.xyz, i);
    const float x = xi[1], y = xi[2], z = xi[3];
    const int* ci = g.atomCell[i];
    const int ix = ci[1], iy = ci[2], iz = ci[3];
    const int x0 = std::max(1, ix - sc.span[1]), x1 = std::min(g.nmax[1], ix + sc.span[1]);
    const int y0 = std::max(1, iy - sc.span[2]), y1 = std::min(g.nmax[2], iy + sc.span[2]);
    const int z0 = std::max(1, iz - sc.span[3]), z1 = std::min(g.nmax[3], iz + sc.span[3]);
    cellGaps(g, 2, y, iy, y0, y1, gy2);
    cellGaps(g, 3, z, iz, z0, z1, gz2);

    [[maybe_unused]] int ri = 0, fi = 0;
    [[maybe_unused]] bool blockB = false;
    if constexpr (doV || doC) {
      ri = sc.resNumb[i];
      fi = sc.own[i];
      blockB = sc.block[i].at(1) == 'B';
      forEachExcluded(i, sc.natom, sc.ex12, sc.ex13, sc.ex14, [&](int p, unsigned kind) { marks.add(p, m, kind); });
    }

    for (int cz = z0; cz <= z1; ++cz) {
      const float rz = gz2[cz];
      if (rz >= reach2) continue;
      for (int cy = y0; cy <= y1; ++cy) {
        const float ry = rz + gy2[cy];
        if (ry >= reach2) continue;
        // The cells of the row that overlap [x - w, x + w], w the reach left in the row.
        const float w = std::sqrt(reach2 - ry) + g.margin;
        const int xa = std::max(x0, truncWithin((x - w - g.lo[1]) / g.edge[1] + 1.0f, 0, ncellMAX + 1));
        const int xb = std::min(x1, truncWithin((x + w - g.lo[1]) / g.edge[1] + 1.0f, 0, ncellMAX + 1));
        const int row = nx * (cy - 1) + nxy * (cz - 1);
        const int k1 = g.cellStart[xb + row + 1];
        for (int k = g.cellStart[xa + row]; k < k1; ++k) {
          const int j = g.slotAtom[k];
          if (j == i) continue;
          const float* xj = at3(g.slotXYZ, k);
          const float dx = xj[1] - x, dy = xj[2] - y, dz = xj[3] - z;
          const float d2 = dx * dx + dy * dy + dz * dz;
          if constexpr (doS) append(ls, ts, capS, j, d2 < SL, PairListKind::S);
          if constexpr (doV || doC) {
            bool left = d2 <= excl14D2 && excludedKinds(marks.of(j, m), d2);  // and pairs owned by j
            if (blockB && g.slotRes[k] == ri && sc.block[j] == sc.block[i]) left = true;
            const int fj = g.slotOwn[k];
            // Bitwise & and | on bools on purpose (branch-free): every test is evaluated and the
            // pair loop takes no jump on it; && and || would give the same value.
            const bool mine = (!left) & ((fj == 0) | ((fj == fi) & (i < j)));
            if constexpr (doV) append(lv, tv, capV, j, mine & (d2 < VL), PairListKind::V);
            if constexpr (doC) append(lc, tc, capC, j, mine & (CL < d2) & (d2 < CH), PairListKind::C);
          }
        }
      }
    }
    if constexpr (doV) sc.v.count[i] += tv - tv0;
    if constexpr (doC) sc.c.count[i] += tc - tc0;
    if constexpr (doS) sc.s.count[i] += ts - ts0;
  }
  totV = tv;
  totC = tc;
  totS = ts;
}

using ScanFn = void (*)(Scan&, int&, int&, int&);
constexpr ScanFn scanByFlags[8] = {nullptr,
                                   scanAll<false, false, true>,
                                   scanAll<false, true, false>,
                                   scanAll<false, true, true>,
                                   scanAll<true, false, false>,
                                   scanAll<true, false, true>,
                                   scanAll<true, true, false>,
                                   scanAll<true, true, true>};

// The arguments of one build.
struct BuildArgs {
  const ListCutoffs& cut;
  const ListAtoms& atoms;
  const ListSlots& lists;
};

// The lists doV, doC, doS on the grid of the coordinates (the raise rule written back); sc
// keeps the thresholds of the build. The V list is scanned on the grid, or with vByScan
// false written by fillV(sc, total) after the other lists.
template <bool vByScan, class FillV>
void buildLists(const BuildArgs& b, bool doV, bool doC, bool doS, Scan& sc, FillV fillV) {
  const bool scanV = vByScan && doV;
  const ListCutoffs& k = b.cut;
  const ListAtoms& a = b.atoms;
  sc = Scan{{a, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, {0, 1, 1, 1}, b.lists.v, b.lists.c, b.lists.s};
  sc.VL = (k.rcutV + k.drV) * (k.rcutV + k.drV);
  sc.CL = (k.rcutV - k.drC) * (k.rcutV - k.drC);
  sc.CH = (k.rcutC + k.drC) * (k.rcutC + k.drC);
  sc.SL = (k.rcutS + k.drS) * (k.rcutS + k.drS);
  sc.reach2 = std::max({scanV ? sc.VL : 0.0f, doC ? sc.CH : 0.0f, doS ? sc.SL : 0.0f});

  fillCellGrid(grid, a.xyz, a.natom, a.own, a.resNumb);

  // Every build writes the raised cut-offs back; the thresholds above keep the entry values.
  raiseCutoffs(k.rcutV, k.rcutC, k.rcutS);
  for (int ax = 1; ax <= 3; ++ax) {
    const int nV = cellSpan(grid, ax, k.rcutV + k.drV);
    const int nS = cellSpan(grid, ax, k.rcutS + k.drS);
    const int nC = cellSpan(grid, ax, k.rcutC + k.drC);
    if (scanV) sc.span[ax] = nV;
    if (doS && sc.span[ax] < nS) sc.span[ax] = nS;
    if (doC && sc.span[ax] < nC) sc.span[ax] = nC;
  }

  const PairListSlot* lists[3] = {&b.lists.v, &b.lists.c, &b.lists.s};
  const bool build[3] = {doV, doC, doS};
  int usedBefore[3] = {0, 0, 0};
  for (int l = 0; l < 3; ++l) {
    if (!build[l]) continue;
    std::fill(lists[l]->start + 1, lists[l]->start + a.natom + 1, 0);
    std::fill(lists[l]->count + 1, lists[l]->count + a.natom + 1, 0);
    int& used = clearMarkOf(*lists[l]);
    usedBefore[l] = used;
    used = lists[l]->capacity;  // until this build ends, its entries may reach the capacity
  }

  int tot[3] = {0, 0, 0};
  marks.clear(a.natom);
  const int which = (scanV ? 4 : 0) + (doC ? 2 : 0) + (doS ? 1 : 0);
  if (which != 0) scanByFlags[which](sc, tot[0], tot[1], tot[2]);
  if (!vByScan && doV) fillV(sc, tot[0]);

  for (int l = 0; l < 3; ++l) {
    if (!build[l]) continue;
    const PairListSlot& list = *lists[l];
    // Past the total: the entries of the last build and the one slot written ahead.
    const int clearTo = std::max(usedBefore[l], std::min(tot[l] + 1, list.capacity));
    if (clearTo > tot[l]) std::fill(list.list + tot[l] + 1, list.list + clearTo + 1, 0);
    clearMarkOf(list) = tot[l];
    *list.total = tot[l];
  }
}

void writeBuildLine(int ncall, int totV, int totC, int totS) {
  writeFmt(kanal00.kanalRunOut, "(a22,i8,a42,3i8)", "nonbondListVCS: ncall:", ncall,
           "numbPairTot:nnbPsV,nnbPsC,nnbPsS:", totV, totC, totS);
}

}  // namespace

void nonbondListVCS(int& ncall, const ListCutoffs& cut, const ListFlags& flags, const ListAtoms& atoms,
                    const ListSlots& lists) {
  int &makeV = flags.makeV, &makeC = flags.makeC, &makeS = flags.makeS;
  if (makeV == 0 && makeC == 0 && makeS == 0) return;
  if (makeC == 1 && makeV == 0) makeV = 1;
  Scan sc;
  buildLists<true>({cut, atoms, lists}, makeV == 1, makeC == 1, makeS == 1, sc, [](const Scan&, int&) {});
  ++ncall;
  writeBuildLine(ncall, *lists.v.total, *lists.c.total, *lists.s.total);
}

void nonbondListClusters(int& ncall, const ListCutoffs& cut, const ListFlags& flags, bool keepS,
                         const ListAtoms& atoms, const PartnerRuns& scaled14, const ListSlots& lists,
                         const VPairsApart* apart) {
  int &makeV = flags.makeV, &makeC = flags.makeC, &makeS = flags.makeS;
  if (makeV == 0 && makeC == 0 && makeS == 0) return;
  if (makeC == 1 && makeV == 0) makeV = 1;
  // The V pairs placed: into the V list, or only the side pairs into the slot apart.
  const PairListSlot& v = apart != nullptr ? apart->slot : lists.v;
  int unusedTotal = 0;
  const ListSlots noC{v, {nullptr, nullptr, nullptr, &unusedTotal, 0}, lists.s};
  Scan sc;
  // The V list from the cluster pairs, in the order of the scan (by slot in each run).
  buildLists<false>({cut, atoms, noC}, makeV == 1, false, makeS == 1 && keepS, sc, [&](const Scan& t, int& totV) {
    const ClusterPairInput in{{t}, scaled14, lists.c.capacity, v.capacity, apart != nullptr ? apart->side : nullptr};
    buildClusterPairs(grid, in, true, makeC == 1);
    totV = placeVList(grid, in, v.list, v.start, v.count);
  });
  if (makeV == 1 && apart != nullptr) {
    // The V list itself: every run empty, no entry left from a build that placed it.
    const PairListSlot& w = lists.v;
    std::fill(w.start + 1, w.start + atoms.natom + 1, 0);
    std::fill(w.count + 1, w.count + atoms.natom + 1, 0);
    int& used = clearMarkOf(w);
    std::fill(w.list + 1, w.list + used + 1, 0);
    used = 0;
  }
  if (makeV == 1) *lists.v.total = clusterpairs.nV;  // every V pair, placed or not
  if (makeC == 1) *lists.c.total = clusterpairs.nC;
  ++ncall;
  if (makeV == 1) clusterpairs.vBuild = ncall;
  writeBuildLine(ncall, *lists.v.total, *lists.c.total, *lists.s.total);
}

}  // namespace zx
