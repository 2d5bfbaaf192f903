// Generalized Born on ubiquitin (1UBQ completed by the program, 1231 atoms), processor time:
// the surface with the Born radii, the radius integral alone (atoms × dots), the self and
// hydrophobic terms, one whole objective evaluation (pair lists, surface, radii, every term),
// and dynamics steps with generalized Born and the hydrophobic term beside OpenMM's GBSA-OBC
// step on the same molecule (which forms its radii at every step; each row of ours says how
// often the driver takes the term and rebuilds the surface and radii) (bench/solvation/openmm_gbsa_1ubq.txt, written by
// tools/openmm_gbsa_reference.py). Also the electrostatic solvation energy of the model (the
// self terms plus the screening of the model-4 Coulomb energy, against the Coulomb energy at
// the inner dielectric alone) beside OpenMM's GBSA-OBC polar energy with the same charges.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "energy/engOptFunct.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/bornRadius.h"
#include "solvation/bornSelfEnergy.h"
#include "solvation/hydrophobicSAS.h"

namespace {

std::map<std::string, double> openmmFigures() {
  std::map<std::string, double> v;
  std::ifstream in(ZEPHALIX_SOURCE_DIR "/bench/solvation/openmm_gbsa_1ubq.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string key;
    double x;
    if (s >> key >> x) v[key] = x;
  }
  return v;
}

struct Setting {
  const char* name;
  int F2, F3, updateR1PL;
};

// How often the driver takes the generalized-Born term (every outer step) and rebuilds the
// surface and radii (every 10th outer step) in a setting, as it rounds the intervals.
std::string bornSchedule(const Setting& s) {
  int upd1 = s.updateR1PL, upd2 = upd1, F2 = s.F2, F3 = s.F3, nwtra = 1000;
  const zx::MdLevels lv = zx::mdRoundIntervals(1000, upd1, upd2, 1, F2, F3, nwtra);
  const int outer = lv.nTimeInF2 * lv.nF2InF3;
  char t[96];
  std::snprintf(t, sizeof t, "GB term every %d step%s, radii every %d steps", outer, outer == 1 ? "" : "s", 10 * outer);
  return t;
}

// One driver call of nSteps time steps of 1 fs with SHAKE on the bonds with hydrogen, from
// xyz0 at 300 K; processor ms per step.
double msPerStep(const Setting& s, const std::vector<float>& xyz0, int nSteps) {
  using namespace zx;
  std::copy(xyz0.begin(), xyz0.end(), pdbinfo4.atomXYZ);
  shake01.shake = 1;
  mdrungv.mdTimeStep = 0.001f;
  enforcewf.fcall = 0;
  initMDStart(300.0f);
  int ntimeMX = nSteps - 1, nstepTotal = 0, nstep = 0, upd1 = s.updateR1PL, upd2 = upd1;
  int F1 = 1, F2 = s.F2, F3 = s.F3, NTV = 1, open = 0, write = 0, nwtra = 1000, close = 0;
  float dt = 0.001f, tStart = 300.0f, tEnd = 300.0f, tau = 0.1f;
  const zxbench::CpuTimer timer;
  mdRun(ntimeMX, nstepTotal, nstep, upd1, upd2, F1, F2, F3, dt, tStart, tEnd, tau, NTV, open,
        write, nwtra, close);
  return timer.ms() / nstep;
}

}  // namespace

