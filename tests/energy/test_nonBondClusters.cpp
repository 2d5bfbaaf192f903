// The non-bonded terms over the cluster pairs against a pair-by-pair reference in double
// precision on whole proteins completed by the program (ubiquitin, haemoglobin): every
// electrostatics model, every lane width the processor runs, and the 16-lane kernels on the
// portable pack on any processor (the reference: pairReference.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../pairlist/clusterPairCheck.h"
#include "../pairlist/nonbondListFixture.h"
#include "../run/completionRun.h"
#include "energy/nonBondClusters.h"
#include "energy/nonBondTerms.h"
#include "../testutil/simdLanes.h"
#include "math/simdSet.h"
#include "model/forcefield/ffMassVdw.h"
#include "nonBondFixture.h"
#include "pairReference.h"
#include "records/clusterPairs.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "solvation/surfDielectric.h"
#include "io/stop.h"
#include "io/units.h"

namespace {

using namespace zxtest;

// A cluster term against the list term: energy within 2e-5, forces within 1e-4 of the largest.
void expectClose(float e, float eRef, const std::vector<float>& f, const std::vector<float>& fRef) {
  float fmax = 0.0f, worst = 0.0f;
  for (size_t k = 1; k < f.size(); ++k) fmax = std::max(fmax, std::fabs(fRef[k]));
  for (size_t k = 1; k < f.size(); ++k) worst = std::max(worst, std::fabs(f[k] - fRef[k]));
  EXPECT_NEAR(e, eRef, 2e-5f * std::fabs(eRef) + 1e-6f);
  EXPECT_LE(worst, 1e-4f * fmax);
}

// The list term of zone R1 over the records' lists (soft-core factor aSC, cut-offs 6 and 10 Å).
void listTermR1(float aSC, float& eV, std::vector<float>& fV, float& eC, std::vector<float>& fC) {
  std::vector<float> fH(fV.size());
  float eH;
  zx::allAtVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, zx::pdbinfo3a.natom, zx::moveatom.nmoveatom,
                         zx::moveatom.moveAtomList, zx::pdbinfo3a.resNumb, zx::pdbinfo2.atomBlockName,
                         zx::pairlvdw.nbpairListV, zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV,
                         zx::pair1234.pair14VList, zx::pair1234.startPairL14V, zx::pair1234.nPairL14V,
                         zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, aSC, 6.0f, 10.0f, eV,
                         fV.data(), eC, fC.data(), eH, fH.data());
}

// The cluster term of zone R1 over the records' molecule (soft-core factor aSC, cut-offs 6
// and 10 Å); then the same call forming the forces alone, as dynamics makes it at the steps
// whose energies nobody reads: the very forces, bit for bit, with energies 0.
void clusterTermR1(float aSC, float& eV, std::vector<float>& fV, float& eC, std::vector<float>& fC) {
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fH(fV.size()), gV(fV.size()), gC(fV.size()), gH(fV.size());
  float eH, aloneV = 1.0f, aloneC = 1.0f, aloneH;
  zx::clusterVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype,
                           zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, aSC, 6.0f, 10.0f, true, eV, fV.data(),
                           eC, fC.data(), eH, fH.data());
  zx::clusterVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype,
                           zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, aSC, 6.0f, 10.0f, false, aloneV,
                           gV.data(), aloneC, gC.data(), aloneH, gH.data());
  EXPECT_EQ(aloneV, 0.0f);
  EXPECT_EQ(aloneC, 0.0f);
  EXPECT_TRUE(gV == fV) << "van der Waals forces formed alone";
  EXPECT_TRUE(gC == fC) << "Coulomb forces formed alone";
  EXPECT_TRUE(gH == fH && aloneH == eH) << "hb128 term";
}

