// Timings of dynamics time steps on ubiquitin (1UBQ, 1231 atoms once the program has
// completed it with its hydrogens): whole driver calls of 200 time steps (forces, pair-list
// rebuilds, leap-frog step, SHAKE, temperature coupling) from the completed structure at
// 300 K, for the default levels, two extra time-step levels, SHAKE at 2 fs and the settings
// of the example job. The set-up runs the program itself in a scratch folder.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "../benchMolecule.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "records/mdDynamics.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/units.h"

namespace {

struct Setting {
  const char* name;
  int shake;
  float dt;  // ps
  int F2, F3, updateR1PL;
};

// One driver call of about nSteps time steps from xyz0 at 300 K; returns the seconds per step.
double timeSetting(const Setting& s, const std::vector<float>& xyz0, int nSteps) {
  using namespace zx;
  std::copy(xyz0.begin(), xyz0.end(), pdbinfo4.atomXYZ);
  shake01.shake = s.shake;
  Mdrungv& g = mdrungv;
  g.mdTimeStep = s.dt;
  initMDStart(300.0f);
  int ntimeMX = nSteps - 1, nstepTotal = 0, nstep = 0, upd1 = s.updateR1PL, upd2 = upd1;
  int F1 = 1, F2 = s.F2, F3 = s.F3, NTV = 1, open = 0, write = 0, nwtra = 1000, close = 0;
  float dt = s.dt, tStart = 300.0f, tEnd = 300.0f, tau = 0.1f;
  const zxbench::CpuTimer timer;
  mdRun(ntimeMX, nstepTotal, nstep, upd1, upd2, F1, F2, F3, dt, tStart, tEnd, tau, NTV, open,
        write, nwtra, close);
  return timer.seconds() / nstep;
}

}  // namespace

int main() {
  using namespace zx;
  // 1UBQ completed with its force field (no energy, no dynamics) in a scratch folder.
  if (!zxbench::completeMolecule("1ubq.pdb", false, "$shake 1\n") || pdbinfo3a.natom < 1000) {
    std::printf("bench_mdStep: set-up run failed (%d atoms)\n", pdbinfo3a.natom);
    return 1;
  }
  linkSystemForceStages();
  const int natom = pdbinfo3a.natom;
  const std::vector<float> xyz0(pdbinfo4.atomXYZ, pdbinfo4.atomXYZ + 3 * natom + 1);
  filedat06.pdbFinFile = "./molMdFin.pdb";

  const Setting settings[] = {
      {"1 fs, one level, no SHAKE       ", 0, 0.001f, 1, 1, 20},
      {"1 fs, multStepF2 2, multStepF3 2", 0, 0.001f, 2, 2, 20},
      {"2 fs, shake 1, one level        ", 1, 0.002f, 1, 1, 20},
      {"example: 1 fs, shake 1, F2 2, PL 10", 1, 0.001f, 2, 1, 10},
  };
  const int nSteps = 200;
  std::printf("dynamics of 1UBQ: %d atoms, %d moving, %d steps per setting\n", natom,
              moveatom.nmoveatom, nSteps);
  timeSetting(settings[0], xyz0, 20);  // warm-up
  for (const Setting& s : settings) {
    const double t = timeSetting(s, xyz0, nSteps);
    const double ns_day = (1.0 / t) * double(s.dt) * 1e-3 * 86400.0;
    std::printf("%-36s %7.3f ms/step  %7.1f steps/s  %6.2f ns/day\n", s.name, t * 1e3, 1.0 / t,
                ns_day);
  }
  zxbench::removeScratch();
  return 0;
}
