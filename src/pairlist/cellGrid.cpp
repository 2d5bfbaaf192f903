#include "pairlist/cellGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pairlist/nonbondListFail.h"
#include "io/stop.h"

namespace zx {

const CellGridStops pairListGridStops = {
    [](const float* xyz, int natom, int badAtom, const float*, const float*) {
      pairListUnstableStop(xyz, natom, badAtom);
    },
    pairListCellStop};

namespace {

// Bounding box of all atoms, the cell edges and the cells per axis; stops on coordinates that
// are not finite.
void boxAndCells(CellGrid& g, const float* xyz, int natom, const CellGridStops& stops) {
  float* hi = g.hi;
  for (int k = 1; k <= 3; ++k) {
    g.lo[k] = 1.0e11f;
    hi[k] = -1.0e11f;
  }
  for (int a = 1; a <= natom; ++a) {
    const float* xa = at3(xyz, a);
    for (int k = 1; k <= 3; ++k) {
      if (!std::isfinite(xa[k])) {
        stops.unstable(xyz, natom, a, hi, g.lo);
        stopFatal();
      }
      g.lo[k] = std::min(g.lo[k], xa[k]);
      hi[k] = std::max(hi[k], xa[k]);
    }
  }
  for (int k = 1; k <= 3; ++k) {
    const float span = hi[k] - g.lo[k];
    g.edge[k] = cellEdge;
    float nf = span / cellEdge + 1.0f;
    if (!(nf >= 1.0f) || !std::isfinite(nf)) {
      stops.unstable(xyz, natom, 0, hi, g.lo);
      stopFatal();
    }
    // A longer edge gives span / edge + 1 = ncellMAX + 0.5 (a few ulp either way): ncellMAX cells.
    if (nf >= float(ncellMAX + 1)) {
      g.edge[k] = span / (float(ncellMAX) - 0.5f);
      nf = span / g.edge[k] + 1.0f;
    }
    g.n[k] = int(nf);
  }
  // Rounding of the cell bounds grows with the coordinates: a few ulp of the largest one.
  float big = 0.0f;
  for (int k = 1; k <= 3; ++k) big = std::max({big, std::fabs(g.lo[k]), std::fabs(hi[k])});
  g.margin = std::max(gapMargin, 32.0f * std::numeric_limits<float>::epsilon() * big);
}

}  // namespace

void fillCellGrid(CellGrid& g, const float* xyz, int natom, const int* own, const int* resNumb,
                  const CellGridStops& stops) {
  if (natom > atomMAX) pairListAtomsStop();
  boxAndCells(g, xyz, natom, stops);
  const int ncell = g.n[1] * g.n[2] * g.n[3];
  std::fill(g.cellStart + 1, g.cellStart + ncell + 2, 0);
  for (int k = 1; k <= 3; ++k) g.nmax[k] = 1;
  for (int a = 1; a <= natom; ++a) {
    const float* xa = at3(xyz, a);
    int* ca = g.atomCell[a];
    for (int k = 1; k <= 3; ++k) {
      ca[k] = int((xa[k] - g.lo[k]) / g.edge[k] + 1.0f);
      g.nmax[k] = std::max(g.nmax[k], ca[k]);
    }
    const int c = cellNumber(g, ca[1], ca[2], ca[3]);
    if (c > ncell3MAX) {
      stops.cell();
      stopFatal();
    }
    ++g.cellStart[c];
  }
  int end = 1;  // one past the last slot of each cell, then moved down onto its first slot
  for (int c = 1; c <= ncell; ++c) {
    end += g.cellStart[c];
    g.cellStart[c] = end;
  }
  g.cellStart[ncell + 1] = natom + 1;
  for (int a = 1; a <= natom; ++a) {
    const int* ca = g.atomCell[a];
    const int slot = --g.cellStart[cellNumber(g, ca[1], ca[2], ca[3])];
    g.slotAtom[slot] = a;
    g.atomSlot[a] = slot;
    g.slotOwn[slot] = own != nullptr ? own[a] : 0;
    g.slotRes[slot] = resNumb != nullptr ? resNumb[a] : 0;
    for (int k = 1; k <= 3; ++k) at3(g.slotXYZ, slot)[k] = at3(xyz, a)[k];
  }
}

namespace {

struct UsedMark {
  const int* list;
  int used;
};
UsedMark usedMarks[24];

}  // namespace

int& listEntriesUsed(const int* list, int capacity) {
  static int unknown;
  for (UsedMark& m : usedMarks) {
    if (m.list == list) return m.used;
    if (m.list == nullptr) {
      m = {list, capacity};  // contents unknown: cleared to the capacity once
      return m.used;
    }
  }
  unknown = capacity;
  return unknown;
}

void cellGaps(const CellGrid& grid, int k, float xa, int ic, int c0, int c1, float* g2) {
  const float lo = grid.lo[k], edge = grid.edge[k];
  for (int c = c0; c <= c1; ++c) {
    float g = 0.0f;
    if (c < ic) g = xa - (lo + float(c) * edge);
    if (c > ic) g = (lo + float(c - 1) * edge) - xa;
    g = std::max(0.0f, g - grid.margin);
    g2[c] = g * g;
  }
}

}  // namespace zx
