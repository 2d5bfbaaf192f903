// Dynamics-driver fixtures: free atoms (no force between them), names and chains for the
// structure files, the driver's stages linked to the fragment force field, and one driver
// call with the run parameters of mdrungv and private ramp temperatures.
#pragma once
#include <vector>

#include "dynamics/md/mdRun.h"
#include "mdFragment.h"

namespace zxtest {

// n atoms of the given masses (cycled) 3 Å apart along x, with no bonded term.
MdFragment freeAtoms(int n, const std::vector<float>& masses);

// Names and chains of the loaded fragment for the structure files: residues of
// atomsPerRes atoms named "ALA" (those of the last waterChains chains "HOH"), chains of
// resPerChain residues, letters A, B, ...; serials 1..natom; charge0 = 0.1·i.
void nameFragment(int atomsPerRes, int resPerChain, int waterChains = 0);

// Start and run stages linked to the fragment force field: no pair lists, no hb128 triplets,
// no long-range or slow forces, SHAKE over frag's bonds. Restores the stages on exit.
class LinkRunStages {
 public:
  explicit LinkRunStages(const MdFragment& frag);
  ~LinkRunStages();
  LinkRunStages(const LinkRunStages&) = delete;
  LinkRunStages& operator=(const LinkRunStages&) = delete;

 private:
  LinkFragmentStages start_;
  zx::MdRunStages previous_;
};

// Run parameters: 1 fs, single levels, lists every 10 steps, output every nwtra steps,
// NTV = 1, tau 0.1 ps; the output units opened, kept open.
void setRunParameters(int ntimeMX, int nwtra);

// One driver call with the mdrungv parameters and the ramp tStart -> tEnd (private values).
void callMdRun(float tStart, float tEnd);

// The replica-exchange control values of the tests: 3 replicas from 300 K in steps of 30 K,
// ntimeInit steps per set-up run, ntimeCyc per replica run of an MD cycle, a snapshot every
// nwtra steps, the energy trajectories closed by MD cycle nCycleLast.
void setRepLicaControl(int ntimeInit, int ntimeCyc, int nwtra, int nCycleLast);

}  // namespace zxtest
