// Conjugate-gradient minimiser on analytic objectives plugged in for the energy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "records/runOptions.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "records/minimiser.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace {

// What the objective saw: one entry per call. Packed vectors are 1-based (slot 0 unused), so
// x and p below hold nVar + 1 values.
struct Call {
  int reportFlag, writeFlag;
  std::vector<float> x;
};
std::vector<Call> calls;
int nVar = 0;  // variables x[1..nVar] and g[1..nVar] of the objectives below

void record(const float* x, int reportFlag, int writeFlag) {
  calls.push_back({reportFlag, writeFlag, std::vector<float>(x, x + nVar + 1)});
}

// Bowl: sum c_k (x_k - m_k)^2 with the minimum 0 at m.
const float bowlC[] = {0.0f, 1.0f, 2.0f, 5.0f, 10.0f, 0.5f, 3.0f};
const float bowlM[] = {0.0f, 1.0f, -2.0f, 0.5f, 3.0f, -1.5f, 0.25f};
void bowl(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = 0.0f;
  for (int k = 1; k <= nVar; ++k) {
    const int m = (k - 1) % 6 + 1;
    const float d = x[k] - bowlM[m];
    f += bowlC[m] * d * d;
    g[k] = 2.0f * bowlC[m] * d;
  }
}

// Chained Rosenbrock: sum over k of (1 - x_k)^2 + 100 (x_k+1 - x_k^2)^2, minimum 0 at all ones.
void rosenbrock(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = 0.0f;
  for (int k = 1; k <= nVar; ++k) g[k] = 0.0f;
  for (int k = 1; k < nVar; ++k) {
    const float a = 1.0f - x[k], b = x[k + 1] - x[k] * x[k];
    f += a * a + 100.0f * b * b;
    g[k] += -2.0f * a - 400.0f * b * x[k];
    g[k + 1] += 200.0f * b;
  }
}

// Stiff one-dimensional well K/2 x^2 (K = 1e6): from 1e-7 the gradient is 0.1 but the
// minimum is closer than the coordinate-change threshold.
void stiffWell(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = 0.5e6f * x[1] * x[1];
  g[1] = 1e6f * x[1];
}

// Diagonal quadratic with curvatures from 1 to 1e4: conjugate gradients need far more than
// 100 iterations from x = 1.
void illConditioned(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = 0.0f;
  for (int k = 1; k <= nVar; ++k) {
    const float c = std::pow(10.0f, 4.0f * float(k - 1) / float(nVar - 1));
    f += 0.5f * c * x[k] * x[k];
    g[k] = c * x[k];
  }
}

// Constant energy with a gradient that is not zero: every line is flat.
void flat(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = 2.0f;
  for (int k = 1; k <= nVar; ++k) g[k] = 1.0f;
}

void notFinite(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = std::numeric_limits<float>::quiet_NaN();
  for (int k = 1; k <= nVar; ++k) g[k] = 1.0f;
}

// (x - 1)^2 with a wall: beyond x = wallAt the energy is wallValue (not finite).
float wallAt = 0.0f, wallValue = 0.0f;
void walled(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  const float d = x[1] - 1.0f;
  f = x[1] > wallAt ? wallValue : d * d;
  g[1] = 2.0f * d;
}

// A plateau at 1 up to x = 2, then a well (x - 3)^2 with its minimum 0 at 3.
void plateau(const float* x, float& f, float* g, int rf, int wf) {
  record(x, rf, wf);
  f = x[1] < 2.0f ? 1.0f : (x[1] - 3.0f) * (x[1] - 3.0f);
  g[1] = x[1] < 2.0f ? -1.0f : 2.0f * (x[1] - 3.0f);
}

std::vector<std::string> readLines(const std::string& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string s; std::getline(in, s);) out.push_back(s);
  return out;
}

int countContaining(const std::vector<std::string>& lines, const std::string& what) {
  int n = 0;
  for (const auto& s : lines) n += s.find(what) != std::string::npos;
  return n;
}

int countStartingWith(const std::vector<std::string>& lines, const std::string& what) {
  int n = 0;
  for (const auto& s : lines) n += s.rfind(what, 0) == 0;
  return n;
}

