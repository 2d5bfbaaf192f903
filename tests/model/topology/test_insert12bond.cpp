// Insertion of a bond into a packed 1-2 list: runs move, partners keep their order, the new
// partner ends both runs; a full list stops the run.
#include <gtest/gtest.h>

#include <vector>

#include "../../testutil/testState.h"
#include "model/topology/insert12bond.h"
#include "io/stop.h"

namespace {

struct List {
  int natom;
  std::vector<int> n, start, list;
  // Packed list of a linear chain 1-2-...-natom, with `room` free entries at the end.
  List(int na, int room) : natom(na), n(size_t(na + 1)), start(size_t(na + 1)) {
    std::vector<std::vector<int>> adj(size_t(na + 1));
    for (int a = 1; a < na; ++a) {
      adj[size_t(a)].push_back(a + 1);
      adj[size_t(a + 1)].push_back(a);
    }
    list.push_back(0);
    for (int a = 1; a <= na; ++a) {
      start[size_t(a)] = int(list.size());
      n[size_t(a)] = int(adj[size_t(a)].size());
      for (int p : adj[size_t(a)]) list.push_back(p);
    }
    list.resize(list.size() + size_t(room), -1);
  }
  std::vector<int> partners(int a) const {
    return std::vector<int>(list.begin() + start[size_t(a)],
                            list.begin() + start[size_t(a)] + n[size_t(a)]);
  }
  void insert(int i, int j) { zx::insert12bond(i, j, natom, n.data(), start.data(), list); }
};

TEST(Insert12bond, RunsMoveAndTheNewPartnerEndsBothRuns) {
  zxtest::TempRunLog log;
  for (auto [i, j] : {std::pair{5, 20}, std::pair{20, 5}}) {
    List l(25, 2);
    const List before = l;
    l.insert(i, j);
    EXPECT_EQ(l.partners(5), (std::vector<int>{4, 6, 20}));
    EXPECT_EQ(l.partners(20), (std::vector<int>{19, 21, 5}));
    for (int a = 1; a <= 25; ++a) {
      const int shift = a <= 5 ? 0 : a <= 20 ? 1 : 2;
      EXPECT_EQ(l.start[size_t(a)], before.start[size_t(a)] + shift) << a;
      if (a != 5 && a != 20) {
        EXPECT_EQ(l.partners(a), before.partners(a)) << a;
      }
    }
    // still packed
    for (int a = 1; a < 25; ++a)
      EXPECT_EQ(l.start[size_t(a + 1)], l.start[size_t(a)] + l.n[size_t(a)]);
  }
  // first and last atom, and two neighbours
  List l(6, 4);
  l.insert(1, 6);
  l.insert(3, 4);
  EXPECT_EQ(l.partners(1), (std::vector<int>{2, 6}));
  EXPECT_EQ(l.partners(3), (std::vector<int>{2, 4, 4}));
  EXPECT_EQ(l.partners(4), (std::vector<int>{3, 5, 3}));
  EXPECT_EQ(l.partners(6), (std::vector<int>{5, 1}));
}

TEST(Insert12bond, AListWithoutRoomStops) {
  zxtest::TempRunLog log;
  List l(10, 1);
  try {
    l.insert(2, 9);
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_NE(log.text().find("np12MAX"), std::string::npos);
}

}  // namespace