class NonBondClustersOnProtein : public CompletionRunTest {
 protected:
  // Every model at every lane width against the reference, on the records' molecule.
  void expectTermsMatchReference() {
    zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");  // the run closed its log
    buildMovingLists();  // the V and C lists by the rules, then the cluster pairs
    const int n = zx::pdbinfo3a.natom;
    std::vector<float> fV(size_t(3 * n + 1)), fC(fV), fH(fV);
    for (int model = 0; model <= 4; ++model) {
      setModel(model, 3, 5, 7, 6);
      RefTerm vdw, coul, coul2;
      shortRangeRef(model, vdw, coul);
      longRangeRef(model, coul2);
      for (int width : widths) {
        if (!zx::simdRuns(width)) continue;
        const zxtest::SimdLanes chosen(width);
        SCOPED_TRACE(testing::Message() << "model " << model << ", lanes " << lanesName(width));
        float eV, eC, eH;
        zx::clusterVdwEForceR1sc(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::vdwpar12ab.nVDWtype,
                                 zx::pdbinfo3a.VDWtype, zx::vdwpar12ab.vdwPar12, zx::vdwparsc.aSC, zx::pairlvdw.rcutV,
                                 zx::paircl.rcutC, true, eV, fV.data(), eC, fC.data(), eH, fH.data());
        expectNear("van der Waals, zone R1", eV, fV, vdw);
        expectNear("Coulomb, zone R1", eC, fC, coul);
        zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::pairlvdw.rcutV,
                               zx::paircl.rcutC, true, eC, fC.data());
        expectNear("Coulomb, zone R1 to R2", eC, fC, coul2);
      }
    }
  }
};

TEST_F(NonBondClustersOnProtein, MatchDoublePrecisionPairByPairOnUbiquitin) {
  completeUbiquitin();
  expectTermsMatchReference();
}

TEST_F(NonBondClustersOnProtein, MatchDoublePrecisionPairByPairOnHaemoglobin) {
  ZX_RELEASE_BUILD_ONLY();
  const Run r = run(withoutHetatm(pdbText("2hhb.pdb")));
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::pdbinfo3a.natom, 8766);
  expectTermsMatchReference();
}

// Inside the soft cores: the villin headpiece with a few atoms moved 0.3 to 1.15 Å from others
// (no excluded pairs), its scaled 1-4 runs from distances, lists that reach down to 0 Å; the cluster terms
// against the list terms over the same lists, in every model and lane width, with zone R2
// opened down to 1 Å² so that its soft core is met too.
TEST_F(NonBondClustersOnProtein, SoftCoresAsTheListTerms) {
  zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");
  const std::vector<FixAtom> atoms = villinAtoms();
  std::vector<float> q;
  for (size_t k = 0; k < atoms.size(); ++k) q.push_back(k % 7 == 3 ? 0.0f : 0.6f * std::sin(1.3f * float(k)));
  fillAtoms(atoms, q, {5, 77, 300});
  buildLists(2.6f, 9.0f, 7.0f, 15.0f, 1.5f);  // for its scaled 1-4 runs
  const int moved[] = {40, 120, 200, 280, 360, 440};
  const float dist[] = {0.3f, 0.5f, 0.8f, 1.05f, 1.1f, 1.15f};  // Å from the atom before
  for (int k = 0; k < 6; ++k) {
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, moved[k]);
    const float* y = zx::at3(zx::pdbinfo4.atomXYZ, moved[k] - 1);
    for (int c = 1; c <= 3; ++c) x[c] = y[c] + dist[k] / std::sqrt(3.0f);
  }
  setFullCapacities();
  setCutoffs({6.0f, 10.0f, 6.0f, 1.0f, 6.0f, 1.0f});
  buildMovingLists();
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fV(size_t(3 * n + 1)), fC(fV), gV(fV), gC(fV);
  for (int model = 0; model <= 4; ++model) {
    setModel(model, 2, 4, 9, 5);
    float eV, eC, rV, rC;
    listTermR1(0.65f, rV, gV, rC, gC);
    for (int width : widths) {
      if (!zx::simdRuns(width)) continue;
      const zxtest::SimdLanes chosen(width);
      SCOPED_TRACE(testing::Message() << "model " << model << ", lanes " << lanesName(width));
      clusterTermR1(0.65f, eV, fV, eC, fC);
      expectClose(eV, rV, fV, gV);
      expectClose(eC, rC, fC, gC);
    }
    zx::allAtVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, zx::moveatom.nmoveatom,
                         zx::moveatom.moveAtomList, zx::paircl.nbpairListC, zx::paircl.startnbPairLC,
                         zx::paircl.nnbPairLC, 1.0f, 10.0f, rC, gC.data());
    for (int width : widths) {
      if (!zx::simdRuns(width)) continue;
      const zxtest::SimdLanes chosen(width);
      SCOPED_TRACE(testing::Message() << "model " << model << ", lanes " << lanesName(width) << ", zone R2");
      zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, 1.0f, 10.0f, true, eC, fC.data());
      expectClose(eC, rC, fC, gC);
      float alone = 1.0f;
      zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, n, 1.0f, 10.0f, false, alone,
                             fV.data());
      EXPECT_EQ(alone, 0.0f);
      EXPECT_TRUE(fV == fC) << "forces formed alone";
    }
  }
}

