#include "solvation/dotBlocking.h"

#include <algorithm>

#include "pairlist/cellGrid.h"
#include "records/record.h"
#include "records/sasDataSiz.h"

namespace zx {

namespace {

constexpr int nDotCellAxisMAX = 100;
constexpr int nDotCellMAX = nDotCellAxisMAX * nDotCellAxisMAX * nDotCellAxisMAX;
// Added to the blocking radius for the cell edge, far above the rounding of the cell
// indices, so that no dot within the radius is ever two cells away.
const float cellMargin = 0.01f;  // Å

// The dots sorted by cell: cell c (numbered from 1) holds the slots cellStart[c] ..
// cellStart[c + 1] − 1.
struct DotGrid {
  int n[4];
  float lo[4];
  float edge;
  float r2;  // squared blocking radius
  const float* dotXYZ;
  int cellStart[nDotCellMAX + 2];
  int slotDot[ndotMAX + 1];
};
DotGrid grid;

int cellIndex(float x, int k) {
  return truncWithin((x - grid.lo[k]) / grid.edge, 0, grid.n[k] - 1);
}

int cellOf(const float* p) {
  const DotGrid& g = grid;
  return 1 + cellIndex(p[1], 1) + g.n[1] * (cellIndex(p[2], 2) + g.n[2] * cellIndex(p[3], 3));
}

}  // namespace

void getDipEfieldSAS03(const float* site, const float*, int ndot, const float* dotXYZ,
                       const float*, int* dotUsed, float dprobe) {
  const float r2 = blockRadius2(dprobe);
  for (int d = 1; d <= ndot; ++d)
    if (blockDistance2(at3(dotXYZ, d), site) <= r2) dotUsed[d] = 1;
}

void fillDotGrid(int ndot, const float* dotXYZ, float dprobe) {
  DotGrid& g = grid;
  g.dotXYZ = dotXYZ;
  g.r2 = blockRadius2(dprobe);
  float hi[4];
  for (int k = 1; k <= 3; ++k) g.lo[k] = 0.0f, hi[k] = 0.0f;
  for (int d = 1; d <= ndot; ++d)
    for (int k = 1; k <= 3; ++k) {
      const float x = at3(dotXYZ, d)[k];
      g.lo[k] = d == 1 ? x : std::min(g.lo[k], x);
      hi[k] = d == 1 ? x : std::max(hi[k], x);
    }
  float span = 0.0f;
  for (int k = 1; k <= 3; ++k) span = std::max(span, hi[k] - g.lo[k]);
  g.edge = std::max(dprobe + 0.2f + cellMargin, span / float(nDotCellAxisMAX - 1));
  for (int k = 1; k <= 3; ++k)
    g.n[k] = truncWithin((hi[k] - g.lo[k]) / g.edge, 0, nDotCellAxisMAX - 1) + 1;
  const int ncell = g.n[1] * g.n[2] * g.n[3];
  std::fill(g.cellStart + 1, g.cellStart + ncell + 2, 0);
  for (int d = 1; d <= ndot; ++d) ++g.cellStart[cellOf(at3(dotXYZ, d))];
  int end = 1;  // one past the last slot of each cell, then moved down onto its first slot
  for (int c = 1; c <= ncell; ++c) {
    end += g.cellStart[c];
    g.cellStart[c] = end;
  }
  g.cellStart[ncell + 1] = ndot + 1;
  for (int d = ndot; d >= 1; --d) g.slotDot[--g.cellStart[cellOf(at3(dotXYZ, d))]] = d;
}

void blockDotsNear(const float* site, int* dotUsed) {
  const DotGrid& g = grid;
  int c[4];
  for (int k = 1; k <= 3; ++k) c[k] = cellIndex(site[k], k);
  for (int iz = std::max(0, c[3] - 1); iz <= std::min(g.n[3] - 1, c[3] + 1); ++iz)
    for (int iy = std::max(0, c[2] - 1); iy <= std::min(g.n[2] - 1, c[2] + 1); ++iy) {
      const int row = 1 + g.n[1] * (iy + g.n[2] * iz);
      const int x0 = std::max(0, c[1] - 1), x1 = std::min(g.n[1] - 1, c[1] + 1);
      for (int s = g.cellStart[row + x0]; s < g.cellStart[row + x1 + 1]; ++s) {
        const int d = g.slotDot[s];
        if (blockDistance2(at3(g.dotXYZ, d), site) <= g.r2) dotUsed[d] = 1;
      }
    }
}

}  // namespace zx
