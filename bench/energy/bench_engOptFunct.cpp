// Time of one evaluation of the objective function (energy and gradient, as the minimiser
// calls it: the three pair lists and the hb128 triplets rebuilt) on the completed 1UBQ, 1HEL
// and 2HHB molecules; apart, the force terms alone on lists already built and the V, C, S
// list build alone. Medians of several calls; then the peak memory of the process.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "../cpuTime.h"
#include "../benchMolecule.h"
#include "energy/engOptFunct.h"
#include "energy/forceDrivers.h"
#include "pairlist/nonbondListVCS.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/runOptions.h"

namespace {

// Median time of reps calls of fn, ms, after one call that is not timed.
template <class F>
double medianMs(int reps, F fn) {
  fn();
  std::vector<double> t;
  for (int r = 0; r < reps; ++r) {
    const zxbench::CpuTimer timer;
    fn();
    t.push_back(timer.ms());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

float restrRHWForce[3 * zx::atomMAX + 1];

}  // namespace

int main() {
  using namespace zx;
  struct Molecule {
    const char* pdb;
    bool bridged;
  };
  const Molecule molecules[] = {{"1ubq.pdb", false}, {"1hel.pdb", true}, {"2hhb.pdb", false}};
  for (const Molecule& m : molecules) {
    if (!zxbench::completeMolecule(m.pdb, m.bridged)) {
      std::printf("%s: the run to complete the molecule failed\n", m.pdb);
      return 1;
    }
    const int n = 3 * moveatom.nmoveatom;
    std::vector<float> x(moveatom2.moveAtomXYZ, moveatom2.moveAtomXYZ + n + 1), g(x.size());
    float f = 0.0f;
    const double tEval = medianMs(9, [&] { engOptFunct(x.data(), f, g.data(), 0, 0); });
    float eRHW = 0.0f;
    const AllForceSlots slots = systemForceSlots(eRHW, restrRHWForce);
    const double tTerms = medianMs(9, [&] {
      initAllForce(enforcewf.fcall, pdbinfoopt.atomXYZopt, 1, 1, 1, slots);
    });
    const double tLists = medianMs(9, [&] {
      pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 1;
      initNonBondList(pdbinfoopt.atomXYZopt, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
    });
    std::printf(
        "engOptFunct %s: %5d atoms, %7d V / %7d C pairs, %4d hb128 triplets, E = %9.2f kcal/mol: "
        "%7.2f ms per evaluation (terms on built lists %7.2f ms, V+C+S lists %7.2f ms)\n",
        m.pdb, pdbinfo3a.natom, pairlvdw.nnbPsV, paircl.nnbPsC, hb128_03.nHBbondHxY, double(f),
        tEval, tTerms, tLists);
  }
  zxbench::removeScratch();
  std::printf("peak memory: %.0f MB\n", zxbench::peakMB());
  return 0;
}
