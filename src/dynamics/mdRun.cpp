/*
 * Runs multiple-time-step dynamics: mdRun and its variants share the loop of mdRunCall. The force
 * and list routines come from the stage tables linkedStages and mdStartStages, each fetched
 * through required with a stage name. Each outer step runs the slow level once. Each medium step
 * then refreshes the R1-R2 Coulomb force, and each fast step runs the pair-list schedule, the fast
 * forces, the force sum and the leap-frog step. After the inner loops come the energy totals,
 * kinetic energy, optional temperature coupling and output. All levels exchange energies and
 * forces through global records, and mdRoundIntervals must fix the level counts before the loop.
 */
#include "dynamics/mdRun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dynamics/initMDStart.h"
#include "dynamics/initVelocity.h"
#include "dynamics/linkedStage.h"
#include "dynamics/mdCapacity.h"
#include "dynamics/mdOutput.h"
#include "dynamics/mdRunVariant.h"
#include "dynamics/mdUnits.h"
#include "dynamics/rigidBody.h"
#include "energy/hb128Triplets.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/ligInfo.h"
#include "records/pairLists.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// The driver's stage table; setMdRunStages and linkDynamicsDefaults write it, and mdRunStages
// reads it.
MdRunStages linkedStages;

// The residue-well restraint of the fast driver, alive for one call.
struct MdRunRestraint {
  // Written by the fast-force stage at each fast step. The energy reaches output and the final
  // file through out.eRstHW1RS.
  float eRstHW1RS;
  float restr1RHWAtForce[3 * atomMAX + 1];
};
ZX_RECORD(MdRunRestraint, mdRunRestraint);

// Returns fn itself, after requiredStage has checked it under the driver's name and the given
// stage name.
template <class Fn>
Fn required(Fn fn, const char* stage) {
  return requiredStage(fn, "mdRun", "the dynamics driver", stage);
}

// A slow term behind its switch: energy into e, force array into force (zero array when off).
void slowTerm(int on, const float* (*term)(const float*, float&), const char* stage,
              const float* xyz, float& e, const float*& force) {
  // A switched-off term leaves both e and force as they are, so force keeps pointing at the zero
  // array it started with.
  if (on == 0) return;
  force = required(term, stage)(xyz, e);
}

// Zero force of the switched-off slow terms.
struct MdZeroForce {
  // The array the switched-off slow terms point at; the code here only reads it.
  float f[3 * atomMAX + 1];
};
ZX_RECORD(MdZeroForce, mdZeroForce);

struct SlowForces {
  // Every pointer starts at the zero array, so slowLevel's sum adds nothing for a term that never
  // runs.
  const float* solv = mdZeroForce.f;
  const float* born = mdZeroForce.f;
  const float* wbrg = mdZeroForce.f;
  const float* hp = mdZeroForce.f;
  const float* compact = mdZeroForce.f;
};

