/*
 * Holds the torsions' Fourier terms packed lane by lane in the shared torsLaneTable. The terms are
 * formed again only when the torsion count or the bytes of either parameter array change.
 */
#include "energy/torsionLaneTable.h"

#include <algorithm>
#include <cstring>

namespace zx {

namespace {

// Block b of the table from torsions t0 = (b − 1)·bondedLanes + 1 .. n; the spare lanes of
// the last block repeat its last torsion.
void formBlock(TorsLaneBlock& blk, int t0, int n, const float* torsPar, const int* nTorsHarm) {
  blk.nOn = 0;
  for (int l = 0; l < bondedLanes; ++l) {
    const int t = std::min(t0 + l, n);
    // Term k of torsion t sits at p[4k−3..4k], which is torsPar[16t−19+4k..16t−16+4k]; for
    // example, term 2 of torsion 1 is torsPar[5..8].
    const float* p = torsPar + 16 * t - 16;  // term k at p[4k−3..4k]
    int on = 0;
    for (int k = 1; k <= std::min(nTorsHarm[t], 4); ++k) {
      const float v = p[4 * k - 2], d = p[4 * k - 1], s = p[4 * k] + 0.1f;
      if (!(v != 0.0f && s >= 1.0f && s < 5.0f)) continue;
      float* const row[4] = {blk.term[on][0], blk.term[on][1], blk.term[on][2], blk.term[on][3]};
      row[0][l] = v, row[1][l] = d, row[2][l] = v * d, row[3][l] = s;
      ++on;
    }
    blk.nOn = std::max(blk.nOn, on);
    // Rows past the lane's own terms add nothing because V = d = 0, while s = 1.1 still selects
    // T1.
    for (; on < 4; ++on) blk.term[on][0][l] = blk.term[on][1][l] = blk.term[on][2][l] = 0.0f, blk.term[on][3][l] = 1.1f;
  }
}

}  // namespace

const TorsLaneTable& torsLanesFor(int n, const float* torsPar, const int* nTorsHarm) {
  TorsLaneTable& tab = torsLaneTable;
  // memcmp compares bits, so a parameter that changed from 0.0 to −0.0 still forces the table to
  // be formed again.
  if (tab.nTors == n && std::memcmp(tab.nTorsHarm + 1, nTorsHarm + 1, sizeof(int) * size_t(n)) == 0 &&
      std::memcmp(tab.torsPar + 1, torsPar + 1, sizeof(float) * size_t(16 * n)) == 0)
    return tab;
  std::copy(nTorsHarm + 1, nTorsHarm + n + 1, tab.nTorsHarm + 1);
  std::copy(torsPar + 1, torsPar + 16 * n + 1, tab.torsPar + 1);
  for (int t0 = 1, b = 1; t0 <= n; t0 += bondedLanes, ++b) formBlock(tab.block[b], t0, n, torsPar, nTorsHarm);
  tab.nTors = n;
  return tab;
}

}  // namespace zx
