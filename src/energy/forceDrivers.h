// The force drivers: they call the energy terms in a fixed order, each behind its switch,
// and keep the call counter that decides when the slots are cleared. The drivers do no
// physics; each term overwrites its own energy and force array at every call.
//
// Slots are the energy and the (3, atomMAX) force array of a term, as the records hold them
// (force −∂E/∂x in kcal/(mol·Å), energy in kcal/mol). A counter fcall of 0 makes the next
// driver call clear its slots (energies and forces of atoms 1..natom) before it evaluates.
#pragma once

namespace zx {

// One term's slot: its energy and force array.
struct TermSlot {
  float& e;
  float* f;
};

// The Gaussian-shell and generalized-Born slots also hold per-atom energies (never cleared
// by the drivers).
struct AtomEnergySlot {
  float& e;
  float* eAt;
  float* f;
};

// The slots of the full evaluation, in the order of initAllForce.
struct AllForceSlots {
  TermSlot bond, angle, improper, torsion, vdwR1, coulR1, hb128, coulR2;
  TermSlot restrAt, restrHW, restrRHW, restrDist;
  AtomEnergySlot solvGS;
  TermSlot watBrg, hpSol;
  AtomEnergySlot bornPolz;
};

// The slots of the ligand pass, in the order of initAllForceLig.
struct LigForceSlots {
  TermSlot bond, angle, improper, torsion, vdwR1, hb128, coulR1, coulR2, restrAt, restrHW;
  AtomEnergySlot solvGS;
};

// The record slots (enforcef1, enforcef2 and the solvation records), with the caller's own
// residue-well restraint energy and force array.
AllForceSlots systemForceSlots(float& eRstHW1RS, float* restr1RHWAtForce);

// The slot of a member of AllForceSlots, for the term table (energy/energyTerms).
template <TermSlot AllForceSlots::*m>
TermSlot slotMember(const AllForceSlots& s) {
  return s.*m;
}
template <AtomEnergySlot AllForceSlots::*m>
TermSlot atomSlotMember(const AllForceSlots& s) {
  return TermSlot{(s.*m).e, (s.*m).f};
}

// The ligand pass writes its terms into the energies of lig (mdlig01 or a caller's
// locals) and into the force arrays of enforcef1, enforcef2 and enforcesolgs.
struct LigEnergies {
  float &eVbondDefLG, &eVangDefLG, &eImpDefLG, &eTorsDefLG, &engVDWR1LG, &hBHxYeng128Lg,
      &engCOULR1LG, &engCOULR2LG, &restr1EngLG, &eRstHW1MLLG, &engSolvLG;
};
LigForceSlots systemLigSlots(const LigEnergies& lig);

// Full evaluation at xyz (single energy and minimisation). Short-range switch: bonds,
// angles, impropers, torsions (bonds with the SHAKE mode of shake01), the four restraint
// terms (whatever the restraint switches say: an empty list gives 0), then van der Waals,
// Coulomb zone R1 and hb128 over the moving atoms and the V list; long-range switch:
// Coulomb zone R1 to R2 over the C list; solvation switch: the solvation terms, each behind
// its option. A switch counts only when it equals 1. Adds 1 to fcall.
void initAllForce(int& fcall, const float* xyz, int shortSwitch, int longSwitch,
                  int solvSwitch, const AllForceSlots& s);

// Clears every slot once before dynamics, over the whole capacity, and sets fcall to 1;
// does nothing when fcall is not 0.
void initAllForce00(int& fcall);

// Fast dynamics level at xyz, in the fast slots of s (the rows of level fast of the term
// table): the bonded terms, the restraints and the short-range term, then the weighted fast
// energy ePotF1 and force atomForceF1 (atoms 1..natom):
// w1·bond + w2·angle + w3·improper + w4·torsion + w5·vdW R1 + w6·Coulomb R1
// + w8·(the four restraints) + hb128 (already weighted per triplet), w = fEngWF[1..11].
// Adds 1 to fcall.
void initAllForce01(int& fcall, const float* fEngWF, const float* xyz, const AllForceSlots& s,
                    float& ePotF1, float* atomForceF1);

// Ligand pass at xyz: the ligand twins of the bonded terms (ligflag01), the short- and
// long-range terms over the ligand atoms and the ligand V and C lists (every pair and every
// scaled 1-4 pair with a ligand atom once, the hb128 triplets with a ligand atom), the
// Gaussian-shell term over the ligand S list when switched on. The two restraint energies
// are set to 0.
// Never changes fcall; forms no sums.
void initAllForceLig(int fcall, const float* xyz, const LigForceSlots& s);

}  // namespace zx
