// The cell grid of the neighbour searches: 2.5 Å cells over the bounding box of all atoms,
// made longer along an axis on which the box would need more than ncellMAX of them, so that
// a molecule of any extent fits the grid (only the search gets slower: every cell is scanned
// that the cut-off reaches). The atoms stand sorted by cell number and, within a cell, by
// decreasing index: the order in which a cell's chain is walked when every atom is entered at
// the head of its cell in increasing index order. A run of cells along x is then one range of
// slots.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr float cellEdge = 2.5f;  // Å, the edge of a cell along an axis of at most ncellMAX
constexpr int ncellMAX = 60;      // cells along each axis
constexpr int ncell3MAX = 216000; // cells in all
// Taken off every cell gap before a cell is passed over, far above the rounding of the cell
// bounds (a few 1e-5 Å in a 150 Å box), so that no listed pair is ever lost; a grid whose
// coordinates are large enough for their rounding to come near it takes a wider margin.
constexpr float gapMargin = 1.0e-3f;  // Å

struct CellGrid {
  int n[4];     // cells per axis
  float edge[4];  // cell edge per axis, Å: cellEdge, or longer where n would pass ncellMAX
  float margin;   // taken off every cell gap, Å: gapMargin, or more for far-out coordinates
  int nmax[4];  // largest cell index met per axis
  float lo[4];  // box minimum per axis, Å
  float hi[4];  // box maximum per axis, Å
  int cellStart[ncell3MAX + 2];   // first slot of cell c; cellStart[ncell + 1] = natom + 1
  int slotAtom[atomMAX + 1];      // atom of each slot
  int slotOwn[atomMAX + 1];       // its ownership flag
  int slotRes[atomMAX + 1];       // its residue index
  float slotXYZ[3 * atomMAX + 1];  // its coordinates: at3(slotXYZ, slot)
  int atomCell[atomMAX + 1][4];   // cell indices of atom a: atomCell[a][1..3]
  int atomSlot[atomMAX + 1];      // slot of atom a
};

// Truncation toward zero of v, held inside [lo, hi] (a NaN gives lo).
inline int truncWithin(float v, int lo, int hi) {
  if (!(v >= float(lo))) return lo;
  if (v >= float(hi)) return hi;
  return int(v);
}

// Number of cell c = (cx, cy, cz) of grid g.
inline int cellNumber(const CellGrid& g, int cx, int cy, int cz) {
  return cx + g.n[1] * (cy - 1) + g.n[1] * g.n[2] * (cz - 1);
}

// The reports of a grid fill that end the run, each in the words of its search; hi and lo
// are the box maxima and minima met so far at [1..3]. Each writes its records and stops.
struct CellGridStops {
  void (*unstable)(const float* xyz, int natom, int badAtom, const float* hi, const float* lo);
  void (*cell)();
};
// The reports of the non-bonded pair lists.
extern const CellGridStops pairListGridStops;

// Puts atoms 1..natom at xyz on grid g: the bounding box and the cells per axis, then every
// atom into its cell with its ownership flag own[a] and residue resNumb[a] (either may be
// null: 0 is stored). Stops the run on more than atomMAX atoms and, with the reports of
// `stops`, on coordinates that are not finite (badAtom the first such atom, or 0 when the
// span of the box itself is not finite) and a cell number above ncell3MAX.
void fillCellGrid(CellGrid& g, const float* xyz, int natom, const int* own, const int* resNumb,
                  const CellGridStops& stops = pairListGridStops);

// How far a partner array of a list build may hold entries (past that it is 0), kept per
// array between builds: a build clears the entries past its total up to there and then
// stores its total; an array met for the first time is taken as filled to its capacity.
int& listEntriesUsed(const int* list, int capacity);

// Squared gap between coordinate xa (in cell ic along axis k of g) and every cell c of
// [c0, c1] along that axis, less the grid's margin, into g2[c]; 0 for the atom's own cell.
void cellGaps(const CellGrid& g, int k, float xa, int ic, int c0, int c1, float* g2);

// Cells on each side of an atom's cell that a search of reach `reach` Å scans along axis k
// of g: int(reach / edge) + 1.
inline int cellSpan(const CellGrid& g, int k, float reach) {
  return truncWithin(reach / g.edge[k], -ncellMAX, ncellMAX) + 1;
}

}  // namespace zx
