// The Gaussian-shell solvation on ubiquitin (1UBQ completed by the program, 1231 atoms)
// through the program with "$SolvGS": the total solvation energy and its sums per atom type
// next to the sums of dGref (the fully exposed limit), with and without the hydrophobic
// term; a 200-iteration minimisation (the run's minimisation, which stops at its cap of 100
// iterations, and a second call of 100 from its result: the energy at each iteration, the
// largest rise); then
// 1 ps of dynamics from the minimised structure at 300 K with the settings of the example
// job (the term at the slow level): the largest force on any atom at any step and the
// temperature of every snapshot. Prints the figures and ends with status 1 when the
// minimisation rises, a force passes 10^4 kcal/(mol·Å) or the final temperature is more
// than 30 K from the bath.
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../benchMolecule.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "math/molrotate.h"
#include "energy/engOptFunct.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/engopt.h"
#include "records/mdDynamics.h"
#include "records/minimiser.h"
#include "records/runOptions.h"
#include "records/pairLists.h"
#include "records/solvGS.h"
#include "solvation/solvGSParam.h"

namespace {

using namespace zx;

// Sums over the heavy atoms per type of the last evaluation.
void reportByType(const char* what) {
  struct Sum {
    int n = 0;
    double e = 0.0, dGref = 0.0;
  };
  std::map<std::string, Sum> byType;
  Sum all;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    if (pdbinfo2.atomName[i].at(1) == 'H') continue;
    for (Sum* s : {&byType[solvGSRowType(solvGSAtomRow(i)).str()], &all}) {
      s->n += 1;
      s->e += double(enforcesolgs.sEn[i]);
      s->dGref += double(solvatgs01.solvPar[i][2]);
    }
  }
  std::printf("%s: eSolvGS %.2f kcal/mol over %d heavy atoms (sum of their energies %.2f), "
              "sum of dGref %.2f\n", what, double(enforcesolgs.eSolvGS), all.n, all.e, all.dGref);
  for (const auto& [type, s] : byType)
    std::printf("  %-4s %4d atoms: E %9.2f  dGref %9.2f\n", type.c_str(), s.n, s.e, s.dGref);
}

std::vector<float> iterates;
void recordingObjective(const float* x, float& f, float* g, int reportFlag, int writeFlag) {
  engOptFunct(x, f, g, reportFlag, writeFlag);
  if (g != fletcherWork.gfn) iterates.push_back(f);
}

float largestForce = 0.0f;
MdStartStages systemStages;
void watchedFastForces(const float* xyz, float& eRstHW1RS, float* restr1RHWAtForce,
                       float& ePotF1, float* atomForceF1, bool energies) {
  systemStages.fastForces(xyz, eRstHW1RS, restr1RHWAtForce, ePotF1, atomForceF1, energies);
  for (int i = 1; i <= 3 * pdbinfo3a.natom; ++i)
    largestForce = std::fmax(largestForce, std::fabs(atomForceF1[i] + enforcef02.atomForceF2[i] +
                                                     enforcef03.atomForceF3[i]));
}

}  // namespace

int main() {
  for (const char* hp : {"$hydrPHsolv 0.0\n", ""}) {
    if (!zxbench::completeMolecule("1ubq.pdb", false, std::string("$SolvGS\n$engCalc\n") + hp)) {
      std::printf("1ubq.pdb: the energy run failed\n");
      return 1;
    }
    reportByType(*hp ? "1UBQ, no hydrophobic term" : "1UBQ, hydrophobic term 0.45");
  }

  const int nIter = 200;
  setOptObjective(recordingObjective);
  bool ok = zxbench::completeMolecule(
      "1ubq.pdb", false,
      "$SolvGS\n$engOptim\n$nOptStep 100\n"
      "$runMDnstep 1000\n$mdTimeStep 0.001\n$initMDTemp 300.0\n$bathMDTemp 300.0\n"
      "$shake 1\n$multStepF2 2\n$updateR1PL 10\n$nwtra 100\n");
  if (ok) {  // the second 100 iterations, as the run sequence calls the minimiser
    iterates.pop_back();  // the first call's final evaluation repeats its last iterate
    enforcewf.fcall = 0;
    const int shakeOfDynamics = shake01.shake;
    shake01.shake = 0;
    zxbench::QuietStdout quiet;
    flatcher_Optim(engopt2.nOptXYZ, moveatom2.moveAtomXYZ, engopt1.optTol, 100, engopt1.engPotMin);
    shake01.shake = shakeOfDynamics;
    iterates.erase(iterates.begin() + 101);  // its start point is the first call's last iterate
    initSwap01(pdbinfo3a.natom, pdbinfoopt.atomXYZopt, pdbinfo4.atomXYZ);
  }
  setOptObjective(engOptFunct);
  if (!ok || iterates.size() != size_t(nIter + 2)) {
    std::printf("1ubq.pdb: the minimisation run failed (%zu evaluations)\n", iterates.size());
    return 1;
  }
  double rise = -1e30;
  for (int it = 1; it <= nIter; ++it)
    rise = std::fmax(rise, double(iterates[size_t(it)]) - double(iterates[size_t(it - 1)]));
  std::printf("minimisation, %d iterations: energy %.2f -> %.2f kcal/mol (after 20: %.2f, "
              "100: %.2f), largest change of an iteration %+.4f; eSolvGS at the end %.2f\n",
              nIter, double(iterates[0]), double(iterates[size_t(nIter)]), double(iterates[20]),
              double(iterates[100]), rise, double(enforcesolgs.eSolvGS));

  linkSystemForceStages();
  systemStages = mdStartStages();
  MdStartStages watched = systemStages;
  watched.fastForces = watchedFastForces;
  setMdStartStages(watched);
  Mdrungv& g = mdrungv;
  float temp0 = enforceft.tempT0;
  {
    zxbench::QuietStdout quiet;
    initMDStart(temp0);
    mdRun(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1, g.ntimeF2,
          g.ntimeF3, g.mdTimeStep, temp0, g.bathMDTemp, g.bathMDTau, g.NTV, g.openTraFile,
          g.writeTraFile, g.nwtra, g.closeTraFile);
  }
  std::printf("dynamics, %d steps of %.3f ps, bath %.0f K: largest force %.1f kcal/(mol A); "
              "snapshots T (K), eSolv (kcal/mol):", g.nstepTotal, double(g.mdTimeStep),
              double(g.bathMDTemp), double(largestForce));
  for (int s = 1; s <= engtra01.nSnap; ++s)
    std::printf(" %.0f/%.1f", double(engtra02.engTra[s][14]), double(engtra02.engTra[s][15]));
  const float tEnd = engtra02.engTra[engtra01.nSnap][14];
  std::printf("\n");
  zxbench::removeScratch();
  const bool stable = rise <= 0.0 && largestForce < 1e4f && std::fabs(tEnd - g.bathMDTemp) <= 30.0f;
  std::printf("Gaussian-shell ubiquitin run: %s\n", stable ? "stable" : "NOT STABLE");
  return stable ? 0 : 1;
}