// More van der Waals types than the kernels hold in registers: the villin headpiece with its
// atoms spread over 16 types (as many as the registers hold) and over 20 (read from the
// tables in memory), the cluster terms against the list terms in every lane width; between
// the two, the 16 types once more with other parameters on the same clusters, then with the B
// table alone changed (the kernels' kept column tables follow the A and the B table they
// were filled from, not only the clusters).
TEST_F(NonBondClustersOnProtein, ManyVdwTypesAsTheListTerms) {
  zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");
  const std::vector<FixAtom> atoms = villinAtoms();
  std::vector<float> q;
  for (size_t k = 0; k < atoms.size(); ++k) q.push_back(0.5f * std::sin(0.7f * float(k)));
  fillAtoms(atoms, q);
  buildLists(2.6f, 9.0f, 7.0f, 15.0f, 1.5f);
  setFullCapacities();
  setCutoffs({6.0f, 10.0f, 6.0f, 1.0f, 6.0f, 1.0f});
  buildMovingLists();
  const int n = zx::pdbinfo3a.natom;
  std::vector<float> fV(size_t(3 * n + 1)), fC(fV), gV(fV), gC(fV);
  setModel(2, 2, 4, 9, 5);
  struct Types {
    int n;
    float depth;   // kcal/mol, of type 1 (type t: depth + 0.012·(t − 1))
    float bScale;  // the B table times this, the A table as it is
  };
  for (int width : widths) {
    if (!zx::simdRuns(width)) continue;
    const zxtest::SimdLanes chosen(width);
    for (const Types types :
         {Types{16, 0.022f, 1.0f}, Types{16, 0.05f, 1.0f}, Types{16, 0.05f, 1.5f}, Types{20, 0.022f, 1.0f}}) {
      const int nType = types.n;
      SCOPED_TRACE(testing::Message() << "lanes " << lanesName(width) << ", " << nType << " types, depth "
                                      << types.depth << ", B times " << types.bScale);
      zx::vdwpar12ab.nVDWtype = nType;
      for (int t1 = 1; t1 <= nType; ++t1)
        for (int t2 = t1; t2 <= nType; ++t2) {
          float* col = zx::vdwpar12ab.vdwPar12[zx::vdw12TablePos(nType, t1, t2)];
          zx::vdw12Par(1.0f + 0.06f * float(t1), types.depth + 0.012f * float(t1 - 1), 1.0f + 0.06f * float(t2),
                       types.depth + 0.012f * float(t2 - 1), col[3], col[4], col[1], col[2]);
          col[2] *= types.bScale;
        }
      for (int i = 1; i <= n; ++i) zx::pdbinfo3a.VDWtype[i] = 1 + (7 * i) % nType;
      float eV, eC, rV, rC;
      listTermR1(0.65f, rV, gV, rC, gC);
      clusterTermR1(0.65f, eV, fV, eC, fC);
      expectClose(eV, rV, fV, gV);
      expectClose(eC, rC, fC, gC);
    }
  }
}

// The run log names the kernels' lanes once; ZEPHALIX_SIMD picks a narrower set.
TEST_F(NonBondClustersOnProtein, LanesOfTheRunOnItsLog) {
  EnvVar simd("ZEPHALIX_SIMD", "sse2");
  completeUbiquitin("$engCalc\n$engOptim\n$nOptStep 2\n");
  const std::vector<std::string> log = runLog();
  EXPECT_EQ(countLinesStarting(log, "non-bonded kernels:"), 1);
  EXPECT_TRUE(hasLine(log, "non-bonded kernels: cluster pairs in 4 lanes (SSE2), set by ZEPHALIX_SIMD"));
}

// The kernels refuse cluster pairs that are not those of the last moving-atom build.
TEST_F(NonBondClustersOnProtein, StopOnClusterPairsOfAnotherBuild) {
  completeUbiquitin();
  zx::openUnit(zx::kanal00.kanalRunOut, "lists.log", "replace");
  buildMovingLists();
  ++zx::pairlvdw.ncallNBPL;
  float e;
  std::vector<float> f(size_t(3 * zx::pdbinfo3a.natom + 1));
  EXPECT_EQ(stopStatusOf([&] {
              zx::clusterVdwEForceR2(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomCharge, zx::pdbinfo3a.natom,
                                     zx::pairlvdw.rcutV, zx::paircl.rcutC, true, e, f.data());
            }),
            zx::exitFatal);
}

}  // namespace
