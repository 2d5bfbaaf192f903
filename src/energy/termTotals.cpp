#include "energy/termTotals.h"

#include "records/energyTotals.h"
#include "records/runOptions.h"
#include "records/termWeight.h"

namespace zx {

EnergyTotals totalsOf(const TermValues& v, const float* w, TotalsForm form) {
  const auto value = [&](int id) { return v[size_t(id)]; };
  const auto total = [&](const TermSet& set) { return weightedSum(set, w, value); };
  TermSet geoDef = termsOfTotal(TermTotal::geoDef);
  TermSet restraints = termsOfTotal(TermTotal::restraint);
  TermSet solvation = termsOfTotal(TermTotal::solvation);
  if (form != TotalsForm::objective) restraints = withoutTerm(restraints, tRestrRHW);
  if (form == TotalsForm::replica) {
    geoDef = withoutTerm(geoDef, tTorsion);
    solvation = TermSet{{tSolvGS}, 1};
  }
  EnergyTotals s{};
  s.eGeoDef = total(geoDef);
  s.eGeoRst = total(joined(restraints, termsOfTotal(TermTotal::compact)));
  s.eCOUL = total(termsOfTotal(TermTotal::coul));
  s.eSolvTot = total(solvation);
  const float eVdw = total(termsOfTotal(TermTotal::vdw));
  const float eHb = total(termsOfTotal(TermTotal::hb128));
  switch (form) {
    case TotalsForm::objective:
      s.ePOTENT = eVdw + s.eGeoDef + s.eCOUL + s.eSolvTot + eHb;
      break;
    case TotalsForm::dynamics:
      s.ePOTENT = eVdw + s.eGeoDef + s.eCOUL + eHb + s.eSolvTot;
      break;
    case TotalsForm::replica:
      s.ePOTENT = total(TermSet{{tTorsion}, 1}) + s.eGeoDef + eVdw + s.eCOUL + s.eSolvTot + eHb;
      break;
  }
  return s;
}

float solvationSum(const TermValues& v) {
  return plainSum(inReportOrder(termsOfTotal(TermTotal::solvation), &TermLines::tra),
                  [&](int id) { return v[size_t(id)]; });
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
  storeTotals(totalsOf(termValuesOfDynamics(0.0f), enforcewf.fEngWF, form), form);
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