class FlatcherOptim : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace();
    zxtest::freshProgramState();
    zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
    zx::openUnit(zx::kanal00.kanalErr, "status.txt", "replace");
    prev_ = zx::optObjective();
    calls.clear();
  }
  void TearDown() override {
    zx::setOptObjective(prev_);
    zx::closeAllUnits();
    folder_.reset();
  }
  // Runs the minimiser with fn from p[1..]; returns fret.
  float run(zx::OptObjective fn, std::vector<float>& p, int nIterMax = 100) {
    zx::setOptObjective(fn);
    nVar = int(p.size()) - 1;
    float fret = -12345.0f;
    zx::flatcher_Optim(nVar, p.data(), 0.001f, nIterMax, fret);
    zx::flushUnit(zx::kanal00.kanalRunOut);
    zx::flushUnit(zx::kanal00.kanalErr);
    log_ = readLines("run.log");
    status_.clear();
    progress_.clear();
    for (const std::string& l : readLines("status.txt"))
      (l.rfind("flatcher_Optim: iteration ", 0) == 0 ? progress_ : status_).push_back(l);
    return fret;
  }
  // The (finit, fncLmin) pair of every iteration, read back from the log.
  std::vector<std::pair<float, float>> iterationEnergies() const {
    std::vector<std::pair<float, float>> e;
    const std::string tag = "Fletcher: finit,fncLmin=";
    for (const auto& s : log_)
      if (s.rfind(tag, 0) == 0) {
        std::istringstream in(s.substr(tag.size()));
        float a, b;
        in >> a >> b;
        e.push_back({a, b});
      }
    return e;
  }
  void expectEnergyNeverRises() const {
    const auto e = iterationEnergies();
    ASSERT_FALSE(e.empty());
    for (size_t k = 0; k < e.size(); ++k) {
      EXPECT_LE(e[k].second, e[k].first) << "iteration " << k + 1;
      if (k > 0) {
        EXPECT_LE(e[k].first, e[k - 1].second) << "iteration " << k + 1;
      }
    }
  }
  std::optional<zxtest::TempFolder> folder_;
  zx::OptObjective prev_ = nullptr;
  std::vector<std::string> log_, status_, progress_;  // progress_: the lines beside the status
};

TEST_F(FlatcherOptim, BowlReachesItsMinimumByTheGradientRule) {
  std::vector<float> p(7, 0.0f);
  const float fret = run(bowl, p);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(p[k], bowlM[k], 0.01f) << k;
  EXPECT_LT(fret, 1e-4f);
  expectEnergyNeverRises();
  EXPECT_EQ(countContaining(log_, "fletcherOptimizer : starts! nOptXYZ: 6"), 1);
  EXPECT_EQ(countContaining(log_, "Flatcher: initial:func  ="), 1);
  EXPECT_EQ(countContaining(log_, " reach gradmin="), 1);
  EXPECT_EQ(countStartingWith(log_, "          func  = "), 1);
  // Conjugate gradients with exact line searches: at most n iterations on a quadratic.
  const int nIter = countContaining(log_, "Fletcher: iter=");
  EXPECT_GE(nIter, 1);
  EXPECT_LE(nIter, 12);
  EXPECT_EQ(countContaining(log_, "Fletcher: dX = "), nIter);
  EXPECT_EQ(countContaining(log_, "sumgrad = "), nIter);
  // A status record after every iteration that goes on, counted from 1.
  ASSERT_EQ(int(status_.size()), nIter - 1);
  for (int k = 1; k < nIter; ++k)
    EXPECT_EQ(status_[k - 1], "Status: " + std::to_string(1 + k) + " run ZephALIX ...         " +
                                  "engOptimization step =  " + std::to_string(k) + " is done ...");
  // Beside each, the progress line: the iteration of the cap, the energy the next iteration
  // starts from and the mean gradient component there.
  ASSERT_EQ(int(progress_.size()), nIter - 1);
  const auto e = iterationEnergies();
  for (int k = 1; k < nIter; ++k) {
    int it = 0, cap = 0;
    double energy = 0.0, grad = -1.0;
    ASSERT_EQ(std::sscanf(progress_[size_t(k - 1)].c_str(),
                          "flatcher_Optim: iteration %d/%d  energy %lf kcal/mol  mean gradient %lf "
                          "kcal/(mol*A)",
                          &it, &cap, &energy, &grad),
              4)
        << progress_[size_t(k - 1)];
    EXPECT_EQ(it, k);
    EXPECT_EQ(cap, 100);
    EXPECT_NEAR(energy, double(e[size_t(k)].first), 0.006 + 1e-5 * std::fabs(energy));
    EXPECT_GE(grad, 0.0);
  }
}

