// The annealing protocol reader and the run summary.
#include <span>
#include <string>

#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "run/inputPar.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// Stage lines carry five reals (widths 10, 8 and three of 6, separated by single blanks); the
// count line is one integer of up to six columns.
const char* const fmtSAstage = "(f10.0,1x,f8.1,1x,3(f6.1,1x))";
const char* const fmtSAcount = "(I6)";
const char* const fmtTimeStep = "(a26,f8.5)";
const char* const summaryRule = "* * * * * * * * * * * * * * * * * * * * * * * ";

// Only the first three characters are compared, so "end", "END" and "ENDING" all stop the reading,
// while "End" does not.
bool isEndMark(const std::string& line) {
  const std::string_view h = std::string_view(line).substr(0, 3);
  return h == "end" || h == "END";
}
// On an empty line line[0] is the string's terminating null, so an empty line is not taken as a
// comment.
bool isComment(const std::string& line) { return line[0] == '!' || line[0] == '#'; }

// Stage rows are 1-based and use values 1 to 5; element 0 of a row is not written.
void writeStage(int k) {
  const float* v = saprot.SAprotcol[k];
  writeFmt(kanal00.kanalRunOut, fmtSAstage, v[1], v[2], v[3], v[4], v[5]);
}

// A protocol value outside what the run can use: the log and "Error:" records name the file,
// the line, the field and the allowed range, then the run stops.
template <class V>
[[noreturn]] void refuseProtocolValue(long lineNo, const char* field, V value, const char* allowed) {
  // Never returns: the message goes to both the run log and the "Error:" record before stopFatal,
  // so callers need no path for going on after a bad value.
  const std::string_view file = saprot.SAprotocolFile.trimmed();
  writeLog("readSAprotocol: ERROR! line", lineNo, " of ", file, ": ", field, " =", value,
           " is outside its range: allowed ", allowed);
  writeErrorRecord(" readSAprotocol: line", lineNo, " of ", file, ": ", field, " =", value,
                   " is outside its range: allowed ", allowed);
  stopFatal();
}

// The fields of one stage: steps, target temperature, soft-core mix and the two hb128 weights.
struct StageField {
  const char* name;
  float min, max;
  const char* allowed;
};
// Row f − 1 holds the bounds of stage value v[f]; both bounds are inclusive, so 0 steps or 2000 K
// pass.
const StageField stageFields[] = {
    {"ntimeMX (steps of the stage)", 0.0f, 1.0e8f, "0 to 100000000 steps"},
    {"tempTg (target temperature)", 0.0f, 2000.0f, "0 to 2000 K"},
    {"vwwSC (soft-core mix)", 0.0f, 1.0f, "0 to 1"},
    {"wfHbBB (hb128 weight, backbone pairs)", 0.0f, 10.0f, "0 to 10"},
    {"wfHbSS (hb128 weight, other pairs)", 0.0f, 10.0f, "0 to 10"},
};

void checkStage(long lineNo, const float* v) {
  for (int f = 1; f <= nSAparMX; ++f) {
    const StageField& sf = stageFields[f - 1];
    // The test is negated rather than written as v < min || v > max so that a NaN, for which every
    // comparison is false, is refused as well.
    if (!(v[f] >= sf.min && v[f] <= sf.max)) refuseProtocolValue(lineNo, sf.name, v[f], sf.allowed);
  }
}

}  // namespace

