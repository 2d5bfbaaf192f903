#include "solvation/surfSAS.h"

#include <algorithm>
#include <cmath>

#include "math/simdSet.h"
#include "pairlist/cellGrid.h"
#include "pairlist/nonbondListFull.h"
#include "records/nbPairSAS03.h"
#include "records/pair1234array.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/dotPotential.h"
#include "solvation/sphereDots.h"
#include "solvation/surfDotLanes.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

DotSurface standardSurface() {
  return {sasdat01.dotXYZ,     sasdat01.nrmXYZ,      sasdat01.dotArea,     sasdat02.iAS,
          &sasdat02.ndot,      ndotMAX,              &sasdat02.nSurfAt,    sasdat02.surfAtList,
          sasdat02.atSurfAr,   sasdat02.atNrm,       sasdat02.atDotCentre, sasdat02.atNrmSum,
          sasdat04.bindStXYZ,  sasdat02.dot_jATNUM,  sasdat03.atDotHead,   sasdat03.dotNext,
          sasdat04.atBurial,   sasdat04.atExposure,  sasdat06.eField,      sasdat06.ELcPot};
}

DotSurface ionAccessibleSurface() {
  return {sasdat01.dotXYZ,           sasdat01.nrmXYZ,             sasdat01.dotArea,
          sasdat02.iAS,              &sasdat02.ndot,              ndotMAX,
          &sasdat02.nSurfAt,         sasdat02.surfAtList,         sasdat02.atSurfAr,
          sasdat02.atNrm,            sasdat02.atDotCentre,        sasdat02.atNrmSum,
          ionasdat03.bindStXYZIonAS, sasdat02.dot_jATNUM,         sasdat02b.atDotHeadIonAS,
          sasdat02b.dotNextIonAS,    ionasdat04.atBurialIonAS,    ionasdat04.atExposureIonAS,
          ionasdat06.eFieldIonAS,    ionasdat06.eLpotIonAS};
}

