// Generalized Born with the hydrophobic term through the whole program on ubiquitin (1UBQ,
// 1231 atoms), processor time: a minimisation of 200 conjugate-gradient iterations (energy
// at the start and the end, every rise between iterations with its size), and 1 ps of
// dynamics at a 300 K bath (1 fs, SHAKE on the bonds with hydrogen, the Coulomb force between
// the cut-offs every second step; mean temperature over the last 0.5 ps) from the completed
// structure, and as the example job runs it (20 iterations of minimisation first), with and
// without generalized Born. Takes some minutes: every objective evaluation builds the
// surface and the radii anew.
//
//   bench_bornRun [iterations]   # default 200
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "energy/engOptFunct.h"
#include "records/minimiser.h"

namespace {

std::vector<float> iterateEnergy;  // the minimiser's own points: start, one per iteration, final
int nEval = 0;

void recordingObjective(const float* x, float& f, float* g, int reportFlag, int writeFlag) {
  zx::engOptFunct(x, f, g, reportFlag, writeFlag);
  ++nEval;
  if (g != zx::fletcherWork.gfn) iterateEnergy.push_back(f);
}

// Mean of the temperatures of the run log's dynamics lines after time step `after`.
double meanTemperatureAfter(int after, int& n) {
  std::ifstream in("Tuvrak.out");
  std::string line;
  const std::string tag = "mdRunE:nts,Tmd(K),";
  double sum = 0.0;
  n = 0;
  while (std::getline(in, line)) {
    if (line.compare(0, tag.size(), tag) != 0) continue;
    const size_t at = line.find(':');
    char* end = nullptr;
    const long step = std::strtol(line.c_str() + line.find(' ', at) , &end, 10);
    const double T = std::strtod(end, nullptr);
    if (step > after) sum += T, ++n;
  }
  return n > 0 ? sum / n : std::nan("");
}

const char* const dynamicsKeys =
    "$doZOvu\n$runMDnstep 1000\n$mdTimeStep 0.001\n$initMDTemp 300.0\n$bathMDTemp 300.0\n"
    "$shake 1\n$multStepF2 2\n$updateR1PL 10\n$nwtra 10\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace zx;
  const int nIter = argc > 1 ? std::atoi(argv[1]) : 200;
  std::printf("generalized Born through the program on 1UBQ, processor time\n");

  const std::string minPar = "$engOptim\n$nOptStep " + std::to_string(nIter) + "\n$SolvGBorn\n";
  setOptObjective(recordingObjective);
  zxbench::CpuTimer timer;
  const bool minimised = zxbench::completeMolecule("1ubq.pdb", false, minPar);
  const double tMin = timer.ms();
  setOptObjective(engOptFunct);
  if (!minimised || iterateEnergy.size() < 2) {
    std::printf("the minimisation run did not end normally\n");
    return 1;
  }
  const int its = int(iterateEnergy.size()) - 2;
  int nRise = 0;
  float maxRise = 0.0f;
  for (size_t k = 1; k < iterateEnergy.size(); ++k) {
    const float rise = iterateEnergy[k] - iterateEnergy[k - 1];
    if (rise > 0.0f) {
      ++nRise;
      maxRise = std::fmax(maxRise, rise);
      std::printf("    energy rose by %.4f kcal/mol at iteration %zu\n", double(rise), k);
    }
  }
  std::printf("  minimisation, %d iterations, %d evaluations, %.1f s: energy %.2f -> %.2f kcal/mol; "
              "%d rises between iterations, the largest %.4f kcal/mol\n",
              its, nEval, tMin * 1e-3, double(iterateEnergy.front()), double(iterateEnergy.back()), nRise,
              double(maxRise));

  struct Job {
    const char* name;
    std::string par;
  };
  const Job jobs[] = {
      {"completed structure, GB", std::string(dynamicsKeys) + "$SolvGBorn\n"},
      {"example job (20 iterations first), GB", std::string("$engOptim\n$nOptStep 20\n") + dynamicsKeys + "$SolvGBorn\n"},
      {"example job (20 iterations first), no GB", std::string("$engOptim\n$nOptStep 20\n") + dynamicsKeys},
  };
  for (const Job& j : jobs) {
    timer.restart();
    if (!zxbench::completeMolecule("1ubq.pdb", false, j.par)) {
      std::printf("  %s: the run did not end normally\n", j.name);
      continue;
    }
    const double t = timer.ms();
    int n = 0;
    const double T = meanTemperatureAfter(500, n);
    std::printf("  1 ps dynamics, %-42s mean temperature over the last 0.5 ps %.1f K (%d samples, %+.1f K "
                "from the bath); run %.1f s\n",
                j.name, T, n, T - 300.0, t * 1e-3);
  }
  zxbench::removeScratch();
  return 0;
}
