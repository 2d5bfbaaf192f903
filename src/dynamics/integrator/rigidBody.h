// Rigid-body dynamics: chosen residue ranges of the molecule move as rigid bodies inside the
// ordinary dynamics, translating with their centre of mass under their net force and
// rotating about it under their torque; an elastic network of CA-CA-like distance
// restraints can tie the backbone of each body together instead or as well.
//
// Order of use (the main program and the dynamics driver): readRigBodyRes and
// initRigBodyAtList after the restraint definitions (and initRigBodyCA2List for the
// network); initRigBodyMDStart after the dynamics start; then, at every time step after
// the total force is formed, rigidBodyTimeStep before the leap-frog step, which moves the
// body atoms by their translational velocity (records/rigidBody.h holds the state).
#pragma once
#include "dynamics/integrator/mdTimeStep.h"
#include "records/record.h"
#include "records/restrDistA2.h"
#include "records/rigidBody.h"

namespace zx {

// The rigid-body file (unit 22, by its first 60 characters): every line is echoed on the
// run log; "RIGB" lines ("(6x,i4,i4)") define the bodies by first and last residue index.
// A missing file, more than cap bodies, a range outside 1..nres or first after last, a body
// with atoms outside the moving set, and under option_par.OPT_RigidBodyMd a body that shares
// residues with an earlier one, stop the run naming the file and the line.
void readRigBodyRes(const Text<80>& file, int cap, Rigbodyd010& b);

// Atom ranges and the body of every atom (a later body claims an atom of an earlier one);
// the masses of the atoms in no body are multiplied by the mean body size in atoms
// (truncated), so that free atoms weigh as much as an average body. Report on standard
// output.
void initRigBodyAtList(Rigbodyd010& b);

// The elastic network of each body appended to the distance restraints r (at most cap):
// makeAt2DistList's pairs, each at its current distance (xyz) with the constant hk.
void initRigBodyCA2List(float hk, const Rigbodyd010& b, const Text<4>* atomName,
                        const float* xyz, int cap, Restrdista21& r);

// The atoms of a1..a2 named "H", "CA" or "O" (at most 6000), n of them: each is paired with
// the next min(3, n-1) of the set (cyclically) and with those (i-1)·(n div nPart) further on,
// i = 2..nPart (cyclically), skipping a pair of an atom with itself; the pairs are appended
// to pairList (atoms of pair p at 2p-1, 2p), nPair counting them, at most cap.
void makeAt2DistList(int nPart, int a1, int a2, const Text<4>* atomName, int& nPair, int cap,
                     int* pairList);

// Removes the overall translation and rotation from the velocities vel of atoms 1..n at xyz
// (masses pdbinfo3a.atomMass): zero linear and angular momentum after. No caller in a run.
void initZeroRotationRigB(int n, const float* xyz, float* vel);

// Body quantities at coordinates xyz and velocities vel: mass, centre of mass, net force of
// enforceft.atomForceTot, inertia tensor and inverse, relative positions and velocities,
// the translational velocity; with flag != 0 also ω = I⁻¹L and |ω|. A body whose inertia
// tensor is singular (one atom, or every atom on one line) stops the run.
void getRigBodyParam01(int flag, const float* xyz, const float* vel);
// Net force, the per-atom split m·F/M and F − m·F/M, the torque about the centre of mass
// and the angular acceleration I⁻¹τ without the unit factor.
void getRigBrotTraForce(const float* force);
// Net force, torque at xyz, and the angular acceleration 418.4·I⁻¹τ (rad/ps²).
void getRigBdOmegaDt(const float* xyz, const float* force);
// Advances every body's angular velocity by dt (ωP = ωM + dt·ω̇) and turns its atoms by
// |ωP|·dt about ωP through the centre of mass (xyz in place); the rotational velocities
// ωP × r' become those of t + dt/2, and ωP the ωM of the next step.
void getRigBodyRotXV(float* xyz, float dt);

// Start of rigid-body dynamics at mdatxyz and mdatvel (after initMDStart): the bonds SHAKE
// holds (initRigBodyShake of `bonds`, the topology's by default), ω of each body from its
// atoms' momenta, the half-step body velocities, the degrees of freedom. Writes its report
// on standard output.
void initRigBodyMDStart(const ShakeBondSet& bonds);
void initRigBodyMDStart();

// The bonds that SHAKE holds while the bodies move (into rigbodyd05; returns their count):
// of the bonds of `bonds` that SHAKE mode `mode` names, those with at least one atom that
// moves (mvFlag 1) in no body. A bond within a body is rigid with it; a bond from a body
// atom to a free atom is held by moving the free atom alone, the body atom counting as
// fixed. More than nShBondMX such bonds stop the run.
int initRigBodyShake(int mode, const ShakeBondSet& bonds, const int* mvFlag);
// The half-step angular and translational velocities of the bodies at the start, h = dt/2;
// mdatvel.atomVelm and atomVel of the body atoms follow from them.
void initRigBodyVel(const float* xyz, float h);

// Degrees of freedom with rigid bodies: 3·nmove + 6·nBody − nShBond − 3·nAtBody, with
// nShBond the bonds that SHAKE holds besides the bodies (each constraint counted once).
int rigidBodyFreedom(int nmove, int nBody, int nShBond, int nAtBody);

// The rigid-body part of one time step at xyz on the total force (the stage of the
// dynamics driver): getRigBodyParam01(0, xyz, mdatvel.atomVel), getRigBrotTraForce,
// getRigBdOmegaDt, getRigBodyRotXV; returns the arrays the leap-frog step reads.
const RigidBodyStep* rigidBodyTimeStep(float* xyz, float* forceTot, float dt);

}  // namespace zx
