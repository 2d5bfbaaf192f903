/*
 * Writes the output of a dynamics run. At each output step, writeMdOutputStep first checks the
 * energy terms, then writes a summary line to the run output and the energy record to the
 * energy-trajectory unit. When option_par.OPT_mdXYZtra is set, it also writes the coordinate and
 * velocity trajectory records, and it ends with a numbered PDB snapshot file. writeMdFinalFile
 * writes the closing structure file, with the trajectory averages and the atomVelm velocities.
 * Energy lines are built by reportLines, which merges the per-term values with the totals placed
 * at fixed positions. nRecPdb is shared state: it is raised once per output step and both numbers
 * the snapshot file and appears in its header.
 */
#include "dynamics/md/mdOutput.h"

#include <array>
#include <span>
#include <string>

#include "dynamics/md/resultChecks.h"
#include "dynamics/md/mdCapacity.h"
#include "dynamics/md/mdStepClock.h"
#include "energy/energyTerms.h"
#include "math/printers.h"
#include "model/input/pdbAtomName.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/numbText.h"

namespace zx {
namespace {

// Fortran-style layouts read by writeFmt: a label of ten characters followed by a value with five
// decimals.
const char* const fmtEngLine = "(a10,f14.5)";
const char* const fmtLigLine = "(a12,f14.5)";
// PDB ATOM line carrying the partial charge and the element symbol after the coordinates.
const char* const fmtPdbAtom = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,7X,F8.5,7X,A2)";
// The same ATOM line with three velocity columns in place of the charge and element columns.
const char* const fmtPdbAtomVel = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,1X,3F8.3)";
const char* const fmtCounter = "(a9,i7)";
const char* const xyzColumns1 = "#   x      y        z       x       y       z";
const char* const xyzColumns2 = "        x       y       z";

// The 26 lines of the energy-trajectory record.
void writeEngTraLines(int unit, const MdOutValues& v) {
  writeEngLines(unit, fmtEngLine, engTraLines(v));
}

// The places of the totals among the term lines of the snapshot and final files
// (EnergyTerm::lines.file).
constexpr int fileTotalPlaces[] = {140, 150, 200, 210, 220, 230, 240};

// The energy lines of the snapshot and final files: the terms and the totals at their places.
void writeEngFileLines(int unit, float eRstHW1RS) {
  // Seven totals, one for each of the seven places in fileTotalPlaces, matched in order.
  const Enforceft& t = enforceft;
  const EngLine totals[] = {{"eGeoDef  :", t.eGeoDef},  {"eCOUL    :", t.eCOUL},
                            {"eSolvTot :", enforcef03.eSolvTot}, {"engPOTENT:", t.ePOTENT},
                            {"kinEng   :", t.kinEng},   {"Temp(K)  :", t.tempT0},
                            {"engTotal :", t.engTotal}};
  writeEngLines(unit, fmtEngLine,
                reportLines<&TermLines::file, fileTotalPlaces>(&EnergyTerm::fileLabel,
                                                               termValuesOfDynamics(eRstHW1RS),
                                                               totals));
}

}  // namespace

// The nine totals go to engTraTotalPlaces. They include eGeoRst and lambTR, which the snapshot and
// final files do not carry.
std::array<EngLine, nEngTraLines> engTraLines(const MdOutValues& v) {
  const Enforceft& t = enforceft;
  const EngLine totals[] = {{"eGeoRst  :", t.eGeoRst}, {"eGeoDef  :", t.eGeoDef},
                            {"eCOUL    :", t.eCOUL},   {"eSolvTot :", enforcef03.eSolvTot},
                            {"ePOTENT  :", t.ePOTENT}, {"kinEng   :", t.kinEng},
                            {"Temp(K)  :", t.tempT0},  {"lambTR   :", v.lambTR},
                            {"engTotal :", t.engTotal}};
  return reportLines<&TermLines::tra, engTraTotalPlaces>(&EnergyTerm::label,
                                                         termValuesOfDynamics(v.eRstHW1RS), totals);
}

void writeEngLines(int unit, const char* layout, std::span<const EngLine> lines) {
  // Each line is written with the same layout, so every label must be as wide as the layout's
  // a-field.
  for (const EngLine& l : lines) writeFmt(unit, layout, l.label, l.value);
}