// Slow level of outer step k: the terms behind their switches, the unweighted solvation sum
// into enforcef03.eSolvTot and the unweighted slow force into atomForceF3.
void slowLevel(int k, const float* xyz, SlowForces& sf) {
  // The set-ups run before their terms: the surface dielectric every 5th outer step (coulEnVar 3
  // only), Born radii and bridge placement every 10th. Since k = 0 meets every condition, the
  // first outer step sets them all up.
  const MdRunStages& st = linkedStages;
  const OptionPar& o = option_par;
  Mdslow01& e = mdslow01;
  if (coulpar01.coulEnVar == 3 && k % 5 == 0)
    required(st.surfaceDielectric, "surface-dielectric set-up")(xyz);
  slowTerm(o.OPT_SolvGS, st.gaussShell, "Gaussian-shell solvation", xyz, e.eSolvGS, sf.solv);
  if (o.OPT_SolvGBorn != 0 && k % 10 == 0) required(st.bornRadii, "Born-radius set-up")(xyz);
  slowTerm(o.OPT_SolvGBorn, st.bornPolz, "generalized-Born term", xyz, e.eSolvGBp, sf.born);
  if (o.OPT_SolvWbrg != 0 && k % 10 == 0)
    required(st.placeBridgingWaters, "bridging-water placement")(xyz);
  slowTerm(o.OPT_SolvWbrg, st.waterBridges, "water-bridge term", xyz, e.eSolvWbr, sf.wbrg);
  slowTerm(o.OPT_SolvSAShp, st.hydrophobic, "hydrophobic surface term", xyz, e.eSolvCav, sf.hp);
  slowTerm(o.OPT_CompactForce, st.compactness, "compactness restraint", xyz, compef02.eCompcEng,
           sf.compact);
  // This sum is unweighted; energyTotals later replaces it with the w[9]-weighted sum.
  enforcef03.eSolvTot = e.eSolvGS + e.eSolvCav + e.eSolvWbr + e.eSolvGBp;
  float* f3 = enforcef03.atomForceF3;
  for (int i = 1; i <= 3 * pdbinfo3a.natom; ++i)
    f3[i] = sf.solv[i] + sf.compact[i] + sf.wbrg[i] + sf.hp[i] + sf.born[i];
}

// Pair lists and hb128 triplets when the schedule of time step nstep asks for them.
void pairListSchedule(int nstep, int updateR1PL, int updateR2PL, const float* xyz,
                      const std::string& tag) {
  // The VdW list is rebuilt every updateR1PL steps; the CL and SL lists only at steps that are
  // also multiples of updateR2PL. For example, with 8 and 48, step 0 rebuilds all three, step 8
  // only VdW, and step 48 all three again.
  pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 0;
  if (nstep % updateR1PL == 0) {
    pairlvdw.makeVdW = 1;
    if (nstep % updateR2PL == 0) paircl.makeCL = pairls.makeSL = 1;
  }
  // makeSL is only ever set together with makeCL, so these two flags decide whether a build is
  // due.
  if (pairlvdw.makeVdW == 0 && paircl.makeCL == 0) return;
  const char* const stars = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * *";
  writeLog(stars);
  writeLog(tag + ": tstep:", nstep, "  Update NonBondPairList:makeVdW,makeCL,makeSL:",
           pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
  writeLog(stars);
  required(linkedStages.rebuildPairLists, "pair-list build")(xyz);
  if (option_par.OPT_hBond128 != 0) {
    required(mdStartStages().buildHb128Triplets, "hb128 triplet build")(xyz);
    // The term weights are set again after each triplet rebuild.
    setHb128TermWeights();
  }
  pairlvdw.makeVdW = 0;
  if (paircl.makeCL == 1) paircl.makeCL = pairls.makeSL = 0;
}

// Energy totals of the outer step with the term weights.
void energyTotals() {
  // The weight slots are w[1..4] geometry, w[5] VdW, w[6] and w[7] Coulomb, w[8] restraints, and
  // w[9] both compactness and solvation. The hb128 energy enters ePOTENT without a weight.
  const float* w = enforcewf.fEngWF;
  const Enforcef1& f1 = enforcef1;
  const Mdslow01& s = mdslow01;
  Enforceft& ft = enforceft;
  ft.eGeoDef = w[1] * f1.eVbondDef + w[2] * f1.eVangDef + w[3] * f1.eImpDef + w[4] * f1.eTorsDef;
  ft.eGeoRst = w[8] * (f1.eRstH1At + f1.eRstHW1ML + f1.eRstH2At) + w[9] * compef02.eCompcEng;
  ft.eCOUL = w[6] * f1.engCOULR1 + w[7] * enforcef2.engCOULR2;
  enforcef03.eSolvTot = w[9] * (s.eSolvGS + s.eSolvWbr + s.eSolvCav + s.eSolvGBp);
  ft.ePOTENT = w[5] * f1.engVDWR1 + ft.eGeoDef + ft.eCOUL + f1.engHb128 + enforcef03.eSolvTot;
}

// Kinetic energy and temperature over the moving atoms, nDOF degrees of freedom.
void kineticEnergy(int nDOF) {
  // The full-step velocity is the mean of the two half-step velocities atomVelm and atomVelp; it
  // is stored in atomVel and summed as m*u*u over the moving atoms. When nDOF is 0 the temperature
  // is 0, and mdCouplingFactor then leaves the velocities unscaled.
  Mdatvel& v = mdatvel;
  float S = 0.0f;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int a = moveatom.moveAtomList[k];
    const float m = pdbinfo3a.atomMass[a];
    for (int c = 1; c <= 3; ++c) {
      float& u = at3(v.atomVel, a)[c];
      u = (at3(v.atomVelm, a)[c] + at3(v.atomVelp, a)[c]) * 0.5f;
      S += m * u * u;
    }
  }
  Enforceft& ft = enforceft;
  ft.tempT0 = nDOF > 0 ? S * tempFac / float(nDOF) : 0.0f;
  ft.kinEng = S * kinEngFac;
  ft.engTotal = ft.ePOTENT + ft.kinEng;
}

