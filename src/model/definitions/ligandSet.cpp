// readLigInf, initLigAtList, initLigFlag1234: the ligand's residue range, its atoms and
// centre, and the flags of the bonded terms that hold a ligand atom.
#include <algorithm>
#include <string>

#include "model/input/defFile.h"
#include "model/definitions/ligandSet.h"
#include "records/defgeom.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const char* const fmtLigAtom = "(A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3,7X,F8.5,I5)";
const char* const fmtLigCentre = "(a6,1x,i4,2x,a4,13x,3f8.3)";
constexpr int ligFileUnit = 11;  // the unit of the data tables

// The trace record of ligand atom k at the coordinates xyz of the ligand list.
void writeLigAtom(int k, const float* xyz) {
  // k is a position in the ligand list, and xyz is indexed by k rather than by the atom index ia.
  const int ia = liginfo03.atomInLigList[k];
  const float* x = at3(xyz, k);
  writeFmt(kanal00.kanalRunOut, fmtLigAtom, "ATOM  ", pdbinfo3a.atomNumb[ia],
           pdbinfo2.atomName[ia], pdbinfo2.resName[ia], pdbinfo2.atomChain[ia],
           pdbinfo3a.resNumb[ia], x[1], x[2], x[3], pdbinfo3a.atomCharge[ia],
           moveatom.mvFlag[ia]);
}

[[noreturn]] void stopLigCapacity() {
  writeLog("ERROR! initLigAtLis: nAtomInLigMAX too LOW:", nAtomInLigMAX,
           " increase nAtomInLigMAX in ligInfo file!");
  writeErrorRecord(" initLigAtList: the ligand has more than", nAtomInLigMAX,
                   " atoms (capacity nAtomInLigMAX)");
  stopFatal();
}

// 1 when one of the n atoms of a term is a ligand atom.
int holdsLigandAtom(const int* atoms, int n) {
  // ligAtomFlag holds the ligand number, so any positive value marks a ligand atom.
  for (int k = 0; k < n; ++k)
    if (liginfo03.ligAtomFlag[atoms[k]] > 0) return 1;
  return 0;
}

// The flags of count terms of n atoms each (the atoms of term i at list[n·i − n + 1 ..]),
// each term traced as "<label> i <flagLabel> flag <atomsLabel> atoms".
void flagTerms(const int* list, int n, int count, int* flag, const char* label,
               const char* flagLabel, const char* atomsLabel) {
  for (int i = 1; i <= count; ++i) {
    // Terms are packed 1-based. With n = 2 and i = 3, t starts at list + 5, so the atoms are
    // list[5] and list[6].
    const int* t = list + n * i - n + 1;
    flag[i] = holdsLigandAtom(t, n);
    writeLog(label, i, flagLabel, flag[i], atomsLabel, std::span<const int>(t, size_t(n)));
  }
}

}  // namespace

void readLigInf(const Text<60>& file, int ligCap, int& nLig, std::span<int> resEndLig) {
  // Index 0 of the span is not used. A span of 21 entries holds 10 ranges, so cap is the smaller
  // of this and ligCap.
  const int cap = std::min(ligCap, int((resEndLig.size() - 1) / 2));
  // The whole span is cleared, not only the first cap ranges.
  std::fill(resEndLig.begin(), resEndLig.end(), 0);
  nLig = 0;
  const std::string name = defFileName(file.view());
  if (!fileExists(name)) {
    writeLog("ERROR! readLigInf: ligand file ", name, " does not exist");
    writeErrorRecord(" ligand file ", name, " does not exist");
    stopFatal();
  }
  const int unit = ligFileUnit;
  openUnit(unit, name, "old");
  // The lambda writes the capacity message naming the file line, then ends the run.
  readDefResidueRanges("readLigInf", name, unit, "LIGRES", cap, false, nLig, resEndLig, [&] {
    writeLog("ERROR! readLigInf: nLigMAX is LOW!");
    writeErrorRecord(" readLigInf: ", defFileLine(name, unit), ": more than", cap,
                     " LIGRES record (capacity nLigMAX)");
    stopFatal();
  });
  closeUnit(unit);
  writeLog("readLigInf:nLig:", nLig, " ligFile:", file);
  // Only resEndLig[1..2·nLig] is logged.
  writeLog("resEndLig():", std::span<const int>(resEndLig.data() + 1, size_t(2 * nLig)));
}

