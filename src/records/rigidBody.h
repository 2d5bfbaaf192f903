// Records of rigid-body dynamics: the bodies (residue and atom ranges, the body number of
// each atom), the body quantities (mass, centre of mass, inertia tensor, force, torque,
// angular velocity) and the per-atom split of forces and velocities into the body's
// translation and rotation. Units Å, ps, amu, kcal/mol; (3, n) arrays flat and 1-based
// (at3), the 3x3 tensors in the column order of math/matrix33.h, 9 values per body.
#pragma once
#include "records/mdDynamics.h"
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nRigBodyMAX = 2000;  // rigid bodies

struct Rigbodyd010 {
  int nRigBody;
  int rigBodyStEndRes[2 * nRigBodyMAX + 1];  // first and last residue of body k at 2k-1, 2k
  int nAtRigBody;                            // atoms in bodies, once per body that holds them
  int nAtRigBodySeg[nRigBodyMAX + 1];        // atoms of each body
  int startAtInRGB[nRigBodyMAX + 1];         // first and last atom of each body
  int stopAtInRGB[nRigBodyMAX + 1];
  int rgbFlag[atomMAX + 1];                  // body of each atom, 0 for none
};
ZX_RECORD(Rigbodyd010, rigbodyd010);

// Per body.
struct Rigbodyd020 {
  float rgbXYZcm[3 * nRigBodyMAX + 1];       // centre of mass
  float rgbMass[nRigBodyMAX + 1];            // total mass
  float rgbTransForce[3 * nRigBodyMAX + 1];  // net force, the sum of the atom forces
  float rgbMomForce[3 * nRigBodyMAX + 1];    // torque about the centre of mass
  float rgbTensorInrt[9 * nRigBodyMAX + 1];  // inertia tensor about the centre of mass
  float rgbTensorInrt01[9 * nRigBodyMAX + 1];  // its inverse
};
ZX_RECORD(Rigbodyd020, rigbodyd020);

// Per atom: the force minus its share of the body's net force, and that share m·F/M.
struct Rigbodyd021 {
  float atForceRot[3 * atomMAX + 1];
  float atForceTrans[3 * atomMAX + 1];
};
ZX_RECORD(Rigbodyd021, rigbodyd021);

// Per atom: position relative to the body's centre of mass, velocity relative to the body's
// centre-of-mass velocity.
struct Rigbodyd03 {
  float locXYZ[3 * atomMAX + 1];
  float locVel[3 * atomMAX + 1];
};
ZX_RECORD(Rigbodyd03, rigbodyd03);

// Per atom: the rotational part ω × r of the velocity at t, t − dt/2, t + dt/2.
struct Rigbodyd031 {
  float atomVelRot[3 * atomMAX + 1];
  float atomVelRotm[3 * atomMAX + 1];
  float atomVelRotp[3 * atomMAX + 1];
};
ZX_RECORD(Rigbodyd031, rigbodyd031);

// Per atom: the translational part, the body's centre-of-mass velocity, at t, t − dt/2,
// t + dt/2.
struct Rigbodyd032 {
  float atomVelTrans[3 * atomMAX + 1];
  float atomVelTransm[3 * atomMAX + 1];
  float atomVelTransp[3 * atomMAX + 1];
};
ZX_RECORD(Rigbodyd032, rigbodyd032);

// Per body: angular velocity ω at the start (rad/ps), angular acceleration (rad/ps²), |ω|,
// and the angular velocities at t + dt/2 and t − dt/2.
struct Rigbodyd04 {
  float rgbOmegaRot[3 * nRigBodyMAX + 1];
  float rgbOmegaRotDt[3 * nRigBodyMAX + 1];
  float rgbOmegaRotMod[nRigBodyMAX + 1];
  float rgbOmegaRotP[3 * nRigBodyMAX + 1];
  float rgbOmegaRotM[3 * nRigBodyMAX + 1];
};
ZX_RECORD(Rigbodyd04, rigbodyd04);

struct Rigbody032 {
  float rgbAtDistCM[atomMAX + 1];  // distance of each body atom from its centre of mass
};
ZX_RECORD(Rigbody032, rigbody032);

// The bonds that SHAKE holds when rigid bodies move: of those the SHAKE mode names, every
// bond with at least one moving atom in no body (pairs at 2b-1, 2b, b0 at shBondPar[2b]),
// and the atoms that SHAKE may move (the moving atoms in no body).
struct Rigbodyd05 {
  int nShBondRgb;
  int shBondList[2 * nShBondMX + 1];
  float shBondPar[2 * nShBondMX + 1];
  int shakeMvFlag[atomMAX + 1];
};
ZX_RECORD(Rigbodyd05, rigbodyd05);

}  // namespace zx
