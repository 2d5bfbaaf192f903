#include "dynamics/sampling/simAnnealing.h"

#include <algorithm>
#include <span>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "energy/hb128Triplets.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/termWeight.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

const char* const saStars = "* * * * * * * * * * * * * * * * * * * * ";
const float aSCv1 = 0.65f;   // soft-core parameter at v = 1: the usual cores
const float aSCv0 = 0.975f;  // at v = 0: cores reaching almost to the van der Waals minimum

void writeProtocol(int nStage, int nPar, const float (*table)[nSAparMX + 1]) {
  writeLog(saStars);
  writeLog("simAnnealing: Start");
  writeLog("nStep:", nStage, " nSAparMX:", nPar, " SAprotcol[nStep,Tmd,aSCore,hB128,Coul]:");
  for (int s = 1; s <= nStage; ++s)
    writeLog("nS:", s, std::span<const float>(table[s] + 1, size_t(std::min(nPar, nSAparMX))));
  writeLog(saStars);
}

// The stage's means of its stored snapshots, plain averages of the rows of engTra; the
// spreads are 0. A stage that stored no snapshot has nothing to average: its means stay 0.
void stageAverages() {
  Engtra03& a = engtra03;
  a.eVDWR1TraAv = a.eVDWR1TraSd = a.eCOULTraAv = a.eCOULTraSd = 0.0f;
  a.engPOTTraAv = a.engPOTTraSd = a.eSolvTotAv = a.eSolvTotSd = 0.0f;
  a.tempT0traAv = a.tempT0traSd = a.eHBHxY128TraAv = a.eHBHxY128TraSd = 0.0f;
  const int n = engtra01.nSnap;
  if (n <= 0) {
    writeLog("simAnnealing: WARNING! no snapshot stored in this stage (fewer steps than nwtra):"
             " its averages are 0");
    return;
  }
  for (int s = 1; s <= n; ++s) {
    const float* row = engtra02.engTra[s];
    a.engPOTTraAv += row[engTraCol::ePOTENT];
    a.eVDWR1TraAv += row[engTraCol::engVDWR1];
    a.eCOULTraAv += row[engTraCol::eCOUL];
    a.tempT0traAv += row[engTraCol::tempT0];
    a.eHBHxY128TraAv += row[engTraCol::engHb128];
    a.eSolvTotAv += row[engTraCol::solvSum];
  }
  const float rn = float(n);
  a.engPOTTraAv /= rn;
  a.eVDWR1TraAv /= rn;
  a.eCOULTraAv /= rn;
  a.tempT0traAv /= rn;
  a.eHBHxY128TraAv /= rn;
  a.eSolvTotAv /= rn;
}

void writeStageAverages() {
  const Engtra03& a = engtra03;
  writeLog("Average Eng over nSnapTra:", engtra01.nSnap);
  writeLog("engPOTENTTraAv: ", a.engPOTTraAv);
  writeLog("engVDWR1TraAv :", a.eVDWR1TraAv);
  writeLog("engCOULTraAv  :", a.eCOULTraAv);
  writeLog("hBHxYeng128TraAv:", a.eHBHxY128TraAv);
  writeLog("engMolSolAv:", a.eSolvTotAv);
  writeLog("tempT0traAv:", a.tempT0traAv);
}

}  // namespace

void checkSAstageCount() {
  if (saprot.nSAstep <= nSAstepMAX) return;
  writeLog("ERROR!!: nSAstep .gt. nSAstepMAX!!");
  writeStatus(1, " simulated annealing starts ...");
  writeErrorRecord(" (-sa saProtocol file) has too many stages ! ");
  stopFatal();
}

float saSoftCore(float v) {
  const float s = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  return s * aSCv1 + (1.0f - s) * aSCv0;
}

void simAnnealing(int nStage, int nPar, const float (*table)[nSAparMX + 1]) {
  writeProtocol(nStage, nPar, table);
  Mdrungv& g = mdrungv;
  float* w = enforcewf.fEngWF;
  for (int j = 1; j <= nStage; ++j) {
    // Each stage goes on from the step count of the run (g.nstepTotal, which every dynamics
    // call raises by its steps), so the steps and times of the stages run on.
    const float* stage = table[j];
    g.ntimeMX = int(stage[1]);
    float T2 = stage[2];
    vdwparsc.aSC = saSoftCore(stage[3]);
    w[wHb128Back] = stage[4];
    w[wHb128Side] = stage[5];
    setHb128TermWeights();

    g.openTraFile = 0;
    if (j == 1 && option_par.OPT_doZOvu == 0) {
      g.bathMDTemp = saStartTemp;
      initMDStart(g.bathMDTemp);
      g.openTraFile = 1;
    }
    g.NTV = 1;
    g.writeTraFile = 1;
    g.closeTraFile = 0;
    float T1 = g.bathMDTemp;

    writeLog("simAnnealing: step:", j);
    writeFmt(kanal00.kanalRunOut, "(a22,i10,a13,2f8.2)", "MD step to be done:", g.ntimeMX,
             " T1->T2(K):", T1, T2);
    mdRun(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1, g.ntimeF2,
          g.ntimeF3, g.mdTimeStep, T1, T2, g.bathMDTau, g.NTV, g.openTraFile, g.writeTraFile,
          g.nwtra, g.closeTraFile);
    g.bathMDTemp = T2;
    writeLog("simAnnealing: step:", j, " FINISH!");
    stageAverages();
    writeStageAverages();
  }
  writeLog(saStars);
  writeLog("ff-variable simAnnealing: Finish");
  writeLog(saStars);
}

}  // namespace zx