void initLigAtList() {
  Liginfo03& l = liginfo03;
  std::fill(l.ligAtomFlag, l.ligAtomFlag + atomMAX + 1, 0);
  l.nAtomInLig = 0;
  for (int g = 1; g <= l.nLig; ++g) {
    const int rs = l.resEndLig[2 * g - 1], re = l.resEndLig[2 * g];
    // A last residue before the first gives a ligand with no atoms, and it is skipped.
    if (re < rs) continue;
    // The range runs from the first residue's first atom to the last residue's last atom.
    for (int j = pdbinfo3b.startAtInRes[rs]; j <= pdbinfo3b.stopAtInRes[re]; ++j) {
      // Reaching the capacity stops the run before atom nAtomInLigMAX + 1 is stored.
      if (l.nAtomInLig == nAtomInLigMAX) stopLigCapacity();
      l.atomInLigList[++l.nAtomInLig] = j;
      // If two ranges overlap, the shared atom is listed twice and keeps the later ligand number.
      l.ligAtomFlag[j] = g;
    }
  }

  const int n = l.nAtomInLig;
  float* cnt = ligxyzcg.ligCnt;
  float* abs = ligxyz.atomLigXYZ;
  float* rel = ligxyz.atomLigXYZ0c;
  for (int c = 1; c <= 3; ++c) cnt[c] = 0.0f;
  // With no atoms the centre stays 0, so there is no division by zero.
  if (n > 0) {
    for (int k = 1; k <= n; ++k)
      for (int c = 1; c <= 3; ++c) {
        at3(abs, k)[c] = at3(pdbinfo4.atomXYZ, l.atomInLigList[k])[c];
        cnt[c] += at3(abs, k)[c];
      }
    // For example, three atoms with x = 1, 2 and 6 give a centre x of 3.
    for (int c = 1; c <= 3; ++c) cnt[c] /= float(n);
    for (int k = 1; k <= n; ++k)
      for (int c = 1; c <= 3; ++c) at3(rel, k)[c] = at3(abs, k)[c] - cnt[c];
  }
  // ligCntStart keeps the centre as first built, while ligCnt itself may be updated elsewhere.
  for (int c = 1; c <= 3; ++c) ligxyzcg.ligCntStart[c] = cnt[c];

  writeLog("initLigAtList: nAtomInLig:", n);
  writeFmt(kanal00.kanalRunOut, "(a30)", "ATOM  Lig  XYZ         mvFlag:");
  int nOutside = 0, firstOutside = 0;
  for (int k = 1; k <= n; ++k) {
    writeLigAtom(k, abs);
    const int ia = l.atomInLigList[k];
    // mvFlag comes from the moving-atom set, so that set must be built before this check.
    if (moveatom.mvFlag[ia] > 0) continue;
    writeLog("ERROR!! LigAtom is not in moveAtList!! ia:", ia);
    // Every outside atom is logged and counted, and the first one is kept for the error record.
    if (nOutside++ == 0) firstOutside = ia;
  }
  // The centre record uses a number one past the last ligand atom's index and the name "LGct".
  writeFmt(kanal00.kanalRunOut, fmtLigCentre, "ATOM  ", l.atomInLigList[n] + 1, "LGct", cnt[1],
           cnt[2], cnt[3]);
  writeLog("Lig: atomLigXYZ0c: relative LigCnt:");
  for (int k = 1; k <= n; ++k) writeLigAtom(k, rel);
  writeLog("initLigAtList: Finish:");
  // The stop is deferred until after both traces, so the full lists reach the log first.
  if (nOutside == 0) return;
  writeLog("initLigAtList:eStop: due to ERROR!!");
  writeErrorRecord(" initLigAtList:", nOutside, " ligand atoms are not moving atoms (the first:",
                   firstOutside, "); the ligand must lie inside the moving atoms");
  stopFatal();
}

void initLigFlag1234() {
  Ligflag01& f = ligflag01;
  writeLog("initLigFlag1234 :");
  // The whole flag arrays are cleared, and then only the first count entries of each are set.
  std::fill(std::begin(f.bond12LigFlag), std::end(f.bond12LigFlag), 0);
  std::fill(std::begin(f.trip123LigFlag), std::end(f.trip123LigFlag), 0);
  std::fill(std::begin(f.quar1234LigFlag), std::end(f.quar1234LigFlag), 0);
  std::fill(std::begin(f.qImp1234LigFlag), std::end(f.qImp1234LigFlag), 0);
  // Bonds have 2 atoms per term, angles 3, and torsions and impropers 4 each.
  flagTerms(defgeom12.bond12List12, 2, defgeom12.nbond12, f.bond12LigFlag, "iBond12:",
            " bond12LigFlag(i):", " j12:");
  flagTerms(defgeom123.trip123List, 3, defgeom123.nTrip123, f.trip123LigFlag, "iTrip123:",
            " trip123LigFlag(i):", " j123:");
  flagTerms(defgeom1234.quar1234List, 4, defgeom1234.nQuar1234, f.quar1234LigFlag, "iQuart:",
            " quar1234LigFlag(i):", " j1234:");
  flagTerms(defgeomimp1234.quarImp1234L, 4, defgeomimp1234.nImp1234, f.qImp1234LigFlag,
            "iImpQuart:", " qImp1234LigFlag(i):", " j1234:");
  writeLog("END initLigFlag1234 !");
}

}  // namespace zx
