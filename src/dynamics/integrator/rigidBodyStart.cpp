// initRigBodyMDStart, initRigBodyVel: the start of rigid-body dynamics; initZeroRotationRigB:
// the removal of overall translation and rotation from a velocity set.
#include <cmath>

#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/rigidBody.h"
#include "dynamics/integrator/rigidBodyFrame.h"
#include "math/matrix33.h"
#include "math/vector3.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

// 3 per moving atom plus 6 per body, less one per SHAKE bond and 3 per body atom: 100 moving
// atoms, 2 bodies holding 60 atoms and 10 bonds give 300 + 12 − 10 − 180 = 122.
int rigidBodyFreedom(int nmove, int nBody, int nShBond, int nAtBody) {
  return 3 * nmove + 6 * nBody - nShBond - 3 * nAtBody;
}

void initRigBodyVel(const float* xyz, float h) {
  const Rigbodyd010& b = rigbodyd010;
  const Rigbodyd020& q = rigbodyd020;
  Rigbodyd031& vr = rigbodyd031;
  Rigbodyd032& vt = rigbodyd032;
  Rigbodyd04& w = rigbodyd04;
  const int out = kanal00.kanalErr;
  for (int k = 1; k <= b.nRigBody; ++k) {
    const float* om = at3(w.rgbOmegaRot, k);
    const float* wd = at3(w.rgbOmegaRotDt, k);
    float* wP = at3(w.rgbOmegaRotP, k);
    float* wM = at3(w.rgbOmegaRotM, k);
    for (int c = 1; c <= 3; ++c) {
      // ω half a step ahead and behind, from the angular acceleration: ω ± h·ω̇.
      wP[c] = om[c] + h * wd[c];
      wM[c] = om[c] - h * wd[c];
    }
    const float wMod = std::sqrt(wM[1] * wM[1] + wM[2] * wM[2] + wM[3] * wM[3]);
    // The unit axis is only logged; with ωM = 0 it stays zero.
    const float axis[4] = {0.0f, wMod > 0.0f ? wM[1] / wMod : 0.0f,
                           wMod > 0.0f ? wM[2] / wMod : 0.0f, wMod > 0.0f ? wM[3] / wMod : 0.0f};
    writeFmt(out, "(a25,f7.4)", "initRigBodyRotV:dtt=", h);
    writeFmt(out, "(a40,3f7.3)", "initRigBodyRotV: rgbOmegaRot:", om[1], om[2], om[3]);
    writeFmt(out, "(a40,3f7.3)", "initRigBodyRotV: rgbOmegaRotM:", wM[1], wM[2], wM[3]);
    writeFmt(out, "(a40,3f7.3)", "initRigBodyRotV: rgbOmegaRotDt:", wd[1], wd[2], wd[3]);
    writeFmt(out, "(a40,i5,f7.3,2x,3f7.3)", "initRigBodyRotV: ir,OmegaMod,omgVect:", k, wMod,
             axis[1], axis[2], axis[3]);

    // Half a step back, the body stood turned by −|ωM|·h about ωM.
    const AxisTurn back(wM, -h);
    const float* R = at3(q.rgbXYZcm, k);
    const float* F = at3(q.rgbTransForce, k);
    for (int i = b.startAtInRGB[k]; i <= b.stopAtInRGB[k]; ++i) {
      float r[4], rM[4], v[4], vM[4];
      // r is the atom's place relative to the body's centre of mass at the current step.
      for (int c = 1; c <= 3; ++c) r[c] = at3(xyz, i)[c] - R[c];
      back.apply(r, rM);
      vectorp(om, r, v);
      vectorp(wM, rM, vM);
      for (int c = 1; c <= 3; ++c) {
        // The rotational velocity ω × r at the current step goes into both atomVelRot and
        // atomVelRotp; atomVelRotm takes ωM × rM from the position half a step back.
        at3(vr.atomVelRot, i)[c] = at3(vr.atomVelRotp, i)[c] = v[c];
        at3(vr.atomVelRotm, i)[c] = vM[c];
        // Translational velocity half a step back: the body's acceleration accelFac·F/M is taken
        // off for time h.
        const float tM = at3(vt.atomVelTrans, i)[c] - h * accelFac * F[c] / q.rgbMass[k];
        at3(vt.atomVelTransm, i)[c] = tM;
        at3(mdatvel.atomVelm, i)[c] = tM + vM[c];
        // Total atom velocities are translation plus rotation, at the current step and half a step
        // back.
        at3(mdatvel.atomVel, i)[c] = at3(vt.atomVelTrans, i)[c] + v[c];
      }
    }
  }
}

