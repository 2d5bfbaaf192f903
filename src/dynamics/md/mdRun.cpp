/*
 * The dynamics driver. mdRunCall rounds the step intervals into three nested levels: fast steps
 * inside zone R1 to R2 Coulomb steps inside outer steps. For each outer step it forms the slow
 * forces, then the R1–R2 force, then at each fast step the fast force, sums the three into
 * atomForceTot and advances the integrator one time step. After each outer step it zeroes the
 * centre-of-mass velocity (OPT_fullProtMD), stores totals and kinetic energy, applies the bath
 * coupling, and hands output to an MdRunVariant. PlainRun is the variant mdRun uses, with the
 * snapshot store and running means below.
 */
#include "dynamics/md/mdRun.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dynamics/md/initMDStart.h"
#include "dynamics/integrator/initVelocity.h"
#include "dynamics/md/linkedStage.h"
#include "dynamics/md/mdCapacity.h"
#include "dynamics/md/mdOutput.h"
#include "dynamics/md/mdRunVariant.h"
#include "dynamics/md/mdStepClock.h"
#include "dynamics/integrator/mdTimeStep.h"
#include "dynamics/integrator/mdUnits.h"
#include "dynamics/integrator/rigidBody.h"
#include "energy/energyTerms.h"
#include "energy/hb128Triplets.h"
#include "energy/termTotals.h"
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

// The stage table of this driver. setMdRunStages replaces it whole; linkDynamicsDefaults fills
// only its null SHAKE bond-list and rigid-body entries.
MdRunStages linkedStages;

// The residue-well restraint of the fast driver, alive for one call.
struct MdRunRestraint {
  float eRstHW1RS;
  float restr1RHWAtForce[3 * atomMAX + 1];
};
ZX_RECORD(MdRunRestraint, mdRunRestraint);

// Every stage lookup of this file reports under "mdRun" and "the dynamics driver" with its stage
// name, and the returned stage can be called in the same expression.
template <class Fn>
Fn required(Fn fn, const char* stage) {
  return requiredStage(fn, "mdRun", "the dynamics driver", stage);
}

// Zero force of the switched-off slow terms.
struct MdZeroForce {
  float f[3 * atomMAX + 1];
};
ZX_RECORD(MdZeroForce, mdZeroForce);

// The forces of the slow terms by row of the term table, the zero array while a term is off.
struct SlowForces {
  const float* f[nEnergyTerms];
  // Every row starts at the zero array, so plainRowSums can sum all slow rows, including those of
  // terms that have not run in this driver.
  SlowForces() { std::fill(f, f + nEnergyTerms, mdZeroForce.f); }
};

// Slow level of outer step k: the slow rows of the term table in call order, each behind its
// switch, its set-up first every 10th outer step (the surface dielectric before them all
// every 5th); their energies where the slow level keeps them (mdslow01, else the row's own),
// then the unweighted slow force into atomForceF3, summed in row order.
void slowLevel(int k, const float* xyz, SlowForces& sf) {
  const MdRunStages& st = linkedStages;
  // With coulEnVar 3 the surface dielectric is set up at k = 0, 5, 10, …, before the slow terms,
  // so the terms of that outer step use it.
  if (coulpar01.coulEnVar == 3 && k % 5 == 0)
    required(st.surfaceDielectric, "surface-dielectric set-up")(xyz);
  // Both sets are built on the first call and kept for the rest of the run.
  static const TermSet slow = termsOfLevel(TermLevel::slow);
  static const TermSet order = inCallOrder(slow);
  for (int n = 0; n < order.n; ++n) {
    const int id = order.id[size_t(n)];
    const EnergyTerm& t = energyTerms[id];
    if (!termOn(t)) continue;
    // Set-ups run at k = 0, 10, 20, …, so the first outer step of each call sets up every slow
    // term that is on.
    if (t.setUpStage != nullptr && k % 10 == 0) required(st.slowSetUps[id], t.setUpStage)(xyz);
    // The energy goes to the slow level's own slot when the term has one, else to the term's
    // ordinary energy.
    float& e = t.slowEnergy != nullptr ? *t.slowEnergy : *t.energy;
    sf.f[id] = required(st.slowTerms[id], t.slowStage)(xyz, e);
  }
  // Only 3·natom entries are summed into atomForceF3, which then holds through all fast steps of
  // this outer step.
  plainRowSums(slow, sf.f, 3 * pdbinfo3a.natom, enforcef03.atomForceF3);
}

