// The full neighbour list: every pair within the cut-off in both runs with its squared
// distance, runs sorted by distance with the cell-scan order on ties, empty runs, the trace,
// and every report that stops the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../testutil/testState.h"
#include "pairlist/nonbondListFull.h"
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace {

using zxtest::RunDir;

struct Xyz {
  float x, y, z;
};

// One build's inputs and outputs, arrays 1-based.
struct FullList {
  explicit FullList(const std::vector<Xyz>& atoms, int capacity = 20000)
      : natom(int(atoms.size())), cap(capacity), xyz(3 * atoms.size() + 1), list(size_t(capacity) + 2, -7),
        start(atoms.size() + 1, -7), count(atoms.size() + 1, -7), d2(size_t(capacity) + 2, -7.0f) {
    for (int a = 1; a <= natom; ++a) {
      float* x = zx::at3(xyz.data(), a);
      x[1] = atoms[size_t(a - 1)].x, x[2] = atoms[size_t(a - 1)].y, x[3] = atoms[size_t(a - 1)].z;
    }
  }
  void build(float rcut) {
    zx::nonbondListFull(ncall, natom, xyz.data(), rcut, list.data(), start.data(), count.data(), d2.data(), total,
                        cap);
  }
  std::vector<int> run(int i) const {
    return std::vector<int>(list.begin() + start[size_t(i)], list.begin() + start[size_t(i)] + count[size_t(i)]);
  }
  float dist2(int i, int j) const {
    const float *xi = zx::at3(xyz.data(), i), *xj = zx::at3(xyz.data(), j);
    const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
    return dx * dx + dy * dy + dz * dz;
  }
  int natom, cap, ncall = 0, total = -1;
  std::vector<float> xyz;
  std::vector<int> list, start, count;
  std::vector<float> d2;
};

// A random protein-like cluster (dense clumps, a loose halo) against the brute-force pairs:
// the same runs in distance order, the squared distances of the brute force, each pair in
// both runs, zeros past the total, positions contiguous; compact, then spread over a box of
// far more than 60 cells of 2.5 Å (clumps along 400 Å and one 9000 Å off).
class FullListOfCluster : public ::testing::TestWithParam<bool> {};

TEST_P(FullListOfCluster, MatchesAllPairs) {
  const bool spread = GetParam();
  RunDir dir;
  std::mt19937 rng(31);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  std::vector<Xyz> atoms;
  for (int a = 0; a < 900; ++a) atoms.push_back({uni(0, 30), uni(0, 25), uni(0, 20)});
  for (int a = 0; a < 60; ++a) atoms.push_back({uni(-15, 45), uni(-15, 40), uni(-15, 35)});
  if (spread)
    for (size_t a = 0; a < atoms.size(); ++a) {
      atoms[a].x += float(a % 9) * 50.0f;
      atoms[a].y += float(a % 4) * 40.0f;
      if (a % 97 == 0) atoms[a].z += 9000.0f;
    }
  FullList f(atoms, 400000);
  if (spread) {  // zeroed as a record is: the arrays may stand where the last case's stood
    std::fill(f.list.begin() + 1, f.list.begin() + f.cap + 1, 0);
    std::fill(f.d2.begin() + 1, f.d2.begin() + f.cap + 1, 0.0f);
  }
  f.build(9.0f);
  int pos = 0;
  for (int i = 1; i <= f.natom; ++i) {
    std::vector<std::pair<float, int>> ref;
    for (int j = 1; j <= f.natom; ++j)
      if (j != i && f.dist2(i, j) < 81.0f) ref.push_back({f.dist2(i, j), j});
    std::sort(ref.begin(), ref.end());  // random coordinates: no two distances equal
    ASSERT_EQ(f.start[size_t(i)], pos + 1) << i;
    ASSERT_EQ(f.count[size_t(i)], int(ref.size())) << i;
    for (size_t k = 0; k < ref.size(); ++k) {
      ASSERT_EQ(f.list[size_t(pos) + 1 + k], ref[k].second) << i;
      ASSERT_EQ(f.d2[size_t(pos) + 1 + k], ref[k].first) << i;
      ASSERT_EQ(f.d2[size_t(pos) + 1 + k], f.dist2(ref[k].second, i));  // the same from both ends
    }
    pos += int(ref.size());
  }
  EXPECT_EQ(f.total, pos);
  for (int k = pos + 1; k <= f.cap; ++k)
    if (f.list[size_t(k)] != 0 || f.d2[size_t(k)] != 0.0f) FAIL() << "entry " << k << " past the total";
  EXPECT_EQ(f.list[size_t(f.cap) + 1], -7);  // nothing written past the capacity
  EXPECT_EQ(f.ncall, 1);
  EXPECT_GT(f.total, spread ? 2000 : 50000);
}

INSTANTIATE_TEST_SUITE_P(FullNeighbourList, FullListOfCluster, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "spread" : "compact"); });

