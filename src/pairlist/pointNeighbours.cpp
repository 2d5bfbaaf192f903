#include "pairlist/pointNeighbours.h"

#include <algorithm>
#include <cmath>

namespace zx {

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
  int n = 0;
  for (int cz = c0[3]; cz <= c1[3]; ++cz) {
    if (gz2[cz] >= rcut2) continue;
    for (int cy = c0[2]; cy <= c1[2]; ++cy) {
      const float gyz = gz2[cz] + gy2[cy];
      if (gyz >= rcut2) continue;
      for (int cx = c0[1]; cx <= c1[1]; ++cx) {
        if (gyz + gx2[cx] >= rcut2) continue;
        const int c = cellNumber(g, cx, cy, cz);
        for (int k = g.cellStart[c]; k < g.cellStart[c + 1]; ++k) {
          const float* xj = at3(g.slotXYZ, k);
          const float dx = xj[1] - p[1], dy = xj[2] - p[2], dz = xj[3] - p[3];
          const float r2 = dx * dx + dy * dy + dz * dz;
          if (r2 < rcut2) run[++n] = {r2, g.slotAtom[k]};
        }
      }
    }
  }
  // The cells are scanned in increasing number and each cell's slots in increasing order, so
  // the scan order is the slot order: sorted by (d², slot), the run is what a stable sort by
  // d² gives, without the buffer a stable sort allocates at each point.
  std::sort(run + 1, run + n + 1, [&g](const PointNeighbour& a, const PointNeighbour& b) {
    return a.d2 < b.d2 || (a.d2 == b.d2 && g.atomSlot[a.j] < g.atomSlot[b.j]);
  });
  return n;
}

}  // namespace zx
