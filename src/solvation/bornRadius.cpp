#include "solvation/bornRadius.h"

#include <algorithm>
#include <cmath>

#include "math/simdSet.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/bornDotLanes.h"
#include "solvation/surfSAS.h"
#include "io/status.h"

namespace zx {

namespace {

const float fourPi = 12.566371f;
const float farDist2 = 1.0e6f;  // Å²: beyond 1000 Å an atom's dots enter as one point
constexpr int lanes = bornBlock;

// The dots in the order of the sums (surface atoms in list order, each atom's dot list),
// laid out contiguously from 0: position, normal, area, normal times area over 4; run of
// surface atom s: first[s] .. first[s + 1] − 1.
struct PackedDots {
  float x[ndotMAX], y[ndotMAX], z[ndotMAX];
  float nx[ndotMAX], ny[ndotMAX], nz[ndotMAX], a[ndotMAX];
  float qx[ndotMAX], qy[ndotMAX], qz[ndotMAX];
  int first[atomMAX + 2];
};
PackedDots packed;
const BornDots bornDots = {packed.x,  packed.y,  packed.z,  packed.nx, packed.ny,
                           packed.nz, packed.a,  packed.qx, packed.qy, packed.qz};

void packDots(const float* dotXYZ, const float* nrmXYZ, const float* dotArea, int nSurfAt,
              const int* surfAtList, const int* atDotHead, const int* dotNext) {
  PackedDots& p = packed;
  int n = 0;
  for (int s = 1; s <= nSurfAt; ++s) {
    p.first[s] = n;
    for (int m = atDotHead[surfAtList[s]]; m != 0 && n < ndotMAX; m = dotNext[m]) {
      const float* d = at3(dotXYZ, m);
      const float* u = at3(nrmXYZ, m);
      const float a = dotArea[m];
      p.x[n] = d[1], p.y[n] = d[2], p.z[n] = d[3];
      p.nx[n] = u[1], p.ny[n] = u[2], p.nz[n] = u[3];
      p.a[n] = a;
      p.qx[n] = u[1] * a * 0.25f, p.qy[n] = u[2] * a * 0.25f, p.qz[n] = u[3] * a * 0.25f;
      ++n;
    }
  }
  p.first[nSurfAt + 1] = n;
}

// Whether every atom lies within 1000 Å of every other (the box about atoms 1..natom, with a
// margin far above the rounding of the squared distances): then no atom's dots take the far
// form and each block of atoms meets all dots in one run.
bool allWithinFarDistance(const float* xyz, int natom) {
  double lo[4] = {0, 1e30, 1e30, 1e30}, hi[4] = {0, -1e30, -1e30, -1e30};
  for (int i = 1; i <= natom; ++i)
    for (int c = 1; c <= 3; ++c) {
      lo[c] = std::min(lo[c], double(at3(xyz, i)[c]));
      hi[c] = std::max(hi[c], double(at3(xyz, i)[c]));
    }
  double d2 = 0.0;
  for (int c = 1; c <= 3; ++c) d2 += (hi[c] - lo[c]) * (hi[c] - lo[c]);
  return d2 <= 0.999 * double(farDist2);
}

// Atom k far from lane l's atom: one point, its dot centroid, with the mean normal times the
// area (Σ a_m·n_m of its dots); G/4 as the lanes sum it.
void addFarAtom(int k, const float* atSurfAr, const float* atNrm, const float* atDotCentre,
                float xi, float yi, float zi, BornSums& s, int l) {
  const float* c = at3(atDotCentre, k);
  const float* n = at3(atNrm, k);
  const float A = atSurfAr[k];
  const float rx = c[1] - xi, ry = c[2] - yi, rz = c[3] - zi;
  const float ir2 = 1.0f / (rx * rx + ry * ry + rz * rz);
  const float ir4 = ir2 * ir2;
  const float t = A * (rx * n[1] + ry * n[2] + rz * n[3]) * ir4;
  const float v = t * ir2;
  s.S[l] += t;
  s.gx[l] += v * rx - n[1] * A * 0.25f * ir4;
  s.gy[l] += v * ry - n[2] * A * 0.25f * ir4;
  s.gz[l] += v * rz - n[3] * A * 0.25f * ir4;
}

// The sums of one block of atoms when some pair lies beyond 1000 Å: surface atom by surface
// atom, the lanes together while all are near, else each lane on its own.
void addBlockWithFarAtoms(AddBornDots addDots, const float* xyz, int nSurfAt, const int* surfAtList,
                          const float* atSurfAr, const float* atNrm, const float* atDotCentre,
                          const float* xi, const float* yi, const float* zi, BornSums& s) {
  for (int q = 1; q <= nSurfAt; ++q) {
    const int k = surfAtList[q];
    const float* xk = at3(xyz, k);
    bool allNear = true;
    bool near[lanes];
    for (int l = 0; l < lanes; ++l) {
      const float dx = xk[1] - xi[l], dy = xk[2] - yi[l], dz = xk[3] - zi[l];
      near[l] = dx * dx + dy * dy + dz * dz <= farDist2;
      allNear = allNear && near[l];
    }
    if (allNear) {
      addDots(bornDots, packed.first[q], packed.first[q + 1], xi, yi, zi, s);
      continue;
    }
    for (int l = 0; l < lanes; ++l) {  // rare: each lane on its own
      if (!near[l]) {
        addFarAtom(k, atSurfAr, atNrm, atDotCentre, xi[l], yi[l], zi[l], s, l);
        continue;
      }
      BornSums one{};
      // The other lanes repeat the atom (lanes at the origin could meet a dot there).
      float x1[lanes], y1[lanes], z1[lanes];
      std::fill(x1, x1 + lanes, xi[l]), std::fill(y1, y1 + lanes, yi[l]), std::fill(z1, z1 + lanes, zi[l]);
      one.S[0] = s.S[l], one.gx[0] = s.gx[l], one.gy[0] = s.gy[l], one.gz[0] = s.gz[l];
      addDots(bornDots, packed.first[q], packed.first[q + 1], x1, y1, z1, one);
      s.S[l] = one.S[0], s.gx[l] = one.gx[0], s.gy[l] = one.gy[0], s.gz[l] = one.gz[0];
    }
  }
}

}  // namespace

void getBornRadSAS(const float* xyz, const float* rad, int natom, const float* dotXYZ,
                   const float* nrmXYZ, const float* dotArea, int, int nSurfAt,
                   const int* surfAtList, const float* atSurfAr, const float* atNrm,
                   const float* atDotCentre, const int* atDotHead, const int* dotNext,
                   float* atBornRad, float* BornRadDrTot) {
  packDots(dotXYZ, nrmXYZ, dotArea, nSurfAt, surfAtList, atDotHead, dotNext);
  const AddBornDots addDots = bornDotKernel(simdLanes());
  const bool allNear = allWithinFarDistance(xyz, natom);
  for (int i0 = 1; i0 <= natom; i0 += lanes) {
    alignas(64) float xi[lanes], yi[lanes], zi[lanes];
    for (int l = 0; l < lanes; ++l) {
      const float* x = at3(xyz, i0 + l <= natom ? i0 + l : natom);  // spare lanes repeat the last atom
      xi[l] = x[1], yi[l] = x[2], zi[l] = x[3];
    }
    BornSums s{};
    if (allNear)
      addDots(bornDots, packed.first[1], packed.first[nSurfAt + 1], xi, yi, zi, s);
    else
      addBlockWithFarAtoms(addDots, xyz, nSurfAt, surfAtList, atSurfAr, atNrm, atDotCentre, xi, yi, zi, s);
    for (int l = 0; l < lanes && i0 + l <= natom; ++l) {
      const int i = i0 + l;
      float* g = at3(BornRadDrTot, i);
      if (!(s.S[l] > 0.0f) || !std::isfinite(s.S[l])) {
        writeLog("WARNING! getBornRadSAS: surface integral not positive: atom:", i, s.S[l],
                 " element radius taken:", rad[i]);
        atBornRad[i] = rad[i];
        g[1] = g[2] = g[3] = 0.0f;
        continue;
      }
      atBornRad[i] = fourPi / s.S[l] + 0.5f - 1.4f;
      // 4·(G/4) is G to the bit.
      g[1] = 4.0f * s.gx[l] / fourPi, g[2] = 4.0f * s.gy[l] / fourPi, g[3] = 4.0f * s.gz[l] / fourPi;
    }
  }
}

void initBornRadSAS(const float* xyz) {
  Pdbinfo3a& a = pdbinfo3a;
  Sasdat00& p = sasdat00;
  getAtomRadSAS03(a.natom, pdbinfo2.atomName, a.atomRad);
  p.dprobe[1] = p.dprobeSAS;
  surf_SAS04(xyz, a.atomRad, a.natom, p.dprobe[1], p.dotden, standardSurface());
  ++p.nSAScall;
  writeLog("initBornRadSAS : SAS call nSAScall=", p.nSAScall);
  const Sasdat01& d = sasdat01;
  const Sasdat02& s = sasdat02;
  getBornRadSAS(xyz, a.atomRad, a.natom, d.dotXYZ, d.nrmXYZ, d.dotArea, s.ndot, s.nSurfAt,
                s.surfAtList, s.atSurfAr, s.atNrm, s.atDotCentre, sasdat03.atDotHead,
                sasdat03.dotNext, solgb01.atBornRad, solgb01.BornRadDrTot);
}

}  // namespace zx