// Scales atomVelp and copies it into atomVelm, so the next step starts from the scaled velocity.
void scaleVelocities(float lambTR) {
  Mdatvel& v = mdatvel;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int a = moveatom.moveAtomList[k];
    for (int c = 1; c <= 3; ++c) {
      float& p = at3(v.atomVelp, a)[c];
      p = lambTR * p;
      at3(v.atomVelm, a)[c] = p;
    }
  }
}

// Snapshot nSnap: its energies, the running means and spreads, its coordinates.
void storeSnapshot() {
  // nSnap is advanced before the check, so stored rows run from 1 to nstepTraMAX. The unweighted
  // solvation sum then replaces the weighted eSolvTot of energyTotals.
  Engtra01& t1 = engtra01;
  t1.nSnap += 1;
  if (t1.nSnap > nstepTraMAX) {
    writeLog("ERROR: mdRun: nstepTraMAX is SMALL (engXYZtra)!");
    stopFatal();
  }
  const Mdslow01& s = mdslow01;
  const float solv = s.eSolvGS + s.eSolvCav + s.eSolvWbr + s.eSolvGBp;
  enforcef03.eSolvTot = solv;
  mdStoreSnapshot(t1.nSnap, solv);
}

}  // namespace

// Updates the running mean and spread of five series with sample n, using runningMeanSd.
void mdEnergyMeans(int n, float solv) {
  const Enforcef1& f1 = enforcef1;
  const Enforceft& ft = enforceft;
  Engtra03& a = engtra03;
  runningMeanSd(n, f1.engVDWR1, a.eVDWR1TraAv, a.eVDWR1TraSd);
  runningMeanSd(n, ft.eCOUL, a.eCOULTraAv, a.eCOULTraSd);
  runningMeanSd(n, ft.ePOTENT, a.engPOTTraAv, a.engPOTTraSd);
  runningMeanSd(n, f1.engHb128, a.eHBHxY128TraAv, a.eHBHxY128TraSd);
  runningMeanSd(n, solv, a.eSolvTotAv, a.eSolvTotSd);
}

