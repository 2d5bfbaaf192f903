// Time of one build of the V, C and S pair lists by the list engine nonbondListVCS (cut-offs
// 8/14/8 Å, buffers 1 Å, every atom moving) on whole proteins, and of the moving-atom build of
// the energy terms (the V list with the cluster pairs and their C masks) at rcutV/rcutC 12/12
// (the like-for-like setting of bench_vs_openmm.py) and 8/14 (the example's).
//
//   bench_nonbondList                  # 1ubq, 1hel, 2hhb of tests/data/pdb, completed by the program
//   bench_nonbondList molecule.pdb ... # molecules as given, hydrogens kept
//
// Without arguments the program completes 1ubq, 1hel (its cysteines named CYX, all bridged)
// and 2hhb (HETATM records, the haem groups and waters, left out) in process, in a scratch
// folder with the source tree as data home, with an empty parameter file; the lists are then
// built with the excluded pairs of the bonded topology it built. Each argument is instead a
// PDB file read with its hydrogens, e.g. a completed molecule "molAllAtXYZ.pdb" that the program
// wrote; its excluded pairs come from interatomic distances (1-2 partners closer than 2.1 Å,
// 1.3 Å for hydrogens).

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "../../tests/testutil/bondsFromDistance.h"
#include "../../tests/testutil/pdbText.h"
#include "pairlist/nonbondListVCS.h"
#include "model/input/readPDB05.h"
#include "records/pairLists.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"
#include "io/status.h"
#include "io/units.h"

