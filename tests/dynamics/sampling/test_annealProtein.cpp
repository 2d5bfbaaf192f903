// The annealing example (examples/annealing/: ubiquitin, 0.5 ps of dynamics, then stages to
// 400 K, to 300 K with soft cores and to 100 K, then the essential-mode analysis of the CA
// atoms over the last stage) through the whole program: every stage runs its steps and its
// temperature follows the stage's ramp; the mode analysis writes its files and its largest
// eigenvalues are those of the covariance of the last stage's snapshot files, computed here
// on its own. One run for all the checks: it
// is the longest run of the suite (half a minute in the release build). The sanitizer build,
// some twenty times slower, leaves it out: the dipeptide tests take the annealing through
// the same code there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../exampleRun.h"
#include "../../testutil/engTraRecords.h"
#include "math/jacobi.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"

namespace {

using zxtest::hasLine;
using zxtest::linesOf;
using zxtest::slurp;

// CA coordinates of a snapshot file, as written (3 decimals).
std::vector<double> caCoordinates(const std::string& file) {
  std::vector<double> x;
  for (const std::string& l : linesOf(slurp(file.c_str())))
    if (l.rfind("ATOM", 0) == 0 && l.substr(13, 4) == "CA  ")
      for (int c = 0; c < 3; ++c) x.push_back(std::stod(l.substr(size_t(30 + 8 * c), 8)));
  return x;
}

// The k largest eigenvalues of the covariance (divided by the number of snapshots) of the
// snapshots x, by power iteration with deflation in double precision.
std::vector<double> largestEigenvalues(const std::vector<std::vector<double>>& x, int k) {
  const size_t n = x[0].size(), S = x.size();
  std::vector<double> mean(n, 0.0), C(n * n, 0.0);
  for (const auto& s : x)
    for (size_t i = 0; i < n; ++i) mean[i] += s[i] / double(S);
  for (const auto& s : x)
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) C[i * n + j] += (s[i] - mean[i]) * (s[j] - mean[j]) / double(S);
  std::vector<double> out;
  for (int e = 0; e < k; ++e) {
    std::vector<double> v(n, 1.0), w(n);
    double lambda = 0.0;
    for (int it = 0; it < 2000; ++it) {
      double norm = 0.0;
      for (size_t i = 0; i < n; ++i) {
        w[i] = 0.0;
        for (size_t j = 0; j < n; ++j) w[i] += C[i * n + j] * v[j];
        norm += w[i] * w[i];
      }
      norm = std::sqrt(norm);
      for (size_t i = 0; i < n; ++i) v[i] = w[i] / norm;
      if (std::fabs(norm - lambda) <= 1e-13 * norm) break;
      lambda = norm;
    }
    out.push_back(lambda);
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) C[i * n + j] -= lambda * v[i] * v[j];
  }
  return out;
}

class AnnealProtein : public zxtest::ExampleRunTest {};