namespace {

const float pi = 3.1415927f;
const float rcutSurf = 9.0f;  // Å: neighbour list, dot potentials, burial cap
const float dielSurf = 3.3f;  // the dot potentials' dielectric is 3.3·r
// Added to the reach of a neighbour before it is passed over, far above the rounding of the
// squared dot distances, so that no neighbour that can bury a dot or hold it in its shell is
// left out.
const float reachMargin = 0.01f;  // Å

// The dots of one sphere as genun01dot places them, their offsets also by axis from 0 (for
// the lanes, zero past the last dot); a few radii serve a whole molecule.
constexpr int lanePad = 16;
struct SphereDots {
  float R;
  int nAsked;  // -1: slot not filled
  int n;
  float xyz[3 * ndotAtMAX + 1];
  float area[ndotAtMAX + 1];
  float theta[ndotAtMAX + 1];
  float vx[ndotAtMAX + lanePad], vy[ndotAtMAX + lanePad], vz[ndotAtMAX + lanePad];
};
constexpr int nSphereKeep = 16;
SphereDots spheres[nSphereKeep];
int nextSphere = 0;

const SphereDots& sphereDots(float R, int nAsked) {
  for (const SphereDots& s : spheres)
    if (s.nAsked == nAsked && s.R == R && s.n > 0) return s;
  SphereDots& s = spheres[nextSphere];
  nextSphere = (nextSphere + 1) % nSphereKeep;
  s.nAsked = -1;
  s.n = nAsked;
  genun01dot(R, s.xyz, s.area, s.theta, s.n, ndotAtMAX);
  for (int k = 0; k < ndotAtMAX + lanePad; ++k) {
    const bool on = k < s.n;
    s.vx[k] = on ? at3(s.xyz, k + 1)[1] : 0.0f;
    s.vy[k] = on ? at3(s.xyz, k + 1)[2] : 0.0f;
    s.vz[k] = on ? at3(s.xyz, k + 1)[3] : 0.0f;
  }
  s.R = R;
  s.nAsked = nAsked;
  return s;
}

// The neighbours of the current atom that can bury one of its dots or hold it in their shell,
// in list order: position, Rj², (Rj + δ)² (0 for a 1-2 or 1-3 partner, never a nearest
// shell), atom.
struct Shells {
  float x[atomMAX + 1], y[atomMAX + 1], z[atomMAX + 1];
  float r2[atomMAX + 1], near2[atomMAX + 1];
  int atom[atomMAX + 1];
};
Shells shells;

// The kept dots of the current atom: the sphere's dot index and nearest shell from the
// burial test, then the position by axis (for the lanes of the potentials, padded) and the
// potential and field there.
struct KeptDots {
  int dot[ndotAtMAX + 1], shell[ndotAtMAX + 1];
  float px[ndotAtMAX + lanePad], py[ndotAtMAX + lanePad], pz[ndotAtMAX + lanePad];
  float pot[ndotAtMAX + lanePad], fx[ndotAtMAX + lanePad], fy[ndotAtMAX + lanePad],
      fz[ndotAtMAX + lanePad];
};
KeptDots keptDots;

// The charges the current atom's dots see: the atom's own first, then its charged neighbours
// in list order; charge times the unit factor. The contributions at one dot beside them.
struct Charges {
  float x[atomMAX + 1], y[atomMAX + 1], z[atomMAX + 1], q[atomMAX + 1];
  float pot[atomMAX + 1], fx[atomMAX + 1], fy[atomMAX + 1], fz[atomMAX + 1];
};
Charges charges;

[[noreturn]] void dotCapacityStop(int count) {
  writeLog("ERROR!: surf_SAS: ndotMAX is low", "  increase parameter sasDataSiz ", count);
  writeErrorRecord(" surf_SAS: ndotMAX is low increase parameter ", " in sasDataSiz ");
  stopFatal();
}

// The 1-2 and 1-3 partners of the current atom, marked with a stamp of their own (the
// partners of atom i in pair1234, as compAtomPairList finds them there).
long long partnerMark[atomMAX + 1];
long long partnerStamp = 0;

void markPartners(int i) {
  const Pair1234& p = pair1234;
  ++partnerStamp;
  auto mark = [&](const int* list, const int* start, const int* count) {
    const int k0 = start[i], n = count[i];
    if (k0 < 1 || n <= 0) return;
    for (int k = k0; k < k0 + n; ++k)
      if (list[k] >= 1 && list[k] <= atomMAX) partnerMark[list[k]] = partnerStamp;
  };
  mark(p.pair12List, p.startPairL12, p.nPairL12);
  mark(p.pair13List, p.startPairL13, p.nPairL13);
}

// Gathers the shells of atom i (sphere radius R) from its neighbour run; false when i's
// sphere lies inside a neighbour's, so that it gets no dots. A neighbour inside i's sphere
// never touches one of its dots; one farther than R + Rj + δ neither (the run is sorted, so
// the scan ends past R + Rmax + δ).
bool gatherShells(int i, float R, const float* xyz, const float* rad, float h, float delta,
                  float Rmax, int& n) {
  const Nbpsas0301& nb = nbpsas0301;
  const int k0 = nb.startnbPairLSAS03[i], k1 = k0 + nb.nnbPairLSAS03[i];
  const float reach = R + Rmax + delta + reachMargin, reach2 = reach * reach;
  n = 0;
  markPartners(i);
  for (int k = k0; k < k1; ++k) {
    const float dij2 = nbpsas0303.nbPairD2SAS03[k];
    if (dij2 > reach2) break;
    const int j = nbpsas0302.nbPairListSAS03[k];
    const float Rj = rad[j] + h;
    if (dij2 < (R - Rj) * (R - Rj)) {
      if (R < Rj) return false;
      continue;
    }
    const float touch = R + Rj + delta + reachMargin;
    if (dij2 >= touch * touch) continue;
    const float* xj = at3(xyz, j);
    shells.x[n] = xj[1];
    shells.y[n] = xj[2];
    shells.z[n] = xj[3];
    shells.r2[n] = Rj * Rj;
    shells.near2[n] = partnerMark[j] == partnerStamp ? 0.0f : (Rj + delta) * (Rj + delta);
    shells.atom[n] = j;
    ++n;
  }
  return true;
}

}  // namespace

int gatherDotCharges(int i, const float* xyz, float coulFact) {
  const Nbpsas0301& nb = nbpsas0301;
  const float* q = pdbinfo3a.atomCharge;
  int n = 0;
  auto put = [&](int j) {
    const float* xj = at3(xyz, j);
    charges.x[n] = xj[1];
    charges.y[n] = xj[2];
    charges.z[n] = xj[3];
    charges.q[n] = coulFact * q[j];
    ++n;
  };
  put(i);
  const int k0 = nb.startnbPairLSAS03[i], k1 = k0 + nb.nnbPairLSAS03[i];
  for (int k = k0; k < k1; ++k) {
    const int j = nbpsas0302.nbPairListSAS03[k];
    if (q[j] != 0.0f) put(j);
  }
  return n;
}

