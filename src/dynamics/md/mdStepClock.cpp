#include "dynamics/md/mdStepClock.h"

#include <time.h>

#include "io/status.h"

namespace zx {

double processCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

double nsPerDay(int nstep, float dt, double seconds) {
  if (nstep <= 0 || !(seconds > 0.0)) return 0.0;
  const double secondsPerDay = 86400.0, nsPerPs = 1e-3;
  return double(nstep) * double(dt) * nsPerPs * secondsPerDay / seconds;
}

void writeStepCpuTime(const std::string& tag, int nstep, float dt, double seconds) {
  const double msPerStep = nstep > 0 ? 1e3 * seconds / double(nstep) : 0.0;
  writeFmt(kanal00.kanalRunOut, "(a,f12.4,a,f12.3)", tag + ": CPU time per step (ms):", msPerStep,
           " ns/day:", nsPerDay(nstep, dt, seconds));
}

}  // namespace zx
