// Checks of the replica-exchange control values and cycle numbers (checkRepLicaControl is
// declared with the entry points in dynamics/sampling/replicaExchange.h), and the store of a
// replica's state.
#pragma once

namespace zx {

// A cycle number n of routine outside 1..nMdCycleMAX: log and "Error:" records naming the
// capacity, then the run stops (what names the cycle: "MD cycle", "exchange cycle").
void requireRepLCycle(const char* routine, const char* what, int n);

// Replica r's state in repl020 := the 3N coordinates and velocities at xyz[1..], vel[1..].
void setRepLState(int r, const float* xyz, const float* vel);

}  // namespace zx