// The owner's term, then each charge closer than the cut-off added in turn. The terms are
// formed apart (a loop the compiler can vectorise) and summed in list order.
void dotChargePotential(const float* p, int n, float& pot, float* field) {
  const float rc3[4] = {0.0f, rcutSurf, rcutSurf * rcutSurf, rcutSurf * rcutSurf * rcutSurf};
  Charges& c = charges;
  for (int m = 0; m < n; ++m) {
    const float dx = p[1] - c.x[m], dy = p[2] - c.y[m], dz = p[3] - c.z[m];
    const float r2 = dx * dx + dy * dy + dz * dz;
    const bool in = r2 < rc3[2];
    float e, g;
    shiftedChargeTerms03(in ? r2 : 1.0f, c.q[m], rc3, dielSurf, e, g);
    c.pot[m] = in ? e : 0.0f;
    c.fx[m] = in ? g * dx : 0.0f;
    c.fy[m] = in ? g * dy : 0.0f;
    c.fz[m] = in ? g * dz : 0.0f;
  }
  float v = c.pot[0], fx = c.fx[0], fy = c.fy[0], fz = c.fz[0];
  for (int m = 1; m < n; ++m) {
    v += c.pot[m];
    fx += c.fx[m];
    fy += c.fy[m];
    fz += c.fz[m];
  }
  pot = v;
  field[1] = fx;
  field[2] = fy;
  field[3] = fz;
}

namespace {

// Burial and exposure of every atom (step after all dots are placed). The burial of an atom
// without dots is max(0, d − R) for the least distance d to a surface point of a neighbour,
// capped at the cut-off; d² is least where max(0, √d² − R) is, so the root is taken once. The
// run is nearest first and a surface point lies within Rmax of its atom: the scan ends at the
// first neighbour farther than d + Rmax (with the margin of the shells).
void burialAndExposure(const float* xyz, const float* rad, int natom, float h, float Rmax,
                       const DotSurface& s) {
  const Nbpsas0301& nb = nbpsas0301;
  for (int i = 1; i <= natom; ++i) {
    const float R = rad[i] + h;
    const float A = s.atSurfAr[i];
    s.atExposure[i] = 0.0f;
    if (A > 0.0f) {
      s.atBurial[i] = 0.0f;
      s.atExposure[i] = std::min(1.0f, std::sqrt(A / (pi * R * R)));
      continue;
    }
    const float* xi = at3(xyz, i);
    const int k0 = nb.startnbPairLSAS03[i], k1 = k0 + nb.nnbPairLSAS03[i];
    float least = -1.0f, scanEnd2 = 0.0f;  // least d² so far (none: −1), and where the scan ends
    for (int k = k0; k < k1; ++k) {
      if (least >= 0.0f && nbpsas0303.nbPairD2SAS03[k] > scanEnd2) break;
      const int j = nbpsas0302.nbPairListSAS03[k];
      if (!(s.atSurfAr[j] > 0.0f)) continue;
      const float* sp = at3(s.bindStXYZ, j);
      const float dx = xi[1] - sp[1], dy = xi[2] - sp[2], dz = xi[3] - sp[3];
      const float d2 = dx * dx + dy * dy + dz * dz;
      if (least >= 0.0f && !(d2 < least)) continue;
      least = d2;
      const float end = std::sqrt(least) + Rmax + reachMargin;
      scanEnd2 = end * end;
    }
    s.atBurial[i] = least < 0.0f ? rcutSurf : std::min(rcutSurf, std::max(0.0f, std::sqrt(least) - R));
  }
}

// Zeroes a[ndot + 1 ..] as far as a former build may have left entries (used before this
// build), within the capacity, and marks how far entries may now stand: a build with a
// smaller capacity than an earlier one leaves the rest for the next build to clear.
void clearPastLastDot(int* a, int ndot, int usedBefore, int capacity, int& used) {
  std::fill(a + ndot + 1, a + std::min(std::max(ndot, usedBefore), capacity) + 1, 0);
  used = usedBefore > capacity ? usedBefore : ndot;
}

}  // namespace

void surfacePoint(const float* c, const float* n, float R, float* sp) {
  const float len = std::sqrt(n[1] * n[1] + n[2] * n[2] + n[3] * n[3]);
  // A dot set whose normals cancel has no direction: its surface point is the centre.
  for (int k = 1; k <= 3; ++k) sp[k] = len > 0.0f ? c[k] + n[k] * R / len : c[k];
}

