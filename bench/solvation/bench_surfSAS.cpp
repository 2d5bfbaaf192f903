// Processor time of one build of the standard dot surface (element radii, probe 2.8 Å,
// 4 dots per Å²; its 9 Å full neighbour list included) on the completed 1UBQ, 1HEL and 2HHB
// molecules, of the full neighbour list alone, and of one generalized-Born rebuild (the
// surface and the Born radii, initBornRadSAS). Medians of several builds.
#include <cstdio>

#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "pairlist/nonbondListFull.h"
#include "records/nbPairSAS03.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/bornRadius.h"
#include "solvation/surfSAS.h"

int main() {
  using namespace zx;
  std::printf("surf_SAS04: standard surface, element radii, probe 2.8 A, 4 dots/A^2, processor time\n");
  for (const zxbench::BenchProtein& m : zxbench::benchProteins) {
    if (!zxbench::completeMolecule(m.pdb, m.bridged)) {
      std::printf("%s: the program did not complete the molecule\n", m.pdb);
      return 1;
    }
    const int natom = pdbinfo3a.natom;
    getAtomRadSAS03(natom, pdbinfo2.atomName, pdbinfo3a.atomRad);
    const double tList = zxbench::medianCpuMs(9, [&] {
      int ncall = 0;
      nonbondListFull(ncall, natom, pdbinfo4.atomXYZ, 9.0f, nbpsas0302.nbPairListSAS03,
                      nbpsas0301.startnbPairLSAS03, nbpsas0301.nnbPairLSAS03,
                      nbpsas0303.nbPairD2SAS03, nbpsas0303.nnbPsSAS03, nnbpLMAX);
    });
    const double tSurf = zxbench::medianCpuMs(7, [&] {
      surf_SAS04(pdbinfo4.atomXYZ, pdbinfo3a.atomRad, natom, 2.8f, 4.0f, standardSurface());
    });
    double area = 0.0;
    for (int i = 1; i <= natom; ++i) area += double(sasdat02.atSurfAr[i]);
    const int ndot = sasdat02.ndot, nSurfAt = sasdat02.nSurfAt, nNeighbour = nbpsas0303.nnbPsSAS03;
    const double tBorn = zxbench::medianCpuMs(7, [&] { initBornRadSAS(pdbinfo4.atomXYZ); });
    std::printf("%-9s %6d atoms  %8d neighbours  %7d dots  %5d surface atoms  %8.1f A^2  "
                "surface %7.1f ms  (neighbour list %6.1f ms)  GB rebuild %7.1f ms\n",
                m.pdb, natom, nNeighbour, ndot, nSurfAt, area, tSurf,
                tList, tBorn);
  }
  zxbench::removeScratch();
  std::printf("peak memory %.0f MB\n", zxbench::peakMB());
  return 0;
}
