/*
 * Runs one dynamics segment of one replica by plugging ReplicaRun, an MdRunVariant, into the
 * shared step loop of mdRunCall, which calls its hooks. The hooks open the energy trajectory,
 * check store room before the first step, supply slow forces and energy totals, handle the end of
 * each outer step, and finish. Per-call state lives in the ReplicaRun object: k_ counts the
 * snapshots stored, and eMin_/nstepEmin_ track the lowest engPOTENT1 met so far. All results go
 * into caller-owned stores and arrays passed in MdRunRepLArgs. Snapshot and average records are
 * nine columns, placed by the repLCol indices and written 1-based.
 */
#include "dynamics/sampling/mdRunRepL.h"

#include <algorithm>
#include <span>
#include <string>

#include "dynamics/md/linkedStage.h"
#include "dynamics/sampling/mdRepLOutput.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdRunVariant.h"
#include "energy/termTotals.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/replicaEx.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/numbText.h"

namespace zx {
namespace {

// When a dynamics stage is missing, requiredStage's error names this driver and the stage.
template <class Fn>
Fn required(Fn fn, const char* stage) {
  return requiredStage(fn, "mdRunRepL", "the replica dynamics driver", stage);
}

// Unweighted restraint sum of the replica records.
float restraintSum() { return replicaRestraintSum(termValuesOfSlots(0.0f)); }

// The replica energy record of the current state into rec[1..9]. Term 2 is ePOTENT less the
// unweighted bond, angle and improper energies in the snapshot records (snapshotForm) and
// ePOTENT − eGeoDef in the lowest-energy record.
void repLRecord(float* rec, bool snapshotForm) {
  const Enforcef1& f1 = enforcef1;
  const Enforceft& ft = enforceft;
  namespace c = repLCol;
  rec[c::ePOTENT] = ft.ePOTENT;
  // Snapshot records subtract only the bond, angle and improper energies; the lowest-energy record
  // subtracts the whole eGeoDef.
  rec[c::engPOTENT1] = snapshotForm ? ft.ePOTENT - f1.eVbondDef - f1.eVangDef - f1.eImpDef
                                    : ft.ePOTENT - ft.eGeoDef;
  rec[c::eGeoDef] = ft.eGeoDef;
  rec[c::engVDWR1] = f1.engVDWR1;
  rec[c::engHb128] = f1.engHb128;
  rec[c::eCOUL] = ft.eCOUL;
  rec[c::eSolvGS] = mdslow01.eSolvGS;
  rec[c::restraintSum] = restraintSum();
  rec[c::tempT0] = ft.tempT0;
}

// The energy trajectory of the replica on its unit: continued when the unit is still open on
// it; appended to, with a warning, when the last MD cycle closed it; else written anew.
void openRepLTrajectory(int unit, std::string_view file) {
  // A unit still open on the same file is left as it is, so writing continues after the previous
  // segment's records.
  if (unitIsOpen(unit) && unitFileName(unit) == file) return;
  const Repl002& c = repl002;
  // Appending happens only when a last cycle is set (nMdCycleLast > 0) and the current cycle is
  // past it; otherwise the file is opened without append.
  if (c.nMdCycleLast > 0 && c.nMDsimCycle > c.nMdCycleLast) {
    writeLog("mdRunRpL: WARNING! MD cycle", c.nMDsimCycle, " runs past the last cycle nMdCycleLast",
             c.nMdCycleLast, ": energy trajectory ", file, " is appended to");
    openUnit(unit, file, "unknown", true);
    return;
  }
  openUnit(unit, file, "unknown");
}

// n values from the run's place must fit the store.
void requireRoom(const RepLStore& s, long n) {
  // The run's last value lands at store[place − 1 + n]. For example, with size 900 and n = 900,
  // place 1 fits, while place 2 would need store[901] and is refused.
  if (s.place - 1 + n <= s.size) return;
  writeLog("mdRunRpL: ERROR! store ", s.name, " of capacity", s.size, " (replicaEx): the run",
           " would store", int(n), " values from place", s.place);
  writeErrorRecord(" mdRunRpL: store ", s.name, " (capacity", s.size, ") cannot hold", int(n),
                   " values from place", s.place);
  stopFatal();
}

// Both arrays are 1-based: to[1..n] receives from[1..n].
void copyInto(float* to, const float* from, int n) { std::copy(from + 1, from + 1 + n, to + 1); }

// The ligand pass of an output step with the replica driver's sums into mdlig01.
void ligandPass() {
  MdLigEnergies& e = mdlig01.e;
  required(mdRunStages().ligandEnergies, "ligand force driver")(mdatxyz.atomXYZmd, e);
  ligandTotals(e, enforcewf.fEngWF, TotalsForm::replica);
}

class ReplicaRun final : public MdRunVariant {
 public:
  explicit ReplicaRun(MdRunRepLArgs& a) : a_(a) {}

  const char* tag() const override { return "mdRunRpL"; }