// Pair lists and hb128 triplets when the schedule of time step nstep asks for them.
void pairListSchedule(int nstep, int updateR1PL, int updateR2PL, const float* xyz,
                      const std::string& tag) {
  // The flags are cleared each step. With updateR1PL = 8 and updateR2PL = 16, step 8 rebuilds the
  // VdW list alone, while steps 0 and 16 rebuild all three.
  pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 0;
  if (nstep % updateR1PL == 0) {
    pairlvdw.makeVdW = 1;
    if (nstep % updateR2PL == 0) paircl.makeCL = pairls.makeSL = 1;
  }
  if (pairlvdw.makeVdW == 0 && paircl.makeCL == 0) return;
  const char* const stars = "* * * * * * * * * * * * * * * * * * * * * * * * * * * * *";
  writeLog(stars);
  writeLog(tag + ": tstep:", nstep, "  Update NonBondPairList:makeVdW,makeCL,makeSL:",
           pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
  writeLog(stars);
  required(linkedStages.rebuildPairLists, "pair-list build")(xyz);
  if (option_par.OPT_hBond128 != 0) {
    // The triplets are built after the pair lists, so they come from the lists just made.
    required(mdStartStages().buildHb128Triplets, "hb128 triplet build")(xyz);
    setHb128TermWeights();
  }
  // The flags are cleared after the build, so the next step does not rebuild unless its own
  // schedule asks.
  pairlvdw.makeVdW = 0;
  if (paircl.makeCL == 1) paircl.makeCL = pairls.makeSL = 0;
}

// Kinetic energy and temperature over the moving atoms, nDOF degrees of freedom.
void kineticEnergy(int nDOF) {
  Mdatvel& v = mdatvel;
  float S = 0.0f;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int a = moveatom.moveAtomList[k];
    const float m = pdbinfo3a.atomMass[a];
    for (int c = 1; c <= 3; ++c) {
      float& u = at3(v.atomVel, a)[c];
      // The velocity at the integer step is the mean of the half-step velocities atomVelm and
      // atomVelp; only moving atoms count.
      u = (at3(v.atomVelm, a)[c] + at3(v.atomVelp, a)[c]) * 0.5f;
      S += m * u * u;
    }
  }
  Enforceft& ft = enforceft;
  // With nDOF of 0 the temperature is 0, which mdCouplingFactor treats as not positive, leaving
  // the velocities unscaled.
  ft.tempT0 = nDOF > 0 ? S * tempFac / float(nDOF) : 0.0f;
  ft.kinEng = S * kinEngFac;
  ft.engTotal = ft.ePOTENT + ft.kinEng;
}

void scaleVelocities(float lambTR) {
  Mdatvel& v = mdatvel;
  // This branch scales the first 3·nmoveatom entries in one run. That equals the per-atom loop
  // below when the list holds atoms 1 to nmoveatom.
  if (leadingAtoms(moveatom.nmoveatom, moveatom.moveAtomList)) {
    for (int i = 1; i <= 3 * moveatom.nmoveatom; ++i)
      v.atomVelm[i] = v.atomVelp[i] = lambTR * v.atomVelp[i];
    return;
  }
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
  Engtra01& t1 = engtra01;
  // nSnap is raised before the check, so the stop comes on the snapshot one past nstepTraMAX.
  t1.nSnap += 1;
  if (t1.nSnap > nstepTraMAX) {
    writeLog("ERROR: mdRun: nstepTraMAX is SMALL (engXYZtra)!");
    stopFatal();
  }
  mdStoreSnapshot(t1.nSnap, solvationSum(termValuesOfDynamics(0.0f)));
}

}  // namespace

