// The weighted energy totals, formed in this one place for every caller: the objective
// function, the dynamics drivers, their ligand passes and the energy report. w is
// enforcewf.fEngWF, indexed by TermWeight; energies in kcal/mol. The terms of each total are
// the rows of the term table (energy/energyTerms) that enter it, added in row order.
#pragma once
#include "energy/energyTerms.h"
#include "records/mdDynamics.h"
#include "records/termWeight.h"

namespace zx {

// The unweighted energies of the terms (energy/energyTerms) as the slots hold them after one
// evaluation, with the caller's residue-well energy eRstHW1RS: termValuesOfSlots. At the end
// of an outer step of dynamics the solvation energies are those the slow level left in
// mdslow01, and the residue-well energy is not part of the dynamics totals:
// termValuesOfDynamics(0).

// The weighted totals.
struct EnergyTotals {
  float eGeoDef;   // deformation terms
  float eGeoRst;   // restraints and compactness wall, not part of ePOTENT
  float eCOUL;     // Coulomb R1 and R1 to R2
  float eSolvTot;  // solvation
  float ePOTENT;   // potential energy
};

// The three forms of the totals. Each keeps the order in which its reports have always added
// the totals (the single-precision sums differ in the last bit between orders); with the
// rows of the term table in their order (for today's rows):
//   objective (engOptFunct) and dynamics (mdRun):
//     eGeoDef  = the geoDef rows: wBond·bond + wAngle·angle + wImproper·improper
//                + wTorsion·torsion
//     eGeoRst  = the restraint and compact rows: wRestraint·(H1At + HW1ML + H2At [+ HW1RS,
//                objective only]) + wSolv·compactness
//     eCOUL    = the coul rows: wCoulR1·Coulomb R1 + wCoulR2·Coulomb R1-R2
//     eSolvTot = the solvation rows: wSolv·(Gaussian shell + water bridges + hydrophobic
//                + generalized Born)
//     ePOTENT  = vdw + eGeoDef + eCOUL + eSolvTot + hb128   (objective)
//     ePOTENT  = vdw + eGeoDef + eCOUL + hb128 + eSolvTot   (dynamics)
//   replica (mdRunRepL), whose slow level has the Gaussian shell alone:
//     eGeoDef  = the geoDef rows but the torsions: wBond·bond + wAngle·angle
//                + wImproper·improper
//     eGeoRst, eCOUL as dynamics; eSolvTot = wSolv·Gaussian shell
//     ePOTENT  = wTorsion·torsion + eGeoDef + vdw + eCOUL + eSolvTot + hb128
enum class TotalsForm { objective, dynamics, replica };

EnergyTotals totalsOf(const TermValues& v, const float* w, TotalsForm form);

// The unweighted solvation sum of the snapshot records: the solvation rows in the order of
// the energy trajectory's lines (Gaussian shell + hydrophobic + water bridges + generalized
// Born).
float solvationSum(const TermValues& v);

// The unweighted restraint sum of the replica records: the restraint and compactness rows
// with a slot of their own, in row order (atom positions + group well + distances
// + compactness).
float replicaRestraintSum(const TermValues& v);

// Stores the totals of form: eGeoDef, eGeoRst, eCOUL, ePOTENT into enforceft and eSolvTot
// into enforcef03, which thus always holds a weighted solvation total. The replica form leaves
// enforcef03 alone: the replica reports show the Gaussian-shell energy itself.
void storeTotals(const EnergyTotals& t, TotalsForm form);

// The totals of an outer step of dynamics (termValuesOfDynamics(0), w = enforcewf.fEngWF) in
// form, stored.
void storeDynamicsTotals(TotalsForm form);

// The four ligand sums of e (eGeoDefLG, eGeoRstLG, engCOULLG, engPOTENTLG) from the ligand
// energies of the rows with a ligand twin (EnergyTerm::ligEnergy), each total over those of
// its rows as totalsOf forms it, in the form of the pass (today's rows:
// eGeoRstLG = wRestraint·(restr1EngLG + eRstHW1MLLG), solv the Gaussian shell):
//   objective: eGeoDefLG with torsions; engPOTENTLG = wVdw·vdW + eGeoDefLG + engCOULLG
//              + wSolv·solv + hb128
//   dynamics:  eGeoDefLG with torsions; engPOTENTLG = wSolv·solv + wVdw·vdW + eGeoDefLG
//              + engCOULLG + hb128
//   replica:   eGeoDefLG without torsions; engPOTENTLG = wSolv·solv + wVdw·vdW
//              + wTorsion·torsion + eGeoDefLG + engCOULLG + hb128
void ligandTotals(MdLigEnergies& e, const float* w, TotalsForm form);

}  // namespace zx
