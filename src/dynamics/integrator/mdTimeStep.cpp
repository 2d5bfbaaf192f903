#include "dynamics/integrator/mdTimeStep.h"

#include <algorithm>

#include "dynamics/integrator/mdUnits.h"
#include "math/superpose.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

float fitWeight[atomMAX + 1];  // superposition weights of the step, rewritten at every call
float shakeShift[3 * atomMAX + 1];  // the displacement SHAKE gave each moving atom this step

// Superposes the new coordinates onto those at t with the masses of the moving atoms as
// weights; fixed atoms weigh nothing, and their new coordinates are never committed.
void superposeStep(const int* mvFlag, const float* mass) {
  const int natom = pdbinfo3a.natom;
  for (int i = 1; i <= natom; ++i) fitWeight[i] = mvFlag[i] == 1 ? mass[i] : 0.0f;
  double U[10];
  kabsch8(mdatxyz.NewatomXYZ, mdatxyz.atomXYZmd, natom, fitWeight, U);
}

// The one-pass step of atoms 1..nmove without rigid bodies, as the loop over the list does it
// atom by atom, here over whole blocks of coordinates (loops the compiler vectorises).
void leadingAtomsStep(int nmove, float dt, const float* force, const float* mass, float* xyz,
                      float* xyzNew, float* vel, float* velm, float* velp) {
  constexpr int block = 256;  // atoms
  float fk[3 * block];        // dt·accelFac/m of the atom of each coordinate
  for (int a0 = 1; a0 <= nmove; a0 += block) {
    const int na = std::min(block, nmove - a0 + 1);
    for (int j = 0; j < na; ++j) {
      const float f = dt * accelFac / mass[a0 + j];
      fk[3 * j] = fk[3 * j + 1] = fk[3 * j + 2] = f;
    }
    const int i0 = 3 * a0 - 2;
    for (int j = 0; j < 3 * na; ++j) {
      const int i = i0 + j;
      velp[i] = velm[i] + fk[j] * force[i];
      xyzNew[i] = xyz[i] + dt * velp[i];
      xyz[i] = xyzNew[i];
      vel[i] = (velm[i] + velp[i]) * 0.5f;
      velm[i] = velp[i];
    }
  }
}

}  // namespace