// Updates the running means and spreads of the VdW, Coulomb, potential, hb128 and solvation
// energies with snapshot n (n ≥ 1).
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

namespace {

// The columns of the terms in row n of the snapshot table: those of the restraint rows or
// those of the others.
void termColumns(int n, bool restraints) {
  const TermValues v = termValuesOfSlots(0.0f);
  float* row = engtra02.engTra[n];
  for (int id = 0; id < nEnergyTerms; ++id) {
    const EnergyTerm& t = energyTerms[id];
    if (t.lines.column != 0 && (t.total == TermTotal::restraint) == restraints)
      row[t.lines.column] = v[size_t(id)];
  }
}

}  // namespace

// Fills the non-restraint term columns of row n and the geometry, Coulomb, potential and solvation
// totals.
void mdEnergyRow(int n, float solv) {
  const Enforceft& ft = enforceft;
  namespace c = engTraCol;
  termColumns(n, false);
  float* row = engtra02.engTra[n];
  row[c::eGeoDef] = ft.eGeoDef;
  row[c::eCOUL] = ft.eCOUL;
  row[c::ePOTENT] = ft.ePOTENT;
  row[c::solvSum] = solv;
}

// Snapshot n is the energy row, then the restraint columns, then the means and the coordinates.
// With natom 100 and n 3, the coordinates go to snapXYZ entries 601 to 900.
void mdStoreSnapshot(int n, float solv) {
  const Enforceft& ft = enforceft;
  namespace c = engTraCol;
  mdEnergyRow(n, solv);
  termColumns(n, true);
  float* row = engtra02.engTra[n];
  row[c::kinEng] = ft.kinEng;
  row[c::tempT0] = ft.tempT0;
  Engtra03& a = engtra03;
  mdEnergyMeans(n, solv);
  runningMeanSd(n, ft.tempT0, a.tempT0traAv, a.tempT0traSd);
  const int len = 3 * pdbinfo3a.natom;
  std::copy(mdatxyz.atomXYZmd + 1, mdatxyz.atomXYZmd + 1 + len,
            xyztra04.snapXYZ + len * (n - 1) + 1);
}

namespace {

// The ligand pass of an output step: the ligand terms and their sums into mdlig01.
void ligandPass() {
  MdLigEnergies& e = mdlig01.e;
  // The ligand energies come from the current coordinates; ligandTotals then sums them with the
  // weights fEngWF into mdlig01.
  required(linkedStages.ligandEnergies, "ligand force driver")(mdatxyz.atomXYZmd, e);
  ligandTotals(e, enforcewf.fEngWF, TotalsForm::dynamics);
}

void openPlainTrajectories() {
  const Filedat06& f = filedat06;
  writeLog("XYZ tra file:", f.xyzTraFile);
  writeLog("Eng tra file:", f.engTraFile);
  writeLog("PDB tra file:", f.pdbResFile);
  writeLog("PDB fin file:", f.pdbFinFile);
  if (option_par.OPT_mdXYZtra != 0) openUnit(kanal05.kanalXYZtra, f.xyzTraFile.trimmed(), "unknown");
  openUnit(kanal05.kanalEngtra, f.engTraFile.trimmed(), "unknown");
}

// The plain driver: all slow terms, the rigid-body step, the trajectories of filedat06, the
// snapshot store of engtra01-engtra02 and the final-structure file.
class PlainRun final : public MdRunVariant {
 public:
  const char* tag() const override { return "mdRun"; }

  // Only openTraFile 1 opens files; the XYZ trajectory opens only with OPT_mdXYZtra on.
  void openTrajectories(int openTraFile) override {
    if (openTraFile == 1) openPlainTrajectories();
  }

  // The snapshot count restarts at 0 each call; the capacity count passed in is not used here.
  void checkStores(int) override { engtra01.nSnap = 0; }

  void slowForces(int k, const float* xyz) override { slowLevel(k, xyz, slow_); }

