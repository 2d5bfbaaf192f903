// Test helpers of the bonded lists and the moving-atom set: a small molecule written by hand
// into the molecule tables and the 1-2 partner lists, and the built lists read back.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "records/defgeom.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

struct SmallAtom {
  const char* name;
  int res;                  // residue index, non-decreasing from 1
  const char* block = "A";  // library block name
};

// Fills atoms 1..n (names, residue index, block, placed flag 1, coordinates (i, 2i, 3i)), the
// residue table and the 1-2 lists: each atom's partners in the order the bonds are given.
inline void setSmallMolecule(const std::vector<SmallAtom>& atoms,
                             const std::vector<std::pair<int, int>>& bonds) {
  using namespace zx;
  const int n = int(atoms.size());
  pdbinfo3a.natom = n;
  pdbinfo3b.nres = 0;
  for (int i = 1; i <= n; ++i) {
    const SmallAtom& a = atoms[size_t(i - 1)];
    pdbinfo2.atomName[i] = a.name;
    pdbinfo2.atomBlockName[i] = a.block;
    pdbinfo2.resName[i] = "ALA";
    pdbinfo3a.resNumb[i] = a.res;
    pdbinfo3c.realAtomFlag[i] = 1;
    for (int c = 1; c <= 3; ++c) at3(pdbinfo4.atomXYZ, i)[c] = float(c * i);
    if (a.res != pdbinfo3b.nres) {
      pdbinfo3b.nres = a.res;
      pdbinfo3b.startAtInRes[a.res] = i;
    }
    pdbinfo3b.stopAtInRes[a.res] = i;
  }
  pdbinfo3b.startAtInRes[pdbinfo3b.nres + 1] = n + 1;

  std::vector<std::vector<int>> partners(size_t(n + 1));
  for (auto [i, j] : bonds) {
    partners[size_t(i)].push_back(j);
    partners[size_t(j)].push_back(i);
  }
  int k = 0;
  for (int i = 1; i <= n; ++i) {
    pair1234.startPairL12[i] = k + 1;
    pair1234.nPairL12[i] = int(partners[size_t(i)].size());
    for (int j : partners[size_t(i)]) pair1234.pair12List[++k] = j;
  }
}

// Every atom moves, in increasing order (the full-protein set).
inline void moveAllAtoms() {
  using namespace zx;
  moveatom.nmoveatom = 0;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    moveatom.moveAtomList[++moveatom.nmoveatom] = i;
    moveatom.mvFlag[i] = 1;
  }
}

// The first n entries of a 1-based list.
inline std::vector<int> firstOf(const int* list, int n) {
  return std::vector<int>(list + 1, list + n + 1);
}
using Ints = std::vector<int>;
inline Ints bonds() { return firstOf(zx::defgeom12.bond12List12, 2 * zx::defgeom12.nbond12); }
inline Ints angles() { return firstOf(zx::defgeom123.trip123List, 3 * zx::defgeom123.nTrip123); }
inline Ints torsions() { return firstOf(zx::defgeom1234.quar1234List, 4 * zx::defgeom1234.nQuar1234); }
inline Ints impropers() {
  return firstOf(zx::defgeomimp1234.quarImp1234L, 4 * zx::defgeomimp1234.nImp1234);
}
// The partners of atom i in a compressed list.
inline Ints partnersOf(int i, const int* list, const int* start, const int* count) {
  return Ints(list + start[i], list + start[i] + count[i]);
}
inline Ints pairs13(int i) {
  return partnersOf(i, zx::pair1234.pair13List, zx::pair1234.startPairL13, zx::pair1234.nPairL13);
}
inline Ints pairs14(int i) {
  return partnersOf(i, zx::pair1234.pair14List, zx::pair1234.startPairL14, zx::pair1234.nPairL14);
}
inline Ints pairs14V(int i) {
  return partnersOf(i, zx::pair1234.pair14VList, zx::pair1234.startPairL14V,
                    zx::pair1234.nPairL14V);
}

}  // namespace zxtest
