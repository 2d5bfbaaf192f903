// Atoms around which the non-bonded energy is smooth, for central differences: the force is
// by design not the gradient inside a soft core (the energy runs along its tangent while the
// force coefficient is frozen), and an energy cut without a shift jumps at its cut-off.
#pragma once
#include <cmath>
#include <initializer_list>

#include "model/forcefield/ffMassVdw.h"
#include "records/ffParam.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

inline double dist(const float* a, const float* b) {
  double s = 0.0;
  for (int c = 1; c <= 3; ++c) s += (double(a[c]) - double(b[c])) * (double(a[c]) - double(b[c]));
  return std::sqrt(s);
}

// Whether atom a of xyz, displaced by ±h·u, keeps every pair on its side of each distance of
// cuts (Å) and every pair the short-range term evaluates (V runs and scaled 1-4 runs) at least
// 2h outside its soft-core radius.
inline bool smoothAround(const float* xyz, int a, const float* u, float h, std::initializer_list<double> cuts) {
  using namespace zx;
  float xp[4], xm[4];
  for (int c = 1; c <= 3; ++c) {
    xp[c] = at3(xyz, a)[c] + h * u[c];
    xm[c] = at3(xyz, a)[c] - h * u[c];
  }
  for (int j = 1; j <= pdbinfo3a.natom; ++j) {
    if (j == a) continue;
    const float* xj = at3(xyz, j);
    const double d0 = dist(at3(xyz, a), xj), dp = dist(xp, xj), dm = dist(xm, xj);
    for (double cut : cuts)
      if ((dp < cut) != (d0 < cut) || (dm < cut) != (d0 < cut)) return false;
  }
  auto outsideCore = [&](int i, int j) {
    const float* col =
        vdwpar12ab.vdwPar12[vdw12TablePos(vdwpar12ab.nVDWtype, pdbinfo3a.VDWtype[i], pdbinfo3a.VDWtype[j])];
    const double rsc = double(vdwparsc.aSC) * double(col[3]);
    return dist(at3(xyz, i), at3(xyz, j)) > rsc + 2.0 * double(h);
  };
  const Pairlvdw& v = pairlvdw;
  const Pair1234& p = pair1234;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    for (int k = v.startnbPairLV[i]; k < v.startnbPairLV[i] + v.nnbPairLV[i]; ++k)
      if ((i == a || v.nbpairListV[k] == a) && !outsideCore(i, v.nbpairListV[k])) return false;
    for (int k = p.startPairL14V[i]; k < p.startPairL14V[i] + p.nPairL14V[i]; ++k)
      if ((i == a || p.pair14VList[k] == a) && !outsideCore(i, p.pair14VList[k])) return false;
  }
  return true;
}

}  // namespace zxtest