// Over the last 20 % of the records of each stage the mean temperature is within 15 K of
// the mean target of the same records (the coupling's lag behind the ramp is about 7 K).
TEST_F(AnnealProtein, ExampleStagesFollowTheirRampsAndTheLastIsAnalysed) {
  ZX_RELEASE_BUILD_ONLY();
  std::vector<std::string> out;
  ASSERT_EQ(runExample("annealing", out), 0);
  ASSERT_FALSE(out.empty());
  const auto done = std::find_if(out.begin(), out.end(), [](const std::string& l) {
    return l.find(" simulated annealing is done ...") != std::string::npos;
  });
  EXPECT_NE(done, out.end());
  EXPECT_NE(out[out.size() - 2].find(" zephALIX is successivelly finished !"), std::string::npos);

  // 250 steps of 2 fs in outer steps of two, then stages of 1750, 1750 and 3500 steps.
  const std::vector<zxtest::EngTraCall> calls = zxtest::engTraCalls(slurp("engMd.tra"));
  ASSERT_EQ(calls.size(), 4u);
  const struct {
    float t1, t2;
    size_t nRec;
  } stages[] = {{300.0f, 400.0f, 35}, {400.0f, 300.0f, 35}, {300.0f, 100.0f, 70}};
  for (int s = 0; s < 3; ++s) {
    const std::vector<zxtest::EngTraRecord>& r = calls[size_t(s + 1)].records;
    EXPECT_EQ(calls[size_t(s + 1)].headerTemp, stages[s].t1);
    ASSERT_EQ(r.size(), stages[s].nRec);
    EXPECT_NEAR(r.back().target, stages[s].t2, 0.5f);
    const size_t k = std::max<size_t>(1, size_t(std::lround(0.2 * double(r.size()))));
    double meanT = 0.0, meanTarget = 0.0;
    for (size_t i = r.size() - k; i < r.size(); ++i) {
      meanT += double(r[i].temperature) / double(k);
      meanTarget += double(r[i].target) / double(k);
    }
    std::printf("annealing stage %d (%.0f -> %.0f K): last %zu records: mean T %.1f K, mean "
                "target %.1f K, difference %.1f K\n",
                s + 1, double(stages[s].t1), double(stages[s].t2), k, meanT, meanTarget,
                meanT - meanTarget);
    EXPECT_NEAR(meanT, meanTarget, 15.0) << "stage " << s + 1;
  }
  // Back from the soft cores of stage 2, the first record of stage 3 lies well above its
  // target of about 297 K (the example's README gives the range).
  const zxtest::EngTraRecord& first3 = calls[3].records.front();
  std::printf("annealing stage 3: first record %.1f K, target %.1f K\n", double(first3.temperature),
              double(first3.target));
  EXPECT_GT(first3.temperature, 320.0f);
  EXPECT_LT(first3.temperature, 400.0f);

  // The files of the last stage, and the snapshots numbered on through all calls.
  EXPECT_EQ(zx::mdrungv.nstepTotal, 252 + 1752 + 1752 + 3502);  // the steps of the run go on
  EXPECT_EQ(zx::engtra01.nSnap, 70);
  EXPECT_EQ(zx::filedat10.nRecPdb, 5 + 35 + 35 + 70);
  EXPECT_TRUE(zx::fileExists("molMdRes0145.pdb"));
  const std::vector<std::string> fin = linesOf(slurp("molMdFin.pdb"));
  EXPECT_TRUE(hasLine(fin, "$nstep:        7258"));
  EXPECT_EQ(fin.at(0), "REMARK: Md result Tuvrak03:ntimeMX:       3500 MdTime(ps):      14.5160");
  EXPECT_TRUE(hasLine(fin, "AVERAGE over nSnap:      70"));
  const int n3 = 3 * zx::pdbinfo3a.natom;
  EXPECT_TRUE(std::equal(zx::mdatxyz.atomXYZmd + 1, zx::mdatxyz.atomXYZmd + 1 + n3,
                         zx::pdbinfo4.atomXYZ + 1));

  // The mode analysis of the 76 CA atoms over the 70 snapshots of the last stage.
  ASSERT_EQ(zx::modexyz03.nModeComp, 3 * 76);
  for (const char* f : {"molXYZtraAve.pdb", "molEssModeFreq", "mdEssModeXYZ.01.01.pdb",
                        "mdEssModeXYZ.03.02.pdb"})
    EXPECT_TRUE(zx::fileExists(f)) << f;
  const std::vector<std::string> table = linesOf(slurp("molEssModeFreq"));
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.back().rfind("#essModeEntropy*T (kcal/mol):", 0), 0u);
  EXPECT_GT(zx::modexyz03.essModeEntropyT, 0.0f);
  EXPECT_TRUE(std::isfinite(zx::modexyz03.essModeEntropyT));
  std::vector<std::vector<double>> snaps;
  for (int s = 76; s <= 145; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, "molMdRes%04d.pdb", s);
    snaps.push_back(caCoordinates(name));
    ASSERT_EQ(snaps.back().size(), 3u * 76u) << name;
  }
  const std::vector<double> ref = largestEigenvalues(snaps, 5);
  for (int j = 1; j <= 5; ++j) {
    const double ours = double(zx::modexyz03.lambda[j]);
    std::printf("mode %d: eigenvalue %.5f A^2, of the snapshot files %.5f, relative difference "
                "%.1e\n", j, ours, ref[size_t(j - 1)], (ours - ref[size_t(j - 1)]) / ref[size_t(j - 1)]);
    EXPECT_NEAR(ours, ref[size_t(j - 1)], 0.01 * ref[size_t(j - 1)]) << j;
  }
  std::printf("T*S = %.3f kcal/mol at %.1f K\n", double(zx::modexyz03.essModeEntropyT),
              double(zx::engtra03.tempT0traAv));
  // The ranges of the example's README: they depend on the trajectory, so on the kernel set.
  EXPECT_GT(zx::modexyz03.lambda[1], 5.0f);
  EXPECT_LT(zx::modexyz03.lambda[1], 40.0f);
  EXPECT_GT(zx::modexyz03.essModeEntropyT, 50.0f);
  EXPECT_LT(zx::modexyz03.essModeEntropyT, 70.0f);
  EXPECT_GT(zx::engtra03.tempT0traAv, 195.0f);
  EXPECT_LT(zx::engtra03.tempT0traAv, 220.0f);
}

}  // namespace