  const RigidBodyStep* rigidBodies(float* xyz, float* forceTot, float dt) override {
    // nullptr tells the integrator there are no rigid bodies.
    if (option_par.OPT_RigidBodyMd == 0) return nullptr;
    return required(linkedStages.rigidBodies, "rigid-body step")(xyz, forceTot, dt);
  }

  void energyTotals() override { storeDynamicsTotals(TotalsForm::dynamics); }
  // The totals are read at output steps and at the end alone.
  bool energiesEachOuterStep() const override { return false; }

  void outerStepDone(int nstep, int nstepGlobal, bool output, MdOutValues& out) override {
    if (!output) return;
    // The flag is set both in out and in ligflag01 before the ligand pass and the output step.
    out.ligSelFlag = ligflag01.ligSelFlag = option_par.OPT_LigRes != 0 ? 1 : 0;
    if (out.ligSelFlag == 1) ligandPass();
    if (option_par.OPT_SolvWbrg != 0)
      out.bridgingWaters = required(linkedStages.writeBridgingWaters, "bridging-water file writer");
    // The output step is written before the snapshot is stored, which raises nSnap.
    writeMdOutputStep(nstep, nstepGlobal, out);
    storeSnapshot();
  }

  void finish(int ntimeMX, int nstep, int nstepTotal, const MdOutValues& out,
              int closeTraFile) override {
    // The final file is written before the trajectories close; the bridging-water file follows
    // them.
    writeMdFinalFile(ntimeMX, nstep, nstepTotal, out);
    if (closeTraFile == 1) {
      closeUnit(kanal05.kanalXYZtra);
      closeUnit(kanal05.kanalEngtra);
    }
    if (option_par.OPT_SolvWbrg != 0)
      required(linkedStages.writeBridgingWaters, "bridging-water file writer")();
    writeLog("mdRun Finish: StepDone=ntime:", nstep);
  }

 private:
  SlowForces slow_;
};

}  // namespace

// Returns the previous table, so a caller can restore it.
MdRunStages setMdRunStages(const MdRunStages& stages) {
  const MdRunStages old = linkedStages;
  linkedStages = stages;
  return old;
}

const MdRunStages& mdRunStages() { return linkedStages; }

namespace {
ShakeBondSet topologyBonds() {
  const Defgeom12& g = defgeom12;
  return ShakeBondSet{g.nbond12, g.nbond12nH, g.bond12List12, g.bPar};
}
}  // namespace

// Only null entries are filled, so stages linked before this call stay; the restart reader is
// filled the same way in the start stages.
void linkDynamicsDefaults() {
  if (linkedStages.shakeBondSet == nullptr) linkedStages.shakeBondSet = topologyBonds;
  if (linkedStages.rigidBodies == nullptr) linkedStages.rigidBodies = rigidBodyTimeStep;
  MdStartStages s = mdStartStages();
  if (s.readRestart == nullptr) {
    s.readRestart = readPDBxyzV01;
    setMdStartStages(s);
  }
}

