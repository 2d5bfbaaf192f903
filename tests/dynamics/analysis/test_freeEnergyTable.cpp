// The free-energy table through the whole program on the villin headpiece (36 residues): a
// short dynamics run with the Gaussian shell, one annealing stage storing three snapshots,
// the mode analysis of the CA atoms and the table. One run serves the suite (a process of
// its own per test under CTest); its tests then call the table again on one, two and no
// stored snapshot, and evaluate the snapshots afresh. A report (printed, not asserted) compares the table with single-energy runs of
// the program on the written snapshot files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../run/runFixture.h"
#include "../../testutil/pdbText.h"
#include "dynamics/analysis/freeEnergyTable.h"
#include "energy/engOptFunct.h"
#include "math/molrotate.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/mdDynamics.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"

namespace {

using zxtest::linesOf;
using zxtest::slurp;

const char* const header50 = "# is     ePot     eVDW     eCOL     eHbond   eSOLV";

// The five tabulated series (ePot, eVDW, eCOL, eHbond, eSOLV): their columns of engTra, and
// their means and spreads in engtra03.
const int seriesCol[5] = {11, 5, 10, 16, 15};
struct SeriesSums {
  float mean[5], sd[5];
};
SeriesSums seriesSums(const zx::Engtra03& a) {
  return {{a.engPOTTraAv, a.eVDWR1TraAv, a.eCOULTraAv, a.eHBHxY128TraAv, a.eSolvTotAv},
          {a.engPOTTraSd, a.eVDWR1TraSd, a.eCOULTraSd, a.eHBHxY128TraSd, a.eSolvTotSd}};
}

// The numbers after `label` on the lines that begin with it, in order.
std::vector<double> valuesAfter(const std::vector<std::string>& lines, const std::string& label) {
  std::vector<double> v;
  for (const std::string& l : lines)
    if (l.compare(0, label.size(), label) == 0) v.push_back(std::stod(l.substr(label.size())));
  return v;
}

// The lines from the first one equal to `from` on.
std::vector<std::string> linesFrom(const std::vector<std::string>& lines, const std::string& from) {
  for (size_t k = 0; k < lines.size(); ++k)
    if (lines[k] == from) return {lines.begin() + long(k), lines.end()};
  return {};
}

// The blank-separated numbers of a text.
std::vector<double> numbersOf(const std::string& text) {
  std::vector<double> v;
  std::istringstream in(text);
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// Status and run-log records of a stage called after the run: standard output caught, the
// run log open on its own file.
std::vector<std::string> callTable(const char* logName) {
  zx::openUnit(zx::kanal00.kanalRunOut, logName, "replace");
  testing::internal::CaptureStdout();
  zx::mdFreeEnergy01();
  std::fflush(stdout);
  const std::vector<std::string> out = linesOf(testing::internal::GetCapturedStdout());
  zx::closeAllUnits();
  return out;
}

// The program in a fresh folder with villin as ./molec.pdb and the data home linked as
// "home"; the folder stays for the suite.
struct ProgramFolder {
  zxtest::TempFolder folder;
  zxtest::EnvVar home{"ZEPHALIXHOME", "home"};
  ProgramFolder() {
    std::filesystem::create_directory_symlink(ZEPHALIX_SOURCE_DIR, "home");
    zxtest::put("molec.pdb", slurp(ZEPHALIX_SOURCE_DIR "/tests/data/pdb/1vii.pdb"));
  }
  // Runs the program on the parameter file par with one annealing stage of 30 steps.
  int run(const std::string& par, std::vector<std::string>& out) {
    zxtest::freshProgramState();
    zxtest::put("ZovuPar.inp", par);
    zxtest::put("SAprotocol.inp", "1\n        30   300.0    1.0    1.0    1.0\n");
    testing::internal::CaptureStdout();
    const int status = zx::runProgram({});
    std::fflush(stdout);
    out = linesOf(testing::internal::GetCapturedStdout());
    return status;
  }
};

// 11 steps of plain dynamics (one snapshot), then 31 steps of annealing (three snapshots).
const std::string shortAnnealing =
    "$doZOvu\n$runMDnstep 10\n$mdTimeStep 0.001\n$initMDTemp 300.0\n$bathMDTemp 300.0\n"
    "$nwtra 10\n$VOVO\n$EssModeAnalys CA\n$FreeEnergy\n";

class FreeEnergyTable : public ::testing::Test {
 protected:
  struct SharedRun {
    ProgramFolder dir;
    int status = -1;
    std::vector<std::string> out, log, table;
    float gsInDynamics = 0.0f;  // the Gaussian-shell energy the dynamics' slow level kept
    float row[4][zx::nEngTraCol + 1] = {};
    zx::Engtra03 sums{};
  };
  static void SetUpTestSuite() {
    shared_ = new SharedRun;
    SharedRun& r = *shared_;
    r.status = r.dir.run(shortAnnealing + "$SolvGS\n", r.out);
    r.log = linesOf(slurp("Tuvrak.out"));
    r.table = linesOf(slurp("engTable.dat"));
    r.gsInDynamics = zx::mdslow01.eSolvGS;
    for (int s = 1; s <= 3; ++s)
      for (int c = 1; c <= zx::nEngTraCol; ++c) r.row[s][c] = zx::engtra02.engTra[s][c];
    r.sums = zx::engtra03;
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(shared_->status, 0) << (shared_->out.empty() ? "" : shared_->out.back());
    ASSERT_EQ(zx::engtra01.nSnap, 3);
  }
  static SharedRun* shared_;
};

FreeEnergyTable::SharedRun* FreeEnergyTable::shared_ = nullptr;

// The table of a run configured with the Gaussian shell: the five columns of every snapshot,
// the means and the spreads of the running recurrence (computed here in double from the
// tabulated rows), the entropy term and the free energy; every evaluation with generalized
// Born, bridging waters and the hydrophobic term and no Gaussian-shell energy.
TEST_F(FreeEnergyTable, GaussianShellRunTabulatesTheFixedSolvationTerms) {
  const SharedRun& r = *shared_;
  // Status records: the start, one per snapshot, each raising the counter by 1.
  const std::string label = " run ZephALIX ...         ";
  const auto start = std::find_if(r.out.begin(), r.out.end(), [&](const std::string& l) {
    return l.find(label + "freeEnergy01 for mdTra start ...") != std::string::npos;
  });
  ASSERT_LT(start + 4, r.out.end());
  const int count = std::stoi(start->substr(8));
  for (int s = 1; s <= 3; ++s)
    EXPECT_EQ(start[s], "Status: " + std::to_string(count + s) + label +
                            "snapXYZ : " + std::to_string(s) + " energy calculation done ...");
  EXPECT_NE(r.out[r.out.size() - 2].find(" zephALIX is successivelly finished !"), std::string::npos);

  // The head: its second line cut to 50 characters (the raw line, trailing blanks kept).
  const std::string raw = slurp("engTable.dat");
  EXPECT_EQ(raw.substr(0, raw.find('\n', raw.find('\n') + 1) + 1),
            std::string("#ENERGY TERMS vs snapShot  \n") + header50 + "\n");
  ASSERT_EQ(r.table.size(), 2u + 3u + 2u + 3u);
  for (int s = 1; s <= 3; ++s) {
    const std::vector<double> v = numbersOf(r.table[size_t(1 + s)]);
    ASSERT_EQ(v.size(), 6u) << s;
    EXPECT_EQ(v[0], s);
    for (int k = 0; k < 5; ++k)
      EXPECT_NEAR(v[size_t(k + 1)], r.row[s][seriesCol[k]], 0.051) << s << " " << k;
  }

  // Means and spreads: the recurrence in double on the stored rows.
  const zx::Engtra03& a = r.sums;
  const SeriesSums sums = seriesSums(a);
  const std::vector<double> aver = numbersOf(r.table[5].substr(7)),
                            sdev = numbersOf(r.table[6].substr(7));
  EXPECT_EQ(r.table[5].substr(0, 7), "#aver: ");
  EXPECT_EQ(r.table[6].substr(0, 7), "#sdev: ");
  ASSERT_EQ(aver.size(), 5u);
  ASSERT_EQ(sdev.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    double mean = 0.0, var = 0.0;
    for (int n = 1; n <= 3; ++n) {
      const double x = r.row[n][seriesCol[k]];
      mean += (x - mean) / n;
      var = (x - mean) * (x - mean) * (n - 1) / ((n + 1) * (n + 1)) + (1.0 - 1.0 / n) * var;
    }
    EXPECT_NEAR(sums.mean[k], mean, 1e-5 * std::fabs(mean) + 1e-4) << k;
    EXPECT_NEAR(sums.sd[k], std::sqrt(var), 1e-4 * std::sqrt(var) + 1e-4) << k;
    EXPECT_NEAR(aver[size_t(k)], mean, 0.051) << k;
    EXPECT_NEAR(sdev[size_t(k)], std::sqrt(var), 0.051) << k;
  }
  EXPECT_GT(a.engPOTTraSd, 0.0f);

  // −T·S of the mode analysis under its label and G = <ePOTENT> − T·S: the free energy is
  // the mean plus the printed entropy term. Each label with one leading blank.
  EXPECT_EQ(r.table[7], "");
  EXPECT_EQ(a.essEntropyTS, zx::modexyz03.essModeEntropyT);
  EXPECT_GT(a.essEntropyTS, 0.0f);
  EXPECT_EQ(a.mdTraFreeEng, a.engPOTTraAv - a.essEntropyTS);
  char want[2][64];
  std::snprintf(want[0], sizeof want[0], " essEntropy(-T*S) = %9.1f", -double(a.essEntropyTS));
  std::snprintf(want[1], sizeof want[1], " mdTraFreeEng     = %9.1f kcal/mol",
                double(a.mdTraFreeEng));
  EXPECT_EQ(r.table[8], want[0]);
  EXPECT_EQ(r.table[9], want[1]);
  const double printedTS = std::stod(r.table[8].substr(20)), printedG = std::stod(r.table[9].substr(20));
  EXPECT_NEAR(printedG, double(a.engPOTTraAv) + printedTS, 0.11);

  // The run had the Gaussian shell; the table's evaluations have none of it, but generalized
  // Born, bridging waters and the hydrophobic term, whose sum is the solvation column.
  EXPECT_NE(r.gsInDynamics, 0.0f);
  const std::vector<std::string> tail = linesFrom(r.log, "mdFreeEnergy01 start:");
  const std::vector<double> gs = valuesAfter(tail, "eSolvGS  :"),
                            cav = valuesAfter(tail, "eSolvCav :"),
                            gb = valuesAfter(tail, "eSolvGBp :"),
                            wbr = valuesAfter(tail, "eSolvWbr :");
  ASSERT_EQ(gs.size(), 3u);
  ASSERT_EQ(cav.size(), 3u);
  ASSERT_EQ(gb.size(), 3u);
  ASSERT_EQ(wbr.size(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(gs[s], 0.0) << s;
    EXPECT_GT(cav[s], 50.0) << s;
    EXPECT_LT(gb[s], -100.0) << s;
    EXPECT_LT(wbr[s], -1.0) << s;
    EXPECT_NEAR(r.row[s + 1][15], cav[s] + gb[s] + wbr[s], 2e-4) << s;
  }
  EXPECT_EQ(zx::option_par.OPT_SolvGS, 0);
  EXPECT_EQ(zx::option_par.OPT_SolvGBorn, 1);
  EXPECT_EQ(zx::option_par.OPT_SolvWbrg, 1);
  EXPECT_EQ(zx::option_par.OPT_SolvSAShp, 1);
  const zx::Enforcesolgs& sg = zx::enforcesolgs;
  bool gsCleared = sg.eSolvGS == 0.0f;
  for (int i = 1; i <= 3 * zx::pdbinfo3a.natom; ++i)
    gsCleared = gsCleared && sg.atomSolFr[i] == 0.0f;
  EXPECT_TRUE(gsCleared);

  // The RMSD of each snapshot from the average structure of the mode analysis, one record
  // per snapshot; the working set holds the last snapshot.
  const std::vector<std::string> rmsd = linesFrom(tail, "freeEnergy01: iSnap atomXYZRmsdTra:");
  ASSERT_GE(rmsd.size(), 4u);
  const int natom = zx::pdbinfo3a.natom, len = 3 * natom;
  for (int s = 1; s <= 3; ++s) {
    const float* x = zx::xyztra04.snapXYZ + len * (s - 1);
    double sum = 0.0;
    for (int i = 1; i <= len; ++i) {
      const double d = double(x[i]) - double(zx::modexyz00.atomXYZtraAve[i]);
      sum += d * d;
    }
    EXPECT_NEAR(zx::modexyz00.atomXYZRmsdTra[s], std::sqrt(sum / natom), 1e-5) << s;
    EXPECT_EQ(rmsd[size_t(s)].rfind("atomXYZRmsdTra: " + std::to_string(s) + " ", 0), 0u)
        << rmsd[size_t(s)];
  }
  EXPECT_EQ(rmsd[4].rfind("atomXYZRmsdTra:", 0), std::string::npos);
  const float* last = zx::xyztra04.snapXYZ + 2 * len;
  EXPECT_TRUE(std::equal(last + 1, last + len + 1, zx::pdbinfo4.atomXYZ + 1));
}

// Each tabulated potential equals a fresh evaluation of the same stored coordinates with the
// same switches: the slots cleared, every list, surface and bridge built anew, the snapshots
// taken in reverse order so that nothing of the table's order carries over.
TEST_F(FreeEnergyTable, TabulatedPotentialsAreThoseOfAFreshEvaluation) {
  zx::openUnit(zx::kanal00.kanalRunOut, "fresh.log", "replace");
  const int natom = zx::pdbinfo3a.natom, len = 3 * natom;
  std::vector<float> x(size_t(3 * zx::moveatom.nmoveatom + 1)), g(x.size());
  for (int s = 3; s >= 1; --s) {
    zx::enforcewf.fcall = 0;
    zx::pairlvdw.ncallNBPL = 0;
    zx::sasdat00.nSAScall = 0;
    zx::initSwap01(natom, zx::xyztra04.snapXYZ + len * (s - 1), zx::pdbinfoopt.atomXYZopt);
    for (int k = 1; k <= zx::moveatom.nmoveatom; ++k)
      for (int c = 1; c <= 3; ++c)
        x[size_t(3 * k - 3 + c)] =
            zx::at3(zx::pdbinfoopt.atomXYZopt, zx::moveatom.moveAtomList[k])[c];
    float f = 0.0f;
    zx::engOptFunct(x.data(), f, g.data(), 0, 0);
    std::printf("snapshot %d: tabulated ePOTENT %.4f, fresh evaluation %.4f kcal/mol\n", s,
                double(shared_->row[s][11]), double(zx::enforceft.ePOTENT));
    EXPECT_NEAR(zx::enforceft.ePOTENT, shared_->row[s][11], 0.01f) << s;
    EXPECT_EQ(zx::enforcesolgs.eSolvGS, 0.0f);
  }
  zx::closeAllUnits();
}

// One stored snapshot: spreads 0 and the means its values. Two: the spread after the second
// is |x2 − m2|/3 with m2 = (x1 + x2)/2 (the variance 0 of the first value enters halved).
// None: a warning and no table.
TEST_F(FreeEnergyTable, OneTwoAndNoStoredSnapshots) {
  zx::engtra01.nSnap = 1;
  callTable("one.log");
  const float* x1 = zx::engtra02.engTra[1];
  EXPECT_EQ(x1[11], shared_->row[1][11]);
  const SeriesSums one = seriesSums(zx::engtra03);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(one.mean[k], x1[seriesCol[k]]) << k;
    EXPECT_EQ(one.sd[k], 0.0f) << k;
  }
  std::vector<std::string> table = linesOf(slurp("engTable.dat"));
  ASSERT_EQ(table.size(), 2u + 1u + 2u + 3u);
  EXPECT_EQ(table[4], "#sdev:       0.0      0.0      0.0      0.0      0.0");
  EXPECT_EQ(table[3].substr(7), table[2].substr(7));  // the means are the snapshot's values

  zx::engtra01.nSnap = 2;
  callTable("two.log");
  const float* x2 = zx::engtra02.engTra[2];
  EXPECT_EQ(x2[11], shared_->row[2][11]);
  const SeriesSums two = seriesSums(zx::engtra03);
  for (int k = 0; k < 5; ++k) {
    const int c = seriesCol[k];
    const double m2 = (double(x1[c]) + double(x2[c])) / 2.0;
    const double sd = std::fabs(double(x2[c]) - m2) / 3.0;
    EXPECT_NEAR(two.mean[k], m2, 1e-6 * std::fabs(m2) + 1e-5) << k;
    EXPECT_NEAR(two.sd[k], sd, 1e-5 * sd + 1e-5) << k;
  }
  table = linesOf(slurp("engTable.dat"));
  ASSERT_EQ(table.size(), 2u + 2u + 2u + 3u);

  zx::engtra01.nSnap = 0;
  std::filesystem::remove("engTable.dat");
  const std::vector<std::string> out = callTable("none.log");
  const std::vector<std::string> log = linesOf(slurp("none.log"));
  EXPECT_TRUE(zxtest::hasLine(log, "nSnap: 0"));
  EXPECT_TRUE(zxtest::hasLine(log,
                              "mdFreeEnergy01: WARNING! no snapshot stored by the last "
                              "dynamics call: the free-energy table is skipped"));
  EXPECT_FALSE(std::filesystem::exists("engTable.dat"));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NE(out[0].find(" freeEnergy01 for mdTra start ..."), std::string::npos);
  zx::engtra01.nSnap = 3;
}

// Report, not asserted: the tabulated potentials of a run with generalized Born and the
// bridging waters (so that a parameter file can ask a single energy with the table's
// switches and electrostatics) next to single-energy runs of the program on the written
// snapshot files, whose coordinates keep three decimals: villin and ubiquitin, in the
// release build only.
TEST(FreeEnergyTableReport, AgainstSingleEnergyRunsOnTheSnapshotFiles) {
  ZX_RELEASE_BUILD_ONLY();
  struct Molecule {
    const char* name;
    std::string pdb;
  };
  const Molecule molecules[] = {{"villin", slurp(ZEPHALIX_SOURCE_DIR "/tests/data/pdb/1vii.pdb")},
                                {"ubiquitin", zxtest::withoutHetatm(zxtest::pdbText("1ubq.pdb"))}};
  for (const Molecule& m : molecules) {
    ProgramFolder dir;
    zxtest::put("molec.pdb", m.pdb);
    std::vector<std::string> out;
    ASSERT_EQ(dir.run(shortAnnealing + "$SolvGBorn\n$SolvWbrg\n", out), 0) << m.name;
    ASSERT_EQ(zx::engtra01.nSnap, 3);
    const int firstFile = zx::filedat10.nRecPdb - 2;
    float tab[4];
    for (int s = 1; s <= 3; ++s) tab[s] = zx::engtra02.engTra[s][11];
    for (int s = 1; s <= 3; ++s) {
      char file[32], folder[16];
      std::snprintf(file, sizeof file, "molMdRes%04d.pdb", firstFile + s - 1);
      std::snprintf(folder, sizeof folder, "single%d", s);
      std::filesystem::create_directory(folder);
      std::filesystem::copy_file(file, std::string(folder) + "/molec.pdb");
      std::filesystem::current_path(folder);
      std::filesystem::create_directory_symlink(ZEPHALIX_SOURCE_DIR, "home");
      zxtest::freshProgramState();
      zxtest::put("ZovuPar.inp", "$engCalc\n$Hread\n$SolvGBorn\n$SolvWbrg\n");
      testing::internal::CaptureStdout();
      const int status = zx::runProgram({});
      std::fflush(stdout);
      testing::internal::GetCapturedStdout();
      std::filesystem::current_path("..");
      ASSERT_EQ(status, 0) << m.name << " " << file;
      const double single = zx::enforceft.ePOTENT;
      std::printf("%s snapshot %d (%s): table %.3f, single energy %.3f, difference %.3f kcal/mol\n",
                  m.name, s, file, double(tab[s]), single, single - double(tab[s]));
    }
  }
}

}  // namespace
