// SHAKE: bond-length constraints on the coordinates made by a dynamics step.
// Coordinate arrays are (3, atomMAX) arrays, flat and 1-based (slot 0 unused), read through
// at3; per-atom arrays are 1-based.
#pragma once

namespace zx {

// The bond list that SHAKE reads (the bond list of the topology): bonds 1..nbond, of which
// 1..nbondNoH contain no hydrogen; atoms of bond b at pairs[2b−1], pairs[2b]; its reference
// length b0 (Å) at bondPar[2b].
struct ShakeBondSet {
  int nbond = 0, nbondNoH = 0;
  const int* pairs = nullptr;
  const float* bondPar = nullptr;
};

// Corrects xyzNew (coordinates at t+dt) in place so that every constrained bond has its
// length b0, moving along the bond vectors of xyzRef (coordinates at t), mass-weighted.
// mode 0 (or below): nothing; 1: the bonds with hydrogen, nbondNoH+1..nbond; 2 or more: all
// bonds. nShBond = the number of constrained bonds (more than nShBondMX stops the run).
// Sweeps run until every correction component of a sweep is within tol (Å); after iterMax
// sweeps shakeOK = 0 and the run goes on ("Shake exeeds maxNumb Iterations:" on the run
// log), otherwise shakeOK = 1. Fills shbondvec at the first sweep. With shift given (a
// (3, atomMAX) array), every correction applied to an atom is also added to it, so that the
// caller has the whole displacement SHAKE made, free of the rounding of the coordinates.
void shakeBonds(int mode, int nbond, int nbondNoH, int& nShBond, const int* pairs,
                const float* bondPar, int iterMax, float tol, const int* mvFlag,
                const float* mass, const float* xyzRef, float* xyzNew, int& shakeOK,
                float* shift = nullptr);

// The number of bonds that mode constrains of a list of nbond bonds whose first nbondNoH
// contain no hydrogen: 0 (mode 0 or below), nbond − nbondNoH (mode 1) or nbond.
int shakeBondCount(int mode, int nbond, int nbondNoH);

// More than nShBondMX constrained bonds stop the run ("shakeBond : ERROR low nShBondMX
// param:" on the run log, the count and the capacity in the error record).
void checkShakeCapacity(int nShBond);

// One bond: s = xI − xJ (new positions), a = b0² − |s|², b = s·r with the reference vector r
// of bondVec[1..5] (r, |r|², b0²); g = (a/(2b))/(massI + massJ); dI = massJ·g·r,
// dJ = −massI·g·r. Both atoms moving (movI, movJ = 1): each takes its share; one moving: it
// takes the whole correction; neither: no change. At iter 1 a constraint without real
// solution (b²/|r|² + a < 0) stops the run; so does b = 0 with a ≠ 0 (no direction to
// correct along), while b = 0 with a = 0 is no correction. xI, xJ, dI, dJ are 1-based 3-views;
// ok = 1.
void shakeOneBond(int iter, int movI, int movJ, float massI, float massJ, float* xI, float* xJ,
                  const float* bondVec, float* dI, float* dJ, int& ok);

}  // namespace zx
