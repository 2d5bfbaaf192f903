// The moving segments (loops): residue ranges from the moving-residue file, the atoms of
// every loop, loop after loop, and the anchor atoms around them.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nLoopMAX = 20;           // loops
constexpr int natomInLoopMAX = 5000;   // entries of atomInLoopList (at most natomInLoopMAX - 6 used)
constexpr int nAnchorAtomMAX = 10000;  // anchor atoms (at most nAnchorAtomMAX - 6 used)

struct Loopinfo {
  int nLoop;
  int nAtomInLoop;
  int resEndLoop[2 * nLoopMAX + 1];  // first and last residue index of loop l at [2l-1], [2l]
  int atomInLoopList[natomInLoopMAX + 1];
  int nAnchorAtom;
  int anchorAtomList[nAnchorAtomMAX + 1];
  float anchorAtomXYZ[3 * nAnchorAtomMAX + 1];  // at3(anchorAtomXYZ, k)[1..3], Å
  int startAtInLoop[nLoopMAX + 2];  // first position of loop l in atomInLoopList; (1) = 1
  int stopAtInLoop[nLoopMAX + 1];   // last position of loop l
  int nMoveLoop;                    // loops whose atoms move (= nLoop)
  int moveLoopList[nLoopMAX + 1];
  int loopAux[nLoopMAX + 1];        // cleared with the loop lists; never read
};
ZX_RECORD(Loopinfo, loopinfo);

}  // namespace zx
