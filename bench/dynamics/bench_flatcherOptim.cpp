// Time of one minimisation of 100 conjugate-gradient iterations on the completed 1UBQ
// protein (1231 atoms, every atom moving), with the energy, the largest and the mean
// gradient component at the start and at the end, and the objective evaluations per
// iteration (line-search points plus one gradient per iteration).
#include <cmath>
#include <cstdio>
#include <vector>

#include "../cpuTime.h"
#include "../benchMolecule.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "energy/engOptFunct.h"
#include "records/minimiser.h"

namespace {

struct GradStats {
  float maxAbs, meanAbs;
};

GradStats gradStats(const float* g, int n) {
  GradStats s{0.0f, 0.0f};
  for (int k = 1; k <= n; ++k) {
    s.maxAbs = std::fmax(s.maxAbs, std::fabs(g[k]));
    s.meanAbs += std::fabs(g[k]);
  }
  s.meanAbs /= float(n);
  return s;
}

int nEvalLine = 0, nVar = 0;
struct Iterate {
  float e;
  GradStats g;
};
std::vector<Iterate> iterates;  // the start, one per iteration, the final evaluation

// The objective, counting its calls: a line-search point gets fletcherWork.gfn as gradient.
void countedObjective(const float* x, float& f, float* g, int reportFlag, int writeFlag) {
  zx::engOptFunct(x, f, g, reportFlag, writeFlag);
  if (g == zx::fletcherWork.gfn)
    ++nEvalLine;
  else
    iterates.push_back({f, gradStats(g, nVar)});
}

}  // namespace

int main() {
  using namespace zx;
  if (!zxbench::completeMolecule("1ubq.pdb", false)) {
    std::printf("1ubq.pdb: the run to complete the molecule failed\n");
    return 1;
  }
  const int n = 3 * moveatom.nmoveatom, nIter = 100;
  std::vector<float> x(moveatom2.moveAtomXYZ, moveatom2.moveAtomXYZ + n + 1), g(x.size());
  float fret = 0.0f;
  nVar = n;
  setOptObjective(countedObjective);
  const zxbench::CpuTimer timer;
  {
    zxbench::QuietStdout quiet;  // one status record per iteration
    flatcher_Optim(n, x.data(), 0.0f, nIter, fret);
  }
  const double seconds = timer.seconds();
  setOptObjective(engOptFunct);
  const int nEvalGrad = int(iterates.size()), its = nEvalGrad - 2;
  const Iterate &first = iterates.front(), &last = iterates.back();
  std::printf("flatcher_Optim 1ubq.pdb: %d atoms, %d iterations in %.2f s (%.1f ms per iteration)\n",
              pdbinfo3a.natom, its, seconds, 1e3 * seconds / its);
  std::printf("  evaluations: %d line-search + %d gradient = %.1f per iteration\n", nEvalLine,
              nEvalGrad, double(nEvalLine + nEvalGrad) / its);
  std::printf("  energy %.2f -> %.2f kcal/mol (fret %.2f); max |g| %.1f -> %.1f, mean |g| %.2f -> %.2f kcal/(mol*A)\n",
              double(first.e), double(last.e), double(fret), double(first.g.maxAbs),
              double(last.g.maxAbs), double(first.g.meanAbs), double(last.g.meanAbs));
  std::printf("  iteration: energy, max |g|:");
  for (int k : {0, 1, 2, 3, 4, 5, 10, 20, 50, its})
    if (k <= its) std::printf("  %d: %.1f, %.1f", k, double(iterates[size_t(k)].e), double(iterates[size_t(k)].g.maxAbs));
  int nRise = 0, nForceRise = 0;
  for (int k = 1; k <= its; ++k) {
    nRise += iterates[size_t(k)].e > iterates[size_t(k - 1)].e;
    nForceRise += iterates[size_t(k)].g.maxAbs > iterates[size_t(k - 1)].g.maxAbs;
  }
  std::printf("\n  iterations where the energy rose: %d, where max |g| rose: %d\n", nRise, nForceRise);
  zxbench::removeScratch();
  return 0;
}
