// The set-up check of the dynamics capacities on records set by hand: the SHAKE bonds that
// the topology and the SHAKE mode decide, against the shbondvec store.
#include <gtest/gtest.h>

#include <string>

#include "../testutil/testState.h"
#include "dynamics/mdCapacity.h"
#include "records/defgeom.h"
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

}  // namespace
