// The weighted energy totals, formed in this one place for every caller: the objective
// function, the dynamics drivers, their ligand passes and the energy report. w is
// enforcewf.fEngWF, indexed by TermWeight; energies in kcal/mol. A new energy term enters the
// sums here (termEnergies* gathers it, totalsOf and ligandTotals add it).
#pragma once
#include "records/mdDynamics.h"
#include "records/termWeight.h"

namespace zx {

// The unweighted energies of the terms as their slots hold them after one evaluation.
struct TermEnergies {
  float eVbondDef, eVangDef, eImpDef, eTorsDef;
  float engVDWR1, engCOULR1, engCOULR2;
  float engHb128;  // the per-triplet weights are already inside
  float eRstH1At, eRstHW1ML, eRstH2At, eRstHW1RS;
  float eCompcEng;
  float eSolvGS, eSolvCav, eSolvWbr, eSolvGBp;
};

// The energies of the last full evaluation: enforcef1, enforcef2, compef02, the four
// solvation slots (enforcesolgs, enforcehpsol01, enforcefwbrg01, enforcegb01) and the
// caller's residue-well energy eRstHW1RS.
TermEnergies termEnergiesOfSlots(float eRstHW1RS);

// The same at the end of an outer step of dynamics: the solvation energies are those the
// slow level left in mdslow01; the residue-well energy is not part of the dynamics totals.
TermEnergies termEnergiesOfDynamics();

// The weighted totals.
struct EnergyTotals {
  float eGeoDef;   // deformation terms
  float eGeoRst;   // restraints and compactness wall, not part of ePOTENT
  float eCOUL;     // Coulomb R1 and R1 to R2
  float eSolvTot;  // solvation
  float ePOTENT;   // potential energy
};

// The three forms of the totals. Each keeps the order in which its reports have always added
// the terms (the single-precision sums differ in the last bit between orders):
//   objective (engOptFunct) and dynamics (mdRun):
//     eGeoDef  = wBond·bond + wAngle·angle + wImproper·improper + wTorsion·torsion
//     eGeoRst  = wRestraint·(H1At + HW1ML + H2At [+ HW1RS, objective only]) + wSolv·compactness
//     eCOUL    = wCoulR1·Coulomb R1 + wCoulR2·Coulomb R1-R2
//     eSolvTot = wSolv·(Gaussian shell + water bridges + hydrophobic + generalized Born)
//     ePOTENT  = wVdw·vdW R1 + eGeoDef + eCOUL + eSolvTot + hb128   (objective)
//     ePOTENT  = wVdw·vdW R1 + eGeoDef + eCOUL + hb128 + eSolvTot   (dynamics)
//   replica (mdRunRepL), whose slow level has the Gaussian shell alone:
//     eGeoDef  = wBond·bond + wAngle·angle + wImproper·improper   (no torsions)
//     eGeoRst, eCOUL as dynamics; eSolvTot = wSolv·Gaussian shell
//     ePOTENT  = wTorsion·torsion + eGeoDef + wVdw·vdW R1 + eCOUL + eSolvTot + hb128
enum class TotalsForm { objective, dynamics, replica };

EnergyTotals totalsOf(const TermEnergies& t, const float* w, TotalsForm form);

// The unweighted solvation sum of the snapshot records (Gaussian shell + hydrophobic + water
// bridges + generalized Born, in this order).
float solvationSum(const TermEnergies& t);

// Stores the totals of form: eGeoDef, eGeoRst, eCOUL, ePOTENT into enforceft and eSolvTot
// into enforcef03, which thus always holds a weighted solvation total. The replica form leaves
// enforcef03 alone: the replica reports show the Gaussian-shell energy itself.
void storeTotals(const EnergyTotals& t, TotalsForm form);

// The totals of an outer step of dynamics (termEnergiesOfDynamics, w = enforcewf.fEngWF) in
// form, stored.
void storeDynamicsTotals(TotalsForm form);

// The four ligand sums of e (eGeoDefLG, eGeoRstLG, engCOULLG, engPOTENTLG) from its eleven
// terms, in the form of the pass (eGeoRstLG = wRestraint·(restr1EngLG + eRstHW1MLLG)):
//   objective: eGeoDefLG with torsions; engPOTENTLG = wVdw·vdW + eGeoDefLG + engCOULLG
//              + wSolv·solv + hb128
//   dynamics:  eGeoDefLG with torsions; engPOTENTLG = wSolv·solv + wVdw·vdW + eGeoDefLG
//              + engCOULLG + hb128
//   replica:   eGeoDefLG without torsions; engPOTENTLG = wSolv·solv + wVdw·vdW
//              + wTorsion·torsion + eGeoDefLG + engCOULLG + hb128
void ligandTotals(MdLigEnergies& e, const float* w, TotalsForm form);

}  // namespace zx
