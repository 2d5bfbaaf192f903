/*
 * Two routines on 1-based float triples (element 0 unused), computed in double: dihedralDeg
 * measures the torsion A-B-C-D and placeByInternal puts D at a given distance, angle and torsion
 * from A, B and C. Both build their frame on the unit B-to-C axis and return false rather than
 * divide by a zero length. With theta strictly between 0 and 180, the dihedral measured after a
 * placement gives back phiDeg modulo 360.
 */
#include "model/library/internalPlace.h"

#include <cmath>

namespace zx {

namespace {
const double degToRad = 3.141592653589793 / 180.0;
}

bool dihedralDeg(const float* a, const float* b, const float* c, const float* d, double& phi) {
  double u[4], v[4], w[4], bv[4], nb = 0, sv = 0, sw = 0;
  for (int k = 1; k <= 3; ++k) {
    u[k] = double(c[k]) - double(b[k]);
    nb += u[k] * u[k];
  }
  nb = std::sqrt(nb);
  // The negated test also rejects a NaN length.
  if (!(nb > 0.0)) return false;
  for (int k = 1; k <= 3; ++k) {
    u[k] /= nb;
    sv += (double(a[k]) - double(b[k])) * u[k];
    sw += (double(d[k]) - double(c[k])) * u[k];
  }
  for (int k = 1; k <= 3; ++k) {
    v[k] = double(a[k]) - double(b[k]) - sv * u[k];
    w[k] = double(d[k]) - double(c[k]) - sw * u[k];
  }
  bv[1] = u[2] * v[3] - u[3] * v[2];
  bv[2] = u[3] * v[1] - u[1] * v[3];
  bv[3] = u[1] * v[2] - u[2] * v[1];
  double x = 0, y = 0;
  for (int k = 1; k <= 3; ++k) {
    x += v[k] * w[k];
    y += bv[k] * w[k];
  }
  if (x == 0.0 && y == 0.0) return false;
  phi = std::atan2(y, x) / degToRad;
  return true;
}

bool placeByInternal(const float* a, const float* b, const float* c, double r, double thetaDeg, double phiDeg,
                     float* d) {
  const double th = thetaDeg * degToRad, ph = phiDeg * degToRad;
  double bc[4], ab[4], nrm[4], m[4];
  double lbc = 0, ln = 0;
  for (int k = 1; k <= 3; ++k) {
    bc[k] = double(c[k]) - double(b[k]);
    ab[k] = double(b[k]) - double(a[k]);
    lbc += bc[k] * bc[k];
  }
  lbc = std::sqrt(lbc);
  if (!(lbc > 0.0)) return false;
  for (int k = 1; k <= 3; ++k) bc[k] /= lbc;
  nrm[1] = ab[2] * bc[3] - ab[3] * bc[2];
  nrm[2] = ab[3] * bc[1] - ab[1] * bc[3];
  nrm[3] = ab[1] * bc[2] - ab[2] * bc[1];
  for (int k = 1; k <= 3; ++k) ln += nrm[k] * nrm[k];
  ln = std::sqrt(ln);
  // A near-zero AB x BC means A lies on the B-C line, where the torsion plane is undefined.
  if (!(ln > 1e-8)) return false;
  for (int k = 1; k <= 3; ++k) nrm[k] /= ln;
  // m = n x bc: the in-plane axis pointing from the B-C line towards A's side
  m[1] = nrm[2] * bc[3] - nrm[3] * bc[2];
  m[2] = nrm[3] * bc[1] - nrm[1] * bc[3];
  m[3] = nrm[1] * bc[2] - nrm[2] * bc[1];
  // For example theta 90, phi 0 gives d1 = 0, d2 = r, d3 = 0: D sits r from C, perpendicular to
  // B-C, on A's side.
  const double d1 = -r * std::cos(th), d2 = r * std::sin(th) * std::cos(ph), d3 = r * std::sin(th) * std::sin(ph);
  for (int k = 1; k <= 3; ++k) d[k] = float(double(c[k]) + d1 * bc[k] + d2 * m[k] + d3 * nrm[k]);
  return true;
}

}  // namespace zx
