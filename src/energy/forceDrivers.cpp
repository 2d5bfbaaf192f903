// initAllForce, initAllForce00, initAllForce01, initAllForceLig: the term sequences of the
// single energy and minimisation, of the dynamics start, of the fast dynamics level (the
// first three over the rows of the term table) and of the ligand pass.
#include "energy/forceDrivers.h"

#include <algorithm>
#include <string>

#include "energy/angleTerm.h"
#include "energy/bondTerm.h"
#include "energy/energyTerms.h"
#include "energy/improperTerm.h"
#include "energy/nonBondTerms.h"
#include "energy/torsionTerm.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/ligInfo.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "solvation/solventEnForces.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

void clear(int n, const TermSlot& t) {
  t.e = 0.0f;
  std::fill(t.f + 1, t.f + n + 1, 0.0f);
}

void clear(int n, const AtomEnergySlot& t) {
  t.e = 0.0f;
  std::fill(t.f + 1, t.f + n + 1, 0.0f);
}

// Van der Waals, Coulomb zone R1 and hb128 of the driving atoms over a V list, with the
// ligand numbers ligAtomFlag of the ligand pass (allAtVdwEForceR1sc).
void shortRangeTerm(const float* xyz, int nDrive, const int* driveList, const int* listV,
                    const int* startV, const int* countV, const TermSlot& vdw,
                    const TermSlot& coul, const TermSlot& hb, const int* ligAtomFlag) {
  allAtVdwEForceR1sc(xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, nDrive, driveList,
                     pdbinfo3a.resNumb, pdbinfo2.atomBlockName, listV, startV, countV,
                     pair1234.pair14VList, pair1234.startPairL14V, pair1234.nPairL14V,
                     vdwpar12ab.nVDWtype, pdbinfo3a.VDWtype, vdwpar12ab.vdwPar12, vdwparsc.aSC,
                     pairlvdw.rcutV, paircl.rcutC, vdw.e, vdw.f, coul.e, coul.f, hb.e, hb.f,
                     ligAtomFlag);
}

// The row's switch in initAllForce: that of its level.
int levelSwitch(TermLevel level, int shortSwitch, int longSwitch, int solvSwitch) {
  if (level == TermLevel::fast) return shortSwitch;
  return level == TermLevel::medium ? longSwitch : solvSwitch;
}

}  // namespace

AllForceSlots systemForceSlots(float& eRstHW1RS, float* restr1RHWAtForce) {
  AllForceSlots s;
  for (int id = 0; id < nEnergyTerms; ++id) {
    const EnergyTerm& t = energyTerms[id];
    s.e[size_t(id)] = t.energy != nullptr ? t.energy : &eRstHW1RS;
    s.f[size_t(id)] = t.energy != nullptr ? t.force : restr1RHWAtForce;
    s.eAt[size_t(id)] = t.atomEnergy;
  }
  return s;
}

LigForceSlots systemLigSlots(const LigEnergies& lig) {
  Enforcef1& s = enforcef1;
  return LigForceSlots{{lig.eVbondDefLG, s.vbdefForce},
                       {lig.eVangDefLG, s.vAngdefForce},
                       {lig.eImpDefLG, s.impDefForce},
                       {lig.eTorsDefLG, s.torsAngForce},
                       {lig.engVDWR1LG, s.vdwForceR1},
                       {lig.hBHxYeng128Lg, s.hBHxY128force},
                       {lig.engCOULR1LG, s.coulForceR1},
                       {lig.engCOULR2LG, enforcef2.coulForceR2},
                       {lig.restr1EngLG, s.restr1AtForce},
                       {lig.eRstHW1MLLG, s.restr1HWAtForce},
                       {lig.engSolvLG, enforcesolgs.sEn, enforcesolgs.atomSolFr}};
}

void initAllForce(int& fcall, const float* xyz, int shortSwitch, int longSwitch,
                  int solvSwitch, const AllForceSlots& s) {
  const int n = 3 * pdbinfo3a.natom;
  if (fcall == 0)
    for (int id = 0; id < nEnergyTerms; ++id)
      if (energyTerms[id].driver != TermDriver::none) clear(n, s[id]);
  static const TermSet order = inCallOrder(allTerms());
  const TermCall c{xyz, s, solvSwitch == 1};
  for (int k = 0; k < order.n; ++k) {
    const EnergyTerm& t = energyTerms[order.id[size_t(k)]];
    if (t.driver != TermDriver::own) continue;
    if (levelSwitch(t.level, shortSwitch, longSwitch, solvSwitch) != 1) continue;
    if (t.level == TermLevel::slow && option_par.*t.option != 1) continue;
    t.eval(c);
  }
  ++fcall;
}

