// A variant of the dynamics driver (the replica driver mdRunRepL): the one step loop of mdRun
// (interval rounding, outer, medium and fast loops, pair-list schedule and hb128 triplets,
// fast forces, leap-frog step, centre-of-mass correction, kinetic energy, temperature
// coupling) with the variant's own log tag, trajectory unit, slow level, energy totals,
// outer-step end, output step and end of call in place of the plain driver's. A variant runs
// no rigid-body step and leaves engtra01.nSnap alone.
#pragma once
#include "dynamics/mdOutput.h"

namespace zx {

class MdRunVariant {
 public:
  virtual ~MdRunVariant() = default;
  // Prefix of the driver's log records in place of "mdRun".
  virtual const char* tag() const = 0;
  // Start of a call (openTraFile as passed), in place of opening the plain trajectories.
  virtual void openTrajectories(int openTraFile) = 0;
  // Before the first step: the call will have nOut output steps.
  virtual void checkStores(int nOut) = 0;
  // Slow level of outer step k at xyz: the slow energies and enforcef03.atomForceF3.
  virtual void slowForces(int k, const float* xyz) = 0;
  // Energy totals of the outer step into enforceft.
  virtual void energyTotals() = 0;
  // End of an outer step, after the temperature coupling; output: the output step is due.
  virtual void outerStepDone(int nstep, int nstepGlobal, bool output, const MdOutValues& out) = 0;
  // End of the call (nstepTotal already advanced): final file, units, closing records.
  virtual void finish(int ntimeMX, int nstep, int nstepTotal, const MdOutValues& out,
                      int closeTraFile) = 0;
};

// The driver's call with the arguments of mdRun; variant == nullptr is mdRun itself.
void mdRunCall(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
               int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
               float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
               int& nwtra, int& closeTraFile, MdRunVariant* variant);

// Snapshot n of the store from the current energies, with solv as the solvation column 15 and
// series: row n of engtra02.engTra, the six running means and spreads of engtra03 that mdRun
// keeps, and the coordinates atomXYZmd as snapshot n of xyztra04.snapXYZ.
void mdStoreSnapshot(int n, float solv);

}  // namespace zx
