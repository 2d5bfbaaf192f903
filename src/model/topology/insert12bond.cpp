/*
 * Inserts the bond i-j into a packed 1-2 list. Both runs grow by one entry, and the runs after
 * them are shifted up in place, so run a + 1 still follows run a directly.
 */
#include "model/topology/insert12bond.h"

#include <algorithm>

#include "io/status.h"
#include "io/stop.h"

namespace zx {

void insert12bond(int i, int j, int natom, int* nPairL12, int* startPairL12,
                  std::span<int> pair12List) {
  const int lo = std::min(i, j), hi = std::max(i, j);
  // The used entries end where the last atom's run ends; an empty molecule counts as 0.
  const long used = natom >= 1 ? long(startPairL12[natom]) + nPairL12[natom] - 1 : 0;
  if (used + 2 > long(pair12List.size()) - 1) {
    writeLog("ERROR!: insert12bond: 1-2 list is full: entries:", int(used), " np12MAX:",
             int(pair12List.size()) - 1, " increase np12MAX in pair1234array !");
    writeErrorRecord(" insert12bond: np12MAX is low ! increase np12MAX in pair1234array");
    stopFatal();
  }
  ++nPairL12[i];
  ++nPairL12[j];
  // The shift goes from the top down so no entry is overwritten before it is moved. Example: lo =
  // 2, hi = 5 moves runs 3..5 up by one and runs 6.. up by two, freeing the last slot of run 2 and
  // of run 5 for the new partners.
  for (int a = lo + 1; a <= hi; ++a) startPairL12[a] += 1;
  for (int a = hi + 1; a <= natom; ++a) startPairL12[a] += 2;
  for (int a = natom; a >= lo + 1; --a) {
    const int shift = a > hi ? 2 : 1;
    for (int b = startPairL12[a] + nPairL12[a] - 1; b >= startPairL12[a]; --b)
      pair12List[size_t(b)] = pair12List[size_t(b - shift)];
  }
  pair12List[size_t(startPairL12[lo] + nPairL12[lo] - 1)] = hi;
  pair12List[size_t(startPairL12[hi] + nPairL12[hi] - 1)] = lo;
}

}  // namespace zx
