// A variant of the dynamics driver: the one step loop of mdRun (interval rounding, outer,
// medium and fast loops, pair-list schedule and hb128 triplets, fast forces, leap-frog step,
// centre-of-mass correction, kinetic energy, temperature coupling) with the variant's own log
// tag, trajectories, stores, slow level, rigid-body step, energy totals, outer-step end and
// end of call. The plain driver (mdRun) is one variant, the replica driver (mdRunRepL)
// another.
#pragma once
#include "dynamics/md/mdOutput.h"
#include "dynamics/integrator/mdTimeStep.h"

namespace zx {

class MdRunVariant {
 public:
  virtual ~MdRunVariant() = default;
  // Prefix of the driver's log records ("mdRun" for the plain driver).
  virtual const char* tag() const = 0;
  // Start of a call (openTraFile as passed): the trajectories.
  virtual void openTrajectories(int openTraFile) = 0;
  // Before the first step: the call will have nOut output steps; the stores are readied.
  virtual void checkStores(int nOut) = 0;
  // Slow level of outer step k at xyz: the slow energies and enforcef03.atomForceF3.
  virtual void slowForces(int k, const float* xyz) = 0;
  // The rigid-body part of a time step on the total force, or nullptr (none, the default).
  virtual const RigidBodyStep* rigidBodies(float* /*xyz*/, float* /*forceTot*/, float /*dt*/) {
    return nullptr;
  }
  // Energy totals of the outer step into enforceft (storeTotals).
  virtual void energyTotals() = 0;
  // Whether the variant reads the energies of every outer step (true, the default), or only
  // those of its output steps and of the last outer step of the call.
  virtual bool energiesEachOuterStep() const { return true; }
  // End of an outer step, after the temperature coupling; output: the output step is due. The
  // variant may set the values of out that its records show for the rest of the call.
  virtual void outerStepDone(int nstep, int nstepGlobal, bool output, MdOutValues& out) = 0;
  // End of the call (nstepTotal already advanced): final file, units, closing records.
  virtual void finish(int ntimeMX, int nstep, int nstepTotal, const MdOutValues& out,
                      int closeTraFile) = 0;
};

// The driver's call with the arguments of mdRun, run as variant.
void mdRunCall(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
               int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
               float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
               int& nwtra, int& closeTraFile, MdRunVariant& variant);

// Snapshot n of the store from the current energies, with solv as the solvation column 15 and
// series: row n of engtra02.engTra, the six running means and spreads of engtra03 that mdRun
// keeps, and the coordinates atomXYZmd as snapshot n of xyztra04.snapXYZ.
void mdStoreSnapshot(int n, float solv);

}  // namespace zx