void mdStoreSnapshot(int n, float solv) {
  const Enforcef1& f1 = enforcef1;
  const Enforceft& ft = enforceft;
  float* row = engtra02.engTra[n];
  // values[0] is a placeholder, so values[j] lands in column j for j from 1 to 12.
  const float values[] = {0.0f,          f1.eVbondDef, f1.eVangDef, f1.eImpDef,  f1.eTorsDef,
                          f1.engVDWR1,   f1.engCOULR1, f1.eRstH1At, f1.eRstHW1ML, ft.eGeoDef,
                          ft.eCOUL,      ft.ePOTENT,   ft.kinEng};
  std::copy(values + 1, values + 13, row + 1);
  row[14] = ft.tempT0;
  row[15] = solv;
  row[16] = f1.engHb128;
  Engtra03& a = engtra03;
  mdEnergyMeans(n, solv);
  runningMeanSd(n, ft.tempT0, a.tempT0traAv, a.tempT0traSd);
  const int len = 3 * pdbinfo3a.natom;
  // Snapshot n takes block n-1 of snapXYZ, each block 3*natom long from index 1. For example, with
  // natom 100 and n 2 it fills indices 301 to 600.
  std::copy(mdatxyz.atomXYZmd + 1, mdatxyz.atomXYZmd + 1 + len,
            xyztra04.snapXYZ + len * (n - 1) + 1);
}

namespace {

// The ligand pass of an output step: the ligand terms and their sums into mdlig01.
void ligandPass() {
  // The ligand stage fills the unweighted ligand terms; they are then weighted with the same slots
  // as energyTotals.
  MdLigEnergies& e = mdlig01.e;
  required(linkedStages.ligandEnergies, "ligand force driver")(mdatxyz.atomXYZmd, e);
  const float* w = enforcewf.fEngWF;
  e.eGeoDefLG = w[1] * e.eVbondDefLG + w[2] * e.eVangDefLG + w[3] * e.eImpDefLG +
                w[4] * e.eTorsDefLG;
  e.eGeoRstLG = w[8] * (e.restr1EngLG + e.eRstHW1MLLG);
  e.engCOULLG = w[6] * e.engCOULR1LG + w[7] * e.engCOULR2LG;
  e.engPOTENTLG = w[9] * e.engSolvLG + w[5] * e.engVDWR1LG + e.eGeoDefLG + e.engCOULLG +
                  e.hBHxYeng128Lg;
}

void openTrajectories() {
  const Filedat06& f = filedat06;
  writeLog("XYZ tra file:", f.xyzTraFile);
  writeLog("Eng tra file:", f.engTraFile);
  writeLog("PDB tra file:", f.pdbResFile);
  writeLog("PDB fin file:", f.pdbFinFile);
  // The XYZ trajectory opens only when OPT_mdXYZtra is set; the energy trajectory always opens.
  if (option_par.OPT_mdXYZtra != 0) openUnit(kanal05.kanalXYZtra, f.xyzTraFile.trimmed(), "unknown");
  openUnit(kanal05.kanalEngtra, f.engTraFile.trimmed(), "unknown");
}

}  // namespace

MdRunStages setMdRunStages(const MdRunStages& stages) {
  // Returns the previous table so the caller can put it back.
  const MdRunStages old = linkedStages;
  linkedStages = stages;
  return old;
}

const MdRunStages& mdRunStages() { return linkedStages; }

namespace {
ShakeBondSet topologyBonds() {
  // SHAKE constrains the 1-2 bonds of the topology, with their parameters bPar.
  const Defgeom12& g = defgeom12;
  return ShakeBondSet{g.nbond12, g.nbond12nH, g.bond12List12, g.bPar};
}
}  // namespace

void linkDynamicsDefaults() {
  // Fills only the slots still empty, so a stage set earlier is kept. The restart reader defaults
  // to readPDBxyzV01.
  if (linkedStages.shakeBondSet == nullptr) linkedStages.shakeBondSet = topologyBonds;
  if (linkedStages.rigidBodies == nullptr) linkedStages.rigidBodies = rigidBodyTimeStep;
  MdStartStages s = mdStartStages();
  if (s.readRestart == nullptr) {
    s.readRestart = readPDBxyzV01;
    setMdStartStages(s);
  }
}

