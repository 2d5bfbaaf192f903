// printHb128EngForces and printForces: the H-bond table and the force dump.
#include "energy/forceReports.h"

#include <cmath>

#include "energy/hb128Energy.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtHbHeader = "(a58)";
const char* const fmtHbTriplet = "(4(i4,1x),5(f7.2,1x))";
const char* const fmtHbForce = "(a6,i5,1x,6f8.2)";
// Degrees per radian, that is, 180/π.
const float radToDeg = 57.295776f;

// Euclidean distance between two 1-based coordinate triples, using entries 1..3.
float dist(const float* a, const float* b) {
  float d2 = 0.0f;
  for (int c = 1; c <= 3; ++c) d2 += (a[c] - b[c]) * (a[c] - b[c]);
  return std::sqrt(d2);
}

// Angle at h between the directions to x and to y, in degrees (cosine kept in [−1, 1]).
float angleAt(const float* h, const float* x, const float* y) {
  const float dx = dist(x, h), dy = dist(y, h);
  float c = 0.0f;
  for (int k = 1; k <= 3; ++k) c += ((x[k] - h[k]) / dx) * ((y[k] - h[k]) / dy);
  // Rounding can push the cosine slightly past ±1, where acos would give NaN. A value of 1.0000001
  // is clamped to 1 and gives 0°.
  return std::acos(std::fmax(-1.0f, std::fmin(1.0f, c))) * radToDeg;
}

// A record on the run log and then on the H-bond table.
template <class... A>
void logAndFile(int unit, const char* layout, const A&... a) {
  // Each record goes to the run log first and then to the given unit, in the same layout.
  writeFmt(kanal00.kanalRunOut, layout, a...);
  writeFmt(unit, layout, a...);
}

template <class... A>
void logAndFileFree(int unit, const A&... a) {
  writeLog(a...);
  writeFree(unit, a...);
}

}  // namespace

void printHb128EngForces() {
  const int unit = kanal05.kanalHb128;
  openUnit(unit, molPrefixedName<60>("./mdHb128Efin.res", ".mdHb128Efin.res").trimmed(),
           "unknown");
  logAndFileFree(unit, "hB128 energy List:");
  logAndFile(unit, fmtHbHeader, " ihB:   Y    Hx   X   eHB128   dyh     dxy    aXhY     dxh");

  // Geometry is read from the dynamics coordinates in mdatxyz, not from pdbinfoopt.
  const float* xyz = mdatxyz.atomXYZmd;
  float total = 0.0f, par[7];
  // par[5] and par[6] are the same for every triplet, so they are set once. par[1..4] are refilled
  // from each triplet.
  par[5] = hm128_02b.hb128CosA0;
  par[6] = hm128_02b.hb128WidthA;
  for (int k = 1; k <= hb128_03.nHBbondHxY; ++k) {
    // The triplet table holds Y, H and X in columns 1 to 3.
    const int Y = hb128_03.hbTripYHX[k][1], H = hb128_03.hbTripYHX[k][2];
    const int X = hb128_03.hbTripYHX[k][3];
    const float *xY = at3(xyz, Y), *xH = at3(xyz, H), *xX = at3(xyz, X);
    const float eHB = hb128_04.eHB128[k];
    // The energy column is the stored value from hb128_04, not recomputed. The other columns are
    // the distances Y–H and X–Y, the angle at H between X and Y, and X–H.
    logAndFile(unit, fmtHbTriplet, k, Y, H, X, eHB, dist(xY, xH), dist(xX, xY),
               angleAt(xH, xX, xY), dist(xX, xH));
    total += eHB;
    // Evaluated for its degenerate-geometry warning only.
    for (int c = 1; c <= 4; ++c) par[c] = hb128_03b.hbTripPar[k][c];
    float e, fY[4], fH[4], fX[4];
    getHb128angEforce(xY, xH, xX, par, e, fY, fH, fX);
  }
  logAndFileFree(unit, "hB128EngTot:    ", total);
  closeUnit(unit);

  writeLog(" hb128 forces:");
  writeLog(" atom     fx       fy      fz", "     fsx   fsy    fsz");
  // The sx, sy and sz columns are running sums over atoms 1..i. If atom 1 has fx 1 and atom 2 has
  // fx −1, the sum column reads 0 on atom 2. Entry 0 is unused.
  float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    const float* f = at3(enforcef1.hBHxY128force, i);
    for (int c = 1; c <= 3; ++c) sum[c] += f[c];
    writeFmt(kanal00.kanalRunOut, fmtHbForce, "ATOM  ", i, f[1], f[2], f[3], sum[1], sum[2],
             sum[3]);
  }
}

// Writes every control title. The per-atom lines of an array follow only when its last component
// is NaN.
void printForces() {
  struct Dumped {
    const float* f;
    const char* control;  // title written always
    const char* title;    // title of the per-atom lines (none for the angle array)
  };
  const Enforcef1& s = enforcef1;
  const Dumped arrays[] = {
      {s.vbdefForce, "vbdefForce:CONTROL:", "vbdefForce:"},
      {s.vAngdefForce, "vAngdefForce: CONTROL:", nullptr},
      {s.impDefForce, "impDefForce: CONTROL:", "impDefForce:"},
      {s.torsAngForce, "torsAngForce: CONTROL:", "torsAngForce:"},
      {s.vdwForceR1, "vdwForceR1: CONTROL:", "vdwForceR1:"},
      {s.coulForceR1, "coulForceR1: CONTROL:", "coulForceR1:"},
      {enforcef2.coulForceR2, "coulForceR2: CONTROL:", "coulForceR2:"},
      {s.restr1AtForce, "restr1AtForce: CONTROL:", "restr1AtForce:"},
      {enforcesolgs.atomSolFr, "atomSolFr: CONTROL:", "atomSolFr:"}};
  const int natom = pdbinfo3a.natom, last = 3 * natom;
  // Only the z component of atom natom is tested. With no atoms nothing is tested, and no array is
  // dumped.
  auto lastIsNaN = [&](const float* f) { return natom > 0 && std::isnan(f[last]); };
  writeLog("Print-ControlForces: ");
  for (const Dumped& d : arrays) {
    writeLog(d.control);
    if (!lastIsNaN(d.f)) continue;
    // The "Print Forces:" heading appears only ahead of the bond array.
    if (d.f == s.vbdefForce) writeLog("Print Forces:");
    if (d.title != nullptr) writeLog(d.title);
    for (int i = 1; i <= natom; ++i) {
      const float* f = at3(d.f, i);
      writeLog("ATOM  ", i, f[1], f[2], f[3]);
    }
  }
  // Velocities are dumped only when the solvation force array ends in NaN.
  if (!lastIsNaN(enforcesolgs.atomSolFr)) return;
  writeLog("atomVelp: atomVelm:");
  for (int i = 1; i <= natom; ++i) {
    const float *vp = at3(mdatvel.atomVelp, i), *vm = at3(mdatvel.atomVelm, i);
    writeLog("ATOM  ", i, vp[1], vp[2], vp[3], vm[1], vm[2], vm[3]);
  }
}

}  // namespace zx
