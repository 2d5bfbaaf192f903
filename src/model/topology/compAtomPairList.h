// compAtomPairList: is atom ja among the partners of atom ia in a compressed per-atom list?
#pragma once

namespace zx {

// found = 1 when ja occurs among list[start[ia]] .. list[start[ia] + count[ia] - 1], else 0;
// 0 at once when start[ia] < 1 or count[ia] <= 0. Linear scan, the first match ends it.
// list, start and count are 1-based views (the pair1234 arrays themselves).
inline void compAtomPairList(int ja, int ia, const int* list, const int* start, const int* count,
                             int& found) {
  found = 0;
  const int k0 = start[ia], n = count[ia];
  if (k0 < 1 || n <= 0) return;
  for (int k = k0; k < k0 + n; ++k)
    if (list[k] == ja) {
      found = 1;
      return;
    }
}

}  // namespace zx
