/*
 * Checks the replica-exchange control values in repl012 and the cycle numbers against their
 * capacities, and stores one replica's coordinates and velocities into repl020. Every failed check
 * goes through refuse, which writes the run log and an error record and then stops the run, so no
 * check returns on bad input.
 */
#include "dynamics/sampling/repLControl.h"

#include <algorithm>
#include <string>

#include "dynamics/sampling/mdRepLOutput.h"
#include "dynamics/sampling/replicaExchange.h"
#include "records/replicaEx.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// Marked noreturn, so the code after a failed test never runs and callers need no return path.
[[noreturn]] void refuse(const char* routine, const std::string& what) {
  writeLog(std::string(routine) + ": ERROR! " + what);
  writeErrorRecord(" " + std::string(routine) + ": " + what);
  stopFatal();
}

}  // namespace

void checkRepLicaControl(const char* routine, int nMdCycles) {
  const Repl012& L = repl012;
  if (L.nRepLica < 1 || L.nRepLica > nRepLicaMAX)
    refuse(routine, "number of replicas nRepLica = " + std::to_string(L.nRepLica) +
                        ", allowed 1 to nRepLicaMAX = " + std::to_string(nRepLicaMAX) +
                        " (replicaEx)");
  // Written as a negated comparison so that a NaN temperature, for which every comparison is
  // false, is refused as well.
  if (!(L.tempRepL0 > 0.0f))
    refuse(routine, "lowest temperature tempRepL0 = " + shortestReal(L.tempRepL0) +
                        " K, it must be above 0");
  if (!(L.dTempRepL > 0.0f))
    refuse(routine, "temperature increment dTempRepL = " + shortestReal(L.dTempRepL) +
                        " K, it must be above 0 (a ladder that falls inverts the acceptance)");
  if (nMdCycles > nMdCycleMAX)
    refuse(routine, "number of MD cycles = " + std::to_string(nMdCycles) +
                        ", allowed at most nMdCycleMAX = " + std::to_string(nMdCycleMAX) +
                        " (replicaEx)");
  if (option_par.OPT_RigidBodyMd != 0)
    refuse(routine, "rigid bodies ($rigidBodyMd) are on: the replica runs make no rigid-body "
                    "step, and their leap-frog step would move the bodies' atoms without one");
  repLFinalFileName(0, routine);
}

void requireRepLCycle(const char* routine, const char* what, int n) {
  if (n >= 1 && n <= nMdCycleMAX) return;
  refuse(routine, std::string(what) + " number " + std::to_string(n) + ", allowed 1 to " +
                      "nMdCycleMAX = " + std::to_string(nMdCycleMAX) + " (replicaEx)");
}

void setRepLState(int r, const float* xyz, const float* vel) {
  const int n3 = 3 * pdbinfo3a.natom;
  // Each replica owns a block of 3·natom values, 1-based within the stores: natom = 100 and r = 2
  // give n3 = 300 and at = 300, so the copy fills slots 301..600.
  const int at = n3 * (r - 1);
  std::copy(xyz + 1, xyz + 1 + n3, repl020.xyzRepL + at + 1);
  std::copy(vel + 1, vel + 1 + n3, repl020.velRepL + at + 1);
}

}  // namespace zx
