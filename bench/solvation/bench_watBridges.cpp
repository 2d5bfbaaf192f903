// Processor time of one placement of the bridging waters on the completed 1UBQ and 2HHB:
// the whole solvateMoL03 (element radii, the standard surface with its neighbour list, the
// placement), the placement alone on the surface as built (the heap of the dots by field
// and the blocking on the dot grid), the same placement by the plain scans of all dots for
// each candidate and each blocking, and one evaluation of the bridge energy and forces.
// Medians of several calls.
#include <cstdio>

#include "../../tests/solvation/bridgeFixture.h"
#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "energy/waterBridgeTerm.h"
#include "records/energyTotals.h"
#include "solvation/solvateMoL03.h"

int main() {
  using namespace zx;
  std::printf("solvateMoL03: bridging waters on the standard surface (probe 2.8 A, 4 dots/A^2), processor time\n");
  for (const char* pdb : {"1ubq.pdb", "2hhb.pdb"}) {
    if (!zxbench::completeMolecule(pdb, false)) {
      std::printf("%s: the program did not complete the molecule\n", pdb);
      return 1;
    }
    const float* xyz = pdbinfo4.atomXYZ;
    option_par.OPT_SolvGBorn = 0;
    const double tFull = zxbench::medianCpuMs(7, [&] { solvateMoL03(xyz); });
    option_par.OPT_SolvGBorn = 1;  // the surface as it stands
    const double tPlace = zxbench::medianCpuMs(15, [&] { solvateMoL03(xyz); });
    const int nBridge = solwbrg01.nWBrgNow, ndot = sasdat02.ndot;
    const double tScan = zxbench::medianCpuMs(3, [&] { zxtest::placeBridgesByScan(xyz); });
    const bool same = solwbrg01.nWBrgNow == nBridge;
    Enforcefwbrg01& f = enforcefwbrg01;
    const double tForce = zxbench::medianCpuMs(15, [&] { getWatBrgForceSAS03(xyz, f.eSolvWbr, f.watBrgForce); });
    std::printf("%-9s %6d atoms %7d dots %4d bridges  eSolvWbr %8.3f kcal/mol\n"
                "          whole placement %7.2f ms  (placement on the surface built: heap and grid "
                "%6.2f ms, plain scans %8.2f ms%s)  energy and forces %6.3f ms\n",
                pdb, pdbinfo3a.natom, ndot, nBridge, double(f.eSolvWbr), tFull, tPlace, tScan,
                same ? "" : ", OTHER BRIDGES", tForce);
  }
  zxbench::removeScratch();
  std::printf("peak memory %.0f MB\n", zxbench::peakMB());
  return 0;
}
