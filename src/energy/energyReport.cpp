// The energy report of the objective function: the "$ENERGY:" block on the run log and the
// energy file with its ligand block and the structure.
#include <cstring>
#include <string_view>

#include "energy/energyTerms.h"
#include "energy/engOptFunct.h"
#include "energy/ligandPass.h"
#include "energy/termTotals.h"
#include "model/input/pdbAtomName.h"
#include "records/energyTotals.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {

namespace {

const char* const fmtEnergyLine = "(a10,f14.5)";
const char* const fmtEnergyLineHb = "(a12,f14.5)";  // the log's "engHb128 :" line
const char* const fmtLigLine = "(a12,f14.5)";
const char* const fmtLigLineHb = "(a14,f14.5)";
const char* const fmtAtomRec = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,7X,F8.5,7X,A2)";
const char* const fmtTerEndRec = "(A6,I5)";

struct EnergyLine {
  const char* label;
  float value;
};
// The places of the totals among the term lines (EnergyTerm::lines.block).
constexpr int blockTotalPlaces[] = {140, 150, 160, 210, 220, 230};

// The labels and values of the last evaluation, in report order: the terms and the totals
// at their places.
auto energyLines(float eRstHW1RS, float atForceMX) {
  const Enforceft& t = enforceft;
  const EnergyLine totals[] = {{"eGeoRst  :", t.eGeoRst}, {"eGeoDef  :", t.eGeoDef},
                               {"eCOUL    :", t.eCOUL},   {"eSolvTot :", enforcef03.eSolvTot},
                               {"ePOTENT  :", t.ePOTENT}, {"atForceMX:", atForceMX}};
  return reportLines<&TermLines::block, blockTotalPlaces>(&EnergyTerm::label,
                                                          termValuesOfSlots(eRstHW1RS), totals);
}

// The lines; the "engHb128 :" line in hbLayout.
void writeEnergyLines(int unit, float eRstHW1RS, float atForceMX, const char* hbLayout) {
  for (const EnergyLine& l : energyLines(eRstHW1RS, atForceMX))
    writeFmt(unit, std::strcmp(l.label, energyTerms[tHb128].label) == 0 ? hbLayout : fmtEnergyLine,
             l.label, l.value);
}

// The ligand pass at the evaluated coordinates and its block in the energy file.
void writeLigandBlock(int unit) {
  MdLigEnergies e{};  // local to the call: the dynamics' ligand record is not touched
  ligandTermsAt(pdbinfoopt.atomXYZopt, e);
  ligandTotals(e, enforcewf.fEngWF, TotalsForm::objective);
  writeFmt(unit, "(a8)", "$ENGLIG:");
  const EnergyLine first[] = {{"eVbondDefLG:", e.eVbondDefLG}, {"eVangDefLG :", e.eVangDefLG},
                              {"eImpDefLG  :", e.eImpDefLG},   {"eTorsDefLG :", e.eTorsDefLG},
                              {"engVDWR1LG :", e.engVDWR1LG},  {"engCOULR1LG:", e.engCOULR1LG}};
  for (const EnergyLine& l : first) writeFmt(unit, fmtLigLine, l.label, l.value);
  writeFmt(unit, fmtLigLineHb, "hBHxYeng128LG:", e.hBHxYeng128Lg);
  const EnergyLine rest[] = {{"engCOULR2LG:", e.engCOULR2LG}, {"restr1EngLG:", e.restr1EngLG},
                             {"eRstHW1MLLG:", e.eRstHW1MLLG}, {"eGeoDefLG  :", e.eGeoDefLG},
                             {"engCOULLG  :", e.engCOULLG},   {"engSolvLG  :", e.engSolvLG},
                             {"engPOTENTLG:", e.engPOTENTLG}};
  for (const EnergyLine& l : rest) writeFmt(unit, fmtLigLine, l.label, l.value);
  writeFmt(unit, "(a7)", "$ENDLIG");
}

// The structure at pdbinfoopt, chain by chain; a chain ending in a water or an ion gets no
// "TER   " record unless it is the last.
void writeStructure(int unit) {
  const Pdbinfo3e& ch = pdbinfo3e;
  const float* xyz = pdbinfoopt.atomXYZopt;
  writeFmt(unit, "(a12)", "REMARK: PDB:");
  for (int c = 1; c <= ch.nCha; ++c) {
    for (int i = ch.startAtInCha[c]; i <= ch.stopAtInCha[c]; ++i) {
      const float* x = at3(xyz, i);
      writeFmt(unit, fmtAtomRec, "ATOM  ", pdbinfo3a.atomNumb[i], pdbNameColumns(pdbinfo2.atomName[i]),
               pdbinfo2.resName[i], pdbinfo2.atomChain[i], pdbinfo3a.resNumb[i], x[1], x[2],
               x[3], pdbinfo3a.atomCharge[i], pdbElementSymbol(pdbinfo2.atomName[i], pdbinfo2.resName[i]));
    }
    const int last = ch.stopAtInCha[c];
    const std::string_view res = pdbinfo2.resName[last].view().substr(0, 3);
    if (c == ch.nCha || (res != "HOH" && res != "ION"))
      writeFmt(unit, fmtTerEndRec, "TER   ", last);
  }
  writeFmt(unit, fmtTerEndRec, "END   ", pdbinfo3a.natom);
}

}  // namespace

void writeEnergyBlock(float eRstHW1RS, float atForceMX) {
  const int unit = kanal00.kanalRunOut;
  writeFmt(unit, "(a8)", "$ENERGY:");
  writeEnergyLines(unit, eRstHW1RS, atForceMX, fmtEnergyLineHb);
  writeFmt(unit, "(a4)", "$END");
}

void writeEnergyFile(float eRstHW1RS, float atForceMX) {
  const int unit = kanal05.kanalPDBfin;
  openFinalUnit(unit, filedat06.pdbOptimFile.trimmed());
  writeEnergyLines(unit, eRstHW1RS, atForceMX, fmtEnergyLine);
  writeFmt(unit, "(a4)", "$END");
  ligflag01.ligSelFlag = option_par.OPT_LigRes == 1 ? 1 : 0;
  if (ligflag01.ligSelFlag == 1) writeLigandBlock(unit);
  writeStructure(unit);
  closeUnit(unit);
}

}  // namespace zx