void writeLigLines(int unit, bool withHb128) {
  const MdLigEnergies& e = mdlig01.e;
  const EngLine head[] = {{"eVbondDefLG:", e.eVbondDefLG}, {"eVangDefLG :", e.eVangDefLG},
                          {"eImpDefLG  :", e.eImpDefLG},   {"eTorsDefLG :", e.eTorsDefLG},
                          {"engVDWR1LG :", e.engVDWR1LG}};
  const EngLine tail[] = {{"engCOULR1LG:", e.engCOULR1LG}, {"engCOULR2LG:", e.engCOULR2LG},
                          {"restr1EngLG:", e.restr1EngLG}, {"eRstHW1MLLG:", e.eRstHW1MLLG},
                          {"eGeoDefLG  :", e.eGeoDefLG},   {"engCOULLG  :", e.engCOULLG},
                          {"engSolvLG  :", e.engSolvLG},   {"engPOTENTLG:", e.engPOTENTLG}};
  writeEngLines(unit, fmtLigLine, head);
  // The hb128 energy goes between the head and tail lines and only when asked for, with a label
  // four characters wider than the others.
  if (withHb128) writeFmt(unit, "(a14,f14.5)", "hBHxYeng128Lg:", e.hBHxYeng128Lg);
  writeEngLines(unit, fmtLigLine, tail);
}

void writeLigBlock(int unit, const char* tag, bool withHb128) {
  // A ligand block is framed by "########", the caller's tag line and "$ENDLIG".
  writeLine(unit, "########");
  writeLine(unit, tag);
  writeLigLines(unit, withHb128);
  writeLine(unit, "$ENDLIG");
}

namespace {

// The "$nstep:" and "$nRecPDB:" header lines and the energy block of the structure files.
void writeStructureHead(int unit, int nstepShown, const MdOutValues& v) {
  // The step shown is the caller's count: the global step for a snapshot, nstepTotal for the final
  // file.
  writeFmt(unit, fmtStepHead, "$nstep:  ", nstepShown);
  writeFmt(unit, fmtCounter, "$nRecPDB:", filedat10.nRecPdb);
  writeFmt(unit, "(a8,2x,a6)", "$ENERGY: ", " :Kcal");
  writeEngFileLines(unit, v.eRstHW1RS);
}

}  // namespace

bool atomWritten(int i) {
  // Outside ligand docking every atom is written. When docking, only atoms whose residue name
  // equals that of the first ligand atom are written, so any residue sharing that name also
  // passes.
  if (option_par2.doLigDock != 1) return true;
  return pdbinfo2.resName[i] == pdbinfo2.resName[liginfo03.atomInLigList[1]];
}

namespace {

// Both records carry the step count and the time of the run, which run on over the calls
// (the annealing stages, a restart).
void writeXYZtraRecords(int unit, int nstepGlobal, float dt) {
  // All 3·natom coordinate values, taken from the 1-based arrays.
  const int n = 3 * pdbinfo3a.natom;
  writeLine(unit, "$XYZTRA");
  // The time in ps is the global step count times dt.
  writeFmt(unit, fmtTraStep, "$nstep:", nstepGlobal, float(nstepGlobal) * dt, " (ps)");
  writeFmt(unit, "(a45,a25)", xyzColumns1, xyzColumns2);
  print9r(unit, n, mdatxyz.atomXYZmd);
  writeLine(unit, "END ");
  writeLine(unit, "$VELTRA");
  writeFmt(unit, fmtTraStep, "#nstep:", nstepGlobal, float(nstepGlobal) * dt, " (ps)");
  writeFmt(unit, "(a45,a25)", xyzColumns1, xyzColumns2);
  // The velocity record holds atomVelm, the half-step velocity, which is the same array the final
  // file writes.
  print9r(unit, n, mdatvel.atomVelm);
  writeLine(unit, "END ");
}

void writeSnapshotFile(int nstep, int nstepGlobal, const MdOutValues& v) {
  const int nRec = filedat10.nRecPdb;
  // nRecPdb has already been raised by writeMdOutputStep, so the file name carries this output
  // step's number. The name is built from the result file's base name.
  const std::string name = numberedPdbName(filedat06.pdbResFile.trimmed(), nRec, "nRecPdb");
  const int unit = kanal05.kanalPDBtra;
  // Each snapshot opens its own file on kanalPDBtra and closes it before returning.
  openFinalUnit(unit, name);
  writeFmt(unit, fmtSnapRemark, "REMARK: Md result : MdTime(ps):", float(nstepGlobal) * v.dt);
  writeStructureHead(unit, nstepGlobal, v);
  if (v.ligSelFlag == 1) writeLigBlock(unit, "$ENELIG:");
  writeFmt(unit, "(a12)", "REMARK: PDB:");
  for (int c = 1; c <= pdbinfo3e.nCha; ++c) {
    for (int i = pdbinfo3e.startAtInCha[c]; i <= pdbinfo3e.stopAtInCha[c]; ++i)
      if (atomWritten(i)) writePdbAtom(unit, i, mdatxyz.atomXYZmd);
    writePdbTer(unit, c);
  }
  writeLine(unit, "END   ");
  // The bridging-water writer is an optional callback and is skipped when absent.
  if (v.bridgingWaters != nullptr) v.bridgingWaters();
  // statusCount goes up once per snapshot written; the count appears on the error channel with the
  // record number.
  status00.statusCount += 1;
  writeFree(kanal00.kanalErr, status00.statusTag, status00.statusCount, status00.statusRunLabel,
            " mdSnap : ", nRec, " is wrote ...");
  writeMdProgress("mdRun", nstep, v.nstepCall, double(nstepGlobal) * double(v.dt), enforceft.tempT0,
                  enforceft.ePOTENT, v.dt, v.wallStart);
  closeUnit(unit);
}

}  // namespace

