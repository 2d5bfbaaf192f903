/*
 * Sets up electrostatics model 3 and computes pair dielectrics with their distance slopes. The
 * set-up must run before getDijConst05, because that routine reads the parameters and the sasdat04
 * burial and exposure the set-up produces. getDijConst04 uses only its arguments.
 */
#include "solvation/surfDielectric.h"

#include <algorithm>
#include <cmath>

#include "model/forcefield/ffMassVdw.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/surfSAS.h"
#include "io/status.h"

namespace zx {

void initSASdielModLaZ(const float* xyz) {
  controlcall01.nCallCount = 0;
  controlcall01.nCallPrint = 31;
  if (coulpar01.coulEnVar != 3) return;
  float* par = sasdat05.dielSASpar;
  const float eIn = coulpar01.epsIN;
  // Element 0 is a placeholder so that copying from index 1 keeps the 1-based layout of
  // dielSASpar.
  const float set[9] = {0.0f, eIn, coulpar01.epsSOL - eIn, 7.6f, 1.5f, 4.4f, 2.8f, 2.6f, 1.0f};
  std::copy(set + 1, set + 9, par + 1);
  pdbinfo3a.atomMX = atomMAX;
  Sasdat00& p = sasdat00;
  p.dprobe[1] = p.dprobeSAS;
  surf_SAS04(xyz, pdbinfo3a.atomRad, pdbinfo3a.natom, p.dprobe[1], p.dotden, standardSurface());
  writeLog("initSASdielModLaZ: doneInitialization dielSASLaZaridis model:");
}

void getDijConst05(float* par, const float* burial, const float* exposure, int i, int j,
                   float r, float& D, float& dD) {
  ++controlcall01.nCallCount;
  const int ti = pdbinfo3a.VDWtype[i], tj = pdbinfo3a.VDWtype[j];
  const int n = vdwpar12ab.nVDWtype;
  const bool typed = ti >= 1 && tj >= 1 && ti <= n && tj <= n;
  const float rm = typed ? vdwpar12ab.vdwPar12[vdw12TablePos(n, ti, tj)][3] : 0.0f;
  // par[4] is rewritten on every call, so it depends on the current pair. With Rm = 2.2 and par[3]
  // = 7.6 it is about 1.336; for a fully exposed pair (b = 0, x = 1) this gives s = 7.6·ln 1.336 ≈
  // 2.2, which equals Rm.
  par[4] = std::exp(std::max(rm, 2.2f) / par[3]);
  D = par[1];
  dD = 0.0f;
  if (r < 0.5f) return;
  const float b = std::min(burial[i], burial[j]);
  const float x = std::max(exposure[i], exposure[j]);
  const float z = par[6] * (1.0f - x) + par[5] * b + par[4];
  const float s = par[3] * std::log(z);
  const float p = std::pow(r / s, par[7]);
  const float f = p / (p + 1.0f);
  D = par[1] + par[2] * f;
  // df/dr = (df/dp)(dp/dr) = n·p/(r·(p+1)²) = n·f²/(p·r).
  dD = par[2] * par[7] * f * f / (p * r);
}

void getDijConst04(const float* eps, float eps1, float eps2, float r0, float s, int n, int i,
                   int j, float r, float& D, float& dD) {
  const float dMax = std::max(eps[i], eps[j]);
  // For a negative n, s/r is used so that the loop can multiply |n| times. When n = 0, p = 1 and f
  // = 0.5.
  const float x = n >= 0 ? r / s : s / r;
  float p = 1.0f;
  for (int k = 1; k <= std::abs(n); ++k) p *= x;
  const float f = p / (p + 1.0f);
  const float ds = eps1 + (dMax - eps1) * f;
  const float dsSlope = (dMax - eps1) * float(n) * f / ((p + 1.0f) * r);
  const float k = (1.0f / eps1 - 1.0f / eps2) / r0;
  float dl = eps2, dlSlope = 0.0f;
  if (r < r0) {
    // Dl equals ε1 at r = 0 and ε2 at r = r0, so it joins the constant ε2 without a jump.
    dl = 1.0f / (1.0f / eps1 - k * r);
    dlSlope = k * dl * dl;
  }
  D = dl < ds ? dl : ds;
  dD = dl < ds ? dlSlope : dsSlope;
}

}  // namespace zx
