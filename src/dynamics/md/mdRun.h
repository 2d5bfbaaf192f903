// The multiple-time-step dynamics driver: three force levels refreshed at their own rates,
// pair-list updates, temperature coupling at the end of every outer step, periodic output
// with the snapshot store and its running statistics, and the final-structure file.
#pragma once
#include "dynamics/integrator/mdTimeStep.h"
#include "energy/energyTerms.h"
#include "records/mdDynamics.h"

namespace zx {

// The stages of the driver that other modules provide, besides the fast-force driver, the
// R1-R2 Coulomb term and the hb128 triplet build that it shares with the dynamics start
// (MdStartStages). The program links them once (setMdRunStages); tests link simple force
// fields. A stage that a switch asks for and finds unlinked stops the run with an "Error:"
// record naming it. Slow terms return their energy (kcal/mol, unweighted) and their force
// array, a (3, atomMAX) array read through at3.
struct MdRunStages {
  // initNonBondList at xyz: rebuilds the lists whose flags pairlvdw.makeVdW, paircl.makeCL,
  // pairls.makeSL are set.
  void (*rebuildPairLists)(const float* xyz) = nullptr;
  void (*surfaceDielectric)(const float* xyz) = nullptr;  // initSASdielModLaZ
  // By row of the term table (energy/energyTerms): the slow terms (EnergyTerm::slowTerm) and
  // the set-ups before them (EnergyTerm::setUp), nullptr for the other rows.
  SlowTerm slowTerms[nEnergyTerms] = {};
  void (*slowSetUps[nEnergyTerms])(const float* xyz) = {};
  void (*writeBridgingWaters)() = nullptr;                // writewBrgWmoLXYZ
  // The ligand pass at xyz (initNonBondListLig, initAllForceLig): the ligand terms into e
  // (the four sums are formed by the driver).
  void (*ligandEnergies)(const float* xyz, MdLigEnergies& e) = nullptr;
  // The rigid-body part of a time step at xyz (getRigBodyParam01, getRigBrotTraForce,
  // getRigBdOmegaDt, getRigBodyRotXV) on the total force; returns the arrays that the
  // leap-frog step then reads.
  const RigidBodyStep* (*rigidBodies)(float* xyz, float* forceTot, float dt) = nullptr;
  // The bond list that SHAKE constrains (defgeom12 of the topology).
  ShakeBondSet (*shakeBondSet)() = nullptr;
};

// Links the stages; returns the ones linked before.
MdRunStages setMdRunStages(const MdRunStages& stages);
const MdRunStages& mdRunStages();

// Links the stages that dynamics itself provides, where none is linked: the restart reader
// readPDBxyzV01 of the dynamics start, the bond list of the topology (defgeom12) for SHAKE
// and the rigid-body step (rigidBodyTimeStep).
void linkDynamicsDefaults();

// The time-step levels of one call after rounding.
struct MdLevels {
  int nTimeInF2;   // time steps per medium step
  int nF2InF3;     // medium steps per outer step
  int nOuterStep;  // outer steps less one
};

// Rounds the intervals in place to whole multiples of each other (integer division toward
// zero): ntimeF2 to nTimeInF2·ntimeF1, ntimeF3 to nF2InF3·ntimeF2, updateR1PL and nwtra to
// whole outer steps, updateR2PL to a whole multiple of updateR1PL; every quotient is at
// least 1 except nOuterStep = ntimeMX div (time steps per outer step). An ntimeF1 below 1
// counts as 1.
MdLevels mdRoundIntervals(int ntimeMX, int& updateR1PL, int& updateR2PL, int ntimeF1,
                          int& ntimeF2, int& ntimeF3, int& nwtra);

// Target temperature of outer step k of 0..nOuterStep: tStart + k·(tEnd − tStart)/nOuterStep;
// a call of one outer step (nOuterStep = 0) targets tEnd.
float mdTargetTemp(float tStart, float tEnd, int k, int nOuterStep);

// Velocity scale of the temperature coupling: sqrt(1 + (dt3/tau)·(tTarget/tNow − 1)). A
// negative radicand is bounded to 0 and a temperature tNow <= 0 leaves the velocities
// unscaled (1); both write a "WARNING!" record on the run log.
float mdCouplingFactor(float dt3, float tau, float tTarget, float tNow);

// One step of a running mean and spread, n-th value x (n >= 1), in single precision:
// mean += (x − mean)/n; then d = x − mean and sd = sqrt((1 − 1/n)·sd² + (n−1)/(n+1)²·d²).
void runningMeanSd(int n, float x, float& mean, float& sd);

// Row n of engtra02.engTra from the energies of the last evaluation: the term energies of
// enforcef1, the totals of enforceft and the solvation sum solv (columns 1-6, 9-11, 15, 16).
void mdEnergyRow(int n, float solv);

// The running means and spreads (runningMeanSd) of engtra03 over the n-th value of
// engVDWR1, eCOUL and ePOTENT (enforcef1, enforceft), engHb128 and the solvation sum solv.
void mdEnergyMeans(int n, float solv);

// Runs one dynamics segment on mdatxyz and mdatvel (arguments as named in mdrungv; the
// intervals 4, 5, 7, 8 and 16 come back rounded). tempStart is read again at every outer
// step; the temperature measured at its end is stored into enforceft.tempT0. Output every
// nwtra steps when writeTraFile > 0; the final-structure file at the end of every call.
// More stored snapshots than nstepTraMAX are refused before the first step.
void mdRun(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
           int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
           float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
           int& nwtra, int& closeTraFile);

}  // namespace zx