MdLevels mdRoundIntervals(int ntimeMX, int& updateR1PL, int& updateR2PL, int ntimeF1,
                          int& ntimeF2, int& ntimeF3, int& nwtra) {
  // Each interval is rounded down to a whole multiple of the level below it, and never below one
  // of them. Example: ntimeF1 1, ntimeF2 4, ntimeF3 10 give nTimeInF2 4, nF2InF3 2, outer 8. With
  // ntimeMX 100, nOuterStep is 12; updateR1PL 10 becomes 8, updateR2PL 50 becomes 48, and nwtra 20
  // becomes 16. The rounded values are written back.
  const int f1 = std::max(1, ntimeF1);
  MdLevels lv{};
  lv.nTimeInF2 = std::max(1, ntimeF2 / f1);
  ntimeF2 = lv.nTimeInF2 * f1;
  lv.nF2InF3 = std::max(1, ntimeF3 / ntimeF2);
  ntimeF3 = lv.nF2InF3 * ntimeF2;
  const int outer = lv.nTimeInF2 * lv.nF2InF3;
  lv.nOuterStep = ntimeMX / outer;
  updateR1PL = std::max(1, updateR1PL / outer) * outer;
  updateR2PL = std::max(1, updateR2PL / updateR1PL) * updateR1PL;
  nwtra = outer * std::max(1, nwtra / outer);
  return lv;
}

float mdTargetTemp(float tStart, float tEnd, int k, int nOuterStep) {
  // Ramps linearly from tStart at k 0 to tEnd at k = nOuterStep.
  if (nOuterStep <= 0) return tEnd;
  return tStart + float(k) * (tEnd - tStart) / float(nOuterStep);
}

// lambda = sqrt(1 + dt3/tau*(target/now - 1)). Example: dt3 0.008, tau 0.1, target 300 and now 330
// give r 0.99273 and lambda 0.99636. The test !(tNow > 0) also catches NaN, and a negative
// radicand gives 0.
float mdCouplingFactor(float dt3, float tau, float tTarget, float tNow) {
  if (!(tNow > 0.0f)) {
    writeLog("mdRun: WARNING! temperature", tNow, " K: velocities are not scaled");
    return 1.0f;
  }
  const float r = 1.0f + (dt3 / tau) * (tTarget / tNow - 1.0f);
  if (r < 0.0f) {
    writeLog("mdRun: WARNING! coupling radicand", r, " bounded to 0: dt3/bathMDTau =", dt3 / tau,
             " tempTarget, tempT0:", tTarget, tNow);
    return 0.0f;
  }
  return std::sqrt(r);
}

void runningMeanSd(int n, float x, float& mean, float& sd) {
  // n must be at least 1. With n = 1, a is 1 and b and c are 0, so the mean becomes x and the
  // spread 0. The deviation d is taken from the updated mean.
  const float a = 1.0f / float(n);
  const float b = 1.0f - a;
  const float c = float(n - 1) / float((n + 1) * (n + 1));
  mean = mean + (x - mean) * a;
  const float d = x - mean;
  sd = std::sqrt(b * sd * sd + c * d * d);
}

// The plain driver: mdRunCall with no variant.
void mdRun(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
           int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
           float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
           int& nwtra, int& closeTraFile) {
  mdRunCall(ntimeMX, nstepTotal, nstep, updateR1PL, updateR2PL, ntimeF1, ntimeF2, ntimeF3,
            mdTimeStep, tempStart, tempEnd, bathMDTau, NTV, openTraFile, writeTraFile, nwtra,
            closeTraFile, nullptr);
}