namespace {

struct Result {
  std::string name;
  int natom, nHyd;
  double ms;
};

// The molecule of a PDB file with its hydrogens, every atom moving, exclusions from distances.
void readMolecule(const std::string& pdb) {
  zx::closeAllUnits();
  zxtest::freshProgramState();
  zx::openUnit(zx::kanal00.kanalRunOut, "/tmp/bench_nonbondList.log", "replace");
  zx::readPDB05(pdb, zx::atomMAX, zx::nresMAX, 1);
  zxtest::moveAllAtoms();
  if (!zxtest::fillExclusionsFromDistance()) std::printf("%s: exclusion lists cut at their capacity\n", pdb.c_str());
}

// The program's own completion of a structure (its status records silenced): the molecule, its
// moving atoms (every placed atom) and the exclusions of its bonded topology stay in the
// records. Returns the exit status of the run.
int completeMolecule(const std::string& pdbText) {
  const int status = zxbench::runInScratch(pdbText, "");
  zx::closeAllUnits();
  zx::openUnit(zx::kanal00.kanalRunOut, "/tmp/bench_nonbondList.log", "replace");
  return status;
}

Result timeBuilds(const std::string& name) {
  const int natom = zx::pdbinfo3a.natom;
  int nHyd = 0;
  for (int a = 1; a <= natom; ++a) nHyd += zxtest::isHydrogenName(zx::pdbinfo2.atomName[a]) ? 1 : 0;
  zx::pairlvdw.nnbpLVMAX = zx::nnbpLVMAX;
  zx::paircl.nnbpLCMAX = zx::nnbpLCMAX;
  zx::pairls.nnbpLSMAX = zx::nnbpLSMAX;
  zx::pairlvdw.rcutV = 8.0f, zx::paircl.rcutC = 14.0f, zx::pairls.rcutS = 8.0f;
  zx::pairlvdw.drV = zx::paircl.drC = zx::pairls.drS = 1.0f;

  auto buildOnce = [] {
    int v = 1, c = 1, s = 1;
    zx::movingAtomLists(zx::pdbinfo4.atomXYZ, zx::pairlvdw.ncallNBPL, zx::pairlvdw.rcutV, zx::paircl.rcutC,
                        zx::pairls.rcutS, v, c, s);
  };

  for (int k = 0; k < 3; ++k) buildOnce();  // the first build clears the lists to their capacity
  // Processor time of each build (the machine may be shared); the median is reported.
  std::vector<double> ms;
  double total = 0.0;
  while (ms.size() < 21 || total < 1000.0) {
    const zxbench::CpuTimer timer;
    buildOnce();
    ms.push_back(timer.ms());
    total += ms.back();
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  const int entries = zx::pairlvdw.nnbPsV + zx::paircl.nnbPsC + zx::pairls.nnbPsS;
  std::printf("%-22s %6d atoms (%5d H)  V %8d  C %8d  S %8d entries  %8.3f ms per build (median), %.1f ns per entry\n",
              name.c_str(), natom, nHyd, zx::pairlvdw.nnbPsV, zx::paircl.nnbPsC, zx::pairls.nnbPsS, median,
              median * 1e6 / entries);
  return {name, natom, nHyd, median};
}

// The least processor time of the cluster-pair build (V list, V and C masks) at two settings.
void timeClusterBuilds(const std::string& name) {
  for (const std::array<float, 2> rc : {std::array{12.0f, 12.0f}, std::array{8.0f, 14.0f}}) {
    zx::pairlvdw.rcutV = rc[0], zx::paircl.rcutC = rc[1];
    auto buildOnce = [] {
      zx::pairlvdw.makeVdW = zx::paircl.makeCL = 1;
      zx::pairls.makeSL = 0;
      zx::initNonBondList(zx::pdbinfo4.atomXYZ, zx::pairlvdw.makeVdW, zx::paircl.makeCL, zx::pairls.makeSL);
    };
    for (int k = 0; k < 3; ++k) buildOnce();
    double least = 1.0e30, total = 0.0;
    for (int n = 0; n < 21 || total < 1000.0; ++n) {
      const zxbench::CpuTimer timer;
      buildOnce();
      const double ms = timer.ms();
      least = std::min(least, ms);
      total += ms;
    }
    std::printf("%-22s cluster build rcutV/rcutC %2.0f/%2.0f: V %8d  C %8d entries  %8.3f ms per build (least)\n",
                name.c_str(), double(rc[0]), double(rc[1]), zx::pairlvdw.nnbPsV, zx::paircl.nnbPsC, least);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool complete = argc < 2;
  std::printf("nonbondListVCS build, V/C/S lists, rcut 8/14/8 A, buffers 1 A, all atoms moving; %s\n",
              complete ? "molecules completed by the program, exclusions of their bonded topology"
                       : "molecules as given (hydrogens kept), exclusions from distances");
  std::vector<Result> res;
  if (complete) {
    struct Input {
      const char* name;
      std::string text;
    };
    const Input inputs[] = {{"1ubq completed", zxtest::pdbText("1ubq.pdb")},
                            {"1hel completed", zxtest::allCysteinesBridged(zxtest::pdbText("1hel.pdb"))},
                            {"2hhb completed", zxtest::pdbText("2hhb.pdb")}};
    for (const Input& in : inputs) {
      const int status = completeMolecule(in.text);
      if (status != 0) {
        std::printf("%-22s the program stopped with status %d\n", in.name, status);
        continue;
      }
      res.push_back(timeBuilds(in.name));
      timeClusterBuilds(in.name);
    }
  } else {
    for (int k = 1; k < argc; ++k) {
      readMolecule(argv[k]);
      res.push_back(timeBuilds(argv[k]));
      timeClusterBuilds(argv[k]);
    }
  }
  // What a build that cleared each list to its capacity would add.
  std::vector<double> clr;
  for (int k = 0; k < 11; ++k) {
    const zxbench::CpuTimer timer;
    std::fill(zx::pairlvdw.nbpairListV + 1, zx::pairlvdw.nbpairListV + zx::nnbpLVMAX + 1, 0);
    std::fill(zx::paircl.nbpairListC + 1, zx::paircl.nbpairListC + zx::nnbpLCMAX + 1, 0);
    std::fill(zx::pairls.nbpairListS + 1, zx::pairls.nbpairListS + zx::nnbpLSMAX + 1, 0);
    clr.push_back(timer.ms());
  }
  std::sort(clr.begin(), clr.end());
  std::printf("clearing the V, C and S lists to their capacities: %.3f ms (not done per build)\n", clr[5]);
  zxbench::removeScratch();
  if (res.size() >= 2)
    std::printf("time ratio %s / %s: %.2f for an atom ratio of %.2f\n", res.back().name.c_str(),
                res.front().name.c_str(), res.back().ms / res.front().ms,
                double(res.back().natom) / double(res.front().natom));
  return 0;
}
