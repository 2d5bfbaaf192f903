/*
 * Forms the weighted energy totals from per-term values, each as a weighted sum over the
 * term-table rows that termsOfTotal assigns to it, with the form deciding which rows drop out and
 * the order in which the parts of ePOTENT are added. storeTotals copies a result into enforceft
 * and enforcef03, and storeDynamicsTotals chains the dynamics values, totalsOf and storeTotals.
 * ligandTotals builds the same sums from the ligand twins into MdLigEnergies.
 */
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
  // The residue-well restraint counts only in the objective form.
  if (form != TotalsForm::objective) restraints = withoutTerm(restraints, tRestrRHW);
  // In the replica form torsions leave eGeoDef and are added to ePOTENT on their own, and the
  // solvation total is the Gaussian shell alone.
  if (form == TotalsForm::replica) {
    geoDef = withoutTerm(geoDef, tTorsion);
    solvation = TermSet{{tSolvGS}, 1};
  }
  EnergyTotals s{};
  s.eGeoDef = total(geoDef);
  // eGeoRst joins the compactness rows to the restraints; none of its terms enter ePOTENT.
  s.eGeoRst = total(joined(restraints, termsOfTotal(TermTotal::compact)));
  s.eCOUL = total(termsOfTotal(TermTotal::coul));
  s.eSolvTot = total(solvation);
  const float eVdw = total(termsOfTotal(TermTotal::vdw));
  const float eHb = total(termsOfTotal(TermTotal::hb128));
  // The three cases add the same parts in different orders; swapping operands changes the
  // single-precision result in its last bit.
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

float replicaRestraintSum(const TermValues& v) {
  return plainSum(withOwnSlot(restraintRows()), [&](int id) { return v[size_t(id)]; });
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
  // Because the replica form skips this store, enforcef03.eSolvTot keeps whatever an earlier
  // non-replica store left in it.
  if (form != TotalsForm::replica) enforcef03.eSolvTot = t.eSolvTot;
}

void storeDynamicsTotals(TotalsForm form) {
  // The residue-well argument is 0 because that energy is not part of the dynamics totals.
  storeTotals(totalsOf(termValuesOfDynamics(0.0f), enforcewf.fEngWF, form), form);
}

void ligandTotals(MdLigEnergies& e, const float* w, TotalsForm form) {
  TermValues v{};
  // Rows with no ligEnergy member stay 0 from the value-initialised v.
  for (int id = 0; id < nEnergyTerms; ++id)
    if (energyTerms[id].ligEnergy != nullptr) v[size_t(id)] = e.*energyTerms[id].ligEnergy;
  const auto total = [&](const TermSet& set) {
    return weightedSum(withLigandTwin(set), w, [&](int id) { return v[size_t(id)]; });
  };
  TermSet geoDef = termsOfTotal(TermTotal::geoDef);
  if (form == TotalsForm::replica) geoDef = withoutTerm(geoDef, tTorsion);
  e.eGeoDefLG = total(geoDef);
  // Unlike eGeoRst, no compactness set is joined here; the sum is restraintRows alone.
  e.eGeoRstLG = total(restraintRows());
  e.engCOULLG = total(termsOfTotal(TermTotal::coul));
  const float eVdw = total(termsOfTotal(TermTotal::vdw));
  const float eSolv = total(termsOfTotal(TermTotal::solvation));
  const float eHb = total(termsOfTotal(TermTotal::hb128));
  switch (form) {
    case TotalsForm::objective:
      e.engPOTENTLG = eVdw + e.eGeoDefLG + e.engCOULLG + eSolv + eHb;
      break;
    case TotalsForm::dynamics:
      e.engPOTENTLG = eSolv + eVdw + e.eGeoDefLG + e.engCOULLG + eHb;
      break;
    case TotalsForm::replica:
      e.engPOTENTLG =
          eSolv + eVdw + total(TermSet{{tTorsion}, 1}) + e.eGeoDefLG + e.engCOULLG + eHb;
      break;
  }
}

}  // namespace zx