void mdRunCall(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
               int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
               float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
               int& nwtra, int& closeTraFile, MdRunVariant* variant) {
  const MdStartStages& fst = mdStartStages();
  const MdRunStages& st = linkedStages;
  const int nDOF = moveatom.nAtFreedomDg;
  const std::string tag = variant != nullptr ? variant->tag() : "mdRun";
  writeLog(tag + " start: ntimeMX:", ntimeMX);
  writeLog("EnergyTerms:fEngWF(*):", std::span<const float>(enforcewf.fEngWF + 1, 11));
  writeLog("N atom freedom degrees:", nDOF);

  // Clears the pair-list flags and the running means, so each call starts its series afresh.
  pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 0;
  engtra03.eVDWR1TraAv = engtra03.eVDWR1TraSd = 0.0f;
  engtra03.eCOULTraAv = engtra03.eCOULTraSd = 0.0f;
  engtra03.engPOTTraAv = engtra03.engPOTTraSd = 0.0f;
  engtra03.eSolvTotAv = engtra03.eSolvTotSd = 0.0f;
  engtra03.tempT0traAv = engtra03.tempT0traSd = 0.0f;
  engtra03.eHBHxY128TraAv = engtra03.eHBHxY128TraSd = 0.0f;
  MdOutValues out;
  out.lambTR = 1.0f;
  out.dt = mdTimeStep;
  if (variant != nullptr) variant->openTrajectories(openTraFile);
  else if (openTraFile == 1) openTrajectories();
  // The header is written only for writeTraFile 1, whereas output steps run for any writeTraFile
  // above 0.
  if (writeTraFile == 1) writeEngTraHeader(tempStart, NTV);

  // Rounding happens before dt2, dt3 and the capacity check, since all three depend on the rounded
  // level counts.
  const MdLevels lv =
      mdRoundIntervals(ntimeMX, updateR1PL, updateR2PL, ntimeF1, ntimeF2, ntimeF3, nwtra);
  writeLog(tag + ": Adjusted Update freQ:PLR1,PLR2:", updateR1PL, updateR2PL);
  writeLog(tag + ": traj WR freQ:", nwtra);
  const float dt1 = mdTimeStep;
  const float dt2 = float(lv.nTimeInF2) * dt1;
  const float dt3 = float(lv.nF2InF3) * dt2;
  writeFmt(kanal00.kanalRunOut, "(a29,3(f6.4,1x))", tag + ":MTS: dt1,dt2,dt3(ps): ", dt1, dt2,
           dt3);
  // Stops the run before the first step when the output steps would overrun the snapshot store.
  const int nOut = checkSnapshotCapacity(tag, lv, writeTraFile, nwtra);
  if (variant != nullptr) variant->checkStores(nOut);
  nstep = 0;
  // Only the plain driver resets the snapshot count; a variant keeps its own.
  if (variant == nullptr) engtra01.nSnap = 0;
  // Output and final step numbers continue from the total the caller passed in.
  const int stepOffset = nstepTotal;

  float* xyz = mdatxyz.atomXYZmd;
  const int n3 = 3 * pdbinfo3a.natom;
  const ShakeBondSet bonds =
      shake01.shake > 0 ? required(st.shakeBondSet, "SHAKE bond list")() : ShakeBondSet{};
  SlowForces slow;
  // k runs from 0 to nOuterStep inclusive, so there are nOuterStep+1 outer steps of
  // nTimeInF2*nF2InF3 fast steps each. In the example above that is 13*8 = 104 steps for ntimeMX
  // 100.
  for (int k = 0; k <= lv.nOuterStep; ++k) {
    out.tempTarget = mdTargetTemp(tempStart, tempEnd, k, lv.nOuterStep);
    if (variant != nullptr) variant->slowForces(k, xyz);
    else slowLevel(k, xyz, slow);
    for (int m = 1; m <= lv.nF2InF3; ++m) {
      const float* coulR2 = required(fst.coulombR2Force, "R1-R2 Coulomb term")(xyz);
      // The R1-R2 force is computed once per medium step and held in atomForceF2 through its fast
      // steps, just as atomForceF3 is held through the outer step.
      std::copy(coulR2 + 1, coulR2 + 1 + n3, enforcef02.atomForceF2 + 1);
      for (int t = 1; t <= lv.nTimeInF2; ++t) {
        // nstep counts fast steps from 0 within this call, so the list schedule restarts with each
        // call, and step 0 rebuilds every list.
        pairListSchedule(nstep, updateR1PL, updateR2PL, xyz, tag);
        required(fst.fastForces, "fast-force driver")(xyz, mdRunRestraint.eRstHW1RS,
                                                     mdRunRestraint.restr1RHWAtForce,
                                                     enforcef01.ePotF1, enforcef01.atomForceF1);
        float* fTot = enforceft.atomForceTot;
        for (int i = 1; i <= n3; ++i)
          fTot[i] = enforcef01.atomForceF1[i] + enforcef02.atomForceF2[i] +
                    enforcef03.atomForceF3[i];
        const RigidBodyStep* rigid = nullptr;
        // Only the plain driver advances rigid bodies.
        if (option_par.OPT_RigidBodyMd != 0 && variant == nullptr)
          rigid = required(st.rigidBodies, "rigid-body step")(xyz, fTot, mdTimeStep);
        mdTimeStepProp01(moveatom.nmoveatom, moveatom.moveAtomList, moveatom.mvFlag,
                         mdTimeStep, bonds, rigid);
        nstep += 1;
      }
    }
    if (option_par.OPT_fullProtMD != 0) {
      // The corrected half-step velocity is the one the next step starts from.
      const int natom = pdbinfo3a.natom;
      initZeroCMvelocity(natom, pdbinfo3a.atomMass, mdatvel.atomVelm);
      std::copy(mdatvel.atomVelm + 1, mdatvel.atomVelm + 1 + 3 * natom, mdatvel.atomVelp + 1);
    }
    if (variant != nullptr) variant->energyTotals();
    else energyTotals();
    // Both half-step velocities are equal after the correction above, so the temperature is taken
    // from the corrected velocity.
    kineticEnergy(nDOF);
    if (NTV == 1) {
      // Temperature coupling uses the outer step dt3 as its time step.
      out.lambTR = mdCouplingFactor(dt3, bathMDTau, out.tempTarget, enforceft.tempT0);
      scaleVelocities(out.lambTR);
    }
    if (variant != nullptr) {
      out.eRstHW1RS = mdRunRestraint.eRstHW1RS;
      // nwtra is a multiple of the outer step, and nstep ends outer step k at (k+1)*outer. So with
      // outer 8 and nwtra 16, output falls at steps 16, 32, and so on.
      const bool output = writeTraFile > 0 && nstep % nwtra == 0;
      variant->outerStepDone(nstep, stepOffset + nstep, output, out);
    } else if (writeTraFile > 0 && nstep % nwtra == 0) {
      out.eRstHW1RS = mdRunRestraint.eRstHW1RS;
      out.ligSelFlag = ligflag01.ligSelFlag = option_par.OPT_LigRes != 0 ? 1 : 0;
      if (out.ligSelFlag == 1) ligandPass();
      if (option_par.OPT_SolvWbrg != 0)
        out.bridgingWaters = required(st.writeBridgingWaters, "bridging-water file writer");
      writeMdOutputStep(nstep, stepOffset + nstep, out);
      storeSnapshot();
    }
  }

  // The total is advanced before the final file or the variant's finish, so both see it.
  nstepTotal = stepOffset + nstep;
  out.eRstHW1RS = mdRunRestraint.eRstHW1RS;
  if (variant != nullptr) return variant->finish(ntimeMX, nstep, nstepTotal, out, closeTraFile);
  writeMdFinalFile(ntimeMX, nstep, nstepTotal, out);
  if (closeTraFile == 1) {
    closeUnit(kanal05.kanalXYZtra);
    closeUnit(kanal05.kanalEngtra);
  }
  if (option_par.OPT_SolvWbrg != 0)
    required(st.writeBridgingWaters, "bridging-water file writer")();
  writeLog("mdRun Finish: StepDone=ntime:", nstep);
}

}  // namespace zx
