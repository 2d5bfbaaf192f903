// The weighted totals as a run reports them: in each energy record of the run log and of the
// energy trajectory, the solvation total and the potential are the weighted sums of every
// switched-on term, the terms read from the same record. The weights are not 1 (each term
// with a weight of its own) and all four solvation models are on together, each with an
// energy of its own, so a term left out of a total or given another's weight shows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../dynamics/mdProteinRun.h"
#include "../dynamics/mdRunFixture.h"
#include "dynamics/md/mdSystemStages.h"
#include "energy/engOptFunct.h"
#include "records/energyTotals.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/units.h"

namespace {

using namespace zx;

using Record = std::map<std::string, double>;

// The energy records of a file: from each line that starts with `head` to the next line
// that starts with `tail`, label (the first 10 characters, blanks dropped) to value.
std::vector<Record> energyRecords(const std::string& file, const std::string& head,
                                  const std::string& tail) {
  std::vector<Record> out;
  bool inside = false;
  for (const std::string& l : zxtest::linesOf(zxtest::slurp(file.c_str()))) {
    if (l.compare(0, head.size(), head) == 0) {
      out.emplace_back();
      inside = true;
    } else if (inside && l.compare(0, tail.size(), tail) == 0) {
      inside = false;
    } else if (inside) {
      std::string s = l;
      s.erase(0, s.find_first_not_of(' '));
      const size_t colon = s.find(':');
      if (colon == std::string::npos) continue;
      std::string label = s.substr(0, colon);
      while (!label.empty() && label.back() == ' ') label.pop_back();
      out.back()[label] = std::stod(s.substr(colon + 1));
    }
  }
  return out;
}

double at(const Record& r, const std::string& label) {
  const auto it = r.find(label);
  if (it == r.end()) {
    ADD_FAILURE() << "no line " << label;
    return std::nan("");
  }
  return it->second;
}

struct Weighted {
  const char* label;
  int weight;  // 0: the energy carries its weights already (hb128)
};

// A weighted sum of a record's terms, with a tolerance for the printed digits and the
// single-precision sum; every term must stand well above that tolerance, or the check would
// not see it left out.
struct Sum {
  double value = 0.0, tolerance = 0.0;
};
Sum weightedSum(const Record& r, const float* w, std::initializer_list<Weighted> terms) {
  Sum s;
  double absSum = 0.0;
  for (const Weighted& t : terms) {
    const double v = (t.weight == 0 ? 1.0 : double(w[t.weight])) * at(r, t.label);
    s.value += v;
    absSum += std::fabs(v);
  }
  s.tolerance = 1e-6 * absSum + 1e-5 * double(terms.size());
  for (const Weighted& t : terms)
    EXPECT_GT(std::fabs(at(r, t.label)), 10.0 * s.tolerance) << t.label << " is too small to be seen";
  return s;
}

// The weights: each term its own, none 1 (hb128 weights 10 and 11 act on the triplets).
constexpr float weights[12] = {0.0f,  0.9f, 1.1f, 0.8f, 1.3f, 0.7f, 1.2f,
                               0.6f,  1.4f, 1.7f, 0.5f, 0.5f};

void setWeights() {
  for (int k = 1; k <= 11; ++k) enforcewf.fEngWF[k] = weights[k];
}

// Gaussian shell, water bridges, hydrophobic surface and generalized Born together: the run
// sets the shell and the bridges up, the two surface terms stand on the bridges' surface
// (as after the free-energy table's switch).
void allSolvationModelsOn() {
  OptionPar& o = option_par;
  o.OPT_SolvGS = o.OPT_SolvWbrg = o.OPT_SolvSAShp = o.OPT_SolvGBorn = 1;
}

class TermTotalsInRunLog : public zxtest::MdProteinRun {};

TEST_F(TermTotalsInRunLog, SolvationTotalAndPotentialHoldEveryTermWithItsWeight) {
  keepResiduesUpTo(52);
  ASSERT_EQ(runProgram("$engCalc\n$SolvGS\n$SolvWbrg\n$compactForce 1.0\n"), 0);

  // The single energy of the run: weights 1, the shell and the bridges.
  const float ones[12] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<Record> single = energyRecords("Tuvrak.out", "$ENERGY:", "$END");
  ASSERT_EQ(single.size(), 1u);
  const Sum solv1 = weightedSum(single[0], ones, {{"eSolvGS", 9}, {"eSolvWbr", 9}});
  EXPECT_NEAR(at(single[0], "eSolvTot"), solv1.value, solv1.tolerance);

  // The objective at the run's structure with the weights and all four models.
  setWeights();
  allSolvationModelsOn();
  openUnit(kanal00.kanalRunOut, "eval.log", "replace");
  float f = 0.0f;
  std::vector<float> g(size_t(3 * moveatom.nmoveatom) + 1);
  engOptFunct(moveatom2.moveAtomXYZ, f, g.data(), 1, 0);
  closeUnit(kanal00.kanalRunOut);
  const std::vector<Record> objective = energyRecords("eval.log", "$ENERGY:", "$END");
  ASSERT_EQ(objective.size(), 1u);

  // Dynamics from there, same weights and models: an energy record at every outer step.
  Mdrungv& m = mdrungv;
  m.ntimeMX = 2;
  m.ntimeF1 = m.ntimeF2 = m.ntimeF3 = 1;
  m.nwtra = 1;
  m.nstepTotal = m.nstep = 0;
  m.openTraFile = m.writeTraFile = m.closeTraFile = 1;
  openUnit(kanal00.kanalRunOut, "md.log", "replace");
  linkSystemForceStages();
  enforceft.tempT0 = 50.0f;
  testing::internal::CaptureStdout();
  initMDStart(enforceft.tempT0);
  zxtest::callMdRun(enforceft.tempT0, m.bathMDTemp);
  testing::internal::GetCapturedStdout();
  closeUnit(kanal00.kanalRunOut);
  std::vector<Record> dynamics;  // the trajectory's head is an "$ENERGY:" line too
  for (const Record& r :
       energyRecords(std::string(filedat06.engTraFile.trimmed()), "$ENERGY:", "$END"))
    if (r.count("ePOTENT") != 0) dynamics.push_back(r);
  ASSERT_EQ(dynamics.size(), 3u);

  struct Case {
    const char* name;
    const Record& r;
  };
  std::vector<Case> cases{{"objective", objective[0]}};
  for (const Record& r : dynamics) cases.push_back({"dynamics", r});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Record& r = c.r;
    const Sum solv = weightedSum(
        r, weights, {{"eSolvGS", 9}, {"eSolvWbr", 9}, {"eSolvCav", 9}, {"eSolvGBp", 9}});
    EXPECT_NEAR(at(r, "eSolvTot"), solv.value, solv.tolerance);
    const Sum pot = weightedSum(
        r, weights,
        {{"eVbondDef", 1}, {"eVangDef", 2}, {"eImpDef", 3}, {"eTorsDef", 4}, {"engVDWR1", 5},
         {"engCOULR1", 6}, {"engCOULR2", 7}, {"eSolvGS", 9}, {"eSolvWbr", 9}, {"eSolvCav", 9},
         {"eSolvGBp", 9}, {"engHb128", 0}});
    EXPECT_NEAR(at(r, "ePOTENT"), pot.value, pot.tolerance);
    const Sum geo = weightedSum(r, weights, {{"eCompcEng", 9}});
    EXPECT_NEAR(at(r, "eGeoRst"), geo.value, geo.tolerance);
  }
}

}  // namespace
