#include "dynamics/analysis/freeEnergyTable.h"

#include <algorithm>

#include "dynamics/md/mdRun.h"
#include "dynamics/analysis/modeAnalysis.h"
#include "energy/engOptFunct.h"
#include "energy/termTotals.h"
#include "math/molrotate.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {
namespace {

const char* const fmtRow = "(i5,2x,5f9.1)";
const char* const fmtSums = "(a7,5f9.1)";

// Generalized Born, the bridging waters and the hydrophobic term on, the Gaussian shell off
// with its slots cleared: its last energy and forces must not enter the sums.
void fixSolvationTerms() {
  OptionPar& o = option_par;
  o.OPT_SolvGBorn = 1;
  o.OPT_SolvWbrg = 1;
  o.OPT_SolvSAShp = 1;
  o.OPT_SolvGS = 0;
  Enforcesolgs& gs = enforcesolgs;
  gs.eSolvGS = 0.0f;
  std::fill(gs.sEn + 1, gs.sEn + atomMAX + 1, 0.0f);
  std::fill(gs.atomSolFr + 1, gs.atomSolFr + 3 * atomMAX + 1, 0.0f);
}

void clearSums() {
  Engtra03& a = engtra03;
  for (float* v : {&a.engPOTTraAv, &a.engPOTTraSd, &a.eVDWR1TraAv, &a.eVDWR1TraSd, &a.eCOULTraAv,
                   &a.eCOULTraSd, &a.eHBHxY128TraAv, &a.eHBHxY128TraSd, &a.eSolvTotAv,
                   &a.eSolvTotSd})
    *v = 0.0f;
}

// Snapshot s into the working set, the objective's coordinates and the packed moving atoms;
// one evaluation with both reports.
void evaluateSnapshot(int s, int natom) {
  const int len = 3 * natom;
  const float* x = xyztra04.snapXYZ + size_t(len) * size_t(s - 1);
  std::copy(x + 1, x + len + 1, pdbinfo4.atomXYZ + 1);
  sasdat00.nSAScall = 0;
  pairlvdw.ncallNBPL = 0;
  initSwap01(natom, pdbinfo4.atomXYZ, pdbinfoopt.atomXYZopt);
  for (int k = 1; k <= moveatom.nmoveatom; ++k)
    for (int c = 1; c <= 3; ++c)
      at3(moveatom2.moveAtomXYZ, k)[c] = at3(pdbinfo4.atomXYZ, moveatom.moveAtomList[k])[c];
  float f = 0.0f;  // ePOTENT + eGeoRst; the table takes ePOTENT
  engOptFunct(moveatom2.moveAtomXYZ, f, enforceft.atomForceTot, 1, 1);
  writeStatus(1, freeRec(" snapXYZ :", s, " energy calculation done ..."));
}

// Row s of the energy table and the running statistics of the five tabulated energies.
void storeSnapshot(int s) {
  const float eSolv = solvationSum(termValuesOfSlots(0.0f));
  mdEnergyRow(s, eSolv);
  mdEnergyMeans(s, eSolv);
}

void writeTable(int unit, int nSnap) {
  writeFmt(unit, "(a27)", "#ENERGY TERMS vs snapShot  ");
  writeFmt(unit, "(a50)", "# is     ePot     eVDW     eCOL     eHbond   eSOLV ");
  for (int s = 1; s <= nSnap; ++s) {
    const float* r = engtra02.engTra[s];
    namespace c = engTraCol;
    writeFmt(unit, fmtRow, s, r[c::ePOTENT], r[c::engVDWR1], r[c::eCOUL], r[c::engHb128],
             r[c::solvSum]);
  }
  const Engtra03& a = engtra03;
  writeFmt(unit, fmtSums, "#aver: ", a.engPOTTraAv, a.eVDWR1TraAv, a.eCOULTraAv,
           a.eHBHxY128TraAv, a.eSolvTotAv);
  writeFmt(unit, fmtSums, "#sdev: ", a.engPOTTraSd, a.eVDWR1TraSd, a.eCOULTraSd,
           a.eHBHxY128TraSd, a.eSolvTotSd);
  writeFree(unit, "");
  // The entropy term under its label: −T·S, so that G below is ⟨ePOT⟩ plus it.
  writeFmt(unit, "(a20,f9.1)", "essEntropy(-T*S) = ", -a.essEntropyTS);
  writeFmt(unit, "(a20,f9.1,a9)", "mdTraFreeEng     = ", a.mdTraFreeEng, " kcal/mol");
}

}  // namespace

void mdFreeEnergy01() {
  const int natom = pdbinfo3a.natom;
  const int nSnap = engtra01.nSnap;
  writeStatus(1, " freeEnergy01 for mdTra start ...");
  writeLog("mdFreeEnergy01 start: ");
  writeLog("nSnap:", nSnap);
  if (nSnap <= 0) {
    writeLog("mdFreeEnergy01: WARNING! no snapshot stored by the last dynamics call:"
             " the free-energy table is skipped");
    return;
  }
  filedat09.engTableFile = molPrefixedName<60>("engTable.dat", ".engTable.dat");
  const int unit = kanal05.kanalEngTable;
  openUnit(unit, filedat09.engTableFile.trimmed(), "unknown");

  fixSolvationTerms();
  clearSums();
  Engtra03& a = engtra03;
  a.essEntropyTS = modexyz03.essModeEntropyT;
  for (int s = 1; s <= nSnap; ++s) {
    evaluateSnapshot(s, natom);
    storeSnapshot(s);
  }
  a.mdTraFreeEng = a.engPOTTraAv - a.essEntropyTS;
  snapshotRmsd(natom, nSnap, "freeEnergy01: iSnap atomXYZRmsdTra:");
  writeTable(unit, nSnap);
  closeUnit(unit);
}

}  // namespace zx