// Reads the protocol in two passes over one open unit: up to and including the stage-count line,
// then the stage lines that follow it.
void readSAprotocol() {
  const int unit = kanal01.kanalSAprot;
  openUnit(unit, saprot.SAprotocolFile.view(), "old");
  saprot.nSAparMX = nSAparMX;
  saprot.nSAstep = 0;
  saprot.nSAstepRead = 0;
  std::string line;
  // In this pass every line read is echoed to the log, comments included. An end mark before any
  // count line leaves nSAstep at 0, which the check after the loop refuses.
  while (readLine(unit, line, 80)) {
    writeLog(line);
    if (isEndMark(line)) break;
    if (isComment(line)) continue;
    // The first line that is neither an end mark nor a comment is taken as the count, and the loop
    // stops right after it.
    readFmtRec(unit, line, fmtSAcount, saprot.nSAstep);
    if (saprot.nSAstep > nSAstepMAX || saprot.nSAstep <= 0)
      refuseProtocolValue(unitLineNumber(unit), "nSAstep (the stage count)", saprot.nSAstep,
                          "1 to nSAstepMAX = 50");
    break;
  }
  // A count out of range has already stopped the run inside the loop, so this branch is reached
  // only when the file ended, or met its end mark, before a count line.
  if (saprot.nSAstep > nSAstepMAX || saprot.nSAstep <= 0) {  // no count line
    writeLog("ERROR!!: nSAstep .gt. nSAstepMAX!!", saprot.nSAstep);
    writeErrorRecord(" readSAprotocol: ", saprot.SAprotocolFile.trimmed(),
                     " has no stage-count line");
    stopFatal();
  }
  int k = 0;
  while (readLine(unit, line, 80)) {
    if (isEndMark(line)) break;
    if (isComment(line)) continue;
    // Lines beyond the count end the reading: with a count of 3, a fourth stage line makes k 4 and
    // breaks, and that line and any later ones are not read.
    if (++k > saprot.nSAstep) break;
    float* v = saprot.SAprotcol[k];
    readFmtRec(unit, line, fmtSAstage, v[1], v[2], v[3], v[4], v[5]);
    // The values are checked right after the parse, so a bad stage stops the run before it is
    // logged or echoed.
    checkStage(unitLineNumber(unit), v);
    writeLog("nSAP=", k);
    writeLog(line);
    writeStage(k);
  }
  // k can exceed the count by one after the break on an extra line, hence the minimum. A count of
  // 3 with five lines gives k = 4 and 3 stages read; with two lines, k = 2 and the warning below
  // names stage 3.
  saprot.nSAstepRead = k < saprot.nSAstep ? k : saprot.nSAstep;
  if (saprot.nSAstepRead < saprot.nSAstep)
    writeLog("SimAnnProtocol: WARNING! stages", saprot.nSAstepRead + 1, " to", saprot.nSAstep,
             " of", saprot.nSAstep, " have no line: their values are 0 (0 steps, 0 K)");
  writeLog("SimAnnProtocol: loaded");
  writeLog("nSAstep : ", saprot.nSAstep);
  writeFmt(kanal00.kanalRunOut, "(a40)", "ntimeMX, tempTg, vwwSC wfHbBB wfHbSS: ");
  // The stages are listed again below the header, only those that had a line.
  for (int s = 1; s <= saprot.nSAstepRead; ++s) writeStage(s);
  closeUnit(unit);
}

