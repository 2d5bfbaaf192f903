// The force drivers, the objective function and its reports on the peptide-pair fixture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "../testutil/testState.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "energy/engOptFunct.h"
#include "energy/energyTerms.h"
#include "energy/forceDrivers.h"
#include "energy/forceReports.h"
#include "math/molrotate.h"
#include "../testutil/simdLanes.h"
#include "math/simdSet.h"
#include "peptidePair.h"
#include "records/mdDynamics.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"

namespace {

using namespace zx;

// A file that cannot be opened leaves the buffer with nothing to give, so the result is an empty
// string and a missing golden record fails the comparison instead of stopping the test.
std::string readFile(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The golden records sit in the source tree, not in the run's temporary directory, so rewriting
// them with ZX_WRITE_GOLDEN changes the files that later runs compare against.
std::string goldenPath(const char* name) {
  return std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/energy/" + name;
}

// The log lines from "$ENERGY:" to "$END".
std::string energyBlock(const std::string& log) {
  // The search for "$END" starts at the block's own start, so a "$END" earlier in the log is never
  // taken as its end.
  const size_t a = log.find("$ENERGY:");
  const size_t b = log.find("$END\n", a);
  // b + 5 keeps the five characters of "$END\n"; either marker missing gives an empty block, which
  // then differs from any non-empty golden record.
  return a == std::string::npos || b == std::string::npos ? "" : log.substr(a, b + 5 - a);
}

// The run log is a member, so it exists before SetUp loads the peptide pair; evaluate fills g with
// the gradient, and its two flags ask for the log's energy block and the molEnOpt.pdb file that
// the golden test reads back.
class EngOptFunctTest : public ::testing::Test {
 protected:
  void SetUp() override { zxtest::setPeptidePair(); }
  float evaluate(int report = 0, int write = 0) { return zxtest::peptideObjective(g, report, write); }
  zxtest::TempRunLog runLog;
  std::vector<float> g;
};

// The golden records are those of the 4-lane kernels, which every x86-64 processor runs: the
// wider kernels sum the van der Waals energy in another order, which may move its last
// printed digit (checked by the tolerance tests of the cluster kernels).
TEST_F(EngOptFunctTest, EnergyBlockAndFileMatchGolden) {
  {
    // The inner scope limits the 4-lane choice to this one evaluation; the comparisons below only
    // read what it wrote.
    const zxtest::SimdLanes chosen(4);
    evaluate(1, 1);
  }
  const std::string block = energyBlock(runLog.text()), file = readFile("molEnOpt.pdb");
  // With the variable set, the golden files are rewritten from this run first, so the two
  // expectations below then compare the records with themselves.
  if (std::getenv("ZX_WRITE_GOLDEN") != nullptr) {
    std::ofstream(goldenPath("peptidePair.energy")) << block;
    std::ofstream(goldenPath("peptidePair.molEnOpt.pdb")) << file;
  }
  EXPECT_EQ(block, readFile(goldenPath("peptidePair.energy")));
  EXPECT_EQ(file, readFile(goldenPath("peptidePair.molEnOpt.pdb")));
  // Checked by hand: the "engHb128 :" line starts in column 3 on the log, 1 in the file.
  EXPECT_NE(block.find("\n  engHb128 :"), std::string::npos);
  EXPECT_NE(file.find("\nengHb128 :"), std::string::npos);
}

TEST_F(EngOptFunctTest, TermsAgreeWithIndependentValues) {
  const float f = evaluate();
  // Bond energy K/4·(r² − b0²)² summed in double.
  double eb = 0.0;
  // Bond b takes its atoms from list entries 2b−1 and 2b, its force constant from bPar[2b−1] and
  // its rest length from bPar[2b]; coordinates are read at 1..3.
  for (int b = 1; b <= defgeom12.nbond12; ++b) {
    const float* x1 = at3(pdbinfo4.atomXYZ, defgeom12.bond12List12[2 * b - 1]);
    const float* x2 = at3(pdbinfo4.atomXYZ, defgeom12.bond12List12[2 * b]);
    double r2 = 0.0;
    for (int c = 1; c <= 3; ++c) r2 += double(x1[c] - x2[c]) * double(x1[c] - x2[c]);
    const double b0 = defgeom12.bPar[2 * b], s = r2 - b0 * b0;
    eb += 0.25 * double(defgeom12.bPar[2 * b - 1]) * s * s;
  }
  // The tolerance grows with the energy: for eb = 10 it is 1.1e-3.
  EXPECT_NEAR(enforcef1.eVbondDef, eb, 1e-4 * (1.0 + eb));
  // One hydrogen bond, H7...O5, donor N6, class 1, weighted 1.5.
  ASSERT_EQ(hb128_03.nHBbondHxY, 1);
  EXPECT_EQ(hb128_03.hbTripYHX[1][1], 5);
  EXPECT_EQ(hb128_03.hbTripYHX[1][2], 7);
  EXPECT_EQ(hb128_03.hbTripYHX[1][3], 6);
  EXPECT_FLOAT_EQ(hb128_04.hB128WfList[1], 1.5f);
  EXPECT_LT(enforcef1.engHb128, 0.0f);
  EXPECT_NE(enforcef2.engCOULR2, 0.0f);  // chain ends more than 8 Å apart
  const Enforceft& t = enforceft;
  // The expected total carries no weights on its terms, and it has no restraint part because the
  // fixture has no restraints, which the eGeoRst check confirms.
  EXPECT_FLOAT_EQ(f, t.ePOTENT);
  EXPECT_NEAR(t.ePOTENT, t.eGeoDef + enforcef1.engVDWR1 + t.eCOUL + enforcef1.engHb128, 1e-4f);
  EXPECT_EQ(t.eGeoRst, 0.0f);
  EXPECT_EQ(enforcewf.fcall, 1);
}

TEST_F(EngOptFunctTest, GradientIsWeightedSumOfTermForcesAndMinusDerivative) {
  const float w[12] = {0, 0.5f, 1.5f, 0.7f, 1.2f, 0.8f, 1.3f, 0.6f, 1.0f, 1.0f, 2.0f, 0.4f};
  for (int k = 1; k <= 11; ++k) enforcewf.fEngWF[k] = w[k];
  evaluate();
  const Enforcef1& s = enforcef1;
  // Components 1..30 are the 3·natom coordinates of the fixture's ten atoms.
  for (int i = 1; i <= 30; ++i) {
    // The hydrogen-bond force enters without a weight because weight 10 is already folded into the
    // per-bond list: 2.0 × 1.5 = 3.0, as the check below the loop confirms.
    const float sum = w[1] * s.vbdefForce[i] + w[2] * s.vAngdefForce[i] +
                      w[3] * s.impDefForce[i] + w[4] * s.torsAngForce[i] +
                      w[5] * s.vdwForceR1[i] + w[6] * s.coulForceR1[i] +
                      w[7] * enforcef2.coulForceR2[i] + s.hBHxY128force[i];
    EXPECT_NEAR(g[size_t(i)], -sum, 1e-4f * (1.0f + std::fabs(sum))) << i;
  }
  EXPECT_FLOAT_EQ(hb128_04.hB128WfList[1], w[10] * 1.5f);
  // g = ∇f: central differences of the objective.
  const std::vector<float> g0 = g;
  for (int i = 1; i <= 30; ++i) {
    const float x0 = moveatom2.moveAtomXYZ[i], h = 1e-3f;
    moveatom2.moveAtomXYZ[i] = x0 + h;
    const double ep = evaluate();
    moveatom2.moveAtomXYZ[i] = x0 - h;
    const double em = evaluate();
    // Each coordinate is put back before the next one moves, so every difference is taken around
    // the same point.
    moveatom2.moveAtomXYZ[i] = x0;
    const double fd = (ep - em) / (2.0 * double(h));
    // The tolerance is 0.1 plus 2% of the difference: for fd = 10 it is 0.3.
    EXPECT_NEAR(g0[size_t(i)], fd, 2e-3 * 50.0 + 2e-2 * std::fabs(fd)) << i;
  }
}

TEST_F(EngOptFunctTest, SingleWeightReportsThatTermAlone) {
  struct Case {
    int w;
    const float* e;
  };
  const Case cases[] = {{1, &enforcef1.eVbondDef}, {2, &enforcef1.eVangDef},
                        {4, &enforcef1.eTorsDef},
                        {5, &enforcef1.engVDWR1},  {6, &enforcef1.engCOULR1},
                        {7, &enforcef2.engCOULR2}, {10, &enforcef1.engHb128}};
  for (const Case& c : cases) {
    // All other weights are 0, so the objective is the one term alone; clearing the call count
    // empties the slots of the case before.
    for (int k = 1; k <= 11; ++k) enforcewf.fEngWF[k] = k == c.w ? 1.0f : 0.0f;
    enforcewf.fcall = 0;
    const float f = evaluate();
    EXPECT_FLOAT_EQ(f, *c.e) << "weight " << c.w;
    // Without this check, a term that is missing would pass as 0 equal to 0.
    EXPECT_NE(f, 0.0f) << "weight " << c.w;
  }
}

// Every row of the term table that the drivers hold a slot of is cleared by a zero call
// count (over the atoms, not beyond), the per-atom energies and the rows outside the drivers
// (the compactness wall) are not; initAllForce01 clears the fast rows alone.
TEST_F(EngOptFunctTest, CounterZeroClearsSlotsOverTheAtoms) {
  // fill writes 9 into the energy and into force entries 1..40 of every slot, past 3·natom = 30,
  // so cleared() sees whether the clear stops exactly at entry 30.
  float eRHW = 7.0f;
  static float fRHW[3 * atomMAX + 1];
  const AllForceSlots s = systemForceSlots(eRHW, fRHW);
  auto fill = [&] {
    for (int id = 0; id < nEnergyTerms; ++id) {
      s[id].e = 9.0f;
      std::fill(s[id].f + 1, s[id].f + 41, 9.0f);
      if (s.eAt[size_t(id)] != nullptr) s.eAt[size_t(id)][1] = 9.0f;
    }
  };
  auto cleared = [&](int id) {
    const TermSlot t = s[id];
    return t.e == 0.0f && t.f[1] == 0.0f && t.f[30] == 0.0f && t.f[31] == 9.0f;  // 31: beyond 3·natom
  };
  auto untouched = [&](int id) { return s[id].e == 9.0f && s[id].f[1] == 9.0f; };
  fill();
  // A nonzero count clears nothing and only increments: 5 becomes 6.
  enforcewf.fcall = 5;
  initAllForce(enforcewf.fcall, pdbinfo4.atomXYZ, 0, 0, 0, s);
  EXPECT_EQ(enforcewf.fcall, 6);
  for (int id = 0; id < nEnergyTerms; ++id) EXPECT_TRUE(untouched(id)) << energyTerms[id].label;
  // A zero count clears every row the drivers hold, but not the per-atom energies or the
  // compactness row, and then counts 1.
  enforcewf.fcall = 0;
  initAllForce(enforcewf.fcall, pdbinfo4.atomXYZ, 0, 0, 0, s);
  EXPECT_EQ(enforcewf.fcall, 1);
  for (int id = 0; id < nEnergyTerms; ++id) {
    const bool inDrivers = energyTerms[id].driver != TermDriver::none;
    EXPECT_EQ(cleared(id), inDrivers) << energyTerms[id].label;
    EXPECT_EQ(untouched(id), !inDrivers) << energyTerms[id].label;
    if (s.eAt[size_t(id)] != nullptr) {
      EXPECT_EQ(s.eAt[size_t(id)][1], 9.0f) << energyTerms[id].label;
    }
  }
  EXPECT_TRUE(untouched(tCompact));

  fill();
  // The fast driver needs the pair lists and triplets that a full evaluation builds; the slots are
  // filled again afterwards because that evaluation overwrote them.
  evaluate();  // pair lists and triplets for the fast driver
  fill();
  const float w[12] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  int fastCall = 0;
  float ePotF1 = 0.0f;
  static float atomForceF1[3 * atomMAX + 1];
  initAllForce01(fastCall, w, pdbinfo4.atomXYZ, s, ePotF1, atomForceF1, true);
  for (int id = 0; id < nEnergyTerms; ++id) {
    const bool fast = energyTerms[id].level == TermLevel::fast;
    EXPECT_EQ(untouched(id), !fast) << energyTerms[id].label;
  }

  // initAllForce00 also acts only on a zero count; the sentinel at 3·atomMAX checks that its clear
  // runs to that index, not just to 3·natom.
  int fcall = 5;
  enforceft.atomForceTot[3 * atomMAX] = 3.0f;
  initAllForce00(fcall);
  EXPECT_EQ(fcall, 5);
  EXPECT_EQ(enforceft.atomForceTot[3 * atomMAX], 3.0f);
  fcall = 0;
  initAllForce00(fcall);
  EXPECT_EQ(fcall, 1);
  EXPECT_EQ(enforceft.atomForceTot[3 * atomMAX], 0.0f);
}

TEST_F(EngOptFunctTest, FastLevelIsWeightedSumOfItsTerms) {
  evaluate();  // pair lists and triplets
  // Entries 7, 9 and 10 hold 9.0, a value that would show if the fast level used them: the
  // expected sums leave out weights 7 and 9 and add the hydrogen-bond force and energy unweighted.
  const float w[12] = {0, 0.5f, 1.5f, 0.7f, 1.2f, 0.8f, 1.3f, 9.0f, 1.0f, 9.0f, 1.0f, 1.0f};
  static float fRHW[3 * atomMAX + 1];
  float eRHW = 0.0f;
  EXPECT_EQ(zxtest::peptideFastLevel(w, eRHW, fRHW), 1);
  const Enforcef1& s = enforcef1;
  for (int i = 1; i <= 30; ++i) {
    const float sum = w[1] * s.vbdefForce[i] + w[2] * s.vAngdefForce[i] +
                      w[3] * s.impDefForce[i] + w[4] * s.torsAngForce[i] +
                      w[5] * s.vdwForceR1[i] + w[6] * s.coulForceR1[i] + s.hBHxY128force[i];
    EXPECT_NEAR(enforcef01.atomForceF1[i], sum, 1e-4f * (1.0f + std::fabs(sum)));
  }
  EXPECT_NEAR(enforcef01.ePotF1,
              w[1] * s.eVbondDef + w[2] * s.eVangDef + w[3] * s.eImpDef + w[4] * s.eTorsDef +
                  w[5] * s.engVDWR1 + w[6] * s.engCOULR1 + s.engHb128,
              1e-4f);
}

TEST_F(EngOptFunctTest, HBondReportListsTheTriplet) {
  evaluate();
  // The report reads the dynamics coordinates, so the minimiser coordinates are copied there
  // first.
  initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, mdatxyz.atomXYZmd);
  printHb128EngForces();
  const std::string table = readFile("mdHb128Efin.res");
  std::istringstream in(table);
  std::string l1, l2, l3, l4;
  std::getline(in, l1), std::getline(in, l2), std::getline(in, l3), std::getline(in, l4);
  EXPECT_EQ(l1, "hB128 energy List:");
  EXPECT_EQ(l2, " ihB:   Y    Hx   X   eHB128   dyh     dxy    aXhY     dxh");
  // Columns Y, Hx and X hold the triplet 5, 7, 6, and the energy follows in f7.2 from column 20.
  EXPECT_EQ(l3.substr(0, 20), "   1    5    7    6 ");
  EXPECT_EQ(l3.substr(20, 7), formatRec("(f7.2)", hb128_04.eHB128[1]));
  EXPECT_EQ(l4, freeRec("hB128EngTot:    ", hb128_04.eHB128[1]));

  // No triplets and a molecule name of three letters.
  hb128_03.nHBbondHxY = 0;
  // With no triplets, the file holds only the header and a zero total; the three-letter molecule
  // name becomes a prefix of the file name.
  filedat08.molName = "ubq", filedat08.nMolNameLett = 3;
  printHb128EngForces();
  EXPECT_EQ(readFile("ubq.mdHb128Efin.res"),
            "hB128 energy List:\n"
            " ihB:   Y    Hx   X   eHB128   dyh     dxy    aXhY     dxh\n" +
                freeRec("hB128EngTot:    ", 0.0f) + "\n");
}

TEST_F(EngOptFunctTest, StraightTripletHasAngle180) {
  hb128_03.nHBbondHxY = 1;
  hb128_03.hbTripYHX[1][1] = 1, hb128_03.hbTripYHX[1][2] = 2, hb128_03.hbTripYHX[1][3] = 3;
  // Y is at the origin, H at (1.7, 0.3, −0.1) and X at (3.4, 0.6, −0.2), twice H's vector, so
  // X–H–Y lies on one straight line.
  const float line[9] = {0.0f, 0.0f, 0.0f, 1.7f, 0.3f, -0.1f, 3.4f, 0.6f, -0.2f};
  for (int k = 1; k <= 9; ++k) mdatxyz.atomXYZmd[k] = line[k - 1];
  // X (3) and Y (1) on opposite sides of H (2).
  printHb128EngForces();
  const std::string table = readFile("mdHb128Efin.res");
  EXPECT_NE(table.find(" 180.00 "), std::string::npos) << table;
}

TEST_F(EngOptFunctTest, WaterChainGetsNoTerUnlessLast) {
  evaluate();
  pdbinfo3e.nCha = 3;
  // Chain 2 ends at atom 7 and chain 3 spans 8..10; both end residues are waters, so only the last
  // chain's water gets TER, followed by END.
  pdbinfo3e.stopAtInCha[2] = 7, pdbinfo3e.startAtInCha[3] = 8, pdbinfo3e.stopAtInCha[3] = 10;
  pdbinfo2.resName[7] = "HOH";
  pdbinfo2.resName[10] = "HOH";
  writeEnergyFile(0.0f, 0.0f);
  const std::string file = readFile("molEnOpt.pdb");
  EXPECT_NE(file.find("TER       5\n"), std::string::npos);
  EXPECT_EQ(file.find("TER       7\n"), std::string::npos);
  EXPECT_NE(file.find("TER      10\nEND      10\n"), std::string::npos);
}

TEST_F(EngOptFunctTest, MinimiserLowersTheEnergyWithTheDefaultObjective) {
  ASSERT_EQ(optObjective(), &engOptFunct);
  const float e0 = evaluate();
  float emin = 0.0f;
  // The minimiser starts from the optimisation coordinates, so the current coordinates are copied
  // there first; it must return an energy below the starting one.
  initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, pdbinfoopt.atomXYZopt);
  flatcher_Optim(30, moveatom2.moveAtomXYZ, 0.0f, 20, emin);
  EXPECT_LT(emin, e0);
}

}  // namespace
