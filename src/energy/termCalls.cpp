// The calls of the energy terms in the force drivers and the slow level of dynamics, one per
// row of the term table.
#include "energy/termCalls.h"

#include "energy/angleTerm.h"
#include "energy/bondTerm.h"
#include "energy/improperTerm.h"
#include "energy/nonBondClusters.h"
#include "energy/termSlots.h"
#include "energy/torsionTerm.h"
#include "energy/waterBridgeTerm.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "solvation/bornSelfEnergy.h"
#include "solvation/hydrophobicSAS.h"
#include "solvation/solventEnForces.h"

namespace zx {

// TermSlot holds its energy by reference, so writing t.e fills the driver's slot directly; t.f is
// the slot's own force array.
void bondCall(const TermCall& c) {
  const TermSlot t = c.s[tBond];
  allAtVbondEforce(c.xyz, pdbinfo3a.natom, defgeom12.bond12List12, defgeom12.nbond12,
                   defgeom12.nbond12nH, shake01.shake, defgeom12.bPar, t.e, t.f);
}

void angleCall(const TermCall& c) {
  const TermSlot t = c.s[tAngle];
  allAtVangEforce(c.xyz, pdbinfo3a.natom, defgeom123.trip123List, defgeom123.nTrip123,
                  defgeom123.angPar, t.e, t.f);
}

void improperCall(const TermCall& c) {
  const TermSlot t = c.s[tImproper];
  allAtImpTEforce(c.xyz, pdbinfo3a.natom, defgeomimp1234.quarImp1234L, defgeomimp1234.nImp1234,
                  defgeomimp1234.impPar, t.e, t.f);
}

void torsionCall(const TermCall& c) {
  const TermSlot t = c.s[tTorsion];
  allAtTorsEforce(c.xyz, pdbinfo3a.natom, defgeom1234.quar1234List, defgeom1234.nQuar1234,
                  defgeom1234.torsPar, defgeom1234.nTorsHarm, t.e, t.f);
}

void atomRestraintCall(const TermCall& c) {
  const TermSlot t = c.s[tRestrAt];
  const Restr1inf01& at = restr1inf01;
  // natom sets the range of forces the routine clears, so atoms that carry no restraint still end
  // with a zero force.
  refAtPosRestr1EF(c.xyz, pdbinfo3a.natom, at.nRestr1atom, at.restr1atomList, at.refPos,
                   at.restr1AtConstList, t.e, t.f);
}

void groupWellCall(const TermCall& c) {
  const TermSlot t = c.s[tRestrHW];
  const Restr1hw01& hw = restr1hw01;
  refMolPosRestr1HWEF(c.xyz, pdbinfo3a.natom, hw.nRestr1HWatom, hw.restr1MHWatList,
                      hw.atMs1MHWatList, hw.ref1MolPos, hw.restr1MHWConst, hw.size1HW, t.e,
                      t.f);
}

void residueWellsCall(const TermCall& c) {
  const TermSlot t = c.s[tRestrRHW];
  const Restr1rhw03& rw = restr1rhw03;
  refResPosRestr1RHWEF(c.xyz, pdbinfo3a.natom, pdbinfo3a.atomMass, pdbinfo3b.startAtInRes,
                       pdbinfo3b.stopAtInRes, rw.nRestr1ResidHW, rw.restr1HWResidList,
                       rw.restr1HWRefResidPos, rw.restr1HWResidMass, rw.restr1RHWConst,
                       rw.sizeRestr1RHW, t.e, t.f);
}

void distanceRestraintCall(const TermCall& c) {
  const TermSlot t = c.s[tRestrDist];
  const Restrdista21& d = restrdista21;
  allAtDistA2EnForce(c.xyz, pdbinfo3a.natom, d.nRestrDistA2, d.restrDistA2List,
                     d.restrDistA2DistHK, t.e, t.f);
}

void shortRangeCall(const TermCall& c) {
  // The Born radii must be set before the cluster kernel runs, because its generalized Born
  // Coulomb model reads them; they are recomputed only when the call asks and generalized Born is
  // on.
  if (c.bornRadii && option_par.OPT_SolvGBorn == 1) initBornRadSAS(c.xyz);
  const TermSlot vdw = c.s[tVdwR1], coul = c.s[tCoulR1], hb = c.s[tHb128];
  // A single pass fills the three slots of van der Waals, Coulomb zone R1 and hb128; c.energies
  // lets the kernel skip energies when they are not wanted.
  clusterVdwEForceR1sc(c.xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, vdwpar12ab.nVDWtype,
                       pdbinfo3a.VDWtype, vdwpar12ab.vdwPar12, vdwparsc.aSC, pairlvdw.rcutV,
                       paircl.rcutC, c.energies, vdw.e, vdw.f, coul.e, coul.f, hb.e, hb.f);
}

void coulombR2Call(const TermCall& c) {
  const TermSlot t = c.s[tCoulR2];
  clusterVdwEForceR2(c.xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, pairlvdw.rcutV, paircl.rcutC,
                     c.energies, t.e, t.f);
}

void gaussShellCall(const TermCall& c) {
  // This call indexes the slot arrays itself instead of using TermSlot, because the term also
  // fills per-atom energies through eAt.
  solventEnForcesAt(c.xyz, false, *c.s.e[tSolvGS], c.s.eAt[tSolvGS], c.s.f[tSolvGS]);
}

void bornPolzCall(const TermCall& c) {
  getBornPolzEforce(c.xyz, *c.s.e[tBornPolz], c.s.eAt[tBornPolz], c.s.f[tBornPolz]);
}

void waterBridgeCall(const TermCall& c) {
  const TermSlot t = c.s[tWatBrg];
  // The full evaluation places the bridging waters anew at these coordinates, whereas
  // waterBridgeTerm keeps their last placement.
  placeWatBridges(c.xyz, t.e, t.f);
}

void hydrophobicCall(const TermCall& c) {
  const TermSlot t = c.s[tHpSol];
  getHPolvForceSAS03(c.xyz, t.e, t.f);
}

// The returned pointer is the record's own force array, so the next call of the same term
// overwrites what a caller holds.
const float* gaussShellTerm(const float* xyz, float& e) {
  Enforcesolgs& gs = enforcesolgs;
  solventEnForcesAt(xyz, false, gs.eSolvGS, gs.sEn, gs.atomSolFr);
  e = gs.eSolvGS;
  return gs.atomSolFr;
}

const float* bornPolzTerm(const float* xyz, float& e) {
  Enforcegb01& g = enforcegb01;
  getBornPolzEforce(xyz, g.eSolvGBp, g.eSolvGBpAt, g.bornPolzForceAt);
  e = g.eSolvGBp;
  return g.bornPolzForceAt;
}

const float* waterBridgeTerm(const float* xyz, float& e) {
  // This uses the waters' current placement; placeBridgingWaters must run first for the bridges to
  // match these coordinates.
  getWatBrgForceSAS03(xyz, enforcefwbrg01.eSolvWbr, enforcefwbrg01.watBrgForce);
  e = enforcefwbrg01.eSolvWbr;
  return enforcefwbrg01.watBrgForce;
}

const float* hydrophobicTerm(const float* xyz, float& e) {
  getHPolvForceSAS03(xyz, enforcehpsol01.eSolvCav, enforcehpsol01.hpSoLEForce);
  e = enforcehpsol01.eSolvCav;
  return enforcehpsol01.hpSoLEForce;
}

void placeBridgingWaters(const float* xyz) {
  // It writes into the same enforcefwbrg01 energy and force fields that waterBridgeTerm returns,
  // so those fields afterwards hold the result of the new placement.
  placeWatBridges(xyz, enforcefwbrg01.eSolvWbr, enforcefwbrg01.watBrgForce);
}

}  // namespace zx