void initAllForce00(int& fcall) {
  if (fcall != 0) return;
  const int n = 3 * atomMAX;
  for (const EnergyTerm& t : energyTerms) {  // the residue wells are the callers' own
    if (t.energy != nullptr) *t.energy = 0.0f;
    if (t.force != nullptr) std::fill(t.force + 1, t.force + n + 1, 0.0f);
  }
  enforcef01.ePotF1 = 0.0f;
  for (float* f : {enforceft.atomForceTot, enforcef01.atomForceF1, enforcef02.atomForceF2,
                   enforcef03.atomForceF3})
    std::fill(f + 1, f + n + 1, 0.0f);
  fcall = 1;
}

void initAllForce01(int& fcall, const float* fEngWF, const float* xyz, const AllForceSlots& s,
                    float& ePotF1, float* atomForceF1) {
  const int n = 3 * pdbinfo3a.natom;
  const TermSet fast = termsOfLevel(TermLevel::fast);
  if (fcall == 0) {
    for (int k = 0; k < fast.n; ++k) clear(n, s[fast.id[size_t(k)]]);
    clear(n, TermSlot{ePotF1, atomForceF1});
  }
  static const TermSet order = inCallOrder(fast);
  const TermCall c{xyz, s, false};
  for (int k = 0; k < order.n; ++k) {
    const EnergyTerm& t = energyTerms[order.id[size_t(k)]];
    if (t.driver == TermDriver::own) t.eval(c);
  }
  ++fcall;

  // The weighted sums of the fast rows.
  const TermGroups groups = termGroups(fast);
  for (int k = 1; k <= n; ++k)
    atomForceF1[k] = weightedSum(groups, fEngWF, [&](int id) { return s.f[size_t(id)][k]; });
  ePotF1 = weightedSum(groups, fEngWF, [&](int id) { return *s.e[size_t(id)]; });
}

void initAllForceLig(int fcall, const float* xyz, const LigForceSlots& s) {
  const int natom = pdbinfo3a.natom, n = 3 * natom;
  if (fcall == 0) {
    for (const TermSlot* t : {&s.bond, &s.angle, &s.improper, &s.torsion, &s.vdwR1, &s.hb128,
                              &s.coulR1, &s.coulR2, &s.restrAt, &s.restrHW})
      clear(n, *t);
    clear(n, s.solvGS);
  }
  const Ligflag01& lf = ligflag01;
  allAtVbondEforceLig(xyz, lf.ligSelFlag, lf.bond12LigFlag, natom, defgeom12.bond12List12,
                      defgeom12.nbond12, defgeom12.nbond12nH, shake01.shake, defgeom12.bPar,
                      s.bond.e, s.bond.f);
  allAtVangEforceLig(xyz, lf.ligSelFlag, lf.trip123LigFlag, natom, defgeom123.trip123List,
                     defgeom123.nTrip123, defgeom123.angPar, s.angle.e, s.angle.f);
  allAtImpTEforceLig(xyz, lf.ligSelFlag, lf.qImp1234LigFlag, natom,
                     defgeomimp1234.quarImp1234L, defgeomimp1234.nImp1234,
                     defgeomimp1234.impPar, s.improper.e, s.improper.f);
  allAtTorsEforceLig(xyz, lf.ligSelFlag, lf.quar1234LigFlag, natom, defgeom1234.quar1234List,
                     defgeom1234.nQuar1234, defgeom1234.torsPar, defgeom1234.nTorsHarm,
                     s.torsion.e, s.torsion.f);
  s.restrAt.e = 0.0f;
  s.restrHW.e = 0.0f;
  const Liginfo03& lig = liginfo03;
  shortRangeTerm(xyz, lig.nAtomInLig, lig.atomInLigList, lignbondvl.nbpairListVLig,
                 lignbondvl.startnbPairLVLig, lignbondvl.nnbPairLVLig, s.vdwR1, s.coulR1,
                 s.hb128, lig.ligAtomFlag);
  allAtVdwEForceR2(xyz, pdbinfo3a.atomCharge, natom, lig.nAtomInLig, lig.atomInLigList,
                   lignbondcl.nbpairListCLig, lignbondcl.startnbPairLCLig,
                   lignbondcl.nnbPairLCLig, pairlvdw.rcutV, paircl.rcutC, s.coulR2.e,
                   s.coulR2.f);
  if (option_par.OPT_SolvGS == 1)
    solventEnForcesAt(xyz, true, s.solvGS.e, s.solvGS.eAt, s.solvGS.f);
}

}  // namespace zx
