// Test and benchmark fixture: excluded-pair lists of a molecule read into the tables, with
// its 1-2 partners taken from interatomic distances (a stand-in for the bonded topology) and
// the 1-3 and 1-4 partners of the moving atoms found along them, duplicates kept, as the
// bonded-list builder finds them. Header-only so that the benchmarks can use it too.
#pragma once
#include <cctype>
#include <vector>

#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

inline bool isHydrogenName(const zx::Text<4>& name) {
  for (int k = 1; k <= 4; ++k)
    if (!std::isdigit(static_cast<unsigned char>(name.at(k))) && name.at(k) != ' ') return name.at(k) == 'H';
  return false;
}

// Fills pair1234 (1-2 for every atom, 1-3 and 1-4 for atoms with moveatom.mvFlag = 1) from the
// coordinates of pdbinfo4. Returns false when a list would pass its capacity.
inline bool fillExclusionsFromDistance() {
  const int natom = zx::pdbinfo3a.natom;
  const float* xyz = zx::pdbinfo4.atomXYZ;
  zx::Pair1234& p = zx::pair1234;
  p.np12MAX = zx::np12MAX;
  p.np13MAX = zx::np13MAX;
  p.np14MAX = zx::np14MAX;
  std::vector<std::vector<int>> nb(size_t(natom) + 1);
  for (int i = 1; i <= natom; ++i) {
    const bool hi = isHydrogenName(zx::pdbinfo2.atomName[i]);
    for (int j = i + 1; j <= natom; ++j) {
      const bool hj = isHydrogenName(zx::pdbinfo2.atomName[j]);
      if (hi && hj) continue;
      const float lim = hi || hj ? 1.3f : 2.1f;  // Å
      float d2 = 0.0f;
      for (int k = 1; k <= 3; ++k) {
        const float d = zx::at3(xyz, j)[k] - zx::at3(xyz, i)[k];
        d2 += d * d;
      }
      if (d2 < lim * lim) {
        nb[size_t(i)].push_back(j);
        nb[size_t(j)].push_back(i);
      }
    }
  }
  int n12 = 0, n13 = 0, n14 = 0;
  for (int i = 1; i <= natom; ++i) {
    p.startPairL12[i] = n12 + 1;
    p.nPairL12[i] = int(nb[size_t(i)].size());
    for (int j : nb[size_t(i)]) {
      if (n12 >= zx::np12MAX) return false;
      p.pair12List[++n12] = j;
    }
    p.startPairL13[i] = p.nPairL13[i] = p.startPairL14[i] = p.nPairL14[i] = 0;
    if (zx::moveatom.mvFlag[i] != 1) continue;
    const int s13 = n13 + 1, s14 = n14 + 1;
    for (int ja : nb[size_t(i)])
      for (int ka : nb[size_t(ja)]) {
        if (ka == i) continue;
        if (n13 >= zx::np13MAX) return false;
        p.pair13List[++n13] = ka;
        for (int ma : nb[size_t(ka)]) {
          if (ma == ja) continue;
          if (n14 >= zx::np14MAX) return false;
          p.pair14List[++n14] = ma;
        }
      }
    if (n13 >= s13) p.startPairL13[i] = s13, p.nPairL13[i] = n13 - s13 + 1;
    if (n14 >= s14) p.startPairL14[i] = s14, p.nPairL14[i] = n14 - s14 + 1;
  }
  return true;
}

// Every atom moving, in increasing index order (the whole-protein moving set).
inline void moveAllAtoms() {
  zx::moveatom.nmoveatom = zx::pdbinfo3a.natom;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
    zx::moveatom.moveAtomList[i] = i;
    zx::moveatom.mvFlag[i] = 1;
  }
}

}  // namespace zxtest
