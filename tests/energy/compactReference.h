// The compactness wall evaluated in double from its defining formula, as the reference of
// its tests: the wall's force is a pseudo-force (the displacement from the centre times the
// slope of the atom's energy, with the mean force of the listed atoms taken off), not the
// gradient of its energy, so it is checked against this formula and not by differences.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "records/record.h"
#include "records/runOptions.h"

namespace zxtest {

struct CompactReference {
  double e = 0.0;
  std::vector<double> f;  // (3, natom), 1-based
  int nInside = 0;        // listed atoms closer to the centre than rM0
};

inline CompactReference compactReference(const float* xyz, int natom, int nList, const int* list,
                                         const zx::Compef01& p) {
  CompactReference out;
  out.f.assign(size_t(3 * natom + 1), 0.0);
  double c[4] = {0, 0, 0, 0};
  for (int i = 1; i <= natom; ++i)
    for (int k = 1; k <= 3; ++k) c[k] += double(zx::at3(xyz, i)[k]) / natom;
  auto rOf = [&](int i) {
    double s = 0.0;
    for (int k = 1; k <= 3; ++k) s += std::pow(double(zx::at3(xyz, i)[k]) - c[k], 2);
    return std::sqrt(s);
  };
  double rMax = 0.0;
  for (int i = 1; i <= natom; ++i) rMax = std::max(rMax, rOf(i));
  const double aa = p.aa, bb = p.bb, del1 = p.del1;
  const double rMX = rMax + double(p.del2), rM0 = std::max(0.0, rMX - del1);
  const double A = aa / (bb + del1), B = A / (bb + del1), C = aa / bb, D = C / bb;
  double mean[4] = {0, 0, 0, 0};
  for (int m = 1; m <= nList; ++m) {
    const int i = list[m];
    const double r = rOf(i);
    double E = 0.0, S = 0.0;
    if (r >= rM0 && r < rMX) {
      E = aa / (bb + rMX - r) - A - (r - rM0) * B;
      S = aa / ((bb + rMX - r) * (bb + rMX - r)) - B;
    } else if (r >= rMX) {
      E = C - A + (D - B) * (r - rMX);
      S = D - B;
    } else {
      ++out.nInside;
    }
    out.e += E;
    for (int k = 1; k <= 3; ++k) {
      const double fk = -S * (double(zx::at3(xyz, i)[k]) - c[k]);
      out.f[size_t(3 * i - 3 + k)] += fk;
      mean[k] += fk / nList;
    }
  }
  for (int m = 1; m <= nList; ++m)
    for (int k = 1; k <= 3; ++k) out.f[size_t(3 * list[m] - 3 + k)] -= mean[k];
  return out;
}

}  // namespace zxtest
