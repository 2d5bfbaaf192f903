// The set-up check of the dynamics capacities on records set by hand: the SHAKE bonds that
// the topology and the SHAKE mode decide, against the shbondvec store.
#include <gtest/gtest.h>

#include <string>

#include "../../testutil/testState.h"
#include "dynamics/md/mdCapacity.h"
#include "dynamics/sampling/stageCapacities.h"
#include "records/defgeom.h"
#include "records/engXYZtra.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "io/stop.h"

namespace {

TEST(CheckDynamicsCapacities, ShakeBondsBeyondTheStoreStopAtSetUp) {
  struct Case {
    int shake, nbond, nbondNoH;
    bool stops;
  };
  for (const Case c : {Case{2, zx::nShBondMX + 5, 4000, true}, Case{1, zx::nShBondMX + 5, 4000, false},
                       Case{2, zx::nShBondMX, 0, false}}) {
    zxtest::RunDir dir;
    zx::option_par.OPT_doZOvu = 1;
    zx::shake01.shake = c.shake;
    zx::defgeom12.nbond12 = c.nbond;
    zx::defgeom12.nbond12nH = c.nbondNoH;
    zx::mdrungv.ntimeMX = 10;
    zx::mdrungv.nwtra = 10;
    const int status = zxtest::stopStatusOf([] { zx::checkDynamicsCapacities(); });
    EXPECT_EQ(status, c.stops ? zx::exitFatal : -1) << c.shake << " " << c.nbond;
    if (!c.stops) continue;
    EXPECT_NE(dir.log().find("shakeBond : ERROR low nShBondMX param: 10000 constrained bonds: 10005"),
              std::string::npos)
        << dir.log();
    EXPECT_NE(dir.out().find("Error: shakeBond: nShBondMX is low (shbondvec): 10005 constrained bonds, 10000 allowed"),
              std::string::npos)
        << dir.out();
  }
}

// The set-up count of a call's snapshots is the count of the output steps the driver makes:
// after each outer step, when the step count is a multiple of the output interval. (A count
// one short lets a run past its stores at set-up, to fail at its end.)
TEST(CheckDynamicsCapacities, SnapshotCountIsTheDriversOutputSteps) {
  struct Case {
    int ntimeMX, ntimeF2, ntimeF3, nwtra;
  };
  for (const Case c : {Case{0, 1, 1, 1}, Case{9, 1, 1, 10}, Case{10, 1, 1, 10}, Case{999, 1, 1, 1},
                       Case{1000, 1, 1, 1}, Case{1000, 2, 6, 7}, Case{2000, 1, 1, 2},
                       Case{500, 2, 2, 100}, Case{20000, 1, 1, 10}, Case{101, 3, 9, 1}}) {
    int upd1 = 10, upd2 = 10, f2 = c.ntimeF2, f3 = c.ntimeF3, nwtra = c.nwtra;
    const zx::MdLevels lv = zx::mdRoundIntervals(c.ntimeMX, upd1, upd2, 1, f2, f3, nwtra);
    const int outer = lv.nTimeInF2 * lv.nF2InF3;
    int direct = 0;
    for (int k = 0; k <= lv.nOuterStep; ++k) direct += ((k + 1) * outer) % nwtra == 0;
    EXPECT_EQ(zx::mdSnapshotCount(lv, 1, nwtra), direct) << c.ntimeMX << " " << c.nwtra;
    EXPECT_EQ(zx::mdSnapshotCount(lv, 0, nwtra), 0);
  }
}

// The output interval the snapshot-store stop proposes is the least whole number of outer
// steps at which the call's snapshots fit the store.
TEST(CheckDynamicsCapacities, ProposedOutputIntervalIsTheLeastThatFits) {
  struct Case {
    int ntimeMX, ntimeF2, ntimeF3, fit;
  };
  for (const Case c : {Case{1000, 1, 1, 2}, Case{999, 1, 1, 1}, Case{2000, 1, 1, 2},
                       Case{50000, 1, 1, 50}, Case{50000, 2, 6, 54}, Case{100000000, 1, 1, 99901}}) {
    int upd1 = 10, upd2 = 10, f2 = c.ntimeF2, f3 = c.ntimeF3, nwtra = 1;
    const zx::MdLevels lv = zx::mdRoundIntervals(c.ntimeMX, upd1, upd2, 1, f2, f3, nwtra);
    const int outer = lv.nTimeInF2 * lv.nF2InF3;
    const int fit = zx::fittingOutputInterval(lv);
    EXPECT_EQ(fit, c.fit) << c.ntimeMX;
    EXPECT_EQ(fit % outer, 0);
    EXPECT_LE(zx::mdSnapshotCount(lv, 1, fit), zx::nstepTraMAX);
    if (fit > outer) {
      EXPECT_GT(zx::mdSnapshotCount(lv, 1, fit - outer), zx::nstepTraMAX);
    }
  }
}

}  // namespace
