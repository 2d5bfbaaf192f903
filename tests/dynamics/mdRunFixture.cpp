/*
 * Builds free-atom fragments, names the loaded atoms for the structure writers, links the run
 * driver's stages to the fragment force field and sets driver parameters. LinkRunStages first
 * constructs its start_ member, which installs the fragment start stages; its body then wraps
 * their fastForces so the fast energy is also written to the bond energy record, and installs run
 * stages whose SHAKE set comes from the file-local `linked`. callMdRun reads the parameters that
 * setRunParameters stored in mdrungv.
 */
#include "mdRunFixture.h"

#include <string>

#include "records/energyTotals.h"
#include "records/replicaEx.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {
namespace {

// The copy whose bond lists the run stages' SHAKE set points into; it is replaced by the next
// LinkRunStages.
MdFragment linked;
zx::ShakeBondSet fragmentBonds() { return linked.shakeBonds(); }
void noLists(const float*) {}

// The fragment's fast forces, with their energy shown as the bond energy of the records.
void (*fragmentFast)(const float*, float&, float*, float&, float*, bool) = nullptr;
// Forwards to the wrapped stage, then copies ePotF1 into eVbondDef.
void fastWithEnergy(const float* xyz, float& eRst, float* restr, float& ePotF1, float* f1,
                    bool energies) {
  fragmentFast(xyz, eRst, restr, ePotF1, f1, energies);
  zx::enforcef1.eVbondDef = ePotF1;
}

}  // namespace

MdFragment freeAtoms(int n, const std::vector<float>& masses) {
  MdFragment f;
  f.natom = n;
  f.xyz = {0};
  f.mass = {0};
  f.isH = {0};
  for (int i = 1; i <= n; ++i) {
    // x grows by 3 Å while y and z cycle through small offsets so the atoms are not collinear:
    // atom 4 sits at (12, 0.5, −1).
    f.xyz.insert(f.xyz.end(), {3.0f * float(i), 0.5f * float(i % 3), -0.25f * float(i % 5)});
    // Masses repeat: {1, 12} with n = 3 gives 1, 12, 1.
    f.mass.push_back(masses[size_t(i - 1) % masses.size()]);
    f.isH.push_back(0);
  }
  f.bond = {0};
  f.bPar = {0};
  f.angle = {0};
  f.angPar = {0};
  f.tors = {0};
  f.torsPar = {0};
  f.nTorsHarm = {0};
  return f;
}

void nameFragment(int atomsPerRes, int resPerChain, int waterChains) {
  const int natom = zx::pdbinfo3a.natom;
  // Ceiling divisions: 10 atoms at 4 per residue make 3 residues, and 2 residues per chain make 2
  // chains.
  const int nres = (natom + atomsPerRes - 1) / atomsPerRes;
  const int nCha = (nres + resPerChain - 1) / resPerChain;
  zx::pdbinfo3e.nCha = nCha;
  for (int i = 1; i <= natom; ++i) {
    const int r = (i - 1) / atomsPerRes + 1, c = (r - 1) / resPerChain + 1;
    const bool water = c > nCha - waterChains;
    const char* const names[] = {"N   ", "CA  ", "C   ", "O   "};
    zx::pdbinfo2.atomName[i] = water ? (i % atomsPerRes == 1 ? "OW  " : "HW  ")
                                     : names[(i - 1) % atomsPerRes % 4];
    zx::pdbinfo2.resName[i] = water ? "HOH " : "ALA ";
    zx::pdbinfo2.atomChain[i].at(1) = char('A' + c - 1);
    zx::pdbinfo3a.resNumb[i] = r;
    zx::pdbinfo3a.atomNumb[i] = i;
    zx::pdbinfo3a.atomCharge0[i] = 0.1f * float(i);
    // A chain start is written only while it is still zero, so the chain records must be cleared
    // beforehand.
    if (zx::pdbinfo3e.startAtInCha[c] == 0) zx::pdbinfo3e.startAtInCha[c] = i;
    zx::pdbinfo3e.stopAtInCha[c] = i;
  }
}

// start_ is built before this body runs, so mdStartStages() already returns the fragment stages
// being wrapped.
LinkRunStages::LinkRunStages(const MdFragment& frag) {
  linked = frag;
  zx::MdStartStages fast = zx::mdStartStages();
  fragmentFast = fast.fastForces;
  fast.fastForces = fastWithEnergy;
  zx::setMdStartStages(fast);
  zx::MdRunStages s;
  s.rebuildPairLists = noLists;
  s.shakeBondSet = fragmentBonds;
  previous_ = zx::setMdRunStages(s);
}

LinkRunStages::~LinkRunStages() { zx::setMdRunStages(previous_); }

// nstepTotal restarts at 0 on each call.
void setRunParameters(int ntimeMX, int nwtra) {
  zx::Mdrungv& g = zx::mdrungv;
  g.ntimeMX = ntimeMX;
  g.nstepTotal = 0;
  g.updateR1PL = g.updateR2PL = 10;
  g.ntimeF1 = g.ntimeF2 = g.ntimeF3 = 1;
  g.mdTimeStep = 0.001f;
  g.bathMDTau = 0.1f;
  g.NTV = 1;
  g.openTraFile = g.writeTraFile = 1;
  g.closeTraFile = 0;
  g.nwtra = nwtra;
  zx::Filedat06& f = zx::filedat06;
  f.xyzTraFile = "./xyzMd.tra";
  f.engTraFile = "./engMd.tra";
  f.pdbResFile = "./molMdRes.pdb";
  f.pdbFinFile = "./molMdFin.pdb";
}

void callMdRun(float tStart, float tEnd) {
  zx::Mdrungv& g = zx::mdrungv;
  zx::mdRun(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1, g.ntimeF2,
            g.ntimeF3, g.mdTimeStep, tStart, tEnd, g.bathMDTau, g.NTV, g.openTraFile,
            g.writeTraFile, g.nwtra, g.closeTraFile);
}

// Three replicas at 300, 330 and 360 K.
void setRepLicaControl(int ntimeInit, int ntimeCyc, int nwtra, int nCycleLast) {
  zx::repl012.nRepLica = 3;
  zx::repl012.tempRepL0 = 300.0f;
  zx::repl012.dTempRepL = 30.0f;
  zx::repl002.ntimeRepLinit = ntimeInit;
  zx::repl002.ntimeRepLcyc = ntimeCyc;
  zx::repl002.nwtraRepL = nwtra;
  zx::repl002.nMdCycleLast = nCycleLast;
}

}  // namespace zxtest