void mdTimeStepProp01(int nmove, const int* moveList, const int* mvFlag, float dt,
                      const ShakeBondSet& bonds, const RigidBodyStep* rigid) {
  float* xyz = mdatxyz.atomXYZmd;
  float* xyzNew = mdatxyz.NewatomXYZ;
  float* velm = mdatvel.atomVelm;
  float* velp = mdatvel.atomVelp;
  const float* force = enforceft.atomForceTot;
  const float* mass = pdbinfo3a.atomMass;
  const bool rigidOn = option_par.OPT_RigidBodyMd != 0;
  if (rigidOn && rigid == nullptr) {
    writeLog("mdTimeStepProp01: ERROR! rigid-body dynamics without its body arrays");
    writeErrorRecord(" mdTimeStepProp01: rigid-body dynamics without its body arrays");
    stopFatal();
  }

  // SHAKE works against the coordinates at t, so it runs before the superposition moves
  // the new coordinates; after the superposition the velocities follow from the final
  // positions. After SHAKE alone the half-step velocity takes the displacement SHAKE made,
  // v += Δ/dt: the same as (x(t+dt) − x(t))/dt without the rounding of that difference,
  // which heats a run of heavy atoms (such as the free atoms beside rigid bodies). With
  // rigid bodies SHAKE leaves the bodies alone: their atoms keep the body's motion.
  const bool shakeOn = shake01.shake > 0;
  const bool fitOn = option_par.OPT_zeroRot != 0;
  float* vel = mdatvel.atomVel;
  // The new coordinates and velocities become those of the step.
  const auto commit = [&](int a) {
    for (int c = 1; c <= 3; ++c) {
      at3(xyz, a)[c] = at3(xyzNew, a)[c];
      at3(vel, a)[c] = (at3(velm, a)[c] + at3(velp, a)[c]) * 0.5f;
      at3(velm, a)[c] = at3(velp, a)[c];
    }
  };
  // Without SHAKE and superposition an atom is done in one pass.
  const bool onePass = !shakeOn && !fitOn;
  if (onePass && !rigidOn && leadingAtoms(nmove, moveList)) {
    leadingAtomsStep(nmove, dt, force, mass, xyz, xyzNew, vel, velm, velp);
    return;
  }

  for (int k = 1; k <= nmove; ++k) {
    const int a = moveList[k];
    const float f = dt * accelFac / mass[a];
    if (rigidOn && rigid->rgbFlag[a] != 0) {
      const float* fTrans = at3(rigid->atForceTrans, a);
      float* vTm = at3(rigid->atomVelTransm, a);
      float* vTp = at3(rigid->atomVelTransp, a);
      const float* vRot = at3(rigid->atomVelRotp, a);
      for (int c = 1; c <= 3; ++c) {
        vTp[c] = vTm[c] + f * fTrans[c];
        at3(xyzNew, a)[c] = at3(xyz, a)[c] + dt * vTp[c];
        at3(velp, a)[c] = vTp[c] + vRot[c];
        vTm[c] = vTp[c];
      }
    } else {
      for (int c = 1; c <= 3; ++c) {
        at3(velp, a)[c] = at3(velm, a)[c] + f * at3(force, a)[c];
        at3(xyzNew, a)[c] = at3(xyz, a)[c] + dt * at3(velp, a)[c];
      }
    }
    if (onePass) commit(a);
  }
  if (onePass) return;

  const bool bodiesApart = rigidOn && rigid->shakeMvFlag != nullptr;
  const ShakeBondSet& held = bodiesApart ? rigid->shakeBonds : bonds;
  if (shakeOn) {
    for (int k = 1; k <= nmove; ++k)
      for (int c = 1; c <= 3; ++c) at3(shakeShift, moveList[k])[c] = 0.0f;
    shakeBonds(shake01.shake, held.nbond, held.nbondNoH, shake01.nShBond, held.pairs,
               held.bondPar, shake01.shakeIterMAX, shake01.shakeTol,
               bodiesApart ? rigid->shakeMvFlag : mvFlag, mass, xyz, xyzNew, shake01.shakeOK,
               shakeShift);
  }
  if (fitOn) {
    superposeStep(mvFlag, mass);
    for (int k = 1; k <= nmove; ++k) {
      const int a = moveList[k];
      for (int c = 1; c <= 3; ++c) at3(velp, a)[c] = (at3(xyzNew, a)[c] - at3(xyz, a)[c]) / dt;
    }
  } else if (shakeOn) {
    for (int k = 1; k <= nmove; ++k) {
      const int a = moveList[k];
      for (int c = 1; c <= 3; ++c) at3(velp, a)[c] += at3(shakeShift, a)[c] / dt;
    }
  }
  for (int k = 1; k <= nmove; ++k) commit(moveList[k]);
}

bool leadingAtoms(int nmove, const int* moveList) {
  int off = 0;
  for (int k = 1; k <= nmove; ++k) off |= moveList[k] ^ k;
  return off == 0;
}

ShakeBondSet topologyShakeBonds() {
  return {defgeom12.nbond12, defgeom12.nbond12nH, defgeom12.bond12List12, defgeom12.bPar};
}

void mdTimeStepProp01(int nmove, const int* moveList, const int* mvFlag, float dt) {
  mdTimeStepProp01(nmove, moveList, mvFlag, dt, topologyShakeBonds());
}

void mdTimeStepProp02(int n, const int* list, int /*spare*/, const float* mass, float dt,
                      const float* force, float* vel) {
  for (int k = 1; k <= n; ++k) {
    const int a = list[k];
    const float f = dt * accelFac / mass[a];
    for (int c = 1; c <= 3; ++c) at3(vel, a)[c] += f * at3(force, a)[c];
  }
}

}  // namespace zx
