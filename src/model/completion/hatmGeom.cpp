// Hydrogen geometry types: the rules are listed in hatmGeom.h. All arithmetic in double.
#include "model/completion/hatmGeom.h"

#include <cmath>
#include <string>

#include "model/input/readPDB05.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// Passing origin as P makes vectnrmh normalise v itself, and it stops on a zero vector, such as
// reference directions that cancel.
const double origin[4] = {0.0, 0.0, 0.0, 0.0};
const double tetA = 0.8166415;  // sin(109.47°/2): half the spread of a CH2 pair, over d
const double tetB = 0.5771452;  // cos(109.47°/2): offset along the bisector, over d
// Equals -cos(109.47°), the component along I->J in type 4.
const double third = 0.33333333;
const double tetPerp = 0.94280904;  // sin(109.47°)
const double sin60 = 0.8660254;
const double piH = 3.141592654;

// Set before any normalisation and cleared after, so a stop inside vectnrmh names this atom.
// Outside hatm_xyz it is empty and the generic message is used.
thread_local std::string hatmAtom;  // the atom whose hydrogens are being placed, for the stop

void unitOf(const double* v, double* out) { vectnrmh(origin, v, out); }

// out = unit of the part of u perpendicular to the unit vector z.
void perpUnit(const double* u, const double* z, double* out) {
  // Removes u's projection on z. A u parallel to z leaves a zero vector and stops the run.
  const double s = u[1] * z[1] + u[2] * z[2] + u[3] * z[3];
  double p[4];
  for (int k = 1; k <= 3; ++k) p[k] = u[k] - s * z[k];
  unitOf(p, out);
}

// Frame of types 3 and 7: z = n(J->I), x = -(unit part of n(J->K) perpendicular to z), y = z x x.
void frameJK(const double* xi, const double* xj, const double* xk, double* x, double* y,
             double* z) {
  double u[4];
  vectnrmh(xj, xi, z);
  vectnrmh(xj, xk, u);
  perpUnit(u, z, x);
  // Negating x puts K on the -x side, so an H placed along +x is anti to K.
  for (int k = 1; k <= 3; ++k) x[k] = -x[k];
  // The axes z and x are perpendicular unit vectors, so y is unit too and the frame is
  // right-handed.
  vectprh(z, x, y);
}

// u = n(I->J), v = n(I->K), e = unit(u + v).
void bisector(const double* xi, const double* xj, const double* xk, double* u, double* v, double* e) {
  vectnrmh(xi, xj, u);
  vectnrmh(xi, xk, v);
  for (int k = 1; k <= 3; ++k) e[k] = u[k] + v[k];
  unitOf(e, e);
}

void put(double* h, const double* xi, double a, const double* u, double b, const double* v,
         double c, const double* w) {
  for (int k = 1; k <= 3; ++k) h[k] = xi[k] + a * u[k] + b * v[k] + c * w[k];
}

}  // namespace

int hatmCount(int type) {
  // Index 0 is unused; type 8 (water) has two hydrogens.
  static const int count[9] = {0, 1, 2, 3, 1, 1, 2, 2, 2};
  return type >= 1 && type <= 8 ? count[type] : 0;
}

int hatmRefCount(int type) {
  // Type 8 returns 0 because water hydrogens need no reference atoms.
  if (type == 1) return 3;
  return type >= 2 && type <= 7 ? 2 : 0;
}

void vectnrmh(const double* p, const double* q, double* out) {
  double d[4];
  for (int k = 1; k <= 3; ++k) d[k] = q[k] - p[k];
  const double r = std::sqrt(d[1] * d[1] + d[2] * d[2] + d[3] * d[3]);
  // Written as !(r > 0) so a NaN norm also stops the run.
  if (!(r > 0.0)) {
    writeLog("ERROR: vectorNrm: norm=0 !");
    writeStatus(status02.statusIncTopo, " ERROR: vectorNrm: norm=0 ! ");
    if (hatmAtom.empty())
      writeErrorRecord(" vectorNrm: norm=0: two points coincide");
    else
      writeErrorRecord(" (-c file) the hydrogens of atom ", hatmAtom,
                       " cannot be placed: two of its reference atoms coincide or lie in line with it");
    stopFatal();
  }
  for (int k = 1; k <= 3; ++k) out[k] = d[k] / r;
}

void vectprh(const double* u, const double* v, double* out) {
  out[1] = u[2] * v[3] - u[3] * v[2];
  out[2] = u[3] * v[1] - u[1] * v[3];
  out[3] = u[1] * v[2] - u[2] * v[1];
}

std::string hatmResidueText(const Text<4>& resName, int resIndex, const Text<1>& chain) {
  // A non-blank residue identity means the PDB reader read this residue.
  if (!pdbResidueId(resIndex).isBlank()) return inputResidueLabelNumbered(resIndex);
  return "residue " + std::string(resName.trimmed()) + " " + std::to_string(resIndex) + " (chain " +
         std::string(1, chain.at(1)) + ")";
}

