// Test molecules and a bonded force field for the dynamics tests: a dipeptide with
// hydrogens, read from a real structure, whose bonds, angles and torsions are listed from
// its geometry, and the stages of the dynamics start linked to that force field.
#pragma once
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/integrator/mdTimeStep.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

// A molecule with its bonded lists (1-based views: slot 0 unused), as the topology lists
// them: bonds without hydrogen first.
struct MdFragment {
  int natom = 0;
  std::vector<float> xyz;     // (3, natom), 1-based: slot 0 unused
  std::vector<float> mass;    // [1..natom], amu
  std::vector<int> isH;       // [1..natom]
  int nbond = 0, nbondNoH = 0;
  std::vector<int> bond;      // atoms of bond b at [2b−1], [2b]
  std::vector<float> bPar;    // (K, b0) at [2b−1], [2b]
  int nangle = 0;
  std::vector<int> angle;     // vertex in the middle
  std::vector<float> angPar;  // (K, cos θ0)
  int ntors = 0;
  std::vector<int> tors;
  std::vector<float> torsPar;  // 16 values per torsion
  std::vector<int> nTorsHarm;

  zx::ShakeBondSet shakeBonds() const { return {nbond, nbondNoH, bond.data(), bPar.data()}; }
};

// LEU 42 and SER 43 of the villin headpiece (1VII, with hydrogens): 30 atoms. Bonds join
// atoms closer than 1.25 Å (with hydrogen) or 1.9 Å (heavy atoms), with b0 = the distance
// found and K = 300/b0² kcal/(mol·Å⁴) (a spring of 600 kcal/(mol·Å²)); angles are every
// pair of bonds at an atom, K = 100 kcal/mol at the angle found; torsions are every chain
// of three bonds, one threefold term of 0.3 kcal/mol.
MdFragment leuSerFragment();

// Two atoms of masses m1, m2 at distance r on the x axis, one bond (K, b0).
MdFragment twoAtomBond(float m1, float m2, float K, float b0, float r);

// Fills the molecule records from the fragment: natom, masses, pdbinfo4 coordinates, all
// atoms moving (moveatom), and makes it the fragment of the force field below.
void loadFragment(const MdFragment& frag);

// Bonds (with the SHAKE mode of shake01), angles and torsions of the loaded fragment at
// xyz: returns the energy, forces into f[1..3·natom].
float fragmentForces(const float* xyz, float* f);

// The dynamics start stages linked to the fragment's force field (no pair lists, no hb128
// triplets, no long-range or solvation forces); restores the stages linked before on exit.
class LinkFragmentStages {
 public:
  LinkFragmentStages();
  ~LinkFragmentStages();
  LinkFragmentStages(const LinkFragmentStages&) = delete;
  LinkFragmentStages& operator=(const LinkFragmentStages&) = delete;

 private:
  zx::MdStartStages previous_;
};

// Runs n steps of dynamics from mdatxyz and mdatvel: forces of the fragment at atomXYZmd
// into enforceft.atomForceTot, then the leap-frog step. After each step, observe(step, ePot)
// sees the potential energy at the coordinates the step started from, which is the time of
// the full-step velocity atomVel.
template <class Observe>
void runSteps(const MdFragment& frag, int n, float dt, Observe observe) {
  const zx::ShakeBondSet bonds = frag.shakeBonds();
  for (int step = 1; step <= n; ++step) {
    const float ePot = fragmentForces(zx::mdatxyz.atomXYZmd, zx::enforceft.atomForceTot);
    zx::mdTimeStepProp01(zx::moveatom.nmoveatom, zx::moveatom.moveAtomList, zx::moveatom.mvFlag,
                         dt, bonds);
    observe(step, ePot);
  }
}

// Σ m v² of the atoms over a (3, natom) velocity array, in double.
double kineticSum(const MdFragment& frag, const float* vel);

// Largest |r − b0| of the bonds from..to at xyz.
double maxBondError(const MdFragment& frag, const float* xyz, int from, int to);

}  // namespace zxtest