  void openTrajectories(int openTraFile) override {
    kanal05.kanalEngtra = a_.engTraUnit;
    writeLog("mdRunRpL: Eng tra file:", a_.engTraFile);
    writeLog("mdRunRpL: Use kanalEngtra=", a_.engTraUnit);
    // kanalEngtra is set even when the file is not opened here, so output steps write to the
    // replica's unit if it is already open.
    if (openTraFile != 1) return;
    writeLog("mdRunRpL:OPen Eng tra file:", a_.engTraFile);
    writeLog("mdRunRpL: kanalEngtra=", a_.engTraUnit);
    openRepLTrajectory(a_.engTraUnit, a_.engTraFile.trimmed());
  }

  void checkStores(int nOut) override {
    // The products are taken in long so that 3N·nOut cannot overflow int for large systems.
    const long n3 = 3L * pdbinfo3a.natom;
    requireRoom(a_.engTra, 9L * nOut);
    requireRoom(a_.engSnap, 9L * nOut);
    requireRoom(a_.xyzSnap, n3 * nOut);
    requireRoom(a_.velSnap, n3 * nOut);
    // eng1Tra is checked only for replica 1, the only replica that writes into it.
    if (a_.first == 1) requireRoom(a_.eng1Tra, 9L * nOut);
  }

  // The Gaussian shell and the compactness wall behind their switches; the surface dielectric
  // (electrostatics model 3) at every outer step.
  void slowForces(int, const float* xyz) override {
    const MdRunStages& st = mdRunStages();
    if (coulpar01.coulEnVar == 3) required(st.surfaceDielectric, "surface-dielectric set-up")(xyz);
    const float* solv = nullptr;
    const float* compact = nullptr;
    const EnergyTerm& gs = energyTerms[tSolvGS];
    const EnergyTerm& wall = energyTerms[tCompact];
    // A term that is off contributes nothing: its pointer stays null and the sum below adds 0 for
    // it.
    if (termOn(gs)) solv = required(st.slowTerms[tSolvGS], gs.slowStage)(xyz, *gs.slowEnergy);
    if (termOn(wall))
      compact = required(st.slowTerms[tCompact], wall.slowStage)(xyz, *wall.energy);
    float* f3 = enforcef03.atomForceF3;
    // f3 is overwritten over all 3N components on every call, so no force from an earlier step
    // survives.
    for (int i = 1; i <= 3 * pdbinfo3a.natom; ++i)
      f3[i] = (solv != nullptr ? solv[i] : 0.0f) + (compact != nullptr ? compact[i] : 0.0f);
  }

  void energyTotals() override { storeDynamicsTotals(TotalsForm::replica); }

  // The lowest-energy state (strictly lower engPOTENT1 only), then the output step when due.
  void outerStepDone(int nstep, int nstepGlobal, bool output, MdOutValues& out) override {
    // The comparison is strict, so on a tie the earlier step is kept. eMin_ starts at 1e10, so the
    // first step below that becomes the first minimum.
    const float engPOTENT1 = enforceft.ePOTENT - enforceft.eGeoDef;
    if (engPOTENT1 < eMin_) {
      eMin_ = engPOTENT1;
      nstepEmin_ = nstep;
      const int n3 = 3 * pdbinfo3a.natom;
      copyInto(a_.xyzMin, mdatxyz.atomXYZmd, n3);
      copyInto(a_.velMin, mdatvel.atomVel, n3);
      repLRecord(a_.engMin, false);
    }
    if (output) outputStep(nstep, nstepGlobal, out);
  }

  void finish(int ntimeMX, int nstep, int nstepTotal, const MdOutValues& out,
              int closeTraFile) override {
    if (a_.first == 1) {
      MdOutValues v = out;
      v.ligSelFlag = ligflag01.ligSelFlag;
      // nSnap is k_, the number of snapshots stored by this call only; nRecPdbRepL is the
      // replica's running snapshot number.
      writeRepLFinalFile(ntimeMX, nstep, nstepTotal, a_.nRecPdbRepL, k_, v);
    }
    if (closeTraFile == 1) closeUnit(kanal05.kanalEngtra);
    writeLog("mdRunRpL Finish: StepDone=ntime:", nstep, " - - - - - - - - - - - - - - - - - - - ");
    writeLog("nTimeStepEmin :", nstepEmin_);
    writeLog("EtermMin :", std::span<const float>(a_.engMin + 1, nRepLEng));
  }

