#include "dynamics/md/initMDStart.h"

#include <algorithm>
#include <string>

#include "dynamics/integrator/initVelocity.h"
#include "dynamics/md/linkedStage.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/startConstraints.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/mdDynamics.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/termWeight.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

MdStartStages linkedStages;

// The residue-well restraint of the one fast-force evaluation of the start.
struct MdStartRestraint {
  float eRstHW1RS;
  float restr1RHWAtForce[3 * atomMAX + 1];
};
ZX_RECORD(MdStartRestraint, mdStartRestraint);

template <class Fn>
Fn required(Fn fn, const char* stage) {
  return requiredStage(fn, "initMDStart", "the dynamics start", stage);
}

// A negative SHAKE mode would make the step commit neither positions nor velocities.
void refuseNegativeShake() {
  if (shake01.shake >= 0) return;
  writeLog("initMDStart: ERROR! negative shake value:", shake01.shake,
           " allowed: 0 none, 1 bonds with hydrogen, 2 or more all bonds");
  writeErrorRecord(" initMDStart: negative shake value:", shake01.shake);
  stopFatal();
}

}  // namespace

MdStartStages setMdStartStages(const MdStartStages& stages) {
  const MdStartStages old = linkedStages;
  linkedStages = stages;
  return old;
}

const MdStartStages& mdStartStages() { return linkedStages; }

void initMDStart(float T) {
  const MdStartStages& st = linkedStages;
  const char* const stars = "* * * * * * * * * * * * * * * *";
  writeLog(stars);
  writeLog("*    initMDStart: start       *");
  writeLog(stars);
  refuseNegativeShake();

  const int natom = pdbinfo3a.natom;
  float* const work = pdbinfo4.atomXYZ;
  if (option_par.OPT_mdRestart != 0)
    required(st.readRestart, "restart reader")(filedat03.mdRestXYZVfile, natom, work,
                                               mdatvel.atomVel, filedat10.nRecPdb,
                                               mdrungv.nstepTotal);
  // The dynamics start on the bond lengths SHAKE holds (the working set keeps its own), and
  // the start forces are those there.
  float* const xyz = mdatxyz.atomXYZmd;
  std::copy(work + 1, work + 3 * natom + 1, xyz + 1);
  ShakeBondSet (*const bondSet)() = mdRunStages().shakeBondSet;
  const HeldBonds held = startHeldBonds(bondSet != nullptr ? bondSet() : topologyShakeBonds());
  constrainStartPositions(held, xyz);

  pairlvdw.ncallNBPL = 0;
  required(st.buildPairLists, "pair-list build")(xyz);
  const float* w = enforcewf.fEngWF;
  if (option_par.OPT_hBond128 != 0) {
    required(st.buildHb128Triplets, "hb128 triplet build")(xyz);
    for (int t = 1; t <= hb128_03.nHBbondHxY; ++t) {
      if (hb128_04.hb128TypeList[t] == 1) hb128_04.hB128WfList[t] = w[wHb128Back];
      if (hb128_04.hb128TypeList[t] == 2) hb128_04.hB128WfList[t] = w[wHb128Side];
    }
  }
  required(st.initSurfaceDielectric, "surface-dielectric set-up")(xyz);

  enforcewf.fcall = 0;
  required(st.clearForceSlots, "force-slot clearing")();
  enforcewf.fcall = 0;
  required(st.fastForces, "fast-force driver")(xyz, mdStartRestraint.eRstHW1RS,
                                               mdStartRestraint.restr1RHWAtForce,
                                               enforcef01.ePotF1, enforcef01.atomForceF1,
                                               true);
  const float* coulR2 = required(st.coulombR2Force, "R1-R2 Coulomb term")(xyz, true);
  const float* solv = nullptr;
  if (option_par.OPT_SolvGS != 0) solv = required(st.solvationForce, "solvation term")(xyz);

  const int nmove = moveatom.nmoveatom;
  const int* moveList = moveatom.moveAtomList;
  const float* mass = pdbinfo3a.atomMass;
  if (option_par.OPT_mdRestart == 0) {
    initVelocity(T, natom, nmove, moveList, mass, mdatvel.atomVel);
    constrainStartVelocities(held, xyz, T, mdatvel.atomVel);
  }

  // A fresh start takes atomVel as the velocity at the start; a restart file holds the
  // half-step velocity the next step starts from (the final file's atomVelm), so the run
  // goes on exactly: atomVelm is the file's, atomVel and atomVelp follow from the forces.
  const bool restart = option_par.OPT_mdRestart != 0;
  const float dt = mdrungv.mdTimeStep;
  for (int k = 1; k <= nmove; ++k) {
    const int a = moveList[k];
    const float f = dt * accelFac * 0.5f / mass[a];
    for (int c = 1; c <= 3; ++c) {
      float& f2 = at3(enforcef02.atomForceF2, a)[c];
      float& f3 = at3(enforcef03.atomForceF3, a)[c];
      float& fTot = at3(enforceft.atomForceTot, a)[c];
      f2 = w[wCoulR2] * at3(coulR2, a)[c];
      f3 = solv != nullptr ? w[wSolv] * at3(solv, a)[c] : 0.0f;
      fTot = at3(enforcef01.atomForceF1, a)[c] + f2 + f3;
      const float x = f * fTot;
      float& v = at3(mdatvel.atomVel, a)[c];
      if (restart) {
        at3(mdatvel.atomVelm, a)[c] = v;
        v += x;
      } else {
        at3(mdatvel.atomVelm, a)[c] = v - x;
      }
      at3(mdatvel.atomVelp, a)[c] = v + x;
    }
  }
  writeLog("initMDStart: DONE initMDStart:");
}

}  // namespace zx
