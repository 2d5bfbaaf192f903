// Checks of the replica-exchange control values and cycle numbers (checkRepLicaControl is
// declared with the entry points in dynamics/replicaExchange.h).
#pragma once

namespace zx {

// A cycle number n of routine outside 1..nMdCycleMAX: log and "Error:" records naming the
// capacity, then the run stops (what names the cycle: "MD cycle", "exchange cycle").
void requireRepLCycle(const char* routine, const char* what, int n);

}  // namespace zx
