// engOptFunct: the total-energy objective function of the single energy, the minimiser and
// the free-energy table.
#include "energy/engOptFunct.h"

#include <cmath>

#include "energy/energyTerms.h"
#include "energy/forceDrivers.h"
#include "energy/hb128Triplets.h"
#include "energy/restraintTerms.h"
#include "energy/termTotals.h"
#include "pairlist/nonbondListVCS.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/termWeight.h"
#include "records/xyzPDBinfo.h"
#include "solvation/surfDielectric.h"
#include "io/status.h"

namespace zx {

namespace {

// This routine's own residue-well restraint slot, alive for the whole run.
struct EngOptRestraint {
  float eRstHW1RS;
  float restr1RHWAtForce[3 * atomMAX + 1];
};
ZX_RECORD(EngOptRestraint, engOptRestraint);

const char* const fmtOptRun = "(a45,6f9.1)";

// g of the moving atoms: minus the weighted sum of the term forces, every row of the term
// table (the residue wells from this routine's slot); returns max |g|.
float formGradient(const float* w, const float* restr1RHWAtForce, float* g) {
  const TermGroups all = termGroups(allTerms());
  const float* force[nEnergyTerms];
  for (int id = 0; id < nEnergyTerms; ++id)
    force[id] = energyTerms[id].force != nullptr ? energyTerms[id].force : restr1RHWAtForce;
  float atForceMX = 0.0f;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    const int a = moveatom.moveAtomList[k];
    for (int c = 1; c <= 3; ++c) {
      const int i = 3 * a - 3 + c;
      const float sum = weightedSum(all, w, [&](int id) { return force[id][i]; });
      float& gk = g[3 * k - 3 + c];
      gk = -sum;
      atForceMX = std::fmax(atForceMX, std::fabs(gk));
    }
  }
  return atForceMX;
}

}  // namespace

void engOptFunct(const float* x, float& f, float* g, int reportFlag, int writeFlag) {
  const float* w = enforcewf.fEngWF;
  writeLog("engOptFunct: starts: * * * * * * * * * * ");
  writeLog("EnergyTerms:fEngWF(*):", std::span<const float>(w + 1, 11));
  writeLog("engOptFunctQZ: nmoveatom :", moveatom.nmoveatom);

  pairlvdw.makeVdW = 1;
  paircl.makeCL = 1;
  pairls.makeSL = 1;
  float* xyz = pdbinfoopt.atomXYZopt;
  for (int k = 1; k <= moveatom.nmoveatom; ++k) {
    float* xa = at3(xyz, moveatom.moveAtomList[k]);
    for (int c = 1; c <= 3; ++c) xa[c] = x[3 * k - 3 + c];
  }
  initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);

  if (option_par.OPT_hBond128 == 1) {
    getHbTripletMoving(xyz);
    setHb128TermWeights();
  }
  initSASdielModLaZ(xyz);
  // The rows outside the drivers (the compactness wall), behind their switches.
  for (const EnergyTerm& t : energyTerms)
    if (t.driver == TermDriver::none && termOn(t)) t.slowTerm(xyz, *t.energy);

  EngOptRestraint& rr = engOptRestraint;
  initAllForce(enforcewf.fcall, xyz, 1, 1, 1,
               systemForceSlots(rr.eRstHW1RS, rr.restr1RHWAtForce));
  storeTotals(totalsOf(termValuesOfSlots(rr.eRstHW1RS), w, TotalsForm::objective),
              TotalsForm::objective);
  // The objective holds the weighted restraint and compactness energies whose forces the
  // gradient holds, so that the line search sees the function it descends.
  const float fObjective = enforceft.ePOTENT + enforceft.eGeoRst;
  const Enforceft& t = enforceft;
  writeFmt(kanal00.kanalRunOut, fmtOptRun, "optRun: ePOT,eDef,eVDWR1,eCOUL,eSolv,eRst: ",
           t.ePOTENT, t.eGeoDef, enforcef1.engVDWR1, t.eCOUL, enforcef03.eSolvTot, t.eGeoRst);

  const float atForceMX = formGradient(w, rr.restr1RHWAtForce, g);
  if (reportFlag == 1) writeEnergyBlock(rr.eRstHW1RS, atForceMX);
  if (writeFlag == 1) writeEnergyFile(rr.eRstHW1RS, atForceMX);
  writeLog("engOptFunc Finish:");
  f = fObjective;  // last: a caller may pass enforceft.ePOTENT itself as f
}

}  // namespace zx