void hatm_xyz(int type, const Text<4>& atName, const Text<4>& resName, int resIndex,
              const Text<1>& chain, const double* xi, const double* xj, const double* xk,
              const double* xl, const Text<4>* hnames, int& nH, double hxyz[3 + 1][3 + 1]) {
  const double d = hBondLen;
  double u[4], v[4], w[4], e[4], x[4], y[4], z[4];
  nH = 0;
  hatmAtom = std::string(atName.trimmed()) + " of " + hatmResidueText(resName, resIndex, chain);
  switch (type) {
    case 1: {
      vectnrmh(xi, xj, u);
      vectnrmh(xi, xk, v);
      vectnrmh(xi, xl, w);
      for (int k = 1; k <= 3; ++k) e[k] = u[k] + v[k] + w[k];
      unitOf(e, e);
      put(hxyz[1], xi, -d, e, 0.0, e, 0.0, e);
      nH = 1;
      break;
    }
    case 2: {
      bisector(xi, xj, xk, u, v, e);
      // Negating e makes it point away from J and K, and w is normal to the J-I-K plane. Since
      // tetA² + tetB² = 1, each H lies at distance d, with H-I-H at 109.47°.
      for (int k = 1; k <= 3; ++k) e[k] = -e[k];
      vectprh(u, v, w);
      unitOf(w, w);
      put(hxyz[1], xi, d * tetA, w, d * tetB, e, 0.0, e);
      put(hxyz[2], xi, -d * tetA, w, d * tetB, e, 0.0, e);
      nH = 2;
      break;
    }
    case 3: {
      frameJK(xi, xj, xk, x, y, z);
      const double a = d * tetA, c = std::cos(piH / 6.0), r = a / c;
      const double h = std::sqrt(d * d - r * r);
      put(hxyz[1], xi, r, x, 0.0, y, h, z);
      put(hxyz[2], xi, -a / (2.0 * c), x, a, y, h, z);
      put(hxyz[3], xi, -a / (2.0 * c), x, -a, y, h, z);
      nH = 3;
      break;
    }
    case 4:
    case 6: {
      vectnrmh(xi, xj, v);
      // Here u is n(J->K) and w is its part perpendicular to I->J. Stepping along -w puts the H on
      // the side opposite K.
      vectnrmh(xj, xk, u);
      perpUnit(u, v, w);
      if (type == 4) {
        // The components -d/3 along v and -d·tetPerp along w give length d and J-I-H = 109.47°.
        put(hxyz[1], xi, -d * third, v, -d * tetPerp, w, 0.0, w);
        nH = 1;
      } else {
        // -d/2 along n(I->J) gives 120° from J; ±sin60 along w keeps both H in the plane.
        put(hxyz[1], xi, -d * 0.5, v, -d * sin60, w, 0.0, w);
        put(hxyz[2], xi, -d * 0.5, v, d * sin60, w, 0.0, w);
        nH = 2;
      }
      break;
    }
    case 5: {
      bisector(xi, xj, xk, u, v, e);
      put(hxyz[1], xi, -d, e, 0.0, e, 0.0, e);
      nH = 1;
      break;
    }
    case 7: {
      frameJK(xi, xj, xk, x, y, z);
      // Because z points from J to I, +d/2 along z gives J-I-H = 120°. Since y is normal to the
      // J-I-K plane, the ±sin60 offsets put the two H out of the plane on either side.
      put(hxyz[1], xi, d * 0.5, z, -d * sin60, y, 0.0, y);
      put(hxyz[2], xi, d * 0.5, z, d * sin60, y, 0.0, y);
      nH = 2;
      break;
    }
    // An unknown type leaves nH at 0 and hxyz unwritten.
    default:
      break;
  }
  hatmAtom.clear();
  writeLog("hatm_xyz: hvar:", type, " atom:", atName, resName, resIndex, chain, " nH:", nH,
           " hnames:", hnames[1], hnames[2], hnames[3]);
}

void hatmWat_xyz(const Text<4>& atName, const Text<4>& resName, int resIndex, const Text<1>& chain,
                 const double* xo, const Text<4>* hnames, int& nH, double hxyz[3 + 1][3 + 1]) {
  const double d = hBondLenWat;
  // Both offsets lie in the laboratory x-y plane, each of length d, with cos(H-O-H) = tetB² -
  // tetA² ≈ -1/3, i.e. about 109.5°.
  const double off1[4] = {0.0, d * tetB, d * tetA, 0.0};
  const double off2[4] = {0.0, d * tetB, -d * tetA, 0.0};
  for (int k = 1; k <= 3; ++k) {
    hxyz[1][k] = xo[k] + off1[k];
    hxyz[2][k] = xo[k] + off2[k];
  }
  nH = 2;
  writeLog("hatmWat_xyz: atom:", atName, resName, resIndex, chain, " nH:", nH, " hnames:",
           hnames[1], hnames[2]);
}

}  // namespace zx
