// The leap-frog time step of dynamics, with the optional removal of overall rotation and
// translation and the SHAKE bond constraints.
#pragma once
#include "dynamics/integrator/shake.h"

namespace zx {

// The arrays of rigid-body dynamics that the step reads and advances: (3, atomMAX) arrays,
// flat and 1-based, read through at3, and the per-atom body number rgbFlag[i] (0: no body).
struct RigidBodyStep {
  const int* rgbFlag = nullptr;
  const float* atForceTrans = nullptr;  // translational share of the force, kcal/(mol·Å)
  float* atomVelTransm = nullptr;       // translational half-step velocities, Å/ps
  float* atomVelTransp = nullptr;
  const float* atomVelRotp = nullptr;   // rotational velocity, Å/ps
  // With shakeMvFlag given, SHAKE holds shakeBonds and moves only the atoms flagged 1 (the
  // free moving atoms): a body moves only as a body (initRigBodyShake).
  const int* shakeMvFlag = nullptr;
  ShakeBondSet shakeBonds{};
};

// One leap-frog step of the nmove atoms moveList[1..nmove] (mvFlag[i] = 1 for exactly those)
// over dt (ps), from enforceft.atomForceTot and pdbinfo3a.atomMass:
//   v(t+dt/2) = v(t−dt/2) + dt·418.4·F/m,  x(t+dt) = x(t) + dt·v(t+dt/2)
// into mdatvel.atomVelp and mdatxyz.NewatomXYZ (with option_par.OPT_RigidBodyMd, atoms of a
// body advance their translational velocity from its force share and add the rotational
// velocity; rigid must then be given). Then, in this order: SHAKE (shake01.shake > 0) holds
// the bonds of `bonds` (of rigid->shakeBonds, moving only the free atoms, when the body
// arrays name them) against the coordinates at t; with option_par.OPT_zeroRot the new
// coordinates are superposed onto those at t (mass weights of the moving atoms); when either
// changed the new coordinates, v(t+dt/2) = (x(t+dt) − x(t))/dt, except that after SHAKE alone
// the atoms of a body keep their body's velocity. Last, for the moving atoms:
// atomXYZmd = x(t+dt), atomVel = v(t) = (atomVelm + atomVelp)/2, atomVelm = atomVelp.
void mdTimeStepProp01(int nmove, const int* moveList, const int* mvFlag, float dt,
                      const ShakeBondSet& bonds, const RigidBodyStep* rigid = nullptr);

// Whether moveList[1..nmove] is 1, 2, .., nmove (every atom moves, the common case): a loop
// over the moving atoms can then run over whole arrays.
bool leadingAtoms(int nmove, const int* moveList);

// The bond list of the topology (defgeom12) as SHAKE reads it.
ShakeBondSet topologyShakeBonds();

// The step as the dynamics driver calls it: SHAKE on the bonds of defgeom12, no rigid body.
void mdTimeStepProp01(int nmove, const int* moveList, const int* mvFlag, float dt);

// vel(·,a) += (dt·418.4/mass[a])·force(·,a) for the atoms list[1..n]; spare is not read.
void mdTimeStepProp02(int n, const int* list, int spare, const float* mass, float dt,
                      const float* force, float* vel);

}  // namespace zx
