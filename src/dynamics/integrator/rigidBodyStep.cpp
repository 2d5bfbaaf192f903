// getRigBodyParam01, getRigBrotTraForce, getRigBdOmegaDt, getRigBodyRotXV: the body
// quantities, the force split, the angular acceleration and the rotation of one time step.
#include <cmath>
#include <string>

#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/rigidBody.h"
#include "dynamics/integrator/rigidBodyFrame.h"
#include "math/matrix33.h"
#include "math/vector3.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// Below this share of (trace/3)³ the determinant of an inertia tensor counts as 0: the body
// is one atom or a line of atoms, and has no rotation about that line.
const float singularInertia = 1e-5f;

// Logs the body's residues, atom count, determinant and trace, writes an error record and stops
// the run.
void stopSingularBody(int k, float det, float trace) {
  const Rigbodyd010& b = rigbodyd010;
  writeLog("getRigBodyParam01: ERROR! rigid body", k, " (residues", b.rigBodyStEndRes[2 * k - 1],
           b.rigBodyStEndRes[2 * k], ",", b.nAtRigBodySeg[k], " atoms): inertia tensor det =",
           det, " trace =", trace);
  writeErrorRecord(" rigid body", k, " (residues", b.rigBodyStEndRes[2 * k - 1],
                   b.rigBodyStEndRes[2 * k],
                   ") has a singular inertia tensor: one atom or all atoms on one line");
  stopFatal();
}

// Net force of body k, its acceleration share a = F/M; returns nothing, fills rgbTransForce.
void netForce(int k, const float* force, float* a) {
  const Rigbodyd010& b = rigbodyd010;
  Rigbodyd020& q = rigbodyd020;
  float* F = at3(q.rgbTransForce, k);
  for (int c = 1; c <= 3; ++c) F[c] = 0.0f;
  for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i)
    for (int c = 1; c <= 3; ++c) F[c] += at3(force, i)[c];
  // Divides by rgbMass, which getRigBodyParam01 must have set for body k first.
  for (int c = 1; c <= 3; ++c) a[c] = F[c] / q.rgbMass[k];
}

}  // namespace

