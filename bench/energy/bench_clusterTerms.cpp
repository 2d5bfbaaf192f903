// Processor time of the non-bonded terms over the cluster pairs on the completed 1VII, 1UBQ,
// 1HEL and 2HHB molecules (electrostatics model 2), at each lane width the processor runs,
// beside the moving-atom list build that makes the cluster pairs and the hb128 triplet
// search that reads its V list; with the cluster-pair counts, the share of their lanes
// that hold a listed pair and the lanes the kernels of each width compute per pair within
// the zone-R1 cut-off. Two settings of the cut-offs: the defaults (rcutV 8, rcutC 14)
// and those of the like-for-like row of bench_vs_openmm.py (12 and 12, no long-range zone).
// The short-range terms are timed with their energies and with their forces alone (as the
// dynamics steps between energy steps call them).
// The least processor time of several calls.
#include <time.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "../benchMolecule.h"
#include "energy/hb128Triplets.h"
#include "energy/nonBondClusters.h"
#include "math/simdSet.h"
#include "pairlist/nonbondListVCS.h"
#include "records/clusterPairs.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

namespace {

double cpuMs() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The least processor time of reps calls of fn (the machine may be shared), ms.
template <class F>
double leastMs(int reps, F fn) {
  fn();
  double least = 1.0e30;
  for (int r = 0; r < reps; ++r) {
    const double t0 = cpuMs();
    fn();
    least = std::min(least, cpuMs() - t0);
  }
  return least;
}

// The lanes that kernels of w lanes compute per pair within the zone-R1 cut-off at xyz: a
// pack of w lanes (w / 4 i-atoms against the four j-atoms) is computed when one of its pairs
// of the V masks (mask or mask14) lies in the zone.
double lanesPerPair(const float* xyz, int w) {
  using namespace zx;
  const Clusterpairs& cp = clusterpairs;
  const float L1 = float(int(pairlvdw.rcutV * pairlvdw.rcutV));
  long pairs = 0, packs = 0;
  for (int ci = 1; ci <= cp.nCluster; ++ci)
    for (int e = cp.vFirst[ci]; e < cp.vFirst[ci + 1]; ++e) {
      const ClusterPair& q = cp.vPair[e];
      const unsigned listed = unsigned(q.mask) | unsigned(q.mask14);
      unsigned zone = 0;
      for (int p = 0; p < 16; ++p) {
        if ((listed >> p & 1u) == 0) continue;
        const float* xa = at3(xyz, cp.clusterAtom[ci][p / 4]);
        const float* xb = at3(xyz, cp.clusterAtom[q.cj][p % 4]);
        const float dx = xb[1] - xa[1], dy = xb[2] - xa[2], dz = xb[3] - xa[3];
        if (dx * dx + dy * dy + dz * dz < L1) zone |= 1u << p;
      }
      pairs += std::popcount(zone);
      for (int k = 0; k < 16; k += w) packs += ((zone >> k) & ((1u << w) - 1u)) != 0 ? 1 : 0;
    }
  return pairs > 0 ? double(packs) * w / double(pairs) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zx;
  struct Input {
    std::string pdb;
    bool bridged;
  };
  std::vector<Input> inputs = {{"1vii.pdb", false}, {"1ubq.pdb", false}, {"1hel.pdb", true}, {"2hhb.pdb", false}};
  if (argc > 1) {  // a choice of them, as "1ubq" ...
    inputs.clear();
    for (int k = 1; k < argc; ++k) inputs.push_back({std::string(argv[k]) + ".pdb", std::string(argv[k]) == "1hel"});
  }
  std::printf("cluster-pair terms, model 2, buffers 1 A; least CPU ms of several calls\n");
  for (const Input& in : inputs) {
    if (!zxbench::completeMolecule(in.pdb.c_str(), in.bridged)) {
      std::printf("%s: the set-up run failed\n", in.pdb.c_str());
      continue;
    }
    const float* xyz = pdbinfoopt.atomXYZopt;
    struct Cutoffs {
      float rcutV, rcutC;
    };
    for (const Cutoffs cut : {Cutoffs{8.0f, 14.0f}, Cutoffs{12.0f, 12.0f}}) {
      pairlvdw.rcutV = cut.rcutV;
      paircl.rcutC = cut.rcutC;
      const double tBuild = leastMs(11, [&] {
        pairlvdw.makeVdW = paircl.makeCL = pairls.makeSL = 1;
        initNonBondList(xyz, pairlvdw.makeVdW, paircl.makeCL, pairls.makeSL);
      });
      const Clusterpairs& cp = clusterpairs;
      const int nVpairs = cp.vFirst[cp.nCluster + 1] - 1, nCpairs = cp.cFirst[cp.nCluster + 1] - 1;
      const double tHb = leastMs(11, [&] { getHbTripletMoving(xyz); });
      std::printf(
          "%s, rcutV %.0f, rcutC %.0f: %d atoms, %d clusters; V %d entries in %d cluster pairs (%.0f %% of lanes), C "
          "%d in %d (%.0f %%)\n",
          in.pdb.c_str(), cut.rcutV, cut.rcutC, pdbinfo3a.natom, cp.nCluster, cp.nV, nVpairs,
          100.0 * cp.nV / (16.0 * nVpairs), cp.nC, nCpairs, 100.0 * cp.nC / (16.0 * nCpairs));
      std::printf("  list build (V list and cluster pairs) %8.3f ms, hb128 triplet search %8.3f ms\n", tBuild, tHb);
      std::printf("  lanes computed per pair within rcutV: %.2f (4 lanes), %.2f (8), %.2f (16)\n", lanesPerPair(xyz, 4),
                  lanesPerPair(xyz, 8), lanesPerPair(xyz, 16));
      coulpar01.coulEnVar = 2;
      Enforcef1& f1 = enforcef1;
      for (int width : {4, 8, 16}) {
        if (!simdRuns(width)) continue;
        setSimdLanes(width);
        const auto shortRange = [&](bool energies) {
          clusterVdwEForceR1sc(xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, vdwpar12ab.nVDWtype, pdbinfo3a.VDWtype,
                               vdwpar12ab.vdwPar12, vdwparsc.aSC, pairlvdw.rcutV, paircl.rcutC, energies,
                               f1.engVDWR1, f1.vdwForceR1, f1.engCOULR1, f1.coulForceR1, f1.engHb128,
                               f1.hBHxY128force);
        };
        const double tR1 = leastMs(21, [&] { shortRange(true); });
        // as dynamics calls it between its energy steps
        const double tR1f = leastMs(21, [&] { shortRange(false); });
        const double tR2 = leastMs(21, [&] {
          clusterVdwEForceR2(xyz, pdbinfo3a.atomCharge, pdbinfo3a.natom, pairlvdw.rcutV, paircl.rcutC, true,
                             enforcef2.engCOULR2, enforcef2.coulForceR2);
        });
        std::printf(
            "  lanes %2d: short-range %8.3f ms (%.2f ns/V entry), forces alone %8.3f ms  long-range %8.3f ms (%.2f "
            "ns/C entry)\n",
            width, tR1, tR1 * 1e6 / cp.nV, tR1f, tR2, tR2 * 1e6 / cp.nC);
      }
      setSimdLanes(0);
    }
  }
  zxbench::removeScratch();
  return 0;
}
