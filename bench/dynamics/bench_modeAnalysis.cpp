// Processor time of the essential-mode analysis at its capacity: 550 mode atoms (matrix
// order 1650) on a synthetic ensemble of 1000 snapshots (the snapshot store's capacity) of
// a backbone of 550 residues (N, CA, C, O; 2200 atoms), CA mode: the whole analysis, its
// eigen-solution alone, and (with --jacobi) the cyclic Jacobi method on the same matrix,
// whose eigenvalues are then compared. The files go to a scratch folder.
//   build/bench_modeAnalysis [--jacobi] [nSnap]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "../benchMolecule.h"
#include "dynamics/analysis/modeAnalysis.h"
#include "math/jacobi.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"

namespace {

using zxbench::cpuSeconds;

// A backbone of nRes residues along a helix-like path, and nSnap snapshots: ten collective
// motions of decreasing amplitude (smooth along the chain) plus independent noise per atom.
void syntheticEnsemble(int nRes, int nSnap) {
  const char* const names[] = {"N   ", "CA  ", "C   ", "O   "};
  const int natom = 4 * nRes;
  zx::pdbinfo3a.natom = natom;
  zx::pdbinfo3e.nCha = 1;
  zx::pdbinfo3e.startAtInCha[1] = 1;
  zx::pdbinfo3e.stopAtInCha[1] = natom;
  std::vector<float> base(size_t(3 * natom + 1));
  for (int a = 1; a <= natom; ++a) {
    const int r = (a - 1) / 4 + 1;
    zx::pdbinfo2.atomName[a] = names[(a - 1) % 4];
    zx::pdbinfo2.resName[a] = "ALA ";
    zx::pdbinfo2.atomChain[a] = "A";
    zx::pdbinfo3a.resNumb[a] = r;
    zx::pdbinfo3a.atomNumb[a] = a;
    const double t = 0.25 * double(a);
    base[size_t(3 * a - 2)] = float(12.0 * std::cos(t));
    base[size_t(3 * a - 1)] = float(12.0 * std::sin(t));
    base[size_t(3 * a)] = float(0.4 * double(a));
  }
  std::mt19937 rng(12345);
  std::normal_distribution<double> gauss(0.0, 1.0);
  const int len = 3 * natom;
  for (int s = 1; s <= nSnap; ++s) {
    float* x = zx::xyztra04.snapXYZ + size_t(len) * size_t(s - 1);
    double amp[10];
    for (int k = 0; k < 10; ++k) amp[k] = gauss(rng) * 0.5 / double(k + 1);
    for (int a = 1; a <= natom; ++a)
      for (int c = 1; c <= 3; ++c) {
        double d = 0.1 * gauss(rng);
        for (int k = 0; k < 10; ++k)
          d += amp[k] * std::sin(double(k + 1) * M_PI * double(a) / double(natom) + c);
        x[3 * a - 3 + c] = float(double(base[size_t(3 * a - 3 + c)]) + d);
      }
  }
  zx::engtra01.nSnap = nSnap;
  zx::engtra03.tempT0traAv = 300.0f;
  zx::protbb00.essModeAtSet = 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool jacobi = false;
  int nSnap = zx::nstepTraMAX;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--jacobi") == 0) jacobi = true;
    else nSnap = std::clamp(std::atoi(argv[k]), 1, zx::nstepTraMAX);
  }
  char tmpl[] = "/tmp/zxbenchXXXXXX";
  if (mkdtemp(tmpl) == nullptr) return 1;
  std::filesystem::current_path(tmpl);
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
  zx::openUnit(zx::kanal00.kanalRunOut, "bench.log", "replace");
  const int nRes = zx::essModeAtMAX;
  syntheticEnsemble(nRes, nSnap);

  double t0 = cpuSeconds();
  {
    zxbench::QuietStdout quiet;
    zx::mdModeAnalys01();
  }
  const double tAll = cpuSeconds() - t0;
  const int n = zx::modexyz03.nModeComp;
  std::vector<float> lambda(zx::modexyz03.lambda, zx::modexyz03.lambda + n + 1);
  t0 = cpuSeconds();
  zx::essModeEigen(n);
  const double tEigen = cpuSeconds() - t0;
  std::printf("mode analysis: %d atoms, %d mode atoms (order %d), %d snapshots\n",
              zx::pdbinfo3a.natom, n / 3, n, nSnap);
  std::printf("  whole analysis (files included)  %7.2f s processor time\n", tAll);
  std::printf("  eigen-solution (Householder+QL) %7.2f s\n", tEigen);
  std::printf("  largest eigenvalues (A^2): %.5f %.5f %.5f; T*S = %.3f kcal/mol\n",
              double(lambda[1]), double(lambda[2]), double(lambda[3]),
              double(zx::modexyz03.essModeEntropyT));

  if (jacobi) {
    static float a[zx::essModeNMAX * zx::essModeNMAX + 1], v[zx::essModeNMAX * zx::essModeNMAX + 1];
    static float d[zx::essModeNMAX + 1], b[zx::essModeNMAX + 1], z[zx::essModeNMAX + 1];
    std::copy(zx::modexyz02.atomXiXjAve, zx::modexyz02.atomXiXjAve + zx::essModeNMAX * zx::essModeNMAX + 1, a);
    int nrot = 0;
    t0 = cpuSeconds();
    zx::jacobiGen(a, n, zx::essModeNMAX, d, v, nrot, b, z);
    zx::eigsrt(d, v, n, zx::essModeNMAX);
    const double tJac = cpuSeconds() - t0;
    double worst = 0.0;
    for (int j = 1; j <= 10; ++j)
      worst = std::fmax(worst, std::fabs(double(d[j]) - double(lambda[j])) / double(lambda[j]));
    std::printf("  jacobiGen + eigsrt               %7.2f s (%d rotations); largest 10 "
                "eigenvalues agree to %.2e relative\n",
                tJac, nrot, worst);
  }
  zx::closeAllUnits();
  std::filesystem::current_path("/tmp");
  std::filesystem::remove_all(tmpl);
  return 0;
}
