// inLoopAtomList: the atoms of every loop, loop after loop, and the anchor atoms.
#include <algorithm>

#include "model/definitions/loopSets.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

const char* const fmtLoopAtom = "(i4,1x,i4,2x,a4,1x,a4,1x,i4)";
const char* const fmtAnchorAtom = "(i4,1x,i4,2x,a4,1x,a4,1x,i4,3x,3(f8.3))";
const char* const anchorAtomName[] = {"N   ", "CA  ", "C   "};
constexpr int capacityMargin = 6;  // the lists keep their last 6 slots free

// This writes the loop and its range to both the run log and the error record, then ends the run;
// callers rely on it never returning.
[[noreturn]] void stopLoopRange(int l, int rs, int re, const char* why) {
  writeLog("ERROR!:inLoopAtomList: loop", l, " residues", rs, " to", re, " ", why);
  writeErrorRecord(" movingRes inp file: MOVRES record", l, " residues", rs, " to", re, " ", why);
  stopFatal();
}

// Appends atom j to loop l's atom list.
void addLoopAtom(Loopinfo& loop, int l, int j) {
  // Each append moves the close of loop l and the start of loop l+1 together. Loop 1 ending at
  // position 12 gives stopAtInLoop[1] = 12 and startAtInLoop[2] = 13, so the ranges stay
  // contiguous while atoms are added.
  const int n = loop.nAtomInLoop + 1;
  // The check comes before the store, so no entry beyond natomInLoopMAX - 6 is ever written.
  if (n > natomInLoopMAX - capacityMargin) {
    writeLog("ERROR!:nAtomInLoopMAX small !", n);
    writeLog("increase param natomInLoopMAX in loopInfo");
    stopFatal();
  }
  loop.nAtomInLoop = n;
  loop.stopAtInLoop[l] = n;
  loop.startAtInLoop[l + 1] = n + 1;
  loop.atomInLoopList[n] = j;
}

bool isAnchorName(const Text<4>& name) {
  for (const char* a : anchorAtomName)
    if (name == a) return true;
  return false;
}

// The anchor atoms of residue ir join loop l and the anchor list.
void addAnchorAtoms(Loopinfo& loop, int l, int ir) {
  // A residue's atoms run from its own startAtInRes up to, but not including, the next residue's
  // start.
  for (int j = pdbinfo3b.startAtInRes[ir]; j < pdbinfo3b.startAtInRes[ir + 1]; ++j) {
    // Names are compared as full padded Text<4>, so only "N   ", "CA  " and "C   " qualify. Anchor
    // atoms go into both the loop list and the anchor list.
    if (!isAnchorName(pdbinfo2.atomName[j])) continue;
    addLoopAtom(loop, l, j);
    const int n = loop.nAnchorAtom + 1;
    if (n > nAnchorAtomMAX - capacityMargin) {
      writeLog("ERROR!: nAnchorAtomMX small !", n);
      writeLog("increase param nAnchorAtomMAX in loopInfo");
      stopFatal();
    }
    loop.nAnchorAtom = n;
    loop.anchorAtomList[n] = j;
    // The coordinates are copied at this call, so anchorAtomXYZ keeps the positions of that
    // moment.
    for (int c = 1; c <= 3; ++c) at3(loop.anchorAtomXYZ, n)[c] = at3(pdbinfo4.atomXYZ, j)[c];
  }
}

}  // namespace

void inLoopAtomList(int anchorSwitch, Loopinfo& loop) {
  writeLog("inLoopAtomList : START ");
  writeLog("");
  // Every list and count is reset, so repeated calls rebuild from scratch rather than append.
  loop.nAtomInLoop = 0;
  loop.nAnchorAtom = 0;
  std::fill(std::begin(loop.atomInLoopList), std::end(loop.atomInLoopList), 0);
  std::fill(std::begin(loop.anchorAtomList), std::end(loop.anchorAtomList), 0);
  std::fill(std::begin(loop.startAtInLoop), std::end(loop.startAtInLoop), 0);
  std::fill(std::begin(loop.stopAtInLoop), std::end(loop.stopAtInLoop), 0);
  std::fill(std::begin(loop.loopAux), std::end(loop.loopAux), 0);
  // This keeps the first start at 1 even when there is no loop.
  loop.startAtInLoop[1] = 1;

  const int nres = pdbinfo3b.nres;
  for (int l = 1; l <= loop.nLoop; ++l) {
    const int rs = loop.resEndLoop[2 * l - 1], re = loop.resEndLoop[2 * l];
    if (rs < 1 || re > nres) stopLoopRange(l, rs, re, "lie outside the molecule");
    if (rs > re) stopLoopRange(l, rs, re, "hold no residue");
    // The start is set before the preceding anchors are added, so those anchor atoms head the
    // loop's range.
    loop.startAtInLoop[l] = loop.nAtomInLoop + 1;
    // rs > 1 and re < nres make sure a neighbouring residue exists on that side.
    if (anchorSwitch == 1 && rs > 1) addAnchorAtoms(loop, l, rs - 1);
    for (int ir = rs; ir <= re; ++ir)
      for (int j = pdbinfo3b.startAtInRes[ir]; j < pdbinfo3b.startAtInRes[ir + 1]; ++j)
        addLoopAtom(loop, l, j);
    if (anchorSwitch == 1 && re < nres) addAnchorAtoms(loop, l, re + 1);
    // When nothing was appended, the count stays below the start (for example start 13 with
    // nAtomInLoop still 12), which means the range held no atom.
    if (loop.nAtomInLoop < loop.startAtInLoop[l]) stopLoopRange(l, rs, re, "hold no atom");
  }

  const int log = kanal00.kanalRunOut;
  writeLog("atomInLoopList:nAtomInLoop=", loop.nAtomInLoop);
  for (int k = 1; k <= loop.nAtomInLoop; ++k) {
    const int j = loop.atomInLoopList[k];
    writeFmt(log, fmtLoopAtom, k, j, pdbinfo2.atomName[j], pdbinfo2.resName[j],
             pdbinfo3a.resNumb[j]);
  }
  writeLog("anchorAtomList:nAnchorAtom=", loop.nAnchorAtom);
  for (int k = 1; k <= loop.nAnchorAtom; ++k) {
    const int j = loop.anchorAtomList[k];
    const float* x = at3(loop.anchorAtomXYZ, k);
    writeFmt(log, fmtAnchorAtom, k, j, pdbinfo2.atomName[j], pdbinfo2.resName[j],
             pdbinfo3a.resNumb[j], x[1], x[2], x[3]);
  }
  writeLog("inLoopAtomList : FINISH ");
  writeLog("");
}

}  // namespace zx
