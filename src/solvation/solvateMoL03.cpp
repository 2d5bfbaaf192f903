#include "solvation/solvateMoL03.h"

#include <algorithm>
#include <cmath>

#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/waterBridges.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/bridgeWaterOrient.h"
#include "solvation/dotBlocking.h"
#include "solvation/surfSAS.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// The candidate dots as a binary heap (1-based, parent of k at k/2), the dot of largest |E|²
// at the top, of two equal the lower dot first. Dots blocked after the heap was built stay
// in it and are passed over when they come up.
struct FieldHeap {
  int n;
  int dot[ndotMAX + 1];
  float e2[ndotMAX + 1];
};
FieldHeap heap;

inline bool above(float ea, int da, float eb, int db) { return ea > eb || (ea == eb && da < db); }

void siftDown(int k) {
  FieldHeap& h = heap;
  const int d = h.dot[k];
  const float e = h.e2[k];
  for (;;) {
    int c = 2 * k;
    if (c > h.n) break;
    if (c < h.n && above(h.e2[c + 1], h.dot[c + 1], h.e2[c], h.dot[c])) ++c;
    if (!above(h.e2[c], h.dot[c], e, d)) break;
    h.dot[k] = h.dot[c];
    h.e2[k] = h.e2[c];
    k = c;
  }
  h.dot[k] = d;
  h.e2[k] = e;
}

inline float fieldSquared(int d) {
  const float* f = at3(sasdat06.eField, d);
  return f[1] * f[1] + f[2] * f[2] + f[3] * f[3];
}

// Every dot with a nearest neighbour whose |E|² is above 0 (a scan for the largest value
// starting from 0 could take no other).
void buildHeap(int ndot) {
  FieldHeap& h = heap;
  h.n = 0;
  for (int d = 1; d <= ndot; ++d) {
    if (sasdat02.dot_jATNUM[d] <= 0) continue;
    const float e2 = fieldSquared(d);
    if (!(e2 > 0.0f)) continue;
    ++h.n;
    h.dot[h.n] = d;
    h.e2[h.n] = e2;
  }
  for (int k = h.n / 2; k >= 1; --k) siftDown(k);
}

// The free candidate of largest |E|² (0 when none is left), taken off the heap.
int nextCandidate(const int* dotUsed) {
  FieldHeap& h = heap;
  while (h.n > 0) {
    const int d = h.dot[1];
    h.dot[1] = h.dot[h.n];
    h.e2[1] = h.e2[h.n];
    if (--h.n > 0) siftDown(1);
    if (dotUsed[d] == 0) return d;
  }
  return 0;
}

[[noreturn]] void bridgeCapacityStop(int iw) {
  writeLog("solvateMoL03: nWBrgNow > nWBrgMAX:", iw);
  writeLog("ERROR:nWBrgMAX (solvWBrg01) is low !");
  writeErrorRecord(" nWBrgMAX (solvWBrg01) is low");
  stopFatal();
}

}  // namespace

void solvateMoL03(const float* xyz) {
  Solwbrg00& c = solwbrg00;
  c.wDipMoment = 0.477f;
  c.ePotwbDipMIN = 0.6f;
  c.wBrgEpotQMAX_OPT = -2.5f;
  const float eFieldMIN = c.ePotwbDipMIN / c.wDipMoment;
  int* dotUsed = sasdat06.dotUsed;
  std::fill(dotUsed + 1, dotUsed + ndotMAX + 1, 0);
  Pdbinfo3a& a = pdbinfo3a;
  getAtomRadSAS03(a.natom, pdbinfo2.atomName, a.atomRad);
  Sasdat00& p = sasdat00;
  p.dprobe[1] = p.dprobeSAS;
  if (!(option_par.OPT_SolvGBorn == 1 && p.nSAScall != 0)) {
    surf_SAS04(xyz, a.atomRad, a.natom, p.dprobe[1], p.dotden, standardSurface());
    p.nSAScall += 1;
    writeLog("solvateSAS03Wbrg: surf_SAS04 call: nSAScall=", p.nSAScall);
  }

  const int ndot = sasdat02.ndot;
  buildHeap(ndot);
  fillDotGrid(ndot, sasdat01.dotXYZ, p.dprobe[1]);
  Solwbrg01& b = solwbrg01;
  Solwbrg02& s = solwbrg02;
  b.nWBrgNow = 0;
  for (int iw = 1;;) {
    b.eFieldMX[iw] = 0.0f;
    b.ideFMX[iw] = 0;
    const int d = nextCandidate(dotUsed);
    if (d == 0) break;
    const float* f = at3(sasdat06.eField, d);
    const float eMag = std::sqrt(fieldSquared(d));
    b.ideFMX[iw] = d;
    b.eFieldMX[iw] = eMag;
    if (!(eMag > eFieldMIN)) break;
    if (iw >= nWBrgMAX) bridgeCapacityStop(iw);
    float* site = at3(s.wbXYZ, iw);
    float* dir = at3(s.wbDir, iw);
    for (int k = 1; k <= 3; ++k) {
      site[k] = at3(sasdat01.dotXYZ, d)[k];
      dir[k] = f[k] / eMag;
    }
    const int w0 = 3 * (iw - 1);
    getWatHOrientSAS03(xyz, d, site, dir, at3(solwbrg03.wMolXYZ, w0 + 1),
                       solwbrg03.wMolQ + w0, solwbrg04.wMolAtName + w0,
                       solwbrg04.wMolResName[iw], s.wBrgEpotQ[iw]);
    blockDotsNear(site, dotUsed);
    if (s.wBrgEpotQ[iw] < c.wBrgEpotQMAX_OPT) {
      b.nWBrgNow = iw;
      iw += 1;
    }
  }
}

}  // namespace zx
