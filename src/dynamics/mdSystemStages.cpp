/*
 * Links the system's pair-list, force and solvation routines into the stage tables of the dynamics
 * start (mdStartStages) and of the driver (mdRunStages). Small adapters give each routine the
 * stage signature: a slow term puts its energy into e and returns the force array of its own
 * global record. linkSystemForceStages copies each table, sets its slots, and stores it back,
 * replacing any stage already set in those slots. Last, it calls linkDynamicsDefaults, which fills
 * only the slots still empty.
 */
#include "dynamics/mdSystemStages.h"

#include "dynamics/initMDStart.h"
#include "dynamics/mdRun.h"
#include "energy/forceDrivers.h"
#include "energy/hb128Triplets.h"
#include "energy/ligandPass.h"
#include "energy/nonBondClusters.h"
#include "energy/nonBondTerms.h"
#include "energy/restraintTerms.h"
#include "energy/waterBridgeTerm.h"
#include "pairlist/nonbondListVCS.h"
#include "records/energyTotals.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "solvation/solventEnForces.h"
#include "solvation/bornRadius.h"
#include "solvation/bornSelfEnergy.h"
#include "solvation/hydrophobicSAS.h"
#include "solvation/writeWatBridges.h"
#include "solvation/surfDielectric.h"

namespace zx {
namespace {

// All three lists at xyz (the dynamics start rebuilds everything).
void buildAllPairLists(const float* xyz) {
  // All three flags are set before the build, so every list is rebuilt; the driver's schedule
  // clears them at its next step.
  pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 1;
  initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
}

// The lists whose rebuild flags the driver's schedule has set.
void rebuildScheduledPairLists(const float* xyz) {
  // Builds only the lists that pairListSchedule has just flagged.
  initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
}

// The slow solvation terms into their records.
const float* bornSelfTerms(const float* xyz, float& e) {
  // Also fills the per-atom energies eSolvGBpAt of the record.
  Enforcegb01& g = enforcegb01;
  getBornPolzEforce(xyz, g.eSolvGBp, g.eSolvGBpAt, g.bornPolzForceAt);
  e = g.eSolvGBp;
  return g.bornPolzForceAt;
}

const float* hydrophobicTerm(const float* xyz, float& e) {
  getHPolvForceSAS03(xyz, enforcehpsol01.eSolvCav, enforcehpsol01.hpSoLEForce);
  e = enforcehpsol01.eSolvCav;
  return enforcehpsol01.hpSoLEForce;
}

const float* waterBridgeTerm(const float* xyz, float& e) {
  getWatBrgForceSAS03(xyz, enforcefwbrg01.eSolvWbr, enforcefwbrg01.watBrgForce);
  e = enforcefwbrg01.eSolvWbr;
  return enforcefwbrg01.watBrgForce;
}

void clearAllForceSlots() { initAllForce00(enforcewf.fcall); }

void systemFastForces(const float* xyz, float& eRstHW1RS, float* restr1RHWAtForce,
                      float& ePotF1, float* atomForceF1) {
  // fcall selects the fast terms and fEngWF weights them; the restraint's energy and force reach
  // the driver's record through systemForceSlots.
  initAllForce01(enforcewf.fcall, enforcewf.fEngWF, xyz,
                 systemForceSlots(eRstHW1RS, restr1RHWAtForce), ePotF1, atomForceF1);
}

const float* systemCoulombR2(const float* xyz) {
  // Uses the VdW and Coulomb cutoffs of the list records; energy and force go into enforcef2.
  clusterVdwEForceR2(xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, pairlvdw.rcutV, paircl.rcutC,
                     enforcef2.engCOULR2, enforcef2.coulForceR2);
  return enforcef2.coulForceR2;
}

// The Gaussian-shell term over the S list into its slot (enforcesolgs), unweighted.
const float* systemGaussShell(const float* xyz, float& e) {
  Enforcesolgs& gs = enforcesolgs;
  solventEnForcesAt(xyz, false, gs.eSolvGS, gs.sEn, gs.atomSolFr);
  e = gs.eSolvGS;
  return gs.atomSolFr;
}

const float* systemGaussShellForce(const float* xyz) {
  // The energy is dropped; the start stage takes only the force array.
  float e = 0.0f;
  return systemGaussShell(xyz, e);
}

}  // namespace

void linkSystemForceStages() {
  MdStartStages s = mdStartStages();
  s.buildPairLists = buildAllPairLists;
  s.buildHb128Triplets = getHbTripletMoving;
  s.initSurfaceDielectric = initSASdielModLaZ;
  s.clearForceSlots = clearAllForceSlots;
  s.fastForces = systemFastForces;
  s.coulombR2Force = systemCoulombR2;
  s.solvationForce = systemGaussShellForce;
  setMdStartStages(s);
  MdRunStages r = mdRunStages();
  r.rebuildPairLists = rebuildScheduledPairLists;
  r.gaussShell = systemGaussShell;
  r.compactness = compactnessForce;
  r.ligandEnergies = ligandTermsAt;
  r.surfaceDielectric = initSASdielModLaZ;
  r.bornRadii = initBornRadSAS;
  r.bornPolz = bornSelfTerms;
  r.hydrophobic = hydrophobicTerm;
  // Each placement logs its bridges with their energy (the slow term then takes the same).
  r.placeBridgingWaters = [](const float* xyz) {
    placeWatBridges(xyz, enforcefwbrg01.eSolvWbr, enforcefwbrg01.watBrgForce);
  };
  r.waterBridges = waterBridgeTerm;
  r.writeBridgingWaters = writewBrgWmoLXYZ;
  setMdRunStages(r);
  linkDynamicsDefaults();
}

}  // namespace zx
