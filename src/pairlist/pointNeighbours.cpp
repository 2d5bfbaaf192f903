#include "pairlist/pointNeighbours.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace zx {

namespace {

// One found neighbour as a sort key: the bits of its d² above (a non-negative float orders
// as its bits do as an unsigned integer), its slot below; the slot order is the scan order.
thread_local std::uint64_t keys[atomMAX + 1];
thread_local std::uint64_t binned[atomMAX + 1];  // the keys dealt into bins of d²

constexpr int binMAX = 256;  // bins of d² in the sort of a long run

inline std::uint64_t neighbourKey(float r2, int slot) {
  return (std::uint64_t(std::bit_cast<std::uint32_t>(r2)) << 32) | std::uint32_t(slot);
}

// The slots [s0, s1) of g closer than rcut2 to p appended to keys[n..]; returns the new n.
// Every key is stored and the count moves on only for a neighbour, so the loop has no branch.
inline int scanSlots(const CellGrid& g, const float* p, float rcut2, int s0, int s1, int n) {
  const float px = p[1], py = p[2], pz = p[3];
  const float* xyz = g.slotXYZ;
  for (int k = s0; k < s1; ++k) {
    const float dx = xyz[3 * k - 2] - px, dy = xyz[3 * k - 1] - py, dz = xyz[3 * k] - pz;
    const float r2 = dx * dx + dy * dy + dz * dz;
    keys[n] = neighbourKey(r2, k);
    n += r2 < rcut2 ? 1 : 0;
  }
  return n;
}

// keys[0..n) sorted in increasing order, every d² below rcut2. A long run is first dealt into
// bins of equal width in d² (the bin grows with d², so no two keys of different bins are out
// of order), which leaves the insertion sort only the few keys within a bin to order.
void sortKeys(int n, float rcut2) {
  std::uint64_t* a = keys;
  if (n > 32) {
    const int nbin = std::min(binMAX, n);
    const float scale = float(nbin) / rcut2;
    int first[binMAX + 1] = {};
    auto binOf = [&](std::uint64_t key) {
      const float r2 = std::bit_cast<float>(std::uint32_t(key >> 32));
      return std::min(nbin - 1, int(r2 * scale));
    };
    for (int m = 0; m < n; ++m) ++first[binOf(keys[m]) + 1];
    for (int b = 1; b <= nbin; ++b) first[b] += first[b - 1];
    for (int m = 0; m < n; ++m) binned[first[binOf(keys[m])]++] = keys[m];
    a = binned;
  }
  for (int m = 1; m < n; ++m) {
    const std::uint64_t key = a[m];
    int k = m;
    for (; k > 0 && a[k - 1] > key; --k) a[k] = a[k - 1];
    a[k] = key;
  }
  if (a != keys) std::copy(a, a + n, keys);
}

}  // namespace

int pointNeighbours(const CellGrid& g, const float* p, float rcut, PointNeighbour* run) {
  const float rcut2 = rcut * rcut;
  int ic[4], c0[4], c1[4];
  for (int k = 1; k <= 3; ++k) {
    const int span = truncWithin(rcut / g.edge[k], 0, ncellMAX) + 1;
    // The cell the point lies in (as the grid puts an atom at p), counted on from the grid's
    // cells when it lies outside.
    const float f = std::floor((p[k] - g.lo[k]) / g.edge[k] + 1.0f);
    ic[k] = truncWithin(f, -2 * ncellMAX, 3 * ncellMAX);
    c0[k] = std::max(1, ic[k] - span);
    c1[k] = std::min(g.nmax[k], ic[k] + span);
    if (c0[k] > c1[k]) return 0;
  }
  float gx2[ncellMAX + 2], gy2[ncellMAX + 2], gz2[ncellMAX + 2];
  cellGaps(g, 1, p[1], ic[1], c0[1], c1[1], gx2);
  cellGaps(g, 2, p[2], ic[2], c0[2], c1[2], gy2);
  cellGaps(g, 3, p[3], ic[3], c0[3], c1[3], gz2);
  // A cell passed over holds no neighbour (its gap, less the margin, already reaches the
  // cut-off), so the cells of a row along x from the first to the last one in reach are
  // scanned as one range of slots: the same neighbours in the same order.
  int n = 0;
  for (int cz = c0[3]; cz <= c1[3]; ++cz) {
    if (gz2[cz] >= rcut2) continue;
    for (int cy = c0[2]; cy <= c1[2]; ++cy) {
      const float gyz = gz2[cz] + gy2[cy];
      if (gyz >= rcut2) continue;
      int xa = c0[1], xb = c1[1];
      while (xa <= xb && gyz + gx2[xa] >= rcut2) ++xa;
      while (xb >= xa && gyz + gx2[xb] >= rcut2) --xb;
      if (xa > xb) continue;
      n = scanSlots(g, p, rcut2, g.cellStart[cellNumber(g, xa, cy, cz)],
                    g.cellStart[cellNumber(g, xb, cy, cz) + 1], n);
    }
  }
  // The cells are scanned in increasing number and each cell's slots in increasing order, so
  // the scan order is the slot order: sorted by (d², slot), the run is what a stable sort by
  // d² gives.
  sortKeys(n, rcut2);
  for (int m = 0; m < n; ++m)
    run[m + 1] = {std::bit_cast<float>(std::uint32_t(keys[m] >> 32)),
                  g.slotAtom[int(std::uint32_t(keys[m]))]};
  return n;
}

}  // namespace zx
