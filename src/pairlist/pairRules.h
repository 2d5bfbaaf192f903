// The exclusion and ownership rules of the pair lists, shared by the list scan and the
// cluster pairs.
#pragma once
#include <algorithm>

#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// One excluded-partner table: the partners of atom i are list[start[i]] ..
// list[start[i] + count[i] - 1]; none when start[i] < 1 or count[i] <= 0.
struct PartnerRuns {
  const int* list;
  const int* start;
  const int* count;
};

// One pair list to build: partner array (1..capacity), first position and count per atom,
// the running total (kept by the caller) and the capacity.
struct PairListSlot {
  int* list;
  int* start;
  int* count;
  int* total;
  int capacity;
};

// The atoms of one build: coordinates (Å) and count, driving atoms, ownership flags,
// residues and blocks, and the excluded-partner runs.
struct ListAtoms {
  const float* xyz;
  int natom;
  int nDrive;
  const int* driveList;
  const int* own;
  const int* resNumb;
  const Text<4>* block;
  PartnerRuns ex12, ex13, ex14;
};

// The atoms and the rules of one build, with the squared thresholds of the V and C lists (Å²).
struct ListBuildInput : ListAtoms {
  float VL, CL, CH;
};

const float excl12D2 = 2.55f * 2.55f;  // Å², just below 6.5025
const float excl13D2 = 3.55f * 3.55f;  // Å², 12.6025
const float excl14D2 = 4.5f * 4.5f;    // Å², 20.25

// The rule for an owner's excluded partner of kinds k (1: 1-2, 2: 1-3, 4: 1-4) at squared
// distance d2: left out of V and C within the threshold of one of its kinds.
inline bool excludedKinds(unsigned k, float d2) {
  return ((k & 1u) && d2 <= excl12D2) || ((k & 2u) && d2 <= excl13D2) || ((k & 4u) && d2 <= excl14D2);
}

// Bits marked on atoms for one owner (or group of owners) at a time: valid while the atom's
// stamp is the owner's; clear() before the first owner of a build.
struct AtomMarks {
  int stamp[atomMAX + 1];
  unsigned bits[atomMAX + 1];
  void clear(int natom) { std::fill(stamp + 1, stamp + natom + 1, 0); }
  void add(int atom, int owner, unsigned b) {
    if (stamp[atom] != owner) stamp[atom] = owner, bits[atom] = 0;
    bits[atom] |= b;
  }
  unsigned of(int atom, int owner) const { return stamp[atom] == owner ? bits[atom] : 0u; }
};

// Calls add(partner, kind) for every partner in 1..natom of i's three runs, kind 1 (1-2),
// 2 (1-3) or 4 (1-4).
template <class Add>
inline void forEachExcluded(int i, int natom, const PartnerRuns& ex12, const PartnerRuns& ex13,
                            const PartnerRuns& ex14, Add add) {
  const PartnerRuns* runs[3] = {&ex12, &ex13, &ex14};
  for (int r = 0; r < 3; ++r) {
    const PartnerRuns& t = *runs[r];
    if (t.start[i] < 1 || t.count[i] <= 0) continue;
    for (int k = t.start[i]; k < t.start[i] + t.count[i]; ++k)
      if (t.list[k] >= 1 && t.list[k] <= natom) add(t.list[k], 1u << r);
  }
}

// Are i and j in one residue and in one block whose name begins with 'B'?
inline bool inOneBBlock(int i, int j, const int* resNumb, const Text<4>* block) {
  return block[i].at(1) == 'B' && resNumb[i] == resNumb[j] && block[i] == block[j];
}

// Does the pair belong to i's runs (ownership flags fi, fj)?
inline bool ownsPair(int i, int j, int fi, int fj) { return fj == 0 || (fj == fi && i < j); }

}  // namespace zx
