// The exchange step of replica exchange: for each pair of neighbouring temperature slots, from
// the top of the ladder down, two separate Metropolis moves that copy a configuration one slot
// down or up, its velocities scaled to the new temperature.
#include <algorithm>
#include <cmath>

#include "dynamics/sampling/repLControl.h"
#include "dynamics/sampling/replicaExchange.h"
#include "math/random.h"
#include "records/replicaEx.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

const float kB = 0.002f;              // kcal/(mol·K)
const float tempCorrPerAtom = 0.00075f;  // kcal/(mol·K) per atom
const int OPT_minEngSnap = 1;         // the exchange compares the minima of the cycle
const int OPT_eTempCorr = 1;          // with the temperature correction

// A move of probability p: accepted at p >= 1 without a draw, else when a uniform u <= p.
bool acceptMove(float p) {
  if (p >= 1.0f) return true;
  random(randg01.randNumb, randg01.randSeed);
  return randg01.randNumb <= p;
}

// n3 values of slot `from` of the states into slot `to` of the new states, velocities × vScale.
void copySlot(int from, int to, int n3, float vScale) {
  const float* x = repl020.xyzRepL + n3 * (from - 1);
  const float* v = repl020.velRepL + n3 * (from - 1);
  float* xNew = repl021.xyzRepLnew + n3 * (to - 1);
  float* vNew = repl021.velRepLnew + n3 * (to - 1);
  for (int k = 1; k <= n3; ++k) {
    xNew[k] = x[k];
    vNew[k] = v[k] * vScale;
  }
}

}  // namespace

void doRepLMCexch(int& nMCexCycle) {
  requireRepLCycle("doRepLMCexch", "exchange cycle", nMCexCycle);
  const int nRepL = repl012.nRepLica;
  const int n3 = 3 * pdbinfo3a.natom;
  const int nState = n3 * nRepL;
  std::copy(repl020.xyzRepL + 1, repl020.xyzRepL + 1 + nState, repl021.xyzRepLnew + 1);
  std::copy(repl020.velRepL + 1, repl020.velRepL + 1 + nState, repl021.velRepLnew + 1);
  const int nMDsimCycle = repl002.nMDsimCycle;
  writeLog("doRepLMCexch: START * * * * * * * * *");
  writeLog("doRepLMCexch: nMCexCycle=", nMCexCycle);
  writeLog("doRepLMCexch: nMDsimCycle=", nMDsimCycle);
  writeLog("OPT_minEngSnap,OPT_eTempCorr :", logical(OPT_minEngSnap), logical(OPT_eTempCorr));

  const int base = 2 * nRepL * (nMCexCycle - 1);
  const float invKB = 1.0f / kB;
  for (int i = nRepL; i >= 2; --i) {
    const int j = i - 1;
    const float Ti = repl012.tempRepL[i], Tj = repl012.tempRepL[j];
    const float dT = Ti - Tj;
    const float eDelt0 = repl043.mdEngRepL0MixMin[i][repLCol::engPOTENT1] -
                         repl043.mdEngRepL0MixMin[j][repLCol::engPOTENT1];
    const float eCorrT = dT * tempCorrPerAtom * float(pdbinfo3a.natom);
    const float eDelt1 = eDelt0 - eCorrT;
    const float delta = std::fabs(1.0f / Tj - 1.0f / Ti) * eDelt1 * invKB;
    const float pDown = delta > 0.0f ? std::exp(-delta) : 1.0f;
    const float pUp = delta < 0.0f ? std::exp(delta) : 1.0f;
    repl030.expDeltaExch[base + 2 * i - 1] = pDown;
    repl030.expDeltaExch[base + 2 * i] = pUp;
    writeLog("doRepLMCexch: nR->nR-1, nRpL=", i);
    writeLog("doRepLMCexch: tempi->tempj:", Ti, Tj);
    writeLog("doRepLMCexch: eDelt0,eDelt1,eCorrT (kcal/mol):", eDelt0, eDelt1, eCorrT);
    writeLog("doRepLMCexch: ei-ej=beta*Deltaij:", delta);
    const int eAvCycle = nRepLEng * nRepL * (nMDsimCycle - 1);
    writeLog("doRepLMCexch: eAvShifti,eAvShiftj:", nRepLEng * (i - 1) + eAvCycle,
             nRepLEng * (j - 1) + eAvCycle);
    const bool down = acceptMove(pDown);
    const bool up = acceptMove(pUp);
    writeLog("doRepLMCexch: expDeltaij,expDeltaji:", pDown, pUp);
    writeLog("doRepLMCexch: doRepLexchij =", logical(down));
    writeLog("doRepLMCexch: doRepLexchji =", logical(up));
    const int xShifti = n3 * (i - 1), xShiftj = n3 * (j - 1);
    if (xShifti + n3 > nRepLstateMX) {
      writeLog("doRepLMCexch:ERROR! xShifti + na3 LARGE!:", xShifti + n3);
      stopFatal();
    }
    const float scaleVij = std::sqrt(Ti / Tj);
    writeLog("doRepLMCexch: xShifti,xShiftj,scaleVij:", xShifti, xShiftj, scaleVij);
    writeLog("doRepLMCexch: nTimeStepRepL(nRpL):", repl010.nTimeStepRepL[i]);
    if (down) {
      repl030.doRepLexch[base + 2 * i - 1] = 1;
      copySlot(i, j, n3, 1.0f / scaleVij);
    }
    if (up) {
      repl030.doRepLexch[base + 2 * i] = 1;
      copySlot(j, i, n3, scaleVij);
    }
  }
  std::copy(repl021.xyzRepLnew + 1, repl021.xyzRepLnew + 1 + nState, repl020.xyzRepL + 1);
  std::copy(repl021.velRepLnew + 1, repl021.velRepLnew + 1 + nState, repl020.velRepL + 1);
  writeLog("doRepLMCexch: nMCcycleL:", nMCexCycle);
  writeLog("doRepLMCexch: nMDstep DONE - - - - - - -");
}

}  // namespace zx