// Five neighbours at exactly 3 Å of atom 1 in four cells: the run keeps the order of the
// cell scan (z outermost, then y, then x; within a cell the higher index first); a pair at
// exactly the cut-off is left out, one just inside is kept.
TEST(FullNeighbourList, TiesKeepTheCellScanOrderAndTheCutOffIsStrict) {
  RunDir dir;
  const float c = 5.25f;
  FullList f({{c, c, c},
              {c + 3, c, c},        // 2: cell (4,3,3)
              {c - 3, c, c},        // 3: cell (1,3,3)
              {c, c + 3, c},        // 4: cell (3,4,3)
              {c, c, c - 3},        // 5: cell (3,3,1)
              {c + 3, c, c},        // 6: cell (4,3,3) with atom 2
              {c, c, c + 6.0f},     // 7: at 6 Å
              {0.0f, 0.0f, 0.0f}}); // 8: the box corner, 82.7 Å² from atom 1
  f.build(6.0f);
  EXPECT_EQ(f.run(1), (std::vector<int>{5, 3, 6, 2, 4}));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(f.d2[size_t(k)], 9.0f);
  EXPECT_EQ(f.count[7], 0);
  f.build(6.001f);
  EXPECT_EQ(f.run(1), (std::vector<int>{5, 3, 6, 2, 4, 7}));
  EXPECT_EQ(f.ncall, 2);
}

// An isolated atom has count 0 and the position one past the entries before it; a single
// atom gives an empty list. The trace names the cut-off, the atoms, the box and the total.
TEST(FullNeighbourList, EmptyRunsAndTheTrace) {
  RunDir dir;
  FullList f({{0, 0, 0}, {1, 0, 0}, {20, 0, 0}, {30, 0, 0}, {31, 0, 0}});
  f.build(9.0f);
  EXPECT_EQ(f.count[3], 0);
  EXPECT_EQ(f.start[3], 3);
  EXPECT_EQ(f.start[4], 3);
  EXPECT_EQ(f.total, 4);
  const std::string log = dir.log();
  EXPECT_NE(log.find("nonbondListFL:  rcut2: 81\n                natom: 5\nnonbondListFL:  MolSize;\n"
                     "nonbondListFL: W2: xMAX: 31 0 0\nnonbondListFL: W2: xMIN: 0 0 0\n"
                     "nonbondListFL:  ncall:       1                       numbPairTot: nnbPs:       4\n"),
            std::string::npos)
      << log;
  f.build(1.5f);  // a shorter list on the same arrays: the entries of the longer one go
  EXPECT_EQ(f.total, 4);
  f.build(0.5f);
  EXPECT_EQ(f.total, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(f.list[size_t(k)], 0);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(f.d2[size_t(k)], 0.0f);
  FullList one({{2, 3, 4}});
  one.build(9.0f);
  EXPECT_EQ(one.total, 0);
  EXPECT_EQ(one.start[1], 1);
  EXPECT_EQ(one.count[1], 0);
}

struct StopCase {
  const char* name;
  std::vector<Xyz> atoms;
  int natom;  // 0: the atoms given
  int capacity;
  std::string log, out;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FullListStop : public ::testing::TestWithParam<StopCase> {};

// Each stop writes its report and ends the run before anything past the capacity is stored.
TEST_P(FullListStop, ReportsAndStops) {
  const StopCase& t = GetParam();
  RunDir dir;
  FullList f(t.atoms, t.capacity);
  if (t.natom > 0) f.natom = t.natom;
  EXPECT_EQ(zxtest::stopStatusOf([&] { f.build(9.0f); }), zx::exitFatal);
  EXPECT_NE(dir.log().find(t.log), std::string::npos) << dir.log();
  EXPECT_NE(dir.out().find(t.out), std::string::npos) << dir.out();
  EXPECT_EQ(f.list[size_t(t.capacity) + 1], -7);
  EXPECT_EQ(f.ncall, 0);
}

const float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    FullNeighbourList, FullListStop,
    ::testing::Values(
        StopCase{"atoms", {{0, 0, 0}}, zx::atomMAX + 1, 10, "ERROR!:nonbondListFL: natomLoc >natomMAXglob: 10001 10000\n", ""},
        StopCase{"notANumber",
                 {{0, 0, 0}, {1, nan, 0}, {2, 0, 0}},
                 0,
                 10,
                 "nonbondListSASfull:ERROR in atomXYZ !! \nnonbondListSASfull: coordinates not finite: atom: 2\n"
                 "xMAX(3): 1 0 0\nxMIN(3): 0 0 0\nATOM      1         0.000   0.000   0.000\n",
                 "Error: surface neighbour list: coordinates not finite ...  molecule is unstable ..."},
        StopCase{"capacity",
                 {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                 0,
                 5,
                 "ERROR:nonbondList: nnbpLMX is low!!\nincrease param: nnbpLMAX:in nbPairSAS03: 6\n",
                 "Error:nonbondList: nnbpLMX is low!  increase param: nnbpLMAX in nbPairSAS03"}),
    [](const ::testing::TestParamInfo<StopCase>& i) { return std::string(i.param.name); });

}  // namespace
