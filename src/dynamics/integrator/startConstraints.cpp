// startHeldBonds, startFreedom, constrainStartPositions, constrainStartVelocities: the start
// of a run on its constraints.
#include "dynamics/integrator/startConstraints.h"

#include <algorithm>
#include <cmath>

#include "dynamics/integrator/initVelocity.h"
#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/rigidBody.h"
#include "math/vector3.h"
#include "records/rigidBody.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {
namespace {

// The start positions the sweeps correct against.
struct StartRef {
  float xyz[3 * atomMAX + 1];
};
ZX_RECORD(StartRef, startRef);

bool bodiesMove() { return option_par.OPT_RigidBodyMd != 0 && rigbodyd010.nRigBody > 0; }

// Largest |r − b0| of the held bonds at xyz (Å).
float worstBondError(const HeldBonds& held, const float* xyz) {
  const ShakeBondSet& s = held.bonds;
  float worst = 0.0f;
  for (int b = 1; b <= s.nbond; ++b) {
    const float* xi = at3(xyz, s.pairs[2 * b - 1]);
    const float* xj = at3(xyz, s.pairs[2 * b]);
    float r2 = 0.0f;
    for (int c = 1; c <= 3; ++c) r2 += (xi[c] - xj[c]) * (xi[c] - xj[c]);
    worst = std::max(worst, std::fabs(std::sqrt(r2) - s.bondPar[2 * b]));
  }
  return worst;
}

// The atoms of every body take the body's rigid motion V + ω × r.
void bodyMotionOnly(const float* xyz, float* vel) {
  const Rigbodyd010& b = rigbodyd010;
  getRigBodyParam01(1, xyz, vel);
  for (int k = 1; k <= b.nRigBody; ++k) {
    const float* om = at3(rigbodyd04.rgbOmegaRot, k);
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      float w[4];
      vectorp(om, at3(rigbodyd03.locXYZ, i), w);
      for (int c = 1; c <= 3; ++c) at3(vel, i)[c] = at3(rigbodyd032.atomVelTrans, i)[c] + w[c];
    }
  }
}

// Sweeps that remove the relative velocity along every held bond, until no bond has more
// than velTol (Å/ps) of it; returns the sweeps made (iterMax + 1 when they ran out).
int removeBondVelocities(const HeldBonds& held, const float* xyz, float velTol, int iterMax,
                         float* vel) {
  const ShakeBondSet& s = held.bonds;
  const float* mass = pdbinfo3a.atomMass;
  for (int it = 1; it <= iterMax; ++it) {
    bool converged = true;
    for (int b = 1; b <= s.nbond; ++b) {
      const int i = s.pairs[2 * b - 1], j = s.pairs[2 * b];
      const float wi = held.mvFlag[i] == 1 ? 1.0f / mass[i] : 0.0f;
      const float wj = held.mvFlag[j] == 1 ? 1.0f / mass[j] : 0.0f;
      float r[4], r2 = 0.0f, rv = 0.0f;
      for (int c = 1; c <= 3; ++c) {
        r[c] = at3(xyz, i)[c] - at3(xyz, j)[c];
        r2 += r[c] * r[c];
        rv += r[c] * (at3(vel, i)[c] - at3(vel, j)[c]);
      }
      if (wi + wj == 0.0f || r2 == 0.0f) continue;
      if (std::fabs(rv) > velTol * std::sqrt(r2)) converged = false;
      const float g = rv / (r2 * (wi + wj));
      for (int c = 1; c <= 3; ++c) {
        at3(vel, i)[c] -= g * wi * r[c];
        at3(vel, j)[c] += g * wj * r[c];
      }
    }
    if (converged) return it;
  }
  return iterMax + 1;
}

}  // namespace

HeldBonds startHeldBonds(const ShakeBondSet& bonds) {
  HeldBonds h;
  const int mode = shake01.shake;
  if (mode <= 0) return h;
  if (bodiesMove()) {
    const Rigbodyd05& r = rigbodyd05;
    h.nHeld = initRigBodyShake(mode, bonds, moveatom.mvFlag);
    h.bonds = ShakeBondSet{r.nShBondRgb, 0, r.shBondList, r.shBondPar};
    h.mvFlag = r.shakeMvFlag;
    return h;
  }
  const int first = mode == 1 ? bonds.nbondNoH + 1 : 1;
  h.nHeld = shakeBondCount(mode, bonds.nbond, bonds.nbondNoH);
  checkShakeCapacity(h.nHeld);
  // The set from its first held bond on: pairs and parameters shifted by first − 1 bonds.
  h.bonds = ShakeBondSet{h.nHeld, 0, bonds.pairs + 2 * (first - 1),
                         bonds.bondPar + 2 * (first - 1)};
  h.mvFlag = moveatom.mvFlag;
  return h;
}

int startFreedom(const HeldBonds& held) {
  if (!bodiesMove()) return moveatom.nAtFreedomDg;
  const Rigbodyd010& b = rigbodyd010;
  return rigidBodyFreedom(moveatom.nmoveatom, b.nRigBody, held.nHeld, b.nAtRigBody);
}

void constrainStartPositions(const HeldBonds& held, float* xyz) {
  if (held.nHeld == 0) return;
  const int natom = pdbinfo3a.natom;
  std::copy(xyz + 1, xyz + 3 * natom + 1, startRef.xyz + 1);
  const float before = worstBondError(held, xyz);
  int nSh = 0, ok = 0;
  const ShakeBondSet& s = held.bonds;
  shakeBonds(2, s.nbond, 0, nSh, s.pairs, s.bondPar, shake01.shakeIterMAX, shake01.shakeTol,
             held.mvFlag, pdbinfo3a.atomMass, startRef.xyz, xyz, ok);
  writeLog("initMDStart: start positions on the", held.nHeld,
           " SHAKE bonds: largest |b - b0| before, after (A):", before, worstBondError(held, xyz));
}

void constrainStartVelocities(const HeldBonds& held, const float* xyz, float T, float* vel) {
  const bool bodies = bodiesMove();
  if (!bodies && held.nHeld == 0) return;
  if (bodies) bodyMotionOnly(xyz, vel);
  if (held.nHeld > 0) {
    // A hundredth of what one step of SHAKE would leave: the first step finds them still.
    const float velTol = 0.01f * shake01.shakeTol / mdrungv.mdTimeStep;
    const int sweeps = removeBondVelocities(held, xyz, velTol, shake01.shakeIterMAX, vel);
    if (sweeps > shake01.shakeIterMAX)
      writeLog("initMDStart: WARNING! the start velocities along the SHAKE bonds are not "
               "removed within", shake01.shakeIterMAX, " sweeps");
  }
  const int nmove = moveatom.nmoveatom;
  const float* mass = pdbinfo3a.atomMass;
  float S = 0.0f;
  for (int k = 1; k <= nmove; ++k) {
    const int a = moveatom.moveAtomList[k];
    for (int c = 1; c <= 3; ++c) S += mass[a] * at3(vel, a)[c] * at3(vel, a)[c];
  }
  const int nDOF = startFreedom(held);
  if (!(S > 0.0f) || nDOF <= 0 || T <= tempMinVel) return;
  const float tNow = tempFac * S / float(nDOF);
  const float scale = std::sqrt(T / tNow);
  writeLog("initMDStart: start velocities on the constraints: T[K], targT, nDOF:", tNow, T,
           nDOF, " ScailCf:", scale);
  for (int k = 1; k <= nmove; ++k)
    for (int c = 1; c <= 3; ++c) at3(vel, moveatom.moveAtomList[k])[c] *= scale;
}

}  // namespace zx
