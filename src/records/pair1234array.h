// Per-atom partner lists of bonded neighbours: 1-2 (built by chain building and completed by the
// disulfide bonds and the water shell), 1-3, 1-4 and scaled 1-4 (built by the bonded lists).
// The partners of atom i are list(start(i)) .. list(start(i) + count(i) - 1); count 0: none.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

struct Pair1234 {
  int np12MAX;  // capacity of pair12List, stored at run time
  int startPairL12[atomMAX + 1];
  int nPairL12[atomMAX + 1];
  int pair12List[::zx::np12MAX + 1];  // i lists j exactly when j lists i
  int np13MAX;
  int startPairL13[atomMAX + 1];
  int nPairL13[atomMAX + 1];
  int pair13List[::zx::np13MAX + 1];
  int np14MAX;  // capacity of pair14List and bound of pair14VList
  int startPairL14[atomMAX + 1];
  int nPairL14[atomMAX + 1];
  int pair14List[::zx::np14MAX + 1];
  int startPairL14V[atomMAX + 1];
  int nPairL14V[atomMAX + 1];
  int pair14VList[::zx::np14MAX + 1];  // 1-4 partners in another residue or block, not 1-2/1-3
};
ZX_RECORD(Pair1234, pair1234);

}  // namespace zx
