// Neighbours of a point among the atoms of a cell grid, against all pairs: the same atoms
// (d² < rcut² strictly), nearest first, for points inside, at the edge of and far outside
// the grid's box, on a compact grid and on one spread over far more than 60 cells of 2.5 Å.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "../testutil/testState.h"
#include "pairlist/pointNeighbours.h"
#include "records/xyzPDBinfo.h"

namespace {

float uniform(uint32_t& s, float lo, float hi) {
  s = s * 1664525u + 1013904223u;
  return lo + (hi - lo) * float(s >> 8) / float(1u << 24);
}

zx::CellGrid grid;
zx::PointNeighbour run[zx::atomMAX + 1];

class PointNeighbours : public ::testing::TestWithParam<bool> {};

TEST_P(PointNeighbours, SameAtomsAsAllPairsNearestFirst) {
  const bool spread = GetParam();
  zxtest::TempRunLog log;
  const int n = 400;
  std::vector<float> xyz(3 * n + 1);
  uint32_t seed = 7;
  for (int i = 1; i <= n; ++i) {
    float* x = zx::at3(xyz.data(), i);
    for (int k = 1; k <= 3; ++k) x[k] = uniform(seed, -12.0f, 9.0f);
    if (spread) x[1] += float(i % 5) * 60.0f, x[2] += i % 7 == 0 ? 2000.0f : 0.0f;
  }
  zx::fillCellGrid(grid, xyz.data(), n, nullptr, nullptr);
  int nonEmpty = 0;
  for (float rcut : {3.8f, 5.0f}) {
    for (int q = 0; q < 300; ++q) {
      // Around an atom of the grid (and up to 13 Å off it) on the spread grid.
      const float* c = zx::at3(xyz.data(), 1 + q % n);
      float p[4] = {0, uniform(seed, -25.0f, 22.0f), uniform(seed, -25.0f, 22.0f),
                    uniform(seed, -25.0f, 22.0f)};
      if (spread)
        for (int k = 1; k <= 3; ++k) p[k] = c[k] + uniform(seed, -13.0f, 13.0f);
      const int m = zx::pointNeighbours(grid, p, rcut, run);
      std::vector<int> want, got;
      for (int j = 1; j <= n; ++j) {
        const float* x = zx::at3(xyz.data(), j);
        const float dx = x[1] - p[1], dy = x[2] - p[2], dz = x[3] - p[3];
        if (dx * dx + dy * dy + dz * dz < rcut * rcut) want.push_back(j);
      }
      for (int k = 1; k <= m; ++k) {
        got.push_back(run[k].j);
        if (k > 1) {
          EXPECT_LE(run[k - 1].d2, run[k].d2);
        }
      }
      std::sort(got.begin(), got.end());
      ASSERT_EQ(got, want) << p[1] << " " << p[2] << " " << p[3];
      nonEmpty += m > 0;
    }
  }
  EXPECT_GT(nonEmpty, 100);
  // An atom exactly at the cut-off is not listed; a point far away finds nothing.
  const float p[4] = {0, zx::at3(xyz.data(), 1)[1] + 4.0f, zx::at3(xyz.data(), 1)[2],
                      zx::at3(xyz.data(), 1)[3]};
  const int m = zx::pointNeighbours(grid, p, p[1] - zx::at3(xyz.data(), 1)[1], run);
  for (int k = 1; k <= m; ++k) EXPECT_NE(run[k].j, 1);
  const float far[4] = {0, 500.0f, 0.0f, -300.0f};
  EXPECT_EQ(zx::pointNeighbours(grid, far, 5.0f, run), 0);
}

// Atoms on a 1.25 Å lattice: long runs (hundreds of neighbours) full of equal distances, which
// keep the cell-scan order, i.e. the grid's slot order; points on a lattice site, between
// sites and off the lattice.
TEST(PointNeighboursLattice, LongRunsKeepTheScanOrderOnTies) {
  zxtest::TempRunLog log;
  const int side = 14, n = side * side * side;
  std::vector<float> xyz(3 * n + 1);
  for (int i = 1; i <= n; ++i) {
    float* x = zx::at3(xyz.data(), i);
    x[1] = 1.25f * float((i - 1) % side);
    x[2] = 1.25f * float((i - 1) / side % side);
    x[3] = 1.25f * float((i - 1) / (side * side));
  }
  zx::fillCellGrid(grid, xyz.data(), n, nullptr, nullptr);
  const float points[][3] = {{8.75f, 8.75f, 8.75f}, {5.0f, 6.875f, 7.5f}, {3.3f, 9.1f, 6.2f},
                             {0.0f, 0.0f, 16.25f}};
  for (const auto& q : points) {
    const float p[4] = {0, q[0], q[1], q[2]};
    for (float rcut : {2.5f, 6.25f}) {
      std::vector<std::pair<float, int>> want;  // (d², slot)
      for (int j = 1; j <= n; ++j) {
        const float* x = zx::at3(xyz.data(), j);
        const float dx = x[1] - p[1], dy = x[2] - p[2], dz = x[3] - p[3];
        const float d2 = dx * dx + dy * dy + dz * dz;
        if (d2 < rcut * rcut) want.push_back({d2, grid.atomSlot[j]});
      }
      std::sort(want.begin(), want.end());
      const int m = zx::pointNeighbours(grid, p, rcut, run);
      ASSERT_EQ(m, int(want.size())) << q[0] << " " << q[1] << " " << q[2] << " " << rcut;
      for (int k = 1; k <= m; ++k) {
        ASSERT_EQ(run[k].j, grid.slotAtom[want[size_t(k - 1)].second]) << k;
        ASSERT_EQ(run[k].d2, want[size_t(k - 1)].first) << k;
      }
      if (rcut > 5.0f) {
        EXPECT_GT(m, 64);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Grids, PointNeighbours, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "spread" : "compact"); });

}  // namespace