TEST_F(FlatcherOptim, SmallStartGradientStillRunsOneLineSearch) {
  std::vector<float> p(bowlM, bowlM + 7);
  for (int k = 1; k <= 6; ++k) p[size_t(k)] += 1e-4f;  // mean |gradient| about 0.0015
  run(bowl, p);
  EXPECT_EQ(countContaining(log_, "Fletcher: iter="), 1);
  EXPECT_EQ(countContaining(log_, "Fletchet:iter= 1 reach gradmin="), 1);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(p[k], bowlM[k], 1e-4f) << k;
}

TEST_F(FlatcherOptim, ObjectiveFlagsReportOnceAndWriteOnlyAtTheEnd) {
  std::vector<float> p(7, 0.0f);
  run(bowl, p);
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front().reportFlag, 0);
  int nReport = 0, nWrite = 0;
  for (const auto& c : calls) {
    nReport += c.reportFlag == 1;
    nWrite += c.writeFlag == 1;
  }
  EXPECT_EQ(nReport, 1);
  EXPECT_EQ(nWrite, 1);
  EXPECT_EQ(calls.back().writeFlag, 1);
  EXPECT_EQ(calls.back().x, p);  // the final evaluation is at the point returned
}

TEST_F(FlatcherOptim, RosenbrockReachesItsMinimum) {
  for (int n : {2, 4}) {
    SCOPED_TRACE(n);
    std::vector<float> p(size_t(n + 1), 1.0f);
    p[0] = 0.0f;
    for (int k = 1; k <= n; k += 2) p[size_t(k)] = -1.2f;
    log_.clear();
    zx::closeAllUnits();
    zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
    zx::openUnit(zx::kanal00.kanalErr, "status.txt", "replace");
    const float fret = run(rosenbrock, p);
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(p[size_t(k)], 1.0f, 0.02f) << k;
    EXPECT_LT(fret, 1e-3f);
    expectEnergyNeverRises();
    EXPECT_EQ(countContaining(log_, " reach gradmin=") + countContaining(log_, " reach XshiftMin"), 1);
  }
}

TEST_F(FlatcherOptim, LineSearchThatDoesNotMoveStopsByCoordinateChange) {
  std::vector<float> p = {0.0f, 1e-7f};
  run(stiffWell, p);
  EXPECT_EQ(countContaining(log_, "Fletcher: iter="), 1);
  ASSERT_EQ(countContaining(log_, " reach XshiftMin"), 1);
  for (const auto& s : log_)
    if (s.find(" reach XshiftMin") != std::string::npos) {
      EXPECT_EQ(s.substr(0, 36), "Fletchet:iter=   1   reach XshiftMin");
      EXPECT_EQ(s.size(), 44u);  // (a14,i4,a18,f8.6)
    }
  EXPECT_EQ(countStartingWith(log_, "func  = "), 1);
  EXPECT_EQ(countContaining(log_, " sumgrad:"), 1);
  EXPECT_TRUE(status_.empty());
  // The only evaluation after the line search is the final one, with counter 1: it reports.
  EXPECT_EQ(calls.back().reportFlag, 1);
  EXPECT_EQ(calls.back().writeFlag, 1);
}

TEST_F(FlatcherOptim, IterationLimitStops) {
  struct Case {
    zx::OptObjective fn;
    int n, nIterMax, itMax;
  };
  const Case cases[] = {{rosenbrock, 2, 2, 2}, {illConditioned, 300, 500, 100}, {bowl, 6, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nIterMax);
    zx::closeAllUnits();
    zx::openUnit(zx::kanal00.kanalRunOut, "run.log", "replace");
    zx::openUnit(zx::kanal00.kanalErr, "status.txt", "replace");
    calls.clear();
    zx::filedat06.pdbOptimFile = "./molEnOpt.pdb";
    std::vector<float> p(size_t(c.n + 1), c.fn == rosenbrock ? -1.2f : 1.0f);
    p[0] = 0.0f;
    run(c.fn, p, c.nIterMax);
    EXPECT_EQ(countContaining(log_, "Fletcher: iter="), c.itMax);
    EXPECT_EQ(countContaining(log_, "fletcher-rprmn maximum OptSteps exceeded"), 1);
    EXPECT_EQ(countContaining(log_, "fletcher OptSt=  " + std::to_string(c.itMax + 1)), 1);
    EXPECT_EQ(log_.back(), "fletcher-optimization Finish!:");
    // Asked for more than the cap: one warning on the log and on standard output, first.
    const bool capped = c.nIterMax > c.itMax;
    const std::string warning =
        "WARNING! flatcher_Optim: $nOptStep 500 asks for more than the 100 iterations the "
        "minimiser runs: it stops after 100; to minimise further, copy the energy file (cp "
        "./molEnOpt.pdb ./molEnOpt_start.pdb: a run refuses its own output as input) and run "
        "again from the copy with $Hread in the parameter file, so that its minimised hydrogens "
        "are kept (-c ./molEnOpt_start.pdb)";
    EXPECT_EQ(countContaining(log_, "WARNING!"), capped ? 1 : 0);
    EXPECT_EQ(countContaining(log_, warning), capped ? 1 : 0);
    EXPECT_EQ(int(status_.size()), c.itMax + (capped ? 1 : 0));
    if (capped) {
      EXPECT_EQ(status_.front(), warning);
    }
    EXPECT_EQ(calls.back().writeFlag, 1);
    if (c.itMax > 0) expectEnergyNeverRises();
  }
}

