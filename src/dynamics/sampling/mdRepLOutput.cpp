/*
 * Writes the three kinds of replica-exchange output: the energy record of a trajectory output
 * step, replica 1's final file and a replica's start file. All three are built from shared groups
 * of lines: the head energies, the Coulomb pair, the restraint rows taken from the term table, and
 * a tail. The three outputs differ only in where the hb128 line sits and in which extra lines
 * appear. Every value is read from the global energy records (enforcef1, enforcef2, enforceft,
 * mdslow01, engtra03), so a caller must have filled them for the current step before writing.
 */
#include "dynamics/sampling/mdRepLOutput.h"

#include <string>

#include "energy/energyTerms.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/numbText.h"

namespace zx {
namespace {

const char* const fmtEngLine = "(a10,f14.5)";
const char* const fmtHb128Line = "(a12,f14.5)";
const int repLFinalUnit = 43;

// The energy lines shared by the trajectory record and the final file, "eVbondDef:" to
// "engCOULR2:"; the hb128 line comes before them in the trajectory record and after them in
// the final file.
void writeHeadLines(int unit) {
  const Enforcef1& f1 = enforcef1;
  const EngLine lines[] = {{"eVbondDef:", f1.eVbondDef}, {"eVangDef :", f1.eVangDef},
                           {"eImpDef  :", f1.eImpDef},   {"eTorsDef :", f1.eTorsDef},
                           {"engVDWR1 :", f1.engVDWR1}};
  writeEngLines(unit, fmtEngLine, lines);
}

void writeCoulombLines(int unit) {
  const EngLine lines[] = {{"engCOULR1:", enforcef1.engCOULR1},
                           {"engCOULR2:", enforcef2.engCOULR2}};
  writeEngLines(unit, fmtEngLine, lines);
}

// The restraint lines: the restraint and compactness rows of the term table by their replica
// places ("restr1Eng:" to "eCompcEng:"), those with the caller's slot (the residue wells,
// eRstHW1RS) only where the caller gives its value.
void writeRestraintLines(int unit, const float* eRstHW1RS) {
  // The rows are taken in their replica report order (TermLines::repl), so the order of lines
  // matches across trajectory records, final files and start files.
  const TermSet rows = inReportOrder(restraintRows(), &TermLines::repl);
  // Slot terms, which have no energy pointer of their own, all take the caller's value, or 0 when
  // none is given.
  const TermValues v = termValuesOfSlots(eRstHW1RS != nullptr ? *eRstHW1RS : 0.0f);
  for (int k = 0; k < rows.n; ++k) {
    const int id = rows.id[size_t(k)];
    // A slot row is written only when the caller supplies its value, so the start file (nullptr)
    // has fewer restraint lines than the trajectory record and the final file.
    if (energyTerms[id].energy == nullptr && eRstHW1RS == nullptr) continue;
    writeFmt(unit, fmtEngLine, energyTerms[id].repLabel, v[size_t(id)]);
  }
}

// The restraint lines, "eGeoDef  :" to "Temp(K)  :", then lambTR (trajectory record only) and
// "engTotal :".
void writeTailLines(int unit, const MdOutValues& v, bool withLambTR) {
  const Enforceft& ft = enforceft;
  writeRestraintLines(unit, &v.eRstHW1RS);
  const EngLine lines[] = {
      {"eGeoDef  :", ft.eGeoDef},
      {"engCOUL  :", ft.eCOUL},         {"engSolv  :", mdslow01.eSolvGS},
      {"engPOTENT:", ft.ePOTENT},       {"kinEng   :", ft.kinEng},
      {"Temp(K)  :", ft.tempT0}};
  writeEngLines(unit, fmtEngLine, lines);
  // lambTR appears only in trajectory records; the final file goes straight from Temp(K) to
  // engTotal.
  if (withLambTR) writeFmt(unit, fmtEngLine, "lambTR   :", v.lambTR);
  writeFmt(unit, fmtEngLine, "engTotal :", ft.engTotal);
}

// The averages and standard deviations were accumulated in engtra03 by the dynamics output steps;
// nSnap is only printed here.
void writeAverages(int unit, int nSnap) {
  const Engtra03& a = engtra03;
  writeFmt(unit, "(a30)", "- - - - - - - - - - - - - - - -");
  writeFmt(unit, "(a19,i8)", "AVERAGE over nSnap:", nSnap);
  const EngLine a14[] = {{"engVDWR1TraAv:", a.eVDWR1TraAv}, {"engVDWR1TraSd:", a.eVDWR1TraSd},
                         {"engCOULTraAv :", a.eCOULTraAv},  {"engCOULTraSd :", a.eCOULTraSd}};
  const EngLine a17[] = {{"enghBHxY128TraAv:", a.eHBHxY128TraAv},
                         {"enghBHxY128TraSd:", a.eHBHxY128TraSd}};
  const EngLine a14b[] = {{"engMolSolAv:", a.eSolvTotAv},   {"engMolSolSd:", a.eSolvTotSd},
                          {"engPOTTraAv  :", a.engPOTTraAv}, {"engPOTTraSd  :", a.engPOTTraSd},
                          {"tempT0traAv  :", a.tempT0traAv}, {"tempT0traSd  :", a.tempT0traSd}};
  writeEngLines(unit, "(a14,f14.5)", a14);
  writeEngLines(unit, "(a17,f14.5)", a17);
  writeEngLines(unit, "(a14,f14.5)", a14b);
}

}  // namespace

// The step line gives nstepGlobal and its time nstepGlobal·dt. For example, 5000 steps at dt =
// 0.002 gives 10.0 ps.
void writeRepLEngRecord(int unit, int nstepGlobal, const MdOutValues& v) {
  writeFmt(unit, "(a8)", "$ENERGY: ");
  writeFmt(unit, fmtEngStep, "#nstep:", nstepGlobal, float(nstepGlobal) * v.dt,
           " (ps)", " tgT(K):", v.tempTarget);
  writeHeadLines(unit);
  // In the trajectory record the hb128 line comes before the Coulomb lines; the final and start
  // files place it elsewhere.
  writeFmt(unit, fmtEngLine, "engHb128 :", enforcef1.engHb128);
  writeCoulombLines(unit);
  writeTailLines(unit, v, true);
  writeFmt(unit, "(a4)", "$END ");
}

std::string repLFinalFileName(int nRec, const char* routine) {
  const std::string_view fin = filedat06.pdbFinFile.trimmed();
  // The last four characters are dropped as an extension, so a shorter name would leave nothing
  // meaningful to build on.
  if (fin.size() < 4) {
    writeLog(std::string(routine) + ": ERROR! final-file name pdbFinFile \"" + std::string(fin) +
             "\" is shorter than 4 characters: replica 1's final files are named from it");
    writeErrorRecord(" " + std::string(routine) + ": final-file name pdbFinFile \"" +
                     std::string(fin) + "\" is shorter than 4 characters");
    stopFatal();
  }
  Text<4> digits;
  conv_numb_to_char00n(nRec, digits);
  // For example, pdbFinFile "run1.pdb" with nRec = 12 gives "run1.0001.0012.pdb".
  std::string name = std::string(fin.substr(0, fin.size() - 4)) + ".0001." +
                     std::string(digits.view()) + ".pdb";
  // The name is cut to 60 characters so that it fits the Text<60> logged by writeRepLFinalFile.
  if (name.size() > 60) name.resize(60);
  return name;
}

void writeRepLFinalFile(int ntimeMX, int nstep, int nstepTotal, int nRec, int nSnap,
                        const MdOutValues& v) {
  const std::string name = repLFinalFileName(nRec, "mdRunRpL");
  const Text<60> name60(name);
  writeLog("mdRunRepLica:pdbFinFile=", filedat06.pdbFinFile);
  writeLog("mdRunRepLica:nLfilePdb =", int(filedat06.pdbFinFile.trimmed().size()));
  writeLog("mdRunRepLica: fileFinPdbN=", name60);
  // kanal05.kanalPDBfin is set to unit 43 first, so the unit recorded in kanal05 is the one that
  // is actually written.
  kanal05.kanalPDBfin = repLFinalUnit;
  const int unit = kanal05.kanalPDBfin;
  openUnit(unit, name, "unknown");
  // The rewind makes the writing start at the beginning of the file, replacing any earlier
  // content.
  rewindUnit(unit);
  writeFmt(unit, fmtFinalRemark, "REMARK: Md result Tuvrak03:ntimeMX:", ntimeMX,
           " MdTime(ps):", float(nstep) * v.dt);
  writeFmt(unit, fmtStepHead, "$nstep:  ", nstepTotal);
  writeFmt(unit, "(a9,i7)", "$nRecPDB:", nRec);
  writeFmt(unit, "(a8,2x,a6)", "$ENERGY: ", " :Kcal");
  writeHeadLines(unit);
  writeCoulombLines(unit);
  writeFmt(unit, fmtHb128Line, "hBHxYeng128:", enforcef1.engHb128);
  writeTailLines(unit, v, false);
  writeAverages(unit, nSnap);
  if (v.ligSelFlag == 1) writeLigBlock(unit, "$ENELIG:", false);
  writeFmt(unit, "(a12)", "REMARK: PDB: ");
  // The half-step velocities atomVelm are written with the coordinates, as in mdRun's final file,
  // so that a restart can continue this replica's run.
  writePdbChains(unit, mdatxyz.atomXYZmd, mdatvel.atomVelm);
  closeUnit(unit);
}

void writeRepLStartFile(const std::string& name) {
  const Enforcef1& f1 = enforcef1;
  const Enforceft& ft = enforceft;
  const Mdrungv& g = mdrungv;
  // The unit comes from kanal05.kanalPDBtra, so the caller must set it before calling this.
  const int unit = kanal05.kanalPDBtra;
  openUnit(unit, name, "unknown");
  // The time and step are those of the last dynamics call (mdrungv.nstep·mdTimeStep), not of a
  // replica counter.
  writeFmt(unit, fmtSnapRemark, "REMARK: Md result : MdTime(ps):", float(g.nstep) * g.mdTimeStep);
  writeFmt(unit, fmtStepHead, "$nstep:  ", g.nstep);
  writeFmt(unit, "(a9,f8.1)", "$ tgT(K):", g.bathMDTemp);
  writeFmt(unit, "(a8,2x,a6)", "$ENERGY: ", " :Kcal");
  writeHeadLines(unit);
  writeFmt(unit, fmtHb128Line, "hBHxYeng128:", f1.engHb128);
  writeCoulombLines(unit);
  writeRestraintLines(unit, nullptr);
  const EngLine lines[] = {
      {"eGeoDef  :", ft.eGeoDef},       {"engCOUL  :", ft.eCOUL},
      {"engSolv  :", mdslow01.eSolvGS}, {"engPOTENT:", ft.ePOTENT},
      {"kinEng   :", ft.kinEng},        {"Temp(K)  :", ft.tempT0},
      {"engTotal :", ft.engTotal}};
  writeEngLines(unit, fmtEngLine, lines);
  // Whether the ligand block is written depends on the global ligflag01 flag, not on an
  // MdOutValues value as in the final file.
  if (ligflag01.ligSelFlag == 1) {
    writeFmt(unit, "(a8)", "########");
    writeFmt(unit, "(a8)", "$ENELIG: ");
    writeLigLines(unit);
  }
  writeFmt(unit, "(a12)", "REMARK: PDB: ");
  writePdbChains(unit, mdatxyz.atomXYZmd);
  closeUnit(unit);
}

}  // namespace zx