// For each body: total mass, centre of mass, per-atom positions and velocities relative to that
// centre, the inertia tensor and its inverse; with flag ≠ 0 also ω from the angular momentum.
void getRigBodyParam01(int flag, const float* xyz, const float* vel) {
  const Rigbodyd010& b = rigbodyd010;
  Rigbodyd020& q = rigbodyd020;
  Rigbodyd03& loc = rigbodyd03;
  Rigbodyd04& w = rigbodyd04;
  const float* mass = pdbinfo3a.atomMass;
  const float* force = enforceft.atomForceTot;
  for (int k = 1; k <= b.nRigBody; ++k) {
    float M = 0.0f, R[4] = {0, 0, 0, 0}, V[4] = {0, 0, 0, 0}, L[4] = {0, 0, 0, 0};
    float* F = at3(q.rgbTransForce, k);
    // Body k's 3×3 tensor takes the nine entries after offset 9(k − 1), read 1-based through m33;
    // rgbTensorInrt01 holds its inverse at the same offset.
    float* I = q.rgbTensorInrt + 9 * (k - 1);
    // ω and the net force are cleared on every call, so with flag 0 ω stays zero.
    for (int c = 1; c <= 3; ++c) F[c] = at3(w.rgbOmegaRot, k)[c] = 0.0f;
    for (int m = 1; m <= 9; ++m) I[m] = q.rgbTensorInrt01[9 * (k - 1) + m] = 0.0f;
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      M += mass[i];
      for (int c = 1; c <= 3; ++c) {
        R[c] += mass[i] * at3(xyz, i)[c];
        V[c] += mass[i] * at3(vel, i)[c];
        F[c] += at3(force, i)[c];
      }
    }
    for (int c = 1; c <= 3; ++c) {
      R[c] /= M;
      V[c] /= M;
      at3(q.rgbXYZcm, k)[c] = R[c];
    }
    q.rgbMass[k] = M;
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      float* r = at3(loc.locXYZ, i);
      float* u = at3(loc.locVel, i);
      float r2 = 0.0f;
      for (int c = 1; c <= 3; ++c) {
        r[c] = at3(xyz, i)[c] - R[c];
        u[c] = at3(vel, i)[c] - V[c];
        // Each body atom's translational velocity is set to the body's centre-of-mass velocity.
        at3(rigbodyd032.atomVelTrans, i)[c] = V[c];
        r2 += r[c] * r[c];
      }
      rigbody032.rgbAtDistCM[i] = std::sqrt(r2);
      float ru[4];
      vectorp(r, u, ru);
      for (int c = 1; c <= 3; ++c) {
        L[c] += mass[i] * ru[c];
        for (int d = 1; d <= 3; ++d)
          m33(I, c, d) += mass[i] * ((c == d ? r2 : 0.0f) - r[c] * r[d]);
      }
    }
    float det = 0.0f;
    invertm33(I, q.rgbTensorInrt01 + 9 * (k - 1), det);
    const float trace = m33(I, 1, 1) + m33(I, 2, 2) + m33(I, 3, 3);
    const float t3 = trace / 3.0f;
    // The determinant is compared with a share of (trace/3)³: trace 30 gives t3 = 10 and limit
    // 1e-5·1000 = 0.01, so det 0.005 stops the run; written as !(>) so that a NaN determinant
    // stops it too.
    if (!(det > singularInertia * t3 * t3 * t3)) stopSingularBody(k, det, trace);
    if (flag == 0) continue;
    float* om = at3(w.rgbOmegaRot, k);
    // ω = I⁻¹L, with L the angular momentum of the velocities relative to the centre.
    mavb(q.rgbTensorInrt01 + 9 * (k - 1), L, om);
    w.rgbOmegaRotMod[k] = std::sqrt(om[1] * om[1] + om[2] * om[2] + om[3] * om[3]);
  }
}

// Splits each atom's force into m·F/M, its share of the body's acceleration, and the rest; the
// rests sum to zero over the body and give the torque about the centre, and ω̇ = I⁻¹τ without
// accelFac.
void getRigBrotTraForce(const float* force) {
  const Rigbodyd010& b = rigbodyd010;
  Rigbodyd020& q = rigbodyd020;
  Rigbodyd021& s = rigbodyd021;
  const float* mass = pdbinfo3a.atomMass;
  for (int k = 1; k <= b.nRigBody; ++k) {
    float a[4];
    netForce(k, force, a);
    float tau[4] = {0, 0, 0, 0};
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      float* ft = at3(s.atForceTrans, i);
      float* fr = at3(s.atForceRot, i);
      for (int c = 1; c <= 3; ++c) {
        ft[c] = mass[i] * a[c];
        fr[c] = at3(force, i)[c] - ft[c];
      }
      float t[4];
      // locXYZ comes from the last getRigBodyParam01 call, so that call must come first.
      vectorp(at3(rigbodyd03.locXYZ, i), fr, t);
      for (int c = 1; c <= 3; ++c) tau[c] += t[c];
    }
    for (int c = 1; c <= 3; ++c) at3(q.rgbMomForce, k)[c] = tau[c];
    mavb(q.rgbTensorInrt01 + 9 * (k - 1), tau, at3(rigbodyd04.rgbOmegaRotDt, k));
  }
}