std::string numberedPdbName(std::string_view base, int n, std::string_view what) {
  // The count is checked first, so a number above 9999 stops the run before any name is built.
  checkNumberedFileCount(what, n);
  Text<4> digits;
  // digits receives the four characters of n that are placed between the base name and ".pdb".
  conv_numb_to_char00n(n, digits);
  // One trailing ".pdb" is dropped so the extension is not doubled. Example: base "run.pdb" keeps
  // "run".
  const size_t keep = base.ends_with(".pdb") ? base.size() - 4 : base.size();
  std::string name = std::string(base.substr(0, keep)) + std::string(digits.view()) + ".pdb";
  // Names are cut to 60 characters, the same length the final file name is cut to.
  if (name.size() > 60) name.resize(60);
  return name;
}

void writePdbAtom(int unit, int i, const float* xyz, const float* vel) {
  const float* x = at3(xyz, i);
  // Without velocities, the line ends with charge and element; with velocities, they take that
  // place.
  if (vel == nullptr) {
    writeFmt(unit, fmtPdbAtom, "ATOM  ", pdbinfo3a.atomNumb[i], pdbNameColumns(pdbinfo2.atomName[i]),
             pdbinfo2.resName[i], pdbinfo2.atomChain[i], pdbinfo3a.resNumb[i], x[1], x[2], x[3],
             pdbinfo3a.atomCharge0[i], pdbElementSymbol(pdbinfo2.atomName[i], pdbinfo2.resName[i]));
    return;
  }
  const float* u = at3(vel, i);
  writeFmt(unit, fmtPdbAtomVel, "ATOM  ", pdbinfo3a.atomNumb[i], pdbNameColumns(pdbinfo2.atomName[i]),
           pdbinfo2.resName[i], pdbinfo2.atomChain[i], pdbinfo3a.resNumb[i], x[1], x[2], x[3],
           u[1], u[2], u[3]);
}

void writePdbTer(int unit, int c) {
  // The TER line carries the index of the chain's last atom.
  writeFmt(unit, "(A6,I5)", "TER   ", pdbinfo3e.stopAtInCha[c]);
}

void writeEngTraHeader(float tempStart, int NTV) {
  const int unit = kanal05.kanalEngtra;
  writeFmt(unit, "(a8)", "$ENERGY:");
  if (NTV == 0) writeFmt(unit, "(a30,f8.2)", "#NEV ansamble TempInitial(K): ", tempStart);
  if (NTV == 1)
    writeFmt(unit, "(a30,f8.2)", "#NTV ansamble TempTarget(K):  ", tempStart);
  else
    writeFmt(unit, "(a30,f8.2)", "#ENV ansamble TempRInit(K):  ", tempStart);
}

void writeMdOutputStep(int nstep, int nstepGlobal, const MdOutValues& v) {
  // The energy terms are checked before anything of this step is written.
  checkEnergyTerms("dynamics", nstepGlobal, v);
  const Enforcef1& f1 = enforcef1;
  const Enforceft& ft = enforceft;
  writeFmt(kanal00.kanalRunOut, "(a57,i10,f8.1,5f8.1,2f7.1)",
           "mdRunE:nts,Tmd(K),ePot,eDef,eVDW,eCL,eSol,eRstA1,eRstM1: ", nstepGlobal, ft.tempT0,
           ft.ePOTENT, ft.eGeoDef, f1.engVDWR1, ft.eCOUL, enforcef03.eSolvTot, f1.eRstH1At,
           f1.eRstHW1ML);
  // Raised here, before writeSnapshotFile reads it as the file number and writes it in the
  // $nRecPDB header.
  filedat10.nRecPdb += 1;
  if (option_par.OPT_mdXYZtra != 0) writeXYZtraRecords(kanal05.kanalXYZtra, nstepGlobal, v.dt);

  const int eng = kanal05.kanalEngtra;
  writeLine(eng, "$ENERGY:");
  // Besides the step and time, each record carries the target temperature of that step.
  writeFmt(eng, fmtEngStep, "#nstep:", nstepGlobal, float(nstepGlobal) * v.dt,
           " (ps)", " tgT(K):", v.tempTarget);
  writeEngTraLines(eng, v);
  writeLine(eng, "$END");
  if (v.ligSelFlag == 1) writeLigBlock(eng, "$ENGLIG:");
  writeSnapshotFile(nstep, nstepGlobal, v);
}

