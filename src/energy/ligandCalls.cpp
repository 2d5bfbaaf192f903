// The calls of the ligand twins of the energy terms in the ligand pass (initAllForceLig).
#include "energy/ligandCalls.h"

#include "energy/angleTerm.h"
#include "energy/bondTerm.h"
#include "energy/improperTerm.h"
#include "energy/nonBondTerms.h"
#include "energy/termSlots.h"
#include "energy/torsionTerm.h"
#include "records/defgeom.h"
#include "records/ffParam.h"
#include "records/ligInfo.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "solvation/solventEnForces.h"

namespace zx {

// Each call reads its inputs from the shared records and writes the energy and forces of one term
// slot.
void ligBondCall(const TermCall& c) {
  const TermSlot t = c.s[tBond];
  const Ligflag01& lf = ligflag01;
  // The hydrogen bond count and the shake flag are passed along with the full bond list.
  allAtVbondEforceLig(c.xyz, lf.ligSelFlag, lf.bond12LigFlag, pdbinfo3a.natom,
                      defgeom12.bond12List12, defgeom12.nbond12, defgeom12.nbond12nH,
                      shake01.shake, defgeom12.bPar, t.e, t.f);
}

void ligAngleCall(const TermCall& c) {
  const TermSlot t = c.s[tAngle];
  const Ligflag01& lf = ligflag01;
  allAtVangEforceLig(c.xyz, lf.ligSelFlag, lf.trip123LigFlag, pdbinfo3a.natom,
                     defgeom123.trip123List, defgeom123.nTrip123, defgeom123.angPar, t.e, t.f);
}

void ligImproperCall(const TermCall& c) {
  const TermSlot t = c.s[tImproper];
  const Ligflag01& lf = ligflag01;
  allAtImpTEforceLig(c.xyz, lf.ligSelFlag, lf.qImp1234LigFlag, pdbinfo3a.natom,
                     defgeomimp1234.quarImp1234L, defgeomimp1234.nImp1234,
                     defgeomimp1234.impPar, t.e, t.f);
}

void ligTorsionCall(const TermCall& c) {
  const TermSlot t = c.s[tTorsion];
  const Ligflag01& lf = ligflag01;
  allAtTorsEforceLig(c.xyz, lf.ligSelFlag, lf.quar1234LigFlag, pdbinfo3a.natom,
                     defgeom1234.quar1234List, defgeom1234.nQuar1234, defgeom1234.torsPar,
                     defgeom1234.nTorsHarm, t.e, t.f);
}

// The atom restraint gives no ligand-pass energy; only the energy is set and the forces are left
// untouched.
void ligAtomRestraintCall(const TermCall& c) { c.s[tRestrAt].e = 0.0f; }

// The group well is handled the same way: its energy is zeroed and nothing else is written.
void ligGroupWellCall(const TermCall& c) { c.s[tRestrHW].e = 0.0f; }

// A single call fills three slots at once, vdW, first-range Coulomb and hb128, from the ligand vdW
// pair list and the 1-4 runs.
void ligShortRangeCall(const TermCall& c) {
  const TermSlot vdw = c.s[tVdwR1], coul = c.s[tCoulR1], hb = c.s[tHb128];
  const Liginfo03& lig = liginfo03;
  allAtVdwEForceR1sc(c.xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, lig.nAtomInLig,
                     lig.atomInLigList, pdbinfo3a.resNumb, pdbinfo2.atomBlockName,
                     lignbondvl.nbpairListVLig, lignbondvl.startnbPairLVLig,
                     lignbondvl.nnbPairLVLig, pair1234.pair14VList, pair1234.startPairL14V,
                     pair1234.nPairL14V, vdwpar12ab.nVDWtype, pdbinfo3a.VDWtype,
                     vdwpar12ab.vdwPar12, vdwparsc.aSC, pairlvdw.rcutV, paircl.rcutC, vdw.e,
                     vdw.f, coul.e, coul.f, hb.e, hb.f, lig.ligAtomFlag);
}

// The second-range Coulomb term uses the ligand's own Coulomb pair list. Both cutoffs are passed.
void ligCoulombR2Call(const TermCall& c) {
  const TermSlot t = c.s[tCoulR2];
  const Liginfo03& lig = liginfo03;
  allAtVdwEForceR2(c.xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, lig.nAtomInLig,
                   lig.atomInLigList, lignbondcl.nbpairListCLig, lignbondcl.startnbPairLCLig,
                   lignbondcl.nnbPairLCLig, pairlvdw.rcutV, paircl.rcutC, t.e, t.f);
}

void ligGaussShellCall(const TermCall& c) {
  // The per-atom energies go into the slot's eAt array as well as its total and forces.
  solventEnForcesAt(c.xyz, true, *c.s.e[tSolvGS], c.s.eAt[tSolvGS], c.s.f[tSolvGS]);
}

}  // namespace zx
