// The standalone structure writers: ligand poses of the orientation scan and structures of
// the mode analysis, each with its energies.
#include <cstring>
#include <string>

#include "dynamics/md/mdOutput.h"
#include "energy/energyTerms.h"
#include "records/energyTotals.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {
namespace {

// A unit of their own: the energy trajectory may be open on 32 while these are written.
const int poseUnit = 44;

// The places of the totals among the term lines of the pose file (EnergyTerm::lines.pose).
constexpr int poseTotalPlaces[] = {130, 140, 190, 200, 210, 220, 230};

void writeChains(int unit, const float* xyz, bool ligandOnly) {
  const Text<4>* res = pdbinfo2.resName;
  for (int c = 1; c <= pdbinfo3e.nCha; ++c) {
    for (int i = pdbinfo3e.startAtInCha[c]; i <= pdbinfo3e.stopAtInCha[c]; ++i)
      if (!ligandOnly || res[i] == res[liginfo03.atomInLigList[1]]) writePdbAtom(unit, i, xyz);
    writePdbTer(unit, c);
  }
  writeLine(unit, "END   ");
}

}  // namespace

void wrLigEngXyz(Text<60>& name, int nOrient) {
  writeLog("writeLigEngXyz start: ");
  name.set(numberedPdbName(name.trimmed(), nOrient, "nRecLig"));
  openUnit(poseUnit, name.trimmed(), "unknown");
  writeLine(poseUnit, "########");
  writeFmt(poseUnit, "(a18,i4)", "$ENELIG: nOrient: ", nOrient);
  writeLigLines(poseUnit, false);
  writeFmt(poseUnit, "(a7)", "ENDLIG ");
  writeLine(poseUnit, "REMARK: PDB:");
  writeChains(poseUnit, mdatxyz.atomXYZmd, true);
  closeUnit(poseUnit);
}

void writeMolXYZfile(int numbered, const Text<60>& name, int nNumber, const float* xyz) {
  writeLog("writeMoLEngXyz start: ");
  const std::string file = numbered != 0 ? numberedPdbName(name.trimmed(), nNumber, "nRecMoL")
                                         : std::string(name.trimmed());
  openFinalUnit(poseUnit, file);
  // The terms and the totals at their places; each line in the width of its text.
  const Enforceft& ft = enforceft;
  const EngLine totals[] = {{"eGeoDef    :", ft.eGeoDef},  {"engCOUL    :", ft.eCOUL},
                            {"engSolTot:", enforcef03.eSolvTot}, {"engPOTENT  :", ft.ePOTENT},
                            {"kinEng   :", ft.kinEng},     {"Temp(K)  :", ft.tempT0},
                            {"engTotal :", ft.engTotal}};
  const auto lines = reportLines<&TermLines::pose, poseTotalPlaces>(
      &EnergyTerm::poseLabel, termValuesOfDynamics(0.0f), totals);
  writeLine(poseUnit, "########");
  writeFmt(poseUnit, "(a18,i4)", "$ENELIG: nOrient: ", nNumber);
  for (const EngLine& l : lines)
    writeFmt(poseUnit, std::strlen(l.label) == 12 ? "(a12,f14.5)" : "(a10,f14.5)", l.label,
             l.value);
  writeFmt(poseUnit, "(a7)", "$PDBXYZ ");
  writeLine(poseUnit, "REMARK: PDB:");
  writeChains(poseUnit, xyz, false);
  closeUnit(poseUnit);
}

}  // namespace zx
