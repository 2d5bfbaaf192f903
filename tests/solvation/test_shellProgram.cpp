// The counter-ion and water shells through the whole program on negatively charged
// proteins: the haemoglobin β chain of 2HHB (net charge -1) neutralised and wrapped in a
// 4.5 Å shell whose water count is set beside the shell volume at the box density; an acidic
// peptide built from a sequence file neutralised, solvated, minimised and run for 0.5 ps at
// 300 K; an input holding an ion refused. The long run of the β chain is bench_shellProtein.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "../testutil/moleculeTables.h"
#include "records/energyTotals.h"
#include "records/restrDistA2.h"
#include "records/solvShell.h"
#include "records/xyzPDBinfo.h"
#include "shellFixture.h"

namespace {

using zxtest::valueAfter;

bool hasStatus(const std::vector<std::string>& out, int count, const std::string& msg) {
  const std::string want = "Status: " + std::to_string(count) + " run ZephALIX ...        " + msg;
  for (const std::string& l : out)
    if (l == want) return true;
  return false;
}

float chargeOf(int first, int last) {
  float q = 0.0f;
  for (int i = first; i <= last; ++i) q += zx::pdbinfo3a.atomCharge[i];
  return q;
}

class ShellRun : public zxtest::CompletionRunTest {};

TEST_F(ShellRun, HaemoglobinBetaChainNeutralisedAndSolvated) {
  const Run r = run(zxtest::atomsOfChain(zxtest::pdbText("2hhb.pdb"), 'B'), "$coIonShell\n$SolvateExWat 4.5\n$engCalc\n");
  ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  EXPECT_TRUE(hasStatus(r.out, 3, " made Ion solvation shell .."));
  EXPECT_TRUE(hasStatus(r.out, 4, " add counterIon shell  1 ions..."));
  EXPECT_TRUE(hasStatus(r.out, 5, " start Water solvation shell .."));
  EXPECT_TRUE(hasStatus(r.out, 5, " Water solvation shell is done ..."));
  EXPECT_TRUE(hasStatus(r.out, 6, " made solvated molec topology .."));
  EXPECT_TRUE(zxtest::moleculeTablesHold());

  const zx::Pdbinfo3e& e = zx::pdbinfo3e;
  ASSERT_EQ(e.nCha, 3);  // the protein, the ion, the waters
  const int nProtein = e.stopAtInCha[1], nIonEnd = e.stopAtInCha[2];
  EXPECT_NEAR(chargeOf(1, nProtein), -1.0f, 1e-3f);
  EXPECT_EQ(nIonEnd - nProtein, 1);
  EXPECT_EQ(zx::pdbinfo2.atomName[nIonEnd].str(), "NA+");
  const float q = chargeOf(1, zx::pdbinfo3a.natom);
  EXPECT_LT(std::fabs(q), 1.0f);
  EXPECT_NEAR(q, 0.0f, 1e-2f);

  const int nWater = e.stopResInCha[3] - e.startResInCha[3] + 1;
  const double volume = zxtest::shellVolume(nIonEnd, 4.5f, 0.5f);
  const double estimate = 0.0334 * volume;
  std::printf("2HHB chain B: total charge %.5f after %d ion; %d waters in the 4.5 A shell, "
              "shell volume %.0f A^3 x 0.0334 = %.0f\n",
              double(q), nIonEnd - nProtein, nWater, volume, estimate);
  EXPECT_GT(nWater, 0.85 * estimate);
  EXPECT_LT(nWater, 1.15 * estimate);
  // Every water is held by its residue well, the segment first.
  EXPECT_EQ(zx::restr1rhw01.resEndRestr1RHW[1], e.startResInCha[3]);
  EXPECT_EQ(zx::restr1rhw03.nRestr1ResidHW, nWater);
  EXPECT_TRUE(std::isfinite(valueAfter(runLog(), "ePOTENT  :")));
}

// An acidic peptide built from a sequence file (AEDEAEDEKEDE, net charge -8): eight ions,
// then the shell minimised (the energy falls) and 0.5 ps of dynamics at 300 K in which no
// water centre leaves its start by more than 3.4 Å, twice the radius of its well.
TEST_F(ShellRun, AcidicPeptideFromASequenceMinimisedAndRun) {
  zxtest::put("resSeq.inp",
              "$MOLEC acidic\n$SEQ A    12\n"
              "ALA  GLU  ASP  GLU  ALA  GLU  ASP  GLU  LYS  GLU  ASP  GLU\n$ENDSEQ\n$ENDMOL\n");
  const Run r = run("", "$resSeqInp\n$AddLoop\n$coIonShell\n$SolvateExWat 4.5\n$engCalc\n"
                        "$engOptim\n$nOptStep 30\n$doZOvu\n$runMDnstep 500\n$mdTimeStep 0.001\n"
                        "$initMDTemp 300.0\n$bathMDTemp 300.0\n$shake 1\n$updateR1PL 10\n"
                        "$nwtra 100\n");
  ASSERT_EQ(r.status, 0) << (r.out.empty() ? "" : r.out.back());
  const zx::Pdbinfo3e& e = zx::pdbinfo3e;
  ASSERT_EQ(e.nCha, 3);
  EXPECT_NEAR(chargeOf(1, e.stopAtInCha[1]), -8.0f, 1e-3f);
  EXPECT_EQ(e.stopAtInCha[2] - e.stopAtInCha[1], 8);
  const float q = chargeOf(1, zx::pdbinfo3a.natom);
  EXPECT_LT(std::fabs(q), 1.0f);

  const auto log = runLog();
  const double eStart = valueAfter(log, "ePOTENT  :");
  const double eMin = valueAfter(log, "engOptimization Final: engPotMin:");
  EXPECT_LT(eMin, eStart);

  // The wells' centres are the waters' mass centres as placed.
  const zx::Restr1rhw03& w = zx::restr1rhw03;
  const int nWater = e.stopResInCha[3] - e.startResInCha[3] + 1;
  ASSERT_EQ(w.nRestr1ResidHW, nWater);
  ASSERT_GT(nWater, 50);
  float maxMove = 0.0f;
  for (int k = 1; k <= w.nRestr1ResidHW; ++k) {
    const int res = w.restr1HWResidList[k];
    const std::vector<float> c = zxtest::waterCentres(zx::pdbinfo4.atomXYZ, res, res);
    maxMove = std::fmax(maxMove, zxtest::dist(c.data(), zx::at3(w.restr1HWRefResidPos, k)));
  }
  std::printf("peptide AEDEAEDEKEDE: total charge %.5f after 8 ions; %d waters; energy %.1f -> "
              "%.1f kcal/mol by 30 iterations; largest water move in 0.5 ps at 300 K %.2f A\n",
              double(q), nWater, eStart, eMin, double(maxMove));
  EXPECT_LT(maxMove, 3.4f);
  EXPECT_GT(maxMove, 0.1f);
  EXPECT_GT(zx::enforceft.tempT0, 200.0f);
  EXPECT_LT(zx::enforceft.tempT0, 400.0f);
}

// An input that already holds a sodium ion stops the counter-ion shell with the reason.
TEST_F(ShellRun, InputWithSodiumStops) {
  std::string pdb = zxtest::atomsOfResidues(zxtest::pdbText("1ubq.pdb"), 16, 24);
  pdb.replace(pdb.rfind("END"), 4,
              "TER\nATOM    999  NA+ ION A  30      40.000  30.000  10.000  1.00  0.00          NA\nEND\n");
  const Run r = run(pdb, "$coIonShell\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_FALSE(r.out.empty());
  EXPECT_EQ(r.out.back().rfind("Error:ionShellSAS03: the input already holds an ion NA+ (atom", 0), 0u)
      << r.out.back();
}

}  // namespace
