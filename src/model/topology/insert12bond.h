// Insertion of one bond into a packed 1-2 partner list.
#pragma once
#include <span>

namespace zx {

// Adds the bond i-j to the 1-2 list of natom atoms: partners of atom a are
// pair12List(startPairL12(a) .. startPairL12(a) + nPairL12(a) - 1), the run of a+1 right after
// that of a. The new partner ends each of the two runs; later runs move up by one entry
// (atoms between the two) or two (atoms after both). pair12List(1..size-1) is the list's room;
// a list without room for the two entries stops the run naming np12MAX.
void insert12bond(int i, int j, int natom, int* nPairL12, int* startPairL12,
                  std::span<int> pair12List);

}  // namespace zx
