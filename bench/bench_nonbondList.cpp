// Time of one build of the V, C and S pair lists (cut-offs 8/14/8 Å, buffers 1 Å, every atom
// moving) on whole proteins.
//
//   bench_nonbondList [molecule.pdb ...]
//
// Each argument is a PDB file of a molecule, read with its hydrogens, e.g. the completed
// molecule "molAllAtXYZ.pdb" that the program writes. Without arguments it times the heavy-atom
// structures 1ubq, 1hel and 2hhb of tests/data/pdb as a stand-in for the completed molecules.
// The excluded pairs come from interatomic distances (1-2 partners closer than 2.1 Å, 1.3 Å
// for hydrogens), so the figures do not depend on the bonded topology.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "../tests/testutil/bondsFromDistance.h"
#include "energy/nonbondListVCS.h"
#include "model/readPDB05.h"
#include "records/pairLists.h"
#include "records/xyzPDBinfo.h"
#include "run/status.h"
#include "run/units.h"

namespace {

double cpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Result {
  std::string name;
  int natom, nHyd;
  double ms;
};

Result timeBuilds(const std::string& pdb) {
  zx::closeAllUnits();
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
  zx::openUnit(zx::kanal00.kanalRunOut, "/tmp/bench_nonbondList.log", "replace");
  zx::readPDB05(pdb, zx::atomMAX, zx::nresMAX, 1);
  const int natom = zx::pdbinfo3a.natom;
  int nHyd = 0;
  for (int a = 1; a <= natom; ++a) nHyd += zxtest::isHydrogenName(zx::pdbinfo2.atomName[a]) ? 1 : 0;
  zxtest::moveAllAtoms();
  if (!zxtest::fillExclusionsFromDistance()) std::printf("%s: exclusion lists cut at their capacity\n", pdb.c_str());
  zx::pairlvdw.nnbpLVMAX = zx::nnbpLVMAX;
  zx::paircl.nnbpLCMAX = zx::nnbpLCMAX;
  zx::pairls.nnbpLSMAX = zx::nnbpLSMAX;
  zx::pairlvdw.rcutV = 8.0f, zx::paircl.rcutC = 14.0f, zx::pairls.rcutS = 8.0f;
  zx::pairlvdw.drV = zx::paircl.drC = zx::pairls.drS = 1.0f;

  auto buildOnce = [] {
    zx::pairlvdw.makeVdW = zx::paircl.makeCL = zx::pairls.makeSL = 1;
    zx::initNonBondList(zx::pdbinfo4.atomXYZ, zx::pairlvdw.makeVdW, zx::paircl.makeCL, zx::pairls.makeSL);
  };
  for (int k = 0; k < 3; ++k) buildOnce();  // the first build clears the lists to their capacity
  // Processor time of each build (the machine may be shared); the median is reported.
  std::vector<double> ms;
  double total = 0.0;
  while (ms.size() < 21 || total < 1000.0) {
    const double t0 = cpuMs();
    buildOnce();
    ms.push_back(cpuMs() - t0);
    total += ms.back();
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const std::string name = pdb.substr(pdb.find_last_of('/') + 1);
  const int entries = zx::pairlvdw.nnbPsV + zx::paircl.nnbPsC + zx::pairls.nnbPsS;
  std::printf("%-16s %6d atoms (%5d H)  V %8d  C %8d  S %8d entries  %8.3f ms per build (median), %.1f ns per entry\n",
              name.c_str(), natom, nHyd, zx::pairlvdw.nnbPsV, zx::paircl.nnbPsC, zx::pairls.nnbPsS, median,
              median * 1e6 / entries);
  return {name, natom, nHyd, median};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int k = 1; k < argc; ++k) files.push_back(argv[k]);
  const bool standIn = files.empty();
  if (standIn)
    for (const char* f : {"1ubq.pdb", "1hel.pdb", "2hhb.pdb"})
      files.push_back(std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/pdb/" + f);
  std::printf("nonbondListVCS build, V/C/S lists, rcut 8/14/8 A, buffers 1 A, all atoms moving; %s\n",
              standIn ? "stand-in: PDB structures with heavy atoms only (not the completed molecules)"
                      : "molecules as given (hydrogens kept)");
  std::vector<Result> res;
  for (const std::string& f : files) res.push_back(timeBuilds(f));
  // What a build that cleared each list to its capacity would add.
  std::vector<double> clr;
  for (int k = 0; k < 11; ++k) {
    const double t0 = cpuMs();
    std::fill(zx::pairlvdw.nbpairListV + 1, zx::pairlvdw.nbpairListV + zx::nnbpLVMAX + 1, 0);
    std::fill(zx::paircl.nbpairListC + 1, zx::paircl.nbpairListC + zx::nnbpLCMAX + 1, 0);
    std::fill(zx::pairls.nbpairListS + 1, zx::pairls.nbpairListS + zx::nnbpLSMAX + 1, 0);
    clr.push_back(cpuMs() - t0);
  }
  std::sort(clr.begin(), clr.end());
  std::printf("clearing the V, C and S lists to their capacities: %.3f ms (not done per build)\n", clr[5]);
  zx::closeAllUnits();
  if (res.size() >= 2)
    std::printf("time ratio %s / %s: %.2f for an atom ratio of %.2f\n", res.back().name.c_str(),
                res.front().name.c_str(), res.back().ms / res.front().ms,
                double(res.back().natom) / double(res.front().natom));
  return 0;
}