// Same torque as getRigBrotTraForce but with r taken from xyz and rgbXYZcm; the resulting I⁻¹τ is
// scaled by accelFac and overwrites rgbOmegaRotDt.
void getRigBdOmegaDt(const float* xyz, const float* force) {
  const Rigbodyd010& b = rigbodyd010;
  Rigbodyd020& q = rigbodyd020;
  const float* mass = pdbinfo3a.atomMass;
  for (int k = 1; k <= b.nRigBody; ++k) {
    float a[4];
    netForce(k, force, a);
    const float* R = at3(q.rgbXYZcm, k);
    float tau[4] = {0, 0, 0, 0};
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      float r[4], fr[4], t[4];
      for (int c = 1; c <= 3; ++c) {
        r[c] = at3(xyz, i)[c] - R[c];
        fr[c] = at3(force, i)[c] - mass[i] * a[c];
      }
      vectorp(r, fr, t);
      for (int c = 1; c <= 3; ++c) tau[c] += t[c];
    }
    float* tk = at3(q.rgbMomForce, k);
    for (int c = 1; c <= 3; ++c) tk[c] = tau[c];
    float* wd = at3(rigbodyd04.rgbOmegaRotDt, k);
    mavb(q.rgbTensorInrt01 + 9 * (k - 1), tau, wd);
    for (int c = 1; c <= 3; ++c) wd[c] *= accelFac;
  }
}

void getRigBodyRotXV(float* xyz, float dt) {
  const Rigbodyd010& b = rigbodyd010;
  Rigbodyd020& q = rigbodyd020;
  Rigbodyd031& vr = rigbodyd031;
  Rigbodyd04& w = rigbodyd04;
  const float* mass = pdbinfo3a.atomMass;
  for (int k = 1; k <= b.nRigBody; ++k) {
    float* R = at3(q.rgbXYZcm, k);
    for (int c = 1; c <= 3; ++c) R[c] = 0.0f;
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i)
      for (int c = 1; c <= 3; ++c) R[c] += (mass[i] / q.rgbMass[k]) * at3(xyz, i)[c];

    float* wP = at3(w.rgbOmegaRotP, k);
    float* wM = at3(w.rgbOmegaRotM, k);
    const float* wd = at3(w.rgbOmegaRotDt, k);
    // Leapfrog: ω at t + dt/2 from ω at t − dt/2 plus dt·ω̇.
    for (int c = 1; c <= 3; ++c) wP[c] = wM[c] + dt * wd[c];
    const AxisTurn turn(wP, dt);
    // A body that does not turn keeps its atoms where they are (R + (x − R) may round).
    const bool turns = wP[1] != 0.0f || wP[2] != 0.0f || wP[3] != 0.0f;
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      float r[4], rt[4], v[4];
      for (int c = 1; c <= 3; ++c) r[c] = at3(xyz, i)[c] - R[c];
      turn.apply(r, rt);
      vectorp(wP, rt, v);
      for (int c = 1; c <= 3; ++c) {
        if (turns) at3(xyz, i)[c] = R[c] + rt[c];
        // The rotational velocity at the step is the mean of the new value and the one kept in
        // atomVelRotm, which must be read before the next line overwrites it.
        at3(vr.atomVelRot, i)[c] = (v[c] + at3(vr.atomVelRotm, i)[c]) * 0.5f;
        at3(vr.atomVelRotm, i)[c] = at3(vr.atomVelRotp, i)[c] = v[c];
      }
    }
    // This step's ωP becomes ωM for the next step.
    for (int c = 1; c <= 3; ++c) wM[c] = wP[c];
  }
}

const RigidBodyStep* rigidBodyTimeStep(float* xyz, float* forceTot, float dt) {
  // One static result, overwritten by each call; the returned pointer always shows only the latest
  // step.
  static RigidBodyStep step;
  // Order needed: centres and tensors first (flag 0, no ω), then the force split, ω̇ with
  // accelFac, and last the rotation of coordinates and velocities.
  getRigBodyParam01(0, xyz, mdatvel.atomVel);
  getRigBrotTraForce(forceTot);
  getRigBdOmegaDt(xyz, forceTot);
  getRigBodyRotXV(xyz, dt);
  const Rigbodyd05& sh = rigbodyd05;
  step = RigidBodyStep{rigbodyd010.rgbFlag,       rigbodyd021.atForceTrans,
                       rigbodyd032.atomVelTransm, rigbodyd032.atomVelTransp,
                       rigbodyd031.atomVelRotp,   sh.shakeMvFlag,
                       {sh.nShBondRgb, 0, sh.shBondList, sh.shBondPar}};
  return &step;
}

}  // namespace zx
