// The standalone structure writers: ligand poses of the orientation scan and structures of
// the mode analysis, each with its energies.
#include <string>

#include "dynamics/mdOutput.h"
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

// Writes, chain by chain, the atoms from startAtInCha to stopAtInCha, a TER record after each
// chain and one END after all chains. With ligandOnly, an atom is kept only when its residue name
// equals that of the first ligand atom (atomInLigList[1]), so any other residue of that name is
// written as well.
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

// Overwrites the caller's name with the numbered file name of pose nOrient, so name keeps that
// numbered form after the call. The ligand energy lines go between the $ENELIG header and ENDLIG,
// followed by the ligand atoms at the current dynamics coordinates atomXYZmd.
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

// A nonzero numbered adds nNumber to the file name; otherwise name is used as it stands. nNumber
// also goes into the header line. The file holds the unweighted terms of enforcef1 and of the slow
// records, the weighted totals of enforceft, then every chain at xyz.
void writeMolXYZfile(int numbered, const Text<60>& name, int nNumber, const float* xyz) {
  writeLog("writeMoLEngXyz start: ");
  const std::string file = numbered != 0 ? numberedPdbName(name.trimmed(), nNumber, "nRecMoL")
                                         : std::string(name.trimmed());
  openFinalUnit(poseUnit, file);
  const Enforcef1& f1 = enforcef1;
  const Mdslow01& s = mdslow01;
  const Enforceft& ft = enforceft;
  // There are two label widths: 12-character labels use f12 and 10-character labels use f10. Both
  // write the value in 14 columns with 5 decimals.
  const char* const f12 = "(a12,f14.5)";
  const char* const f10 = "(a10,f14.5)";
  writeLine(poseUnit, "########");
  writeFmt(poseUnit, "(a18,i4)", "$ENELIG: nOrient: ", nNumber);
  writeFmt(poseUnit, f12, "eVbondDef  :", f1.eVbondDef);
  writeFmt(poseUnit, f12, "eVangDef   :", f1.eVangDef);
  writeFmt(poseUnit, f12, "eImpDef    :", f1.eImpDef);
  writeFmt(poseUnit, f12, "eTorsDef   :", f1.eTorsDef);
  writeFmt(poseUnit, f12, "engVDWR1   :", f1.engVDWR1);
  writeFmt(poseUnit, f12, "hBHxYeng128:", f1.engHb128);
  writeFmt(poseUnit, f12, "engCOULR1  :", f1.engCOULR1);
  writeFmt(poseUnit, f12, "engCOULR2  :", enforcef2.engCOULR2);
  writeFmt(poseUnit, f12, "restr1Eng  :", f1.eRstH1At);
  writeFmt(poseUnit, f12, "eRstHW1ML  :", f1.eRstHW1ML);
  writeFmt(poseUnit, f10, "eRstA2Eng:", f1.eRstH2At);
  writeFmt(poseUnit, f10, "eCompcEng:", compef02.eCompcEng);
  writeFmt(poseUnit, f12, "eGeoDef    :", ft.eGeoDef);
  writeFmt(poseUnit, f12, "engCOUL    :", ft.eCOUL);
  writeFmt(poseUnit, f12, "engSolv    :", s.eSolvGS);
  writeFmt(poseUnit, f10, "engSolHP :", s.eSolvCav);
  writeFmt(poseUnit, f10, "bornPolz :", s.eSolvGBp);
  writeFmt(poseUnit, f10, "engSolEFS:", s.eSolvWbr);
  writeFmt(poseUnit, f10, "engSolTot:", enforcef03.eSolvTot);
  writeFmt(poseUnit, f12, "engPOTENT  :", ft.ePOTENT);
  writeFmt(poseUnit, f10, "kinEng   :", ft.kinEng);
  writeFmt(poseUnit, f10, "Temp(K)  :", ft.tempT0);
  writeFmt(poseUnit, f10, "engTotal :", ft.engTotal);
  writeFmt(poseUnit, "(a7)", "$PDBXYZ ");
  writeLine(poseUnit, "REMARK: PDB:");
  writeChains(poseUnit, xyz, false);
  closeUnit(poseUnit);
}

}  // namespace zx