void surf_SAS04(const float* xyz, const float* rad, int natom, float dprobe, float dotden,
                const DotSurface& s) {
  Solwbrg00& c = solwbrg00;
  c.epsSAS = 1.0f;
  c.coulFactSAS = 332.0f / c.epsSAS;
  c.rcutSAS = rcutSurf;
  const float h = 0.5f * dprobe;
  const float delta = 1.25f / std::sqrt(dotden);  // width of the nearest shell, Å

  // iAS and dot_jATNUM are zero past the last dot: only the entries a former build may have
  // left there are cleared, once this build knows its count.
  int& iasUsed = listEntriesUsed(s.iAS, s.capacity);
  int& jatUsed = listEntriesUsed(s.dot_jATNUM, s.capacity);
  const int iasBefore = iasUsed, jatBefore = jatUsed;
  // Until this build ends its entries may reach the capacity.
  iasUsed = std::max(iasBefore, s.capacity);
  jatUsed = std::max(jatBefore, s.capacity);
  int nbCall = 0;
  nonbondListFull(nbCall, natom, xyz, c.rcutSAS, nbpsas0302.nbPairListSAS03,
                  nbpsas0301.startnbPairLSAS03, nbpsas0301.nnbPairLSAS03,
                  nbpsas0303.nbPairD2SAS03, nbpsas0303.nnbPsSAS03, nnbpLMAX);
  float Rmax = 0.0f;
  for (int i = 1; i <= natom; ++i) Rmax = std::max(Rmax, rad[i] + h);
  const SurfDotKernels lanes = surfDotKernels(simdLanes());
  KeptDots& kd = keptDots;

  int ndot = 0, nSurf = 0;
  for (int i = 1; i <= natom; ++i) {
    s.atSurfAr[i] = 0.0f;
    s.atDotHead[i] = 0;
    for (int k = 1; k <= 3; ++k) {
      at3(s.atNrm, i)[k] = 0.0f;
      at3(s.atDotCentre, i)[k] = 0.0f;
      at3(s.bindStXYZ, i)[k] = 0.0f;
    }
    const float R = rad[i] + h;
    const float* ci = at3(xyz, i);
    const SphereDots& sd = sphereDots(R, int(4.0f * pi * R * R * dotden));
    int nShell;
    if (!gatherShells(i, R, xyz, rad, h, delta, Rmax, nShell)) continue;
    const DotShells sh = {shells.x, shells.y, shells.z, shells.r2, shells.near2, nShell};
    const int nKept = lanes.buryDots(ci, sd.vx, sd.vy, sd.vz, sd.n, sh, kd.dot, kd.shell);
    if (nKept == 0) continue;
    if (ndot + nKept > s.capacity) dotCapacityStop(s.capacity + 1);

    const int first = ndot + 1;
    float A = 0.0f, nrm[4] = {0, 0, 0, 0}, cen[4] = {0, 0, 0, 0};
    for (int e = 0; e < nKept; ++e) {
      const int k = kd.dot[e] + 1;
      const float* v = at3(sd.xyz, k);
      const float p[4] = {0.0f, ci[1] + v[1], ci[2] + v[2], ci[3] + v[3]};
      ++ndot;
      const float a = sd.area[k];
      float* dx = at3(s.dotXYZ, ndot);
      float* dn = at3(s.nrmXYZ, ndot);
      for (int q = 1; q <= 3; ++q) {
        dx[q] = p[q];
        dn[q] = v[q] / R;
      }
      kd.px[e] = p[1], kd.py[e] = p[2], kd.pz[e] = p[3];
      s.dotArea[ndot] = a;
      s.iAS[ndot] = i;
      s.dot_jATNUM[ndot] = kd.shell[e] < 0 ? 0 : shells.atom[kd.shell[e]];
      A += a;
      for (int q = 1; q <= 3; ++q) {
        nrm[q] += dn[q] * a;
        cen[q] += p[q] * a;
      }
    }

    s.atSurfAr[i] = A;
    s.surfAtList[++nSurf] = i;
    float* an = at3(s.atNrm, i);
    float* ac = at3(s.atDotCentre, i);
    for (int q = 1; q <= 3; ++q) {
      an[q] = nrm[q] / A;
      ac[q] = cen[q] / A;
    }
    s.atNrmSum[i] = std::sqrt(an[1] * an[1] + an[2] * an[2] + an[3] * an[3]) * A;
    surfacePoint(ci, an, R, at3(s.bindStXYZ, i));

    const int nq = gatherDotCharges(i, xyz, c.coulFactSAS);
    const DotCharges dq = {charges.x, charges.y, charges.z, charges.q, nq};
    lanes.dotPotentials(kd.px, kd.py, kd.pz, nKept, dq, kd.pot, kd.fx, kd.fy, kd.fz);
    for (int e = 0; e < nKept; ++e) {
      const int d = first + e;
      s.ELcPot[d] = kd.pot[e];
      float* f = at3(s.eField, d);
      f[1] = kd.fx[e], f[2] = kd.fy[e], f[3] = kd.fz[e];
    }
  }
  *s.ndot = ndot;
  *s.nSurfAt = nSurf;
  clearPastLastDot(s.iAS, ndot, iasBefore, s.capacity, iasUsed);
  clearPastLastDot(s.dot_jATNUM, ndot, jatBefore, s.capacity, jatUsed);

  for (int d = 1; d <= ndot; ++d) {
    s.dotNext[d] = s.atDotHead[s.iAS[d]];
    s.atDotHead[s.iAS[d]] = d;
  }
  burialAndExposure(xyz, rad, natom, h, Rmax, s);
  writeLog("surf_SAS04: finish ! ");
}

}  // namespace zx
