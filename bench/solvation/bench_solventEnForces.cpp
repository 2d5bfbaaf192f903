// Processor time of one evaluation of the Gaussian-shell solvation term (energy and forces
// over the S list) on the completed 1UBQ and 2HHB molecules, next to one whole evaluation
// of the objective function with the term on (pair lists and hb128 triplets rebuilt, every
// term) and to the force terms alone on lists already built: ms and the term's fraction.
// Medians of several calls.
#include <cstdio>
#include <vector>

#include "../benchMolecule.h"
#include "energy/engOptFunct.h"
#include "energy/forceDrivers.h"
#include "records/energyTotals.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "solvation/solventEnForces.h"

namespace {

float restrRHWForce[3 * zx::atomMAX + 1];

}  // namespace

int main() {
  using namespace zx;
  for (const char* pdb : {"1ubq.pdb", "2hhb.pdb"}) {
    if (!zxbench::completeMolecule(pdb, false, "$SolvGS\n")) {
      std::printf("%s: the run to complete the molecule failed\n", pdb);
      return 1;
    }
    const int n = 3 * moveatom.nmoveatom;
    std::vector<float> x(moveatom2.moveAtomXYZ, moveatom2.moveAtomXYZ + n + 1), g(x.size());
    float f = 0.0f;
    const double tEval =
        zxbench::medianCpuMs(9, [&] { engOptFunct(x.data(), f, g.data(), 0, 0); });
    float eRHW = 0.0f;
    const AllForceSlots slots = systemForceSlots(eRHW, restrRHWForce);
    const double tTerms = zxbench::medianCpuMs(9, [&] {
      initAllForce(enforcewf.fcall, pdbinfoopt.atomXYZopt, 1, 1, 1, slots);
    });
    Enforcesolgs& gs = enforcesolgs;
    const double tSolv = zxbench::medianCpuMs(15, [&] {
      solventEnForcesAt(pdbinfoopt.atomXYZopt, false, gs.eSolvGS, gs.sEn, gs.atomSolFr);
    });
    std::printf(
        "solventEnForces %s: %5d atoms, %8d S-list entries, eSolvGS = %9.2f kcal/mol: %7.2f ms "
        "per evaluation = %4.1f%% of the objective (%7.2f ms) and %4.1f%% of the terms on built "
        "lists (%7.2f ms)\n",
        pdb, pdbinfo3a.natom, pairls.nnbPsS, double(gs.eSolvGS), tSolv, 100.0 * tSolv / tEval,
        tEval, 100.0 * tSolv / tTerms, tTerms);
  }
  zxbench::removeScratch();
  return 0;
}