void writeMdFinalFile(int ntimeMX, int /*nstep*/, int nstepTotal, const MdOutValues& v) {
  // Coordinates and velocities are both checked before the final file is opened.
  checkAtomVectors("dynamics", nstepTotal, "coordinate", mdatxyz.atomXYZmd, pdbinfo3a.natom);
  checkAtomVectors("dynamics", nstepTotal, "velocity", mdatvel.atomVelm, pdbinfo3a.natom);
  const int unit = kanal05.kanalPDBfin;
  openFinalUnit(unit, filedat06.pdbFinFile.trimmed().substr(0, 60));
  // Rewinding makes the final file hold only this write, even when the unit was written before.
  rewindUnit(unit);
  writeFmt(unit, fmtFinalRemark, "REMARK: Md result Tuvrak03:ntimeMX:", ntimeMX,
           " MdTime(ps):", float(nstepTotal) * v.dt);
  writeStructureHead(unit, nstepTotal, v);
  writeFmt(unit, "(a30)", "- - - - - - - - - - - - - - - -");
  const Engtra03& a = engtra03;
  writeFmt(unit, "(a19,i8)", "AVERAGE over nSnap:", engtra01.nSnap);
  if (engtra01.nSnap > 0) {  // averages over no snapshot are not written
    const char* const a14 = "(a14,f14.5)";
    const char* const a17 = "(a17,f14.5)";
    writeFmt(unit, a14, "eVDWR1TraAv    :", a.eVDWR1TraAv);
    writeFmt(unit, a14, "eVDWR1TraSd    :", a.eVDWR1TraSd);
    writeFmt(unit, a14, "eCOULTraAv     :", a.eCOULTraAv);
    writeFmt(unit, a14, "eCOULTraSd     :", a.eCOULTraSd);
    writeFmt(unit, a17, "eHBHxY128TraAv :", a.eHBHxY128TraAv);
    writeFmt(unit, a17, "eHBHxY128TraSd :", a.eHBHxY128TraSd);
    writeFmt(unit, a14, "eSolvTotAv     :", a.eSolvTotAv);
    writeFmt(unit, a14, "eSolvTotSd     :", a.eSolvTotSd);
    writeFmt(unit, a14, "engPOTTraAv    :", a.engPOTTraAv);
    writeFmt(unit, a14, "engPOTTraSd    :", a.engPOTTraSd);
    writeFmt(unit, a14, "tempT0traAv    :", a.tempT0traAv);
    writeFmt(unit, a14, "tempT0traSd   :", a.tempT0traSd);
  }
  if (v.ligSelFlag == 1) writeLigBlock(unit, "$ENELIG:");
  writeFmt(unit, "(a12)", "REMARK: PDB:");
  // The final file carries atomVelm velocities on each ATOM line, the half-step velocities that a
  // restart takes up again.
  writePdbChains(unit, mdatxyz.atomXYZmd, mdatvel.atomVelm);
  closeUnit(unit);
}

void writePdbChains(int unit, const float* xyz, const float* vel) {
  const int nCha = pdbinfo3e.nCha;
  for (int c = 1; c <= nCha; ++c) {
    const int last = pdbinfo3e.stopAtInCha[c];
    for (int i = pdbinfo3e.startAtInCha[c]; i <= last; ++i)
      if (atomWritten(i)) writePdbAtom(unit, i, xyz, vel);
    // The chain's kind is read from the first three characters of its last atom's residue name.
    const std::string_view res = pdbinfo2.resName[last].view().substr(0, 3);
    // A TER line follows every chain except one ending in HOH or ION; the last chain always gets
    // its TER.
    if ((res != "HOH" && res != "ION") || c == nCha) writePdbTer(unit, c);
  }
  writeLine(unit, "END   ");
}

}  // namespace zx
