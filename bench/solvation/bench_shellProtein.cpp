// The counter-ion and water shells through the program on the haemoglobin β chain (2HHB
// chain B, net charge -1), processor time: the shells alone (ions, 4.5 Å water shell, the
// bonded lists and force field of the solvated molecule, one energy); then 100 iterations of
// minimisation; then 0.5 ps of dynamics at 300 K (1 fs, SHAKE on the bonds with hydrogen).
// Prints the charge before and after the ions, the water count beside the shell volume at
// 0.0334 waters per Å³, the energies, the largest move of a water centre from its start and
// the temperature at the end. Takes about a minute.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../tests/solvation/shellFixture.h"
#include "../../tests/testutil/pdbText.h"
#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "records/energyTotals.h"
#include "records/restrDistA2.h"
#include "records/xyzPDBinfo.h"

namespace {

// The value after `label` on the first line of the run log that starts with it.
double logValue(const std::string& label) {
  std::ifstream in("Tuvrak.out");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, label.size(), label) == 0) return std::stod(line.substr(label.size()));
  return std::nan("");
}

float chargeOf(int first, int last) {
  float q = 0.0f;
  for (int i = first; i <= last; ++i) q += zx::pdbinfo3a.atomCharge[i];
  return q;
}

// The largest distance of a water centre from the centre of its well (its start).
float largestWaterMove() {
  const zx::Restr1rhw03& w = zx::restr1rhw03;
  float m = 0.0f;
  for (int k = 1; k <= w.nRestr1ResidHW; ++k) {
    const int r = w.restr1HWResidList[k];
    const std::vector<float> c = zxtest::waterCentres(zx::pdbinfo4.atomXYZ, r, r);
    m = std::fmax(m, zxtest::dist(c.data(), zx::at3(w.restr1HWRefResidPos, k)));
  }
  return m;
}

}  // namespace

int main() {
  using namespace zx;
  const std::string pdb = zxtest::atomsOfChain(zxtest::pdbText("2hhb.pdb"), 'B');
  const std::string shells = "$coIonShell\n$SolvateExWat 4.5\n$engCalc\n";
  const std::string minimise = "$engOptim\n$nOptStep 100\n";
  const std::string dynamics =
      "$doZOvu\n$runMDnstep 500\n$mdTimeStep 0.001\n$initMDTemp 300.0\n$bathMDTemp 300.0\n"
      "$shake 1\n$multStepF2 2\n$updateR1PL 10\n$nwtra 100\n";
  std::printf("counter-ion and water shells through the program on 2HHB chain B, processor time\n");

  zxbench::CpuTimer timer;
  if (zxbench::runInScratch(pdb, shells) != 0) return 1;
  const double tShells = timer.seconds();
  const Pdbinfo3e& e = pdbinfo3e;
  const int nProtein = e.stopAtInCha[1], nSolute = e.stopAtInCha[2];
  const int nWater = e.stopResInCha[3] - e.startResInCha[3] + 1;
  const double volume = zxtest::shellVolume(nSolute, 4.5f, 0.5f);
  std::printf("  protein %d atoms, charge %.5f e; %d ion(s); total charge %.5f e\n", nProtein,
              double(chargeOf(1, nProtein)), nSolute - nProtein,
              double(chargeOf(1, pdbinfo3a.natom)));
  std::printf("  %d waters in the 4.5 A shell; shell volume %.0f A^3 x 0.0334 = %.0f waters "
              "(ratio %.3f); %d atoms in all\n",
              nWater, volume, 0.0334 * volume, nWater / (0.0334 * volume), pdbinfo3a.natom);
  std::printf("  shells, topology, force field and one energy: %.2f s; energy %.1f kcal/mol\n",
              tShells, logValue("ePOTENT  :"));

  timer.restart();
  if (zxbench::runInScratch(pdb, shells + minimise) != 0) return 1;
  const double tMin = timer.seconds() - tShells;
  std::printf("  100 iterations of minimisation: %.1f s; energy %.1f -> %.1f kcal/mol; largest "
              "water move %.2f A\n",
              tMin, logValue("ePOTENT  :"), logValue("engOptimization Final: engPotMin:"),
              double(largestWaterMove()));

  timer.restart();
  if (zxbench::runInScratch(pdb, shells + minimise + dynamics) != 0) return 1;
  const double tMd = timer.seconds() - tShells - tMin;
  std::printf("  0.5 ps of dynamics at 300 K: %.1f s (%.1f ms per step); largest water move from "
              "the start %.2f A; temperature at the end %.1f K\n",
              tMd, tMd * 2.0, double(largestWaterMove()), double(enforceft.tempT0));
  zxbench::removeScratch();
  return 0;
}