void initRigBodyMDStart() { initRigBodyMDStart(topologyShakeBonds()); }

void initRigBodyMDStart(const ShakeBondSet& bonds) {
  const int out = kanal00.kanalErr;
  writeFree(out, "* * * * * * * * * * *  * * * * * * * *");
  writeFree(out, "*    initRigBodyMDStart: start       *");
  writeFree(out, "* * * * * * * * * * * * * *  * * * * *");
  // SHAKE is set up before the body test, so its bond count is set even with no bodies, in which
  // case the rest is skipped and nAtFreedomDg is left as it was.
  shake01.nShBond = initRigBodyShake(shake01.shake, bonds, moveatom.mvFlag);
  const Rigbodyd010& b = rigbodyd010;
  if (b.nRigBody == 0) return;
  // Order matters: centres, masses, inverse inertia and ω (flag 1) come first, then the force
  // split and ω̇, since initRigBodyVel reads all of them; its h is half the time step.
  getRigBodyParam01(1, mdatxyz.atomXYZmd, mdatvel.atomVel);
  getRigBrotTraForce(enforceft.atomForceTot);
  getRigBdOmegaDt(mdatxyz.atomXYZmd, enforceft.atomForceTot);
  initRigBodyVel(mdatxyz.atomXYZmd, 0.5f * mdrungv.mdTimeStep);
  moveatom.nAtFreedomDg =
      rigidBodyFreedom(moveatom.nmoveatom, b.nRigBody, shake01.nShBond, b.nAtRigBody);
  writeFree(out, "initRigBodyMDStart: nAtFreeDg:", moveatom.nAtFreedomDg);
  writeFree(out, "initRigBodyMDStart: DONE :");
}

void initZeroRotationRigB(int n, const float* xyz, float* vel) {
  static float rel[3 * atomMAX + 1];
  const float* mass = pdbinfo3a.atomMass;
  float M = 0.0f, R[4] = {0, 0, 0, 0}, V[4] = {0, 0, 0, 0};
  for (int i = 1; i <= n; ++i) {
    M += mass[i];
    for (int c = 1; c <= 3; ++c) {
      R[c] += mass[i] * at3(xyz, i)[c];
      V[c] += mass[i] * at3(vel, i)[c];
    }
  }
  // With zero total mass, as for n = 0, the velocities are left unchanged.
  if (!(M > 0.0f)) return;
  for (int c = 1; c <= 3; ++c) R[c] /= M, V[c] /= M;
  float I[10] = {}, L[4] = {0, 0, 0, 0};
  for (int i = 1; i <= n; ++i) {
    float* r = at3(rel, i);
    float* v = at3(vel, i);
    float r2 = 0.0f;
    for (int c = 1; c <= 3; ++c) {
      r[c] = at3(xyz, i)[c] - R[c];
      // Taking the mass-weighted mean velocity off each atom removes the overall translation.
      v[c] -= V[c];
      r2 += r[c] * r[c];
    }
    float rv[4];
    vectorp(r, v, rv);
    for (int c = 1; c <= 3; ++c) {
      L[c] += mass[i] * rv[c];
      for (int d = 1; d <= 3; ++d) m33(I, c, d) += mass[i] * ((c == d ? r2 : 0.0f) - r[c] * r[d]);
    }
  }
  float Iinv[10], det = 0.0f, om[4];
  invertm33(I, Iinv, det);
  if (!(det != 0.0f)) return;  // one atom or a line of atoms: no rotation to take off
  mavb(Iinv, L, om);
  for (int i = 1; i <= n; ++i) {
    float wr[4];
    vectorp(om, at3(rel, i), wr);
    // Subtracting ω × r with ω = I⁻¹L leaves zero angular momentum about the centre of mass.
    for (int c = 1; c <= 3; ++c) at3(vel, i)[c] -= wr[c];
  }
}

}  // namespace zx
