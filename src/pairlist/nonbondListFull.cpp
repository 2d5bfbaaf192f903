/*
 * Builds the full neighbour list. One file-scope cell grid is filled from the coordinates. Then
 * each atom, in index order, asks pointNeighbours for its partners within the cut-off, drops
 * itself and appends the rest as one contiguous run. The grid and the scratch run are shared by
 * every call, so two builds cannot run at once. Failures go to the stop routines below, which
 * write their report and end the run.
 */
#include "pairlist/nonbondListFull.h"

#include <algorithm>

#include "pairlist/cellGrid.h"
#include "pairlist/nonbondListFail.h"
#include "pairlist/pointNeighbours.h"
#include "records/record.h"
#include "records/xyzPDBsize.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

CellGrid grid;  // the grid of the current build

// Holds up to atomMAX partners at 1..atomMAX; natom is checked against atomMAX before any scan.
PointNeighbour run[atomMAX + 1];  // one atom's neighbours, nearest first

void coordinateStop(const float* xyz, int natom, int badAtom, const float* hi, const float* lo) {
  writeLog("nonbondListSASfull:ERROR in atomXYZ !! ");
  if (badAtom > 0) writeLog("nonbondListSASfull: coordinates not finite: atom:", badAtom);
  writeLog("xMAX(3):", hi[1], hi[2], hi[3]);
  writeLog("xMIN(3):", lo[1], lo[2], lo[3]);
  pairListAtomDump(xyz, natom);
  writeErrorRecord(" surface neighbour list: coordinates not finite ... ", " molecule is unstable ...");
  stopFatal();
}

void cellStop() {
  writeLog("ERROR!:nonbondList: ncell3MAX is low !!");
  stopFatal();
}

// Handed to fillCellGrid, so that non-finite coordinates and a shortage of cells are reported with
// this list's messages.
const CellGridStops fullListStops = {coordinateStop, cellStop};

[[noreturn]] void capacityStop(int reached) {
  writeLog("ERROR:nonbondList: nnbpLMX is low!!");
  writeLog("increase param: nnbpLMAX:in nbPairSAS03:", reached);
  writeErrorRecord("nonbondList: nnbpLMX is low!", "  increase param: nnbpLMAX in nbPairSAS03");
  stopFatal();
}

}  // namespace

void nonbondListFull(int& ncall, int natom, const float* xyz, float rcut, int* list, int* start,
                     int* count, float* d2, int& total, int capacity) {
  const float rcut2 = rcut * rcut;
  writeLog("nonbondListFL:  rcut2:", rcut2);
  writeLog("                natom:", natom);
  if (natom > atomMAX) {
    writeLog("ERROR!:nonbondListFL: natomLoc >natomMAXglob:", natom, atomMAX);
    stopFatal();
  }
  std::fill(start + 1, start + natom + 1, 0);
  std::fill(count + 1, count + natom + 1, 0);
  int& used = listEntriesUsed(list, capacity);
  const int usedBefore = std::min(used, capacity);
  // If the run stops midway, the mark at the capacity leaves the whole array to be cleared;
  // usedBefore, capped at the capacity, keeps how far the last build wrote.
  used = capacity;  // until this build ends its entries may reach the capacity

  CellGrid& g = grid;
  fillCellGrid(g, xyz, natom, nullptr, nullptr, fullListStops);
  writeLog("nonbondListFL:  MolSize;");
  writeLog("nonbondListFL: W2: xMAX:", g.hi[1], g.hi[2], g.hi[3]);
  writeLog("nonbondListFL: W2: xMIN:", g.lo[1], g.lo[2], g.lo[3]);

  int tot = 0;
  for (int i = 1; i <= natom; ++i) {
    // Set even when the run is empty, so an atom without neighbours points one past the entries
    // before it.
    start[i] = tot + 1;
    const int found = pointNeighbours(g, at3(xyz, i), rcut, run);
    int n = 0;
    // Compacts the run in place and drops i itself; n never passes m, so no entry is overwritten
    // before it is read.
    for (int m = 1; m <= found; ++m)
      if (run[m].j != i) run[++n] = run[m];
    // Checked before any write, so the list never passes its capacity: with capacity 100, tot 98
    // and n 3, the total would be 101 and the run stops.
    if (tot + n > capacity) capacityStop(capacity + 1);
    for (int m = 1; m <= n; ++m) {
      list[tot + m] = run[m].j;
      d2[tot + m] = run[m].d2;
    }
    count[i] = n;
    tot += n;
  }
  // Clears from the new total up to the larger of the new total and the old mark. With an old mark
  // of 500 and a new total of 420, entries 421..500 are cleared; with a new total of 520, nothing
  // is cleared.
  std::fill(list + tot + 1, list + std::max(tot, usedBefore) + 1, 0);
  std::fill(d2 + tot + 1, d2 + std::max(tot, usedBefore) + 1, 0.0f);
  used = tot;
  total = tot;
  ++ncall;
  writeFmt(kanal00.kanalRunOut, "(a22,i8,a42,3i8)", "nonbondListFL:  ncall:", ncall,
           "numbPairTot: nnbPs:", total);
}

}  // namespace zx
