// The replica-exchange set-up: the temperature ladder, one set-up run per replica, the
// replica states, names, units and start files, the seed of the exchange step.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "dynamics/sampling/mdRepLOutput.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/sampling/repLControl.h"
#include "dynamics/sampling/replicaExchange.h"
#include "math/random.h"
#include "records/mdDynamics.h"
#include "records/replicaEx.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "text/numbText.h"

namespace zx {
namespace {

const int repLStartUnit = 34;  // kanal05.kanalPDBtra from the set-up on
const int repLTraUnit0 = 50;   // unit of replica r's energy trajectory: 50 + r

}  // namespace

// The product is formed in long long so that ntimeRepLinit·3·natom·nRepLica cannot overflow before
// the modulus. The seed always lies in 0..99999999 and is 0 when any factor is 0. For example,
// 1000·3·500·8 gives 12000000.
int repLicaSeed(int ntimeRepLinit, int natom, int nRepLica) {
  const long long p = (long long)ntimeRepLinit * 3LL * natom * nRepLica;
  return int(std::llabs(p) % 100000000LL);
}

void initRepLicaSet() {
  writeLog("initRepLica: START * * * * * * * * * *");
  checkRepLicaControl("initRepLica", 0);
  Repl012& L = repl012;
  Repl002& c = repl002;
  Repl010& cnt = repl010;
  // The ladder is geometric with ratio 1 + dTempRepL/tempRepL0, so only the first step equals
  // dTempRepL. For example, T0 = 300 and dT = 10 give 300, 310, 320.33, and so on. All nRepLicaMAX
  // rungs are filled, not just nRepLica.
  L.tempRepL[1] = L.tempRepL0;
  for (int i = 2; i <= nRepLicaMAX; ++i)
    L.tempRepL[i] = L.tempRepL[i - 1] * (L.dTempRepL / L.tempRepL0 + 1.0f);
  // nTimeStepRepL starts at 0, so each replica's set-up run below begins with nstepTotal = 0.
  for (int r = 1; r <= nRepLicaMAX; ++r)
    cnt.nRecPdbRepL[r] = cnt.nStepTraRepL[r] = cnt.nTimeStepRepL[r] = 0;
  c.nSnapMixMdRun = 0;
  std::fill(std::begin(repl030.expDeltaExch), std::end(repl030.expDeltaExch), 0.0f);
  std::fill(std::begin(repl030.doRepLexch), std::end(repl030.doRepLexch), 0);

  Mdrungv& g = mdrungv;
  g.ntimeMX = c.ntimeRepLinit;
  randg01.randSeed = repLicaSeed(c.ntimeRepLinit, pdbinfo3a.natom, L.nRepLica);
  Repl000& names = repl000;
  for (int r = 1; r <= L.nRepLica; ++r) {
    // The generator draws once per replica, before its set-up run.
    random(randg01.randNumb, randg01.randSeed);
    g.nstepTotal = cnt.nTimeStepRepL[r];
    g.NTV = 1;
    // The set-up runs neither write nor close a trajectory.
    g.writeTraFile = 0;
    g.closeTraFile = 0;
    writeLog("initRepLica: mdRun START nRepL:", r, " - - - - - - - - - - ");
    // Start and end temperature are equal, so the bath holds replica r at its own rung throughout
    // the set-up run.
    float tStart = L.tempRepL[r], tEnd = L.tempRepL[r];
    mdRun(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1, g.ntimeF2,
          g.ntimeF3, g.mdTimeStep, tStart, tEnd, g.bathMDTau, g.NTV, g.openTraFile,
          g.writeTraFile, g.nwtra, g.closeTraFile);
    // mdRun leaves its results in mdatxyz, mdatvel and g.nstep, which are read from here on.
    setRepLState(r, mdatxyz.atomXYZmd, mdatvel.atomVel);
    // The bath temperature must be set before writeRepLStartFile, which prints it as the file's "$
    // tgT(K):" line.
    g.bathMDTemp = L.tempRepL[r];
    cnt.nTimeStepRepL[r] = g.nstep;

    Text<4> digits;
    conv_numb_to_char00n(r, digits);
    const std::string rrrr(digits.view());
    // Replica r's energy trajectory gets unit 50 + r; for example, replica 3 uses unit 53.
    names.kanalmdEngRepLtraf[r] = repLTraUnit0 + r;
    names.mdEngRepLtraf[r].set("eMdRepL" + rrrr + ".tra");
    names.mMdRepLPDBf[r].set("mMdRepL" + rrrr);
    // writeRepLStartFile writes on kanal05.kanalPDBtra, so the unit must be set before the call.
    kanal05.kanalPDBtra = repLStartUnit;
    writeRepLStartFile("mMdRepL" + rrrr + ".0000.pdb");
    writeLog("initialized XYZ, Vel, at T(K) = ", L.tempRepL[r]);
    writeLog("file: mdEngRepLtraf(nReP) =", names.mdEngRepLtraf[r]);
    writeLog("kanalmdEngRepLtraf(nReP)=", names.kanalmdEngRepLtraf[r]);
    writeLog("fileHead: mMdRepLPDBf(nReP) = ", names.mMdRepLPDBf[r]);
    writeLog("initRepLica: initEND nRepL:", r);
  }
  writeLog("initRepLica: FINISH!! * * * * * * * * * * ");
  writeLog("* * * * * * * * * * * * * * * * * * * * * ");
}

}  // namespace zx
