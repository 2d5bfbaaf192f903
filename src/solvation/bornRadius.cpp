#include "solvation/bornRadius.h"

#include <cmath>

#include "math/simdSet.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/surfSAS.h"
#include "io/status.h"

namespace zx {

namespace {

const float fourPi = 12.566371f;
const float farDist2 = 1.0e6f;  // Å²: beyond 1000 Å an atom's dots enter as one point
constexpr int lanes = 16;       // atoms whose integrals run side by side

// The dots in the order of the sums (surface atoms in list order, each atom's dot list),
// laid out contiguously: position, normal times area, area; run of surface atom s:
// first[s] .. first[s + 1] − 1.
struct PackedDots {
  float x[ndotMAX + 1], y[ndotMAX + 1], z[ndotMAX + 1];
  float nax[ndotMAX + 1], nay[ndotMAX + 1], naz[ndotMAX + 1];
  float nx[ndotMAX + 1], ny[ndotMAX + 1], nz[ndotMAX + 1], a[ndotMAX + 1];
  int first[atomMAX + 2];
};
PackedDots packed;

void packDots(const float* dotXYZ, const float* nrmXYZ, const float* dotArea, int nSurfAt,
              const int* surfAtList, const int* atDotHead, const int* dotNext) {
  PackedDots& p = packed;
  int n = 0;
  for (int s = 1; s <= nSurfAt; ++s) {
    p.first[s] = n + 1;
    for (int m = atDotHead[surfAtList[s]]; m != 0 && n < ndotMAX; m = dotNext[m]) {
      ++n;
      const float* d = at3(dotXYZ, m);
      const float* u = at3(nrmXYZ, m);
      p.x[n] = d[1], p.y[n] = d[2], p.z[n] = d[3];
      p.nx[n] = u[1], p.ny[n] = u[2], p.nz[n] = u[3];
      p.a[n] = dotArea[m];
      p.nax[n] = u[1] * dotArea[m], p.nay[n] = u[2] * dotArea[m], p.naz[n] = u[3] * dotArea[m];
    }
  }
  p.first[nSurfAt + 1] = n + 1;
}

// The sums S, G of one lane.
struct Integral {
  float S[lanes], gx[lanes], gy[lanes], gz[lanes];
};

// The packed dots k0 .. k1 − 1 added to the integrals of the lanes at (xi, yi, zi), in
// vector lanes of the set the callers below are compiled for (the same sums, lane by lane).
[[gnu::always_inline]] inline void addDotsLanes(int k0, int k1, const float* xi, const float* yi,
                                                const float* zi, Integral& s) {
  const PackedDots& p = packed;
  for (int m = k0; m < k1; ++m) {
    for (int l = 0; l < lanes; ++l) {
      const float rx = p.x[m] - xi[l], ry = p.y[m] - yi[l], rz = p.z[m] - zi[l];
      const float ir2 = 1.0f / (rx * rx + ry * ry + rz * rz);
      const float ir4 = ir2 * ir2;
      const float t = p.a[m] * (rx * p.nx[m] + ry * p.ny[m] + rz * p.nz[m]) * ir4;
      const float u = 4.0f * t * ir2;
      s.S[l] += t;
      s.gx[l] += u * rx - p.nax[m] * ir4;
      s.gy[l] += u * ry - p.nay[m] * ir4;
      s.gz[l] += u * rz - p.naz[m] * ir4;
    }
  }
}

[[gnu::target("avx512f")]] void addDots16(int k0, int k1, const float* xi, const float* yi, const float* zi,
                                          Integral& s) {
  addDotsLanes(k0, k1, xi, yi, zi, s);
}
[[gnu::target("avx2,fma")]] void addDots8(int k0, int k1, const float* xi, const float* yi, const float* zi,
                                         Integral& s) {
  addDotsLanes(k0, k1, xi, yi, zi, s);
}
void addDots4(int k0, int k1, const float* xi, const float* yi, const float* zi, Integral& s) {
  addDotsLanes(k0, k1, xi, yi, zi, s);
}

using AddDots = void (*)(int, int, const float*, const float*, const float*, Integral&);

// Atom k far from lane l's atom: one point, its dot centroid, with the mean normal times the
// area (Σ a_m·n_m of its dots).
void addFarAtom(int k, const float* atSurfAr, const float* atNrm, const float* atDotCentre,
                float xi, float yi, float zi, Integral& s, int l) {
  const float* c = at3(atDotCentre, k);
  const float* n = at3(atNrm, k);
  const float A = atSurfAr[k];
  const float rx = c[1] - xi, ry = c[2] - yi, rz = c[3] - zi;
  const float ir2 = 1.0f / (rx * rx + ry * ry + rz * rz);
  const float ir4 = ir2 * ir2;
  const float t = A * (rx * n[1] + ry * n[2] + rz * n[3]) * ir4;
  const float u = 4.0f * t * ir2;
  s.S[l] += t;
  s.gx[l] += u * rx - n[1] * A * ir4;
  s.gy[l] += u * ry - n[2] * A * ir4;
  s.gz[l] += u * rz - n[3] * A * ir4;
}

}  // namespace

void getBornRadSAS(const float* xyz, const float* rad, int natom, const float* dotXYZ,
                   const float* nrmXYZ, const float* dotArea, int, int nSurfAt,
                   const int* surfAtList, const float* atSurfAr, const float* atNrm,
                   const float* atDotCentre, const int* atDotHead, const int* dotNext,
                   float* atBornRad, float* BornRadDrTot) {
  packDots(dotXYZ, nrmXYZ, dotArea, nSurfAt, surfAtList, atDotHead, dotNext);
  const int w = simdLanes();
  const AddDots addDots = w == 16 ? addDots16 : w == 8 ? addDots8 : addDots4;
  for (int i0 = 1; i0 <= natom; i0 += lanes) {
    float xi[lanes], yi[lanes], zi[lanes];
    for (int l = 0; l < lanes; ++l) {
      const float* x = at3(xyz, i0 + l <= natom ? i0 + l : natom);  // spare lanes repeat the last atom
      xi[l] = x[1], yi[l] = x[2], zi[l] = x[3];
    }
    Integral s{};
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
        addDots(packed.first[q], packed.first[q + 1], xi, yi, zi, s);
        continue;
      }
      for (int l = 0; l < lanes; ++l) {  // rare: each lane on its own
        if (!near[l]) {
          addFarAtom(k, atSurfAr, atNrm, atDotCentre, xi[l], yi[l], zi[l], s, l);
          continue;
        }
        Integral one{};
        const float x1[lanes] = {xi[l]}, y1[lanes] = {yi[l]}, z1[lanes] = {zi[l]};
        one.S[0] = s.S[l], one.gx[0] = s.gx[l], one.gy[0] = s.gy[l], one.gz[0] = s.gz[l];
        addDots(packed.first[q], packed.first[q + 1], x1, y1, z1, one);
        s.S[l] = one.S[0], s.gx[l] = one.gx[0], s.gy[l] = one.gy[0], s.gz[l] = one.gz[0];
      }
    }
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
      g[1] = s.gx[l] / fourPi, g[2] = s.gy[l] / fourPi, g[3] = s.gz[l] / fourPi;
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