int main() {
  using namespace zx;
  if (!zxbench::completeMolecule("1ubq.pdb", false)) {
    std::printf("1ubq.pdb: the program did not complete the molecule\n");
    return 1;
  }
  OptionPar& o = option_par;
  o.OPT_SolvGBorn = 1, o.OPT_SolvSAShp = 1, o.OPT_SolvGS = 0;
  coulpar01.coulEnVar = 4;
  const int natom = pdbinfo3a.natom;
  const float* xyz = pdbinfoopt.atomXYZopt;
  const std::map<std::string, double> ref = openmmFigures();

  const double tSurfRad = zxbench::medianCpuMs(7, [&] { initBornRadSAS(xyz); });
  const Sasdat01& d = sasdat01;
  const Sasdat02& s = sasdat02;
  const double tRad = zxbench::medianCpuMs(7, [&] {
    getBornRadSAS(xyz, pdbinfo3a.atomRad, natom, d.dotXYZ, d.nrmXYZ, d.dotArea, s.ndot, s.nSurfAt,
                  s.surfAtList, s.atSurfAr, s.atNrm, s.atDotCentre, sasdat03.atDotHead,
                  sasdat03.dotNext, solgb01.atBornRad, solgb01.BornRadDrTot);
  });
  const double tSelf = zxbench::medianCpuMs(21, [&] {
    getBornPolzEforce(xyz, enforcegb01.eSolvGBp, enforcegb01.eSolvGBpAt, enforcegb01.bornPolzForceAt);
  });
  const double tHp = zxbench::medianCpuMs(21, [&] {
    getHPolvForceSAS03(xyz, enforcehpsol01.eSolvCav, enforcehpsol01.hpSoLEForce);
  });
  const int n = 3 * moveatom.nmoveatom;
  std::vector<float> x(moveatom2.moveAtomXYZ, moveatom2.moveAtomXYZ + n + 1), g(x.size());
  float f = 0.0f;
  const double tEval = zxbench::medianCpuMs(7, [&] { engOptFunct(x.data(), f, g.data(), 0, 0); });
  std::printf("generalized Born on 1UBQ: %d atoms, %d dots, %d surface atoms; processor time\n",
              natom, s.ndot, s.nSurfAt);
  std::printf("  surface + Born radii (initBornRadSAS)  %8.2f ms\n", tSurfRad);
  std::printf("  radius integral alone (getBornRadSAS)  %8.2f ms  (%.2f ns per atom-dot term)\n",
              tRad, tRad * 1e6 / (double(natom) * double(s.ndot)));
  std::printf("  self terms %.3f ms, hydrophobic term %.3f ms\n", tSelf, tHp);
  std::printf("  one objective evaluation with GB      %8.2f ms\n", tEval);

  // Electrostatic solvation: self terms + (model-4 Coulomb at ε_sol 80 − at ε_sol = ε_in).
  engOptFunct(x.data(), f, g.data(), 0, 0);
  const float eSelf = enforcegb01.eSolvGBp;
  const float eCoul80 = enforcef1.engCOULR1 + enforcef2.engCOULR2;
  const float epsSol = coulpar01.epsSOL;
  coulpar01.epsSOL = coulpar01.epsIN;
  engOptFunct(x.data(), f, g.data(), 0, 0);
  const float eCoulIn = enforcef1.engCOULR1 + enforcef2.engCOULR2;
  coulpar01.epsSOL = epsSol;
  const double polar = double(eSelf) + double(eCoul80 - eCoulIn);
  std::printf("  electrostatic solvation: self %.1f + screening %.1f = %.1f kcal/mol; OpenMM GBSA-OBC "
              "polar %.1f (no cut-off), %.1f (14 A)\n",
              double(eSelf), double(eCoul80 - eCoulIn), polar, ref.count("polarNoCutoff") ? ref.at("polarNoCutoff") : 0.0,
              ref.count("polarCutoff14") ? ref.at("polarCutoff14") : 0.0);

  linkSystemForceStages();
  filedat06.pdbFinFile = "./molMdFin.pdb";
  const std::vector<float> xyz0(pdbinfo4.atomXYZ, pdbinfo4.atomXYZ + 3 * natom + 1);
  const Setting settings[] = {
      {"1 fs, shake 1, one level", 1, 1, 10},
      {"1 fs, shake 1, F2 2 (example)", 2, 1, 10},
      {"1 fs, shake 1, F2 2, F3 5", 2, 5, 10},
  };
  const double omm = ref.count("stepMs12") ? ref.at("stepMs12") : 0.0;
  msPerStep(settings[0], xyz0, 20);  // warm-up
  for (const Setting& st : settings) {
    const double ms = msPerStep(st, xyz0, 200);
    const std::string name = std::string(st.name) + ": " + bornSchedule(st);
    std::printf("  dynamics %-64s %7.2f ms/step; OpenMM GBSA-OBC (12 A, 1 thread, radii every step) %.2f ms/step: "
                "ratio %.2f\n",
                name.c_str(), ms, omm, omm > 0 ? ms / omm : 0.0);
  }
  zxbench::removeScratch();
  return 0;
}
