/*
 * Wires the system's force code into both stage tables: the dynamics start gets the full pair-list
 * build, hb128 triplets, surface dielectric, force-slot clearing, fast forces, R2 Coulomb and
 * solvation force; the driver gets the scheduled rebuild, every term-table row's slow term and
 * set-up, the ligand pass, the dielectric and the bridging-water writer. Each table is read,
 * changed and set back, so stages not named here keep what was linked.
 */
#include "dynamics/md/mdSystemStages.h"

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "energy/energyTerms.h"
#include "energy/forceDrivers.h"
#include "energy/hb128Triplets.h"
#include "energy/ligandPass.h"
#include "energy/nonBondClusters.h"
#include "energy/nonBondTerms.h"
#include "pairlist/nonbondListVCS.h"
#include "records/energyTotals.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "solvation/writeWatBridges.h"
#include "solvation/surfDielectric.h"

namespace zx {
namespace {

// All three lists at xyz (the dynamics start rebuilds everything).
void buildAllPairLists(const float* xyz) {
  // All three flags are set so initNonBondList rebuilds every list; they stay set afterwards.
  pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 1;
  initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
}

// The lists whose rebuild flags the driver's schedule has set.
void rebuildScheduledPairLists(const float* xyz) {
  // The flags are left as the driver's schedule set them, so only the lists that are due get
  // rebuilt.
  initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
}

void clearAllForceSlots() { initAllForce00(enforcewf.fcall); }

void systemFastForces(const float* xyz, float& eRstHW1RS, float* restr1RHWAtForce,
                      float& ePotF1, float* atomForceF1, bool energies) {
  initAllForce01(enforcewf.fcall, enforcewf.fEngWF, xyz,
                 systemForceSlots(eRstHW1RS, restr1RHWAtForce), ePotF1, atomForceF1, energies);
}

const float* systemCoulombR2(const float* xyz, bool energies) {
  // Energy and force land in enforcef2; the returned pointer is that record's array, overwritten
  // by the next call.
  clusterVdwEForceR2(xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, pairlvdw.rcutV, paircl.rcutC,
                     energies, enforcef2.engCOULR2, enforcef2.coulForceR2);
  return enforcef2.coulForceR2;
}

const float* systemGaussShellForce(const float* xyz) {
  // The energy gaussShellTerm returns through e is dropped; only its force array is handed back.
  float e = 0.0f;
  return gaussShellTerm(xyz, e);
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
  // Every row is copied, nullptr ones included, so both tables stay aligned with energyTerms row
  // by row.
  for (int id = 0; id < nEnergyTerms; ++id) {  // the slow rows' terms and set-ups
    r.slowTerms[id] = energyTerms[id].slowTerm;
    r.slowSetUps[id] = energyTerms[id].setUp;
  }
  r.ligandEnergies = ligandTermsAt;
  r.surfaceDielectric = initSASdielModLaZ;
  r.writeBridgingWaters = writewBrgWmoLXYZ;
  setMdRunStages(r);
  // Runs after both tables are set, filling only the stages still unlinked.
  linkDynamicsDefaults();
}

}  // namespace zx