// With ntimeF1 1, ntimeF2 4, ntimeF3 10 and ntimeMX 100, the result is nTimeInF2 4, nF2InF3 2,
// ntimeF3 8, outer 8 and nOuterStep 12. updateR1PL 10 becomes 8, updateR2PL 20 becomes 16, and
// nwtra 50 becomes 48. Each interval is a multiple of the next shorter one.
MdLevels mdRoundIntervals(int ntimeMX, int& updateR1PL, int& updateR2PL, int ntimeF1,
                          int& ntimeF2, int& ntimeF3, int& nwtra) {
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

// A linear ramp reaching tEnd at k = nOuterStep. From 100 to 300 K over 4 outer steps, k = 1 gives
// 150 K.
float mdTargetTemp(float tStart, float tEnd, int k, int nOuterStep) {
  if (nOuterStep <= 0) return tEnd;
  return tStart + float(k) * (tEnd - tStart) / float(nOuterStep);
}

// Velocity scale λ = √(1 + dt3/τ·(T_target/T − 1)). With dt3 0.01, τ 0.1, target 300 and T 250, r
// = 1.02 and λ ≈ 1.00995. A temperature that is not positive, or NaN, gives 1, and a negative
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

// Needs n ≥ 1. n = 1 sets mean to x and sd to 0. For n = 2, the mean becomes (x1+x2)/2 and sd
// becomes |x2−x1|/6.
void runningMeanSd(int n, float x, float& mean, float& sd) {
  const float a = 1.0f / float(n);
  const float b = 1.0f - a;
  const float c = float(n - 1) / float((n + 1) * (n + 1));
  mean = mean + (x - mean) * a;
  const float d = x - mean;
  sd = std::sqrt(b * sd * sd + c * d * d);
}

// Runs mdRunCall with the plain variant.
void mdRun(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
           int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
           float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
           int& nwtra, int& closeTraFile) {
  PlainRun plain;
  mdRunCall(ntimeMX, nstepTotal, nstep, updateR1PL, updateR2PL, ntimeF1, ntimeF2, ntimeF3,
            mdTimeStep, tempStart, tempEnd, bathMDTau, NTV, openTraFile, writeTraFile, nwtra,
            closeTraFile, plain);
}

void mdRunCall(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
               int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
               float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
               int& nwtra, int& closeTraFile, MdRunVariant& variant) {
  const MdStartStages& fst = mdStartStages();
  const MdRunStages& st = linkedStages;
  const int nDOF = moveatom.nAtFreedomDg;
  const std::string tag = variant.tag();
  writeLog(tag + " start: ntimeMX:", ntimeMX);
  writeLog("EnergyTerms:fEngWF(*):", std::span<const float>(enforcewf.fEngWF + 1, 11));
  writeLog("N atom freedom degrees:", nDOF);

  // The means restart each call, so they cover only this call's snapshots.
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
  variant.openTrajectories(openTraFile);
  // The header is written before the intervals are rounded.
  if (writeTraFile == 1) writeEngTraHeader(tempStart, NTV);

  const MdLevels lv =
      mdRoundIntervals(ntimeMX, updateR1PL, updateR2PL, ntimeF1, ntimeF2, ntimeF3, nwtra);
  writeLog(tag + ": Adjusted Update freQ:PLR1,PLR2:", updateR1PL, updateR2PL);
  writeLog(tag + ": traj WR freQ:", nwtra);
  const float dt1 = mdTimeStep;
  const float dt2 = float(lv.nTimeInF2) * dt1;
  const float dt3 = float(lv.nF2InF3) * dt2;
  writeFmt(kanal00.kanalRunOut, "(a29,3(f6.4,1x))", tag + ":MTS: dt1,dt2,dt3(ps): ", dt1, dt2,
           dt3);
  const int nOut = checkSnapshotCapacity(tag, lv, writeTraFile, nwtra);
  variant.checkStores(nOut);
  nstep = 0;
  // nstepTotal at the start of the call. Output and the final file count steps from it, and
  // nstepTotal is raised by the call's steps at the end.
  const int stepOffset = nstepTotal;

  float* xyz = mdatxyz.atomXYZmd;
  const int n3 = 3 * pdbinfo3a.natom;
  // The bond list is fetched only with SHAKE on; otherwise an empty set goes to the integrator.
  const ShakeBondSet bonds =
      shake01.shake > 0 ? required(st.shakeBondSet, "SHAKE bond list")() : ShakeBondSet{};
  const int outer = lv.nTimeInF2 * lv.nF2InF3;
  // k runs from 0 to nOuterStep, so one outer step more than nOuterStep. In the example above that
  // is 13·8 = 104 steps.
  out.nstepCall = (lv.nOuterStep + 1) * outer;
  const double cpuStart = processCpuSeconds();
  out.wallStart = wallSeconds();
  // Whether the outer step that ends at step n writes its output.
  const auto outputAt = [&](int n) { return writeTraFile > 0 && n % nwtra == 0; };
  for (int k = 0; k <= lv.nOuterStep; ++k) {
    out.tempTarget = mdTargetTemp(tempStart, tempEnd, k, lv.nOuterStep);
    variant.slowForces(k, xyz);
    // The energies are read at the end of an outer step, by the variant at every one or else
    // at an output step and the last one: those of its last zone R1 to R2 call and its last
    // fast call. The other calls form forces alone.
    const bool energies =
        variant.energiesEachOuterStep() || k == lv.nOuterStep || outputAt(nstep + outer);
    for (int m = 1; m <= lv.nF2InF3; ++m) {
      const bool lastR2 = energies && m == lv.nF2InF3;
      const float* coulR2 = required(fst.coulombR2Force, "R1-R2 Coulomb term")(xyz, lastR2);
      // The R1–R2 force is copied once per middle step and holds through its nTimeInF2 fast steps.
      std::copy(coulR2 + 1, coulR2 + 1 + n3, enforcef02.atomForceF2 + 1);
      for (int t = 1; t <= lv.nTimeInF2; ++t) {
        // The schedule reads nstep before it is raised, so step 0 builds every list.
        pairListSchedule(nstep, updateR1PL, updateR2PL, xyz, tag);
        required(fst.fastForces, "fast-force driver")(xyz, mdRunRestraint.eRstHW1RS,
                                                     mdRunRestraint.restr1RHWAtForce,
                                                     enforcef01.ePotF1, enforcef01.atomForceF1,
                                                     lastR2 && t == lv.nTimeInF2);
        float* fTot = enforceft.atomForceTot;
        // The total force sums the three levels: F1 fresh each step, F2 per middle step, F3 per
        // outer step.
        for (int i = 1; i <= n3; ++i)
          fTot[i] = enforcef01.atomForceF1[i] + enforcef02.atomForceF2[i] +
                    enforcef03.atomForceF3[i];
        const RigidBodyStep* rigid = variant.rigidBodies(xyz, fTot, mdTimeStep);
        // Each call advances the moving atoms one time step; nstep counts them.
        mdTimeStepProp01(moveatom.nmoveatom, moveatom.moveAtomList, moveatom.mvFlag,
                         mdTimeStep, bonds, rigid);
        nstep += 1;
      }
    }
    if (option_par.OPT_fullProtMD != 0) {
      // The corrected half-step velocity is the one the next step starts from.
      const int natom = pdbinfo3a.natom;
      // The centre-of-mass motion is removed from atomVelm, then atomVelp is set equal to it.
      initZeroCMvelocity(natom, pdbinfo3a.atomMass, mdatvel.atomVelm);
      std::copy(mdatvel.atomVelm + 1, mdatvel.atomVelm + 1 + 3 * natom, mdatvel.atomVelp + 1);
    }
    // kineticEnergy adds ePOTENT into engTotal, so the totals are stored before it.
    variant.energyTotals();
    kineticEnergy(nDOF);
    if (NTV == 1) {
      // The coupling uses dt3, the length of one outer step, and the target of this outer step.
      out.lambTR = mdCouplingFactor(dt3, bathMDTau, out.tempTarget, enforceft.tempT0);
      scaleVelocities(out.lambTR);
    }
    out.eRstHW1RS = mdRunRestraint.eRstHW1RS;
    const bool output = outputAt(nstep);
    // The variant gets both the call's step and the run's step (stepOffset + nstep).
    variant.outerStepDone(nstep, stepOffset + nstep, output, out);
  }

  const double cpuSteps = processCpuSeconds() - cpuStart;
  const double wallSteps = wallSeconds() - out.wallStart;
  // nstepTotal is raised before finish, so the final file carries the run's step count.
  nstepTotal = stepOffset + nstep;
  out.eRstHW1RS = mdRunRestraint.eRstHW1RS;
  variant.finish(ntimeMX, nstep, nstepTotal, out, closeTraFile);
  writeStepCpuTime(tag, nstep, mdTimeStep, cpuSteps, wallSteps);
  addMdCallClock(nstep, mdTimeStep, cpuSteps, wallSteps);
}

}  // namespace zx
