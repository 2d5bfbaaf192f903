// The capacity check of every dynamics and analysis stage at set-up: a run whose molecule and
// settings will overrun a store stops before its first energy evaluation, with the message
// the stage itself would give and the count it would need.
#pragma once

namespace zx {

// Before the first energy evaluation, when dynamics is switched on: the SHAKE bonds (beside
// the rigid bodies, when those move) against nShBondMX; the snapshots of the plain dynamics
// call and of every annealing stage, their intervals rounded as each call will round them,
// against nstepTraMAX; all their numbered snapshot files against 9999; and, when the mode
// analysis will have snapshots to read, its atom set against essModeAtMAX.
void checkDynamicsCapacities();

}  // namespace zx