// The copy the advice names: the energy file's name with _start before its .pdb.
TEST(FlatcherOptimAdvice, CopyNameOfTheEnergyFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"./molEnOpt.pdb", "cp ./molEnOpt.pdb ./molEnOpt_start.pdb"},
      {"abc.molEnOpt.pdb", "cp abc.molEnOpt.pdb abc.molEnOpt_start.pdb"},
      {"ubqo", "cp ubqo ubqo_start:"}};
  for (const auto& [file, copy] : cases) {
    const std::string text = zx::iterationCapAdvice(200, file);
    EXPECT_NE(text.find(copy), std::string::npos) << text;
    EXPECT_NE(text.find("$Hread"), std::string::npos);
  }
}

TEST_F(FlatcherOptim, NoIterationsLeaveTheStartEnergyAsResult) {
  std::vector<float> p(7, 0.0f);
  float f0, g0[7];
  nVar = 6;
  bowl(p.data(), f0, g0, 0, 0);
  calls.clear();
  EXPECT_EQ(run(bowl, p, 0), f0);
  EXPECT_EQ(p, std::vector<float>(7, 0.0f));
}

TEST_F(FlatcherOptim, TooManyVariablesStopsTheRun) {
  zx::setOptObjective(bowl);
  static float p[zx::NMAX + 2];
  float fret;
  try {
    zx::flatcher_Optim(zx::NMAX + 1, p, 0.001f, 100, fret);
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  zx::flushUnit(zx::kanal00.kanalRunOut);
  const auto log = readLines("run.log");
  EXPECT_EQ(countContaining(log, "fletcher : too low NMAX,n: 30000 30001  stop"), 1);
  EXPECT_TRUE(calls.empty());
}

// Nothing to minimise: one evaluation, the point stays, the result is its energy.
TEST_F(FlatcherOptim, ReturnsAfterOneEvaluationWhenThereIsNothingToMinimise) {
  struct Case {
    const char* what;
    zx::OptObjective fn;
    std::vector<float> p;
  };
  const Case cases[] = {{"no variables", bowl, {0.0f}},
                        {"zero start gradient", bowl, {0.0f, 1.0f, -2.0f, 0.5f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    calls.clear();
    std::vector<float> p = c.p;
    const float fret = run(c.fn, p);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(p, c.p);
    if (c.fn == bowl) {
      EXPECT_EQ(fret, 0.0f);
    }
    EXPECT_GE(countContaining(log_, "fletcherOptimizer : no optimization"), 1);
    EXPECT_EQ(countContaining(log_, "Fletcher: iter="), 0);
  }
}

// A start point whose energy is not finite: the run stops naming the stage and the value.
TEST_F(FlatcherOptim, NonFiniteStartEnergyStopsTheRun) {
  calls.clear();
  std::vector<float> p = {0.0f, 0.5f, 0.5f};
  EXPECT_EQ(zxtest::stopStatusOf([&] { run(notFinite, p); }), zx::exitFatal);
  EXPECT_EQ(calls.size(), 1u);
  zx::flushUnit(zx::kanal00.kanalRunOut);
  EXPECT_EQ(countContaining(readLines("run.log"), "minimisation: ERROR! at step 0 the objective is"), 1);
}

TEST_F(FlatcherOptim, FlatLineEndsTheBracketingAtTheStart) {
  std::vector<float> p = {0.0f, 0.5f, -0.5f, 2.0f};
  run(flat, p);
  EXPECT_EQ(p, (std::vector<float>{0.0f, 0.5f, -0.5f, 2.0f}));
  EXPECT_EQ(countContaining(log_, "mnbrak_min: no bracket after steps: 50"), 1);
  EXPECT_EQ(countContaining(log_, " reach XshiftMin"), 1);
  EXPECT_LT(calls.size(), 70u);
}

TEST_F(FlatcherOptim, NonFiniteEnergyInALineSearchCountsAsHighest) {
  // From x = 0 the first trial point is x = 0.1: a wall at 1.2 lies behind the minimum, a wall
  // at 0.08 before it, so that the first trial already meets it.
  const float inf = std::numeric_limits<float>::infinity();
  for (float at : {1.2f, 0.08f})
    for (float wall : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
      SCOPED_TRACE(testing::Message() << "wall " << wall << " at " << at);
      wallAt = at;
      wallValue = wall;
      calls.clear();
      std::vector<float> p = {0.0f, 0.0f};
      const float fret = run(walled, p);
      if (at > 1.0f) {
        EXPECT_NEAR(p[1], 1.0f, 1e-3f);
        EXPECT_LT(fret, 1e-6f);
      } else {
        EXPECT_GT(p[1], 0.0f);
        EXPECT_LE(p[1], at);
        EXPECT_LT(fret, 1.0f);
      }
      EXPECT_TRUE(std::isfinite(fret));
      bool hitWall = false;
      for (const auto& c : calls) hitWall |= c.x[1] > at;
      EXPECT_TRUE(hitWall);  // the search did try points behind the wall
    }
}

TEST_F(FlatcherOptim, FirstBracketStepScalesWithTheDirection) {
  // |xi|^2 <= 1: step 0.1 along xi; |xi|^2 = 400: step 0.1/20 = 0.005.
  struct Case {
    std::vector<float> xi;
    float step;
  };
  const Case cases[] = {{{0.0f, 0.6f, 0.8f}, 0.1f}, {{0.0f, 0.3f, 0.4f}, 0.1f}, {{0.0f, 12.0f, 16.0f}, 0.005f}};
  zx::setOptObjective(bowl);
  nVar = 2;
  for (const Case& c : cases) {
    calls.clear();
    std::vector<float> p = {0.0f, 0.0f, 0.0f}, xi = c.xi;
    float fret;
    zx::linmin(p.data(), xi.data(), 2, fret);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].x, (std::vector<float>{0.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(calls[1].x[1], c.step * c.xi[1]);
    EXPECT_FLOAT_EQ(calls[1].x[2], c.step * c.xi[2]);
    // xi is the displacement made and fret the energy at the new point.
    EXPECT_EQ(xi[1], p[1]);
    EXPECT_EQ(xi[2], p[2]);
    float f, g[3];
    bowl(p.data(), f, g, 0, 0);
    EXPECT_EQ(fret, f);
  }
}

TEST_F(FlatcherOptim, EqualEnergiesKeepTheBracketGrowing) {
  zx::setOptObjective(plateau);
  nVar = 1;
  zx::f1com_min.nLineXYZ = 1;
  zx::f1com_min.lineOrgXYZ[1] = 0.0f;
  zx::f1com_min.lineDirXYZ[1] = 1.0f;
  float ax = 0.0f, bx = 0.1f, cx, fa, fb, fc;
  zx::mnbrak_min(ax, bx, cx, fa, fb, fc);
  EXPECT_LE(fb, fa);
  EXPECT_LT(fb, fc);
  EXPECT_LT(fb, 1.0f);  // out of the plateau
  EXPECT_LT(std::fmin(ax, cx), 3.0f);
  EXPECT_GT(std::fmax(ax, cx), 3.0f);
  float xmin;
  const float e = zx::brent(ax, bx, cx, zx::f1dim_min, 1e-5f, xmin);
  EXPECT_NEAR(xmin, 3.0f, 1e-3f);
  EXPECT_LT(e, 1e-6f);
}

float cosine(float t) { return std::cos(t); }

TEST(Brent, FindsTheMinimumInsideTheBracket) {
  float xmin;
  const float e = zx::brent(2.0f, 3.0f, 4.5f, cosine, 1e-5f, xmin);
  EXPECT_NEAR(xmin, 3.14159265f, 2e-3f);
  EXPECT_NEAR(e, -1.0f, 1e-6f);
  // Bracket given in reverse order.
  zx::brent(4.5f, 3.0f, 2.0f, cosine, 1e-5f, xmin);
  EXPECT_NEAR(xmin, 3.14159265f, 2e-3f);
}

}  // namespace
