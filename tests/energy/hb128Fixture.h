// hb128 fixtures filled by hand into the records: one donor-hydrogen type and two acceptor
// types with their pair parameters, atoms typed by name with the hydrogen's donor as its
// 1-2 partner, and a triplet placed by distance and angle.
#pragma once
#include <cmath>
#include <string>
#include <vector>

#include "nonBondFixture.h"
#include "records/hbond128.h"
#include "records/pair1234array.h"

namespace zxtest {

// One donor-hydrogen type (H) and two acceptor types (O, O2): pair (1,1) Rmin 1.9 Å,
// Em 2.0 kcal/mol; pair (1,2) Rmin 1.8 Å, Em 1.5 kcal/mol.
inline void fillHb128Par() {
  zx::hb128_01.nHXhb128 = 1;
  zx::hb128_01.nYYhb128 = 2;
  const float rm[3] = {0, 1.9f, 1.8f}, em[3] = {0, 2.0f, 1.5f};
  for (int p = 1; p <= 2; ++p) {
    const float t = rm[p] * rm[p] * (rm[p] * rm[p] * rm[p] * rm[p]);
    zx::hb128_02.hb128RmEm[p][1] = rm[p];
    zx::hb128_02.hb128RmEm[p][2] = em[p];
    zx::hb128_02.hb128AB[p][1] = t * (em[p] * t);
    zx::hb128_02.hb128AB[p][2] = 2.0f * (em[p] * t);
  }
  zx::hm128_02b.hb128CosA0 = -1.0f;
  zx::hm128_02b.hb128WidthA = 0.018f;
}

// Atoms given by name and position; hb128 type: "H" donor hydrogen, "O" acceptor 1, "OD1"
// acceptor 2; the hydrogen's 1-2 partner is the atom named "N" unless noDonor.
inline void fillTriplets(const std::vector<FixAtom>& at, bool noDonor = false) {
  fillAtoms(at, std::vector<float>(at.size(), 0.0f));
  fillHb128Par();
  int h = 0, n = 0;
  for (int i = 1; i <= int(at.size()); ++i) {
    const std::string& nm = at[size_t(i - 1)].name;
    zx::hb128_06.hb128AtType[i] = nm == "H" ? 1 : nm == "O" ? 2 : nm == "OD1" ? 3 : 0;
    if (nm == "H") h = i;
    if (nm == "N") n = i;
  }
  for (int i = 1; i <= int(at.size()); ++i) {
    zx::pair1234.startPairL12[i] = 1;
    zx::pair1234.nPairL12[i] = 0;
  }
  if (!noDonor && h > 0 && n > 0) {
    zx::pair1234.nPairL12[h] = 1;
    zx::pair1234.pair12List[1] = n;
  }
  buildLists(0.5f, 9.0f, 0.0f, 0.0f, 0.0f);
}

// H at the origin, its donor N 1.01 Å along −x, the acceptor O at distance d at angle θ.
inline std::vector<FixAtom> tripletAt(float d, float thetaDeg) {
  const float t = thetaDeg * 3.14159265f / 180.0f;
  return {{"O", 1, -d * std::cos(t), d * std::sin(t), 0.0f},
          {"H", 2, 0.0f, 0.0f, 0.0f},
          {"N", 2, -1.01f, 0.0f, 0.0f}};
}

}  // namespace zxtest
