#include "energy/termTotals.h"

#include "records/energyTotals.h"
#include "records/runOptions.h"
#include "records/termWeight.h"

namespace zx {

TermEnergies termEnergiesOfSlots(float eRstHW1RS) {
  const Enforcef1& s = enforcef1;
  return TermEnergies{.eVbondDef = s.eVbondDef,
                      .eVangDef = s.eVangDef,
                      .eImpDef = s.eImpDef,
                      .eTorsDef = s.eTorsDef,
                      .engVDWR1 = s.engVDWR1,
                      .engCOULR1 = s.engCOULR1,
                      .engCOULR2 = enforcef2.engCOULR2,
                      .engHb128 = s.engHb128,
                      .eRstH1At = s.eRstH1At,
                      .eRstHW1ML = s.eRstHW1ML,
                      .eRstH2At = s.eRstH2At,
                      .eRstHW1RS = eRstHW1RS,
                      .eCompcEng = compef02.eCompcEng,
                      .eSolvGS = enforcesolgs.eSolvGS,
                      .eSolvCav = enforcehpsol01.eSolvCav,
                      .eSolvWbr = enforcefwbrg01.eSolvWbr,
                      .eSolvGBp = enforcegb01.eSolvGBp};
}

TermEnergies termEnergiesOfDynamics() {
  TermEnergies t = termEnergiesOfSlots(0.0f);
  const Mdslow01& m = mdslow01;
  t.eSolvGS = m.eSolvGS;
  t.eSolvCav = m.eSolvCav;
  t.eSolvWbr = m.eSolvWbr;
  t.eSolvGBp = m.eSolvGBp;
  return t;
}

EnergyTotals totalsOf(const TermEnergies& t, const float* w, TotalsForm form) {
  EnergyTotals s{};
  const float bondAngleImp =
      w[wBond] * t.eVbondDef + w[wAngle] * t.eVangDef + w[wImproper] * t.eImpDef;
  const float eTors = w[wTorsion] * t.eTorsDef;
  const float eVdw = w[wVdw] * t.engVDWR1;
  s.eCOUL = w[wCoulR1] * t.engCOULR1 + w[wCoulR2] * t.engCOULR2;
  const float restraints = t.eRstH1At + t.eRstHW1ML + t.eRstH2At;
  if (form == TotalsForm::objective)
    s.eGeoRst = w[wRestraint] * (restraints + t.eRstHW1RS) + w[wSolv] * t.eCompcEng;
  else
    s.eGeoRst = w[wRestraint] * restraints + w[wSolv] * t.eCompcEng;

  switch (form) {
    case TotalsForm::objective:
    case TotalsForm::dynamics:
      s.eGeoDef = bondAngleImp + eTors;
      s.eSolvTot = w[wSolv] * (t.eSolvGS + t.eSolvWbr + t.eSolvCav + t.eSolvGBp);
      if (form == TotalsForm::objective)
        s.ePOTENT = eVdw + s.eGeoDef + s.eCOUL + s.eSolvTot + t.engHb128;
      else
        s.ePOTENT = eVdw + s.eGeoDef + s.eCOUL + t.engHb128 + s.eSolvTot;
      break;
    case TotalsForm::replica:
      s.eGeoDef = bondAngleImp;
      s.eSolvTot = w[wSolv] * t.eSolvGS;
      s.ePOTENT = eTors + s.eGeoDef + eVdw + s.eCOUL + s.eSolvTot + t.engHb128;
      break;
  }
  return s;
}

float solvationSum(const TermEnergies& t) {
  return t.eSolvGS + t.eSolvCav + t.eSolvWbr + t.eSolvGBp;
}

void storeTotals(const EnergyTotals& t, TotalsForm form) {
  Enforceft& ft = enforceft;
  ft.eGeoDef = t.eGeoDef;
  ft.eGeoRst = t.eGeoRst;
  ft.eCOUL = t.eCOUL;
  ft.ePOTENT = t.ePOTENT;
  if (form != TotalsForm::replica) enforcef03.eSolvTot = t.eSolvTot;
}

void storeDynamicsTotals(TotalsForm form) {
  storeTotals(totalsOf(termEnergiesOfDynamics(), enforcewf.fEngWF, form), form);
}

void ligandTotals(MdLigEnergies& e, const float* w, TotalsForm form) {
  const float bondAngleImp =
      w[wBond] * e.eVbondDefLG + w[wAngle] * e.eVangDefLG + w[wImproper] * e.eImpDefLG;
  const float eTors = w[wTorsion] * e.eTorsDefLG;
  const float eVdw = w[wVdw] * e.engVDWR1LG;
  const float eSolv = w[wSolv] * e.engSolvLG;
  e.eGeoRstLG = w[wRestraint] * (e.restr1EngLG + e.eRstHW1MLLG);
  e.engCOULLG = w[wCoulR1] * e.engCOULR1LG + w[wCoulR2] * e.engCOULR2LG;
  switch (form) {
    case TotalsForm::objective:
      e.eGeoDefLG = bondAngleImp + eTors;
      e.engPOTENTLG = eVdw + e.eGeoDefLG + e.engCOULLG + eSolv + e.hBHxYeng128Lg;
      break;
    case TotalsForm::dynamics:
      e.eGeoDefLG = bondAngleImp + eTors;
      e.engPOTENTLG = eSolv + eVdw + e.eGeoDefLG + e.engCOULLG + e.hBHxYeng128Lg;
      break;
    case TotalsForm::replica:
      e.eGeoDefLG = bondAngleImp;
      e.engPOTENTLG = eSolv + eVdw + eTors + e.eGeoDefLG + e.engCOULLG + e.hBHxYeng128Lg;
      break;
  }
}

}  // namespace zx