 private:
  void outputStep(int nstep, int nstepGlobal, const MdOutValues& out) {
    const Enforcef1& f1 = enforcef1;
    const Enforceft& ft = enforceft;
    const float solv = mdslow01.eSolvGS;
    writeFmt(kanal00.kanalRunOut, "(a57,i10,f8.1,5f8.1,2f7.1)",
             "mdRunRpL:nts,Tmd(K),ePot,eDef,eVDW,eCL,eSol,eRstA1,eRstM1: ", nstep, ft.tempT0,
             ft.ePOTENT, ft.eGeoDef, f1.engVDWR1, ft.eCOUL, solv, f1.eRstH1At, f1.eRstHW1ML);
    const int eng = kanal05.kanalEngtra;
    writeRepLEngRecord(eng, nstepGlobal, out);
    // ligSelFlag is reset from OPT_LigRes at every output step, before it decides whether the
    // ligand pass runs.
    ligflag01.ligSelFlag = option_par.OPT_LigRes != 0 ? 1 : 0;
    if (ligflag01.ligSelFlag == 1) {
      ligandPass();
      writeLigBlock(eng, "$ENGLIG:");
    }

    a_.nRecPdbRepL += 1;
    // The snapshot number must fit the four digits used in file names, so 9999 is the highest
    // value allowed.
    if (a_.nRecPdbRepL > 9999) {
      writeLog("mdRunRpL: ERROR!:number of nRecPdbGL > 9999 ");
      stopFatal();
    }
    Text<4> digits;
    conv_numb_to_char00n(a_.nRecPdbRepL, digits);
    // Only the name is logged here; no PDB file is written by this step.
    writeLog("mdRunRpL:write filePdbN:",
             std::string(a_.pdbHead.trimmed()) + "." + std::string(digits.view()) + ".pdb");

    a_.nStepTraRepL += 1;
    Engtra03& av = engtra03;
    // eGeoRstSnap feeds the running restraint mean and deviation below; repLRecord works out the
    // same sum again on its own.
    av.eGeoRstSnap = restraintSum();
    float rec[nRepLEng + 1];
    repLRecord(rec, true);
    // The record goes in before k_ is raised, so snapshot k (from 0) fills store[place + 9k ..
    // place + 9k + 8]. For example, the third snapshot (k = 2) fills places place + 18 to place +
    // 26.
    copyInto(a_.engTra.at() + nRepLEng * k_, rec, nRepLEng);
    copyInto(a_.engSnap.at() + nRepLEng * k_, rec, nRepLEng);
    if (a_.first == 1) copyInto(a_.eng1Tra.at() + nRepLEng * k_, rec, nRepLEng);
    k_ += 1;  // within nstepTraMAX: the driver checked the output steps before the first step

    // From here on k_ is the 1-based count of this call's snapshots, as the running means expect.
    mdStoreSnapshot(k_, solv);
    runningMeanSd(k_, ft.eGeoDef, av.eGeoDefTraAv, av.eGeoDefTraSd);
    runningMeanSd(k_, av.eGeoRstSnap, av.eGeoRstTraAv, av.eGeoRstTraSd);
    const int n3 = 3 * pdbinfo3a.natom;
    // The offset is k_ − 1 because k_ was already raised; snapshot 1 fills places place .. place +
    // 3N − 1.
    copyInto(a_.xyzSnap.at() + n3 * (k_ - 1), mdatxyz.atomXYZmd, n3);
    copyInto(a_.velSnap.at() + n3 * (k_ - 1), mdatvel.atomVel, n3);

    namespace c = repLCol;
    float avRec[nRepLEng + 1] = {};
    avRec[c::ePOTENT] = av.engPOTTraAv;
    // The averaged engPOTENT1 is the mean potential less the mean eGeoDef. For example, 120.0 −
    // 35.0 gives 85.0.
    avRec[c::engPOTENT1] = av.engPOTTraAv - av.eGeoDefTraAv;
    avRec[c::eGeoDef] = av.eGeoDefTraAv;
    avRec[c::engVDWR1] = av.eVDWR1TraAv;
    avRec[c::engHb128] = av.eHBHxY128TraAv;
    avRec[c::eCOUL] = av.eCOULTraAv;
    avRec[c::eSolvGS] = av.eSolvTotAv;
    avRec[c::restraintSum] = av.eGeoRstTraAv;
    avRec[c::tempT0] = av.tempT0traAv;
    // engAv is overwritten at every output step, so after the run it holds the averages up to the
    // last snapshot.
    copyInto(a_.engAv, avRec, nRepLEng);
    if (a_.first == 1) copyInto(a_.eng1Av, avRec, nRepLEng);
  }

  MdRunRepLArgs& a_;
  int k_ = 0;             // snapshots stored by this call
  float eMin_ = 1.0e10f;  // lowest engPOTENT1 of the call so far
  int nstepEmin_ = 0;     // its step (0: none found)
};

}  // namespace

void mdRunRepL(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
               int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
               float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
               int& nwtra, int& closeTraFile, MdRunRepLArgs& a) {
  Engtra03& av = engtra03;
  // The eGeoDef running mean and deviation are cleared first, so the averages cover this segment
  // only.
  av.eGeoDefTraAv = av.eGeoDefTraSd = 0.0f;
  ReplicaRun run(a);
  mdRunCall(ntimeMX, nstepTotal, nstep, updateR1PL, updateR2PL, ntimeF1, ntimeF2, ntimeF3,
            mdTimeStep, tempStart, tempEnd, bathMDTau, NTV, openTraFile, writeTraFile, nwtra,
            closeTraFile, run);
}

}  // namespace zx
