// Neighbours of a point among the atoms of a cell grid: every grid atom closer than a cut-off
// to a point that need not be one of them (nor inside the grid's box), nearest first. The
// water shell finds so the solute heavy atoms around each tiled water oxygen, with the
// waters never entered into a grid: their number is bounded by nothing here.
#pragma once
#include "pairlist/cellGrid.h"

namespace zx {

struct PointNeighbour {
  float d2;  // squared distance, Å²
  int j;     // the grid atom
};

// The atoms of grid g (filled by fillCellGrid) with d² < rcut² (strict) from p (1-based
// 3-vector, Å) into run[1..n], sorted by increasing d², equal distances in the order of the
// cell scan (cells z outermost, x innermost, a cell's atoms by decreasing index); returns n.
// run holds at least as many entries as the grid has atoms, plus slot 0.
int pointNeighbours(const CellGrid& g, const float* p, float rcut, PointNeighbour* run);

}  // namespace zx