// Lists the run's settings on the run log between two rules, reading the shared option and
// parameter records without changing them. Some lines depend on switches: the bath temperature
// only with NTV 1, epsConstR only when coulEnVar is 2, the water shell only with explicit water,
// and the stages only with OPT_VOVO.
void writeRunSummary() {
  const OptionPar& o = option_par;
  writeLog(summaryRule);
  writeLog("MD Statistics:");
  writeLog("");
  writeLog("MD initial Temp(K)      :", enforceft.tempT0);
  if (mdrungv.NTV == 1) {
    writeLog("MD enesemble            :", "NTV: const Temp");
    writeLog("MD bathTemperature(K)   :", mdrungv.bathMDTemp);
  } else {
    writeLog("MD enesemble            :", "NEV: const Energy");
  }
  writeLog("Quintarelle01: paramFile:", "./Quintarelle01.inp");
  writeLog("runMDnstep              :", mdrungv.ntimeMX);
  writeLog("SHAKE                   :", shake01.shake);
  writeLog(" = 0(no),1(H-),2(all bonds) ");
  writeLog("ffParFile               :", filedat01.ffParFile.trimmed());
  writeLog("solvAtmTypeFile         :", solvatgs02.solvAtmTypeFile.trimmed());
  writeLog("solvAtmDatFile          :", solvatgs02.solvAtmDatFile.trimmed());
  writeLog("OPT_LoopMD              :", logical(o.OPT_LoopMD));
  writeLog("OPT_fullProtMD          :", logical(o.OPT_fullProtMD));
  writeLog("coulVar_OPT             :", coulpar01.coulEnVar);
  if (coulpar01.coulEnVar == 2) writeLog("cReps_OPT(epsConstR)    :", coulpar01.epsConstR);
  writeLog("SoftCoreVDW(Coul) aSC   :", vdwparsc.aSC);
  writeLog("cutOff rcutV,rcutC(A)   :", pairlvdw.rcutV, paircl.rcutC);
  // fEngWF is 1-based, so the span starts one past the array's start and covers weights 1 to 11.
  writeLog("termWeights fEngWF(1-11):", std::span<const float>(enforcewf.fEngWF + 1, 11));
  writeLog("hb128 weight (hBond128) :", hb128_04.hB128WfScaleALL);
  writeLog("OPT_SolvateExWat        :", logical(o.OPT_SolvateExWat));
  if (o.OPT_SolvateExWat == 1) writeLog("ExplicitWaterShell      :", solvbox01.dSHELL);
  writeLog("OPT_SolvGS              :", logical(o.OPT_SolvGS));
  writeLog("ihydrPhSolv             :", solvatgs03.ihydrPhSolv);
  writeLog("hydrPHsolv+ (kcal/m)    :", solvatgs03.atomHydPhSolv);
  writeLog("OPT_harmAt1PosRst       :", logical(o.OPT_harmAt1PosRst));
  writeLog("restr1AtConst (kcal/A^2):", restr1inf01.restr1AtConst);
  writeLog("OPT_HW1MolPosRst        :", logical(o.OPT_HW1MolPosRst));
  writeLog("restr1MHWConst(kcal/A^2):", restr1hw01.restr1MHWConst);
  writeLog("OPT_VOVO                :", logical(o.OPT_VOVO));
  if (o.OPT_VOVO == 1) {
    writeLog("SAprotocolFile          :", saprot.SAprotocolFile);
    writeLog("nSAstep                 :", saprot.nSAstep);
    // Only stages read from the file are listed, each with its step count and target temperature.
    for (int s = 1; s <= saprot.nSAstepRead; ++s)
      writeLog("ntimeMX, tempTg(K)                : ", saprot.SAprotcol[s][1],
               saprot.SAprotcol[s][2]);
  }
  writeLog("xyzTraFile              :", filedat06.xyzTraFile);
  writeLog("engTraFile              :", filedat06.engTraFile);
  writeLog("pdbResFile              :", filedat06.pdbResFile);
  writeLog("runMDnstepMAX           :", mdrungv.ntimeMX);
  // The time step goes through a fixed format so it shows five decimals instead of the default
  // float output.
  writeFmt(kanal00.kanalRunOut, fmtTimeStep, "mdTimeStep(ps)          :", mdrungv.mdTimeStep);
  writeLog("updateR1PList after n   :", mdrungv.updateR1PL);
  writeLog("updateR2PList after n   :", mdrungv.updateR2PL);
  writeLog("md MTS  ntimeF1(stepDt) :", mdrungv.ntimeF1);
  writeLog("md MTS  ntimeF2(*F1)    :", mdrungv.ntimeF2);
  writeLog("md MTS  ntimeF3(*F2)    :", mdrungv.ntimeF3);
  writeLog("pdbFile                 :", pdbinfo1.pdbFile);
  if (o.OPT_LoopMD == 1) writeLog("LoopStartEndFile        :", filedat04.moveRes);
  if (o.OPT_EssModeAnalys == 1)
    writeLog("Do EssModeAnalysis on:",
             Text<60>(protbb00.essModeAtSet == 2 ? "Prot BackBone Atoms" : "CA"));
  writeLog(summaryRule);
  writeLog("");
  writeLog("inputMDSApar: Done!: ");
}

}  // namespace zx
