// initLoopMoveAtList: the moving-atom set of the run and its packed coordinates.
#include "model/definitions/loopSets.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {
namespace {

const char* const fmtMoveHead = "(a21)";
const char* const fmtMoveAtom = "(3i6)";

// This appends at nmoveatom + 1 and marks the atom. The loop branch checks mvFlag first, so an
// atom is listed only once.
void addMovingAtom(int i) {
  ++moveatom.nmoveatom;
  moveatom.moveAtomList[moveatom.nmoveatom] = i;
  moveatom.mvFlag[i] = 1;
}

// Loop m (earlier in the moving list) and loop l share atoms: one warning naming both loops,
// the shared count and the residues of the first and last shared atom.
void warnSharedAtoms(int m, int l) {
  const Loopinfo& lp = loopinfo;
  int n = 0, r1 = 0, r2 = 0;
  // For each atom of loop l, the inner loop stops at its first match in loop m. The count n is
  // therefore the number of positions of l found in m. r1 and r2 come from the first and last of
  // these in l's order.
  for (int p = lp.startAtInLoop[l]; p <= lp.stopAtInLoop[l]; ++p)
    for (int q = lp.startAtInLoop[m]; q <= lp.stopAtInLoop[m]; ++q)
      if (lp.atomInLoopList[p] == lp.atomInLoopList[q]) {
        const int r = pdbinfo3a.resNumb[lp.atomInLoopList[p]];
        if (n++ == 0) r1 = r;
        r2 = r;
        break;
      }
  if (n == 0) return;
  writeLog("WARNING! initMoveAtList: loops", m, " and", l, " overlap:", n, " atoms of residues", r1,
           " to", r2, " move once, in loop", m);
}

}  // namespace

void initLoopMoveAtList(int nMoveLoop, const int* moveLoopList, const OptionPar& opt) {
  const int natom = pdbinfo3a.natom;
  moveatom.nmoveatom = 0;
  // The flags are cleared over 1..natom before either mode sets them.
  for (int i = 1; i <= natom; ++i) moveatom.mvFlag[i] = 0;

  // OPT_LoopMD 0 means full-protein mode: every atom with realAtomFlag 1 moves, in atom order.
  if (opt.OPT_LoopMD == 0) {
    for (int i = 1; i <= natom; ++i)
      if (pdbinfo3c.realAtomFlag[i] == 1) addMovingAtom(i);
  } else {
    for (int e = 1; e <= nMoveLoop; ++e) {
      const int l = moveLoopList[e];
      // Each loop is checked against every earlier loop in the list, so n loops give n(n-1)/2
      // comparisons.
      for (int d = 1; d < e; ++d) warnSharedAtoms(moveLoopList[d], l);
      for (int p = loopinfo.startAtInLoop[l]; p <= loopinfo.stopAtInLoop[l]; ++p) {
        const int i = loopinfo.atomInLoopList[p];
        // A shared atom keeps the position given by the first loop that holds it.
        if (moveatom.mvFlag[i] == 0) addMovingAtom(i);
      }
    }
  }

  // The packed coordinates follow moveAtomList order: moveAtomXYZ entry k belongs to atom
  // moveAtomList[k].
  for (int k = 1; k <= moveatom.nmoveatom; ++k)
    for (int c = 1; c <= 3; ++c)
      at3(moveatom2.moveAtomXYZ, k)[c] = at3(pdbinfo4.atomXYZ, moveatom.moveAtomList[k])[c];

  const int log = kanal00.kanalRunOut;
  writeLog("initMoveAtList:OPT_fullProtMD:", logical(opt.OPT_LoopMD == 0));
  writeLog("initMoveAtList: moveAtomList:nmoveatom:", moveatom.nmoveatom);
  writeFmt(log, fmtMoveHead, "i  iatmove  mvFlag:");
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int i = moveatom.moveAtomList[k];
    writeFmt(log, fmtMoveAtom, k, i, moveatom.mvFlag[i]);
  }
  writeLog("initMoveAtListinit: Finish:");
}

}  // namespace zx
