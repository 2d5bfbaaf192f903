// Full neighbour list: for every atom of a coordinate set, every other atom closer than a
// cut-off, in both directions and without exclusions; each atom's run sorted by increasing
// distance (equal distances in the order of the cell scan), with the squared distances kept
// beside the partners. Built on its own cell grid (cellGrid.h), the cells around each atom scanned
// z outermost, x innermost, a cell's atoms by decreasing index.
#pragma once

namespace zx {

// The neighbours of atom i (1..natom at xyz, Å) with d² < rcut² (strict) go to list[start[i]]
// .. list[start[i] + count[i] - 1], their squared distances to d2 at the same positions; an
// atom without neighbours has count 0 and the position one past the entries before it.
// total receives the number of entries; entries past it up to the capacity are 0 (those
// of an earlier build on the same arrays are cleared; an array met for the first time is
// cleared to its capacity once). Adds 1 to
// ncall and writes its trace on the run log. Stops the run, after its report, on more than
// atomMAX atoms, coordinates that are not finite and a list that would pass its capacity.
void nonbondListFull(int& ncall, int natom, const float* xyz, float rcut, int* list, int* start,
                     int* count, float* d2, int& total, int capacity);

}  // namespace zx
