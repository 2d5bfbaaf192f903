// The exclusion and ownership rules of the pair lists, shared by the list scan and the
// cluster pairs.
#pragma once
#include "model/compAtomPairList.h"
#include "pairlist/nonbondListVCS.h"

namespace zx {

const float excl12D2 = 2.55f * 2.55f;  // Å², just below 6.5025
const float excl13D2 = 3.55f * 3.55f;  // Å², 12.6025
const float excl14D2 = 4.5f * 4.5f;    // Å², 20.25

// Is j among i's partners in the excluded-pair table r?
inline bool inRun(int j, int i, const PartnerRuns& r) {
  int found;
  compAtomPairList(j, i, r.list, r.start, r.count, found);
  return found == 1;
}

// Does the owner i leave its partner j, at squared distance d2, out of its V and C runs as
// a 1-2, 1-3 or 1-4 partner? Each table is searched only within its distance threshold.
inline bool excludedPartner(int i, int j, float d2, const PartnerRuns& ex12, const PartnerRuns& ex13,
                            const PartnerRuns& ex14) {
  if (d2 > excl14D2) return false;
  return (d2 <= excl12D2 && inRun(j, i, ex12)) || (d2 <= excl13D2 && inRun(j, i, ex13)) || inRun(j, i, ex14);
}

// Are i and j in one residue and in one block whose name begins with 'B'?
inline bool inOneBBlock(int i, int j, const int* resNumb, const Text<4>* block) {
  return block[i].at(1) == 'B' && resNumb[i] == resNumb[j] && block[i] == block[j];
}

// Does the pair belong to i's runs (ownership flags fi, fj)?
inline bool ownsPair(int i, int j, int fi, int fj) { return fj == 0 || (fj == fi && i < j); }

}  // namespace zx
