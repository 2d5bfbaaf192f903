/*
 * Keeps bond lengths fixed after a dynamics step by repeated mass-weighted corrections along each
 * bond's reference vector. shakeBonds picks the bonds from the mode, checks the capacity, stores
 * each bond's reference vector, its squared length and b0² in the shared shbondvec on the first
 * sweep, and then sweeps shakeOneBond over the bonds until the corrections fall within tol or
 * iterMax is passed. shakeOneBond computes the correction pair and applies it through
 * applyBondCorrection, which shakeBonds also uses to add the same correction to the optional shift
 * array. A constraint with no solution ends the run through shakeFailure.
 */
#include "dynamics/integrator/shake.h"

#include "records/mdDynamics.h"
#include "records/record.h"
#include "records/runOptions.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

[[noreturn, gnu::cold, gnu::noinline]] void shakeFailure() {
  writeLog("SHAKE failure ... MAXshift exeeded ...");
  writeLog("FATAL ERROR ", "equilibrate, decrease Temp, decrease integr dt time..!");
  // The advice in the error record depends on whether the run started from a restart file.
  if (option_par.OPT_mdRestart == 1)
    writeErrorRecord("SHAKE failure: a bond constraint moved an atom too far in one step; the dynamics started from "
                     "the restart file ",
                     std::string(filedat03.mdRestXYZVfile.trimmed()),
                     " ($mdRestart): its velocities may be the cause (check them, or start without $mdRestart from "
                     "velocities drawn at $initMDTemp)");
  else
    writeErrorRecord("SHAKE failure: a bond constraint moved an atom too far in one step: minimise the structure "
                     "first ($engOptim), or lower the temperature or the time step ($mdTimeStep)");
  stopFatal();
}

// Both atoms moving: each takes its share; one moving: it takes the whole correction.
[[gnu::always_inline]] inline void applyBondCorrection(int movI, int movJ, const float* dI, const float* dJ, float* xI,
                         float* xJ) {
  // Both shares together keep the pair's centre of mass: massI·dI + massJ·dJ = massI·massJ·g·r −
  // massJ·massI·g·r = 0.
  if (movI == 1 && movJ == 1) {
    for (int c = 1; c <= 3; ++c) {
      xI[c] += dI[c];
      xJ[c] += dJ[c];
    }
  } else if (movI == 1) {
    for (int c = 1; c <= 3; ++c) xI[c] += dI[c] - dJ[c];
  } else if (movJ == 1) {
    for (int c = 1; c <= 3; ++c) xJ[c] += dJ[c] - dI[c];
  }
}

}  // namespace

void shakeOneBond(int iter, int movI, int movJ, float massI, float massJ, float* xI, float* xJ,
                  const float* bondVec, float* dI, float* dJ, int& ok) {
  ok = 1;
  float s[4], b = 0.0f, s2 = 0.0f;
  for (int c = 1; c <= 3; ++c) {
    s[c] = xI[c] - xJ[c];
    s2 += s[c] * s[c];
    b += s[c] * bondVec[c];
  }
  const float a = bondVec[5] - s2;
  if (iter == 1 && b * b / bondVec[4] + a < 0.0f) [[unlikely]]
    shakeFailure();
  if (b == 0.0f) [[unlikely]] {
    if (a != 0.0f) shakeFailure();
    for (int c = 1; c <= 3; ++c) dI[c] = dJ[c] = 0.0f;
    return;
  }
  // From the first-order condition 2 s·(dI − dJ) = a with dI − dJ = (massI + massJ)·g·r: masses 1
  // and 1, a = 0.2 and b = 1 give g = 0.05, dI = 0.05r and dJ = −0.05r.
  const float g = (a * 0.5f / b) / (massI + massJ);
  for (int c = 1; c <= 3; ++c) {
    dI[c] = massJ * g * bondVec[c];
    dJ[c] = -massI * g * bondVec[c];
  }
  applyBondCorrection(movI, movJ, dI, dJ, xI, xJ);
}

void checkShakeCapacity(int nShBond) {
  if (nShBond <= nShBondMX) return;
  writeLog("shakeBond : ERROR low nShBondMX param:", nShBondMX, " constrained bonds:", nShBond);
  writeErrorRecord(" shakeBond: nShBondMX is low (shbondvec):", nShBond, " constrained bonds,",
                   nShBondMX, " allowed");
  stopFatal();
}

int shakeBondCount(int mode, int nbond, int nbondNoH) {
  if (mode <= 0) return 0;
  return mode == 1 ? nbond - nbondNoH : nbond;
}

// Flattened: shakeOneBond is taken into the sweeps (a call per bond and sweep cost more than
// the correction); the failure paths stay out of line.
[[gnu::flatten]] void shakeBonds(int mode, int nbond, int nbondNoH, int& nShBond, const int* pairs,
                const float* bondPar, int iterMax, float tol, const int* mvFlag,
                const float* mass, const float* xyzRef, float* xyzNew, int& shakeOK,
                float* shift) {
  nShBond = 0;
  shakeOK = 1;
  if (mode <= 0) return;
  const int first = mode == 1 ? nbondNoH + 1 : 1;
  nShBond = shakeBondCount(mode, nbond, nbondNoH);
  checkShakeCapacity(nShBond);
  const float tol2 = tol * tol;
  for (int it = 1;; ++it) {
    // Past iterMax the coordinates keep the corrections of the sweeps already made.
    if (it > iterMax) {
      shakeOK = 0;
      writeLog("Shake exeeds maxNumb Iterations:", it);
      return;
    }
    bool converged = true;
    for (int bnd = first; bnd <= nbond; ++bnd) {
      const int i = pairs[2 * bnd - 1], j = pairs[2 * bnd];
      // The first constrained bond gets bv = shbondvec, so its bv[1..5] is shbondvec[1..5]; the
      // next bond uses shbondvec[6..10].
      float* bv = shbondvec.shbondvec + 5 * (bnd - first + 1) - 5;  // bv[1..5]
      // The reference vector, its squared length and b0² are filled once and reused by the later
      // sweeps.
      if (it == 1) {
        const float* ri = at3(xyzRef, i);
        const float* rj = at3(xyzRef, j);
        bv[4] = 0.0f;
        for (int c = 1; c <= 3; ++c) {
          bv[c] = ri[c] - rj[c];
          bv[4] += bv[c] * bv[c];
        }
        bv[5] = bondPar[2 * bnd] * bondPar[2 * bnd];
      }
      float dI[4], dJ[4];
      int ok = 0;
      // Corrections go straight into xyzNew, so later bonds in the same sweep see the moves of
      // earlier ones.
      shakeOneBond(it, mvFlag[i], mvFlag[j], mass[i], mass[j], at3(xyzNew, i), at3(xyzNew, j), bv, dI, dJ, ok);
      if (shift != nullptr)
        applyBondCorrection(mvFlag[i], mvFlag[j], dI, dJ, at3(shift, i), at3(shift, j));
      // A sweep counts as converged only if no component of any correction exceeds tol, compared
      // squared.
      for (int c = 1; c <= 3; ++c)
        if (dI[c] * dI[c] > tol2 || dJ[c] * dJ[c] > tol2) converged = false;
    }
    if (converged) return;
  }
}

}  // namespace zx
