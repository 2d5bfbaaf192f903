/*
 * Reads the process processor clock and a monotonic wall clock as seconds, and turns step counts,
 * the time step and elapsed seconds into milliseconds per step, simulated ns/day and an h:mm:ss
 * estimate of the time left. The closing pace line goes to the run log, the progress line to
 * kanal00.kanalErr, and addMdCallClock adds a call's figures and enforceft.tempT0 into runclock01.
 * Nothing here keeps state of its own.
 */
#include "dynamics/md/mdStepClock.h"

#include <time.h>

#include <cstdio>

#include "records/energyTotals.h"
#include "records/runClock.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {
namespace {

double clockSeconds(clockid_t id) {
  timespec t;
  // Seconds and nanoseconds folded into one double: tv_sec 12 and tv_nsec 500000000 give 12.5.
  clock_gettime(id, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// h:mm:ss of s seconds into buf; "-" for a time that cannot be told.
void hmsText(double s, char* buf, size_t n) {
  // The negated test also catches NaN, so a negative, NaN or over-1e9 value prints "-".
  if (!(s >= 0.0) || s > 1e9) {
    std::snprintf(buf, n, "-");
    return;
  }
  // Rounded to whole seconds: 3725.6 s becomes 3726 and prints "1:02:06".
  const long long t = (long long)(s + 0.5);
  std::snprintf(buf, n, "%lld:%02lld:%02lld", t / 3600, (t / 60) % 60, t % 60);
}

// The time left of total steps after done took wall seconds, at that pace.
void timeLeft(long long done, long long total, double wall, char* buf, size_t n) {
  // Remaining steps at the average pace so far: 100 of 400 steps in 20 s leaves 300·20/100 = 60 s,
  // "0:01:00".
  if (done <= 0 || total < done) hmsText(-1.0, buf, n);
  else hmsText(wall * double(total - done) / double(done), buf, n);
}

}  // namespace

double processCpuSeconds() { return clockSeconds(CLOCK_PROCESS_CPUTIME_ID); }
double wallSeconds() { return clockSeconds(CLOCK_MONOTONIC); }

double nsPerDayOfPs(double ps, double seconds) {
  // The negated tests reject zero, negatives and NaN, so there is never a division by zero.
  if (!(ps > 0.0) || !(seconds > 0.0)) return 0.0;
  const double secondsPerDay = 86400.0, nsPerPs = 1e-3;
  // For example 2 ps in 86.4 s gives 2·1e-3·86400/86.4 = 2 ns/day.
  return ps * nsPerPs * secondsPerDay / seconds;
}

double nsPerDay(long long nstep, float dt, double seconds) {
  if (nstep <= 0) return 0.0;
  return nsPerDayOfPs(double(nstep) * double(dt), seconds);
}

void writeStepCpuTime(const std::string& tag, long long nstep, float dt, double cpuSeconds,
                      double wall) {
  // Totals become milliseconds per step: 5 s over 1000 steps gives 5 ms; zero steps prints 0.
  const double perStep = nstep > 0 ? 1e3 / double(nstep) : 0.0;
  writeFmt(kanal00.kanalRunOut, "(a,f12.4,a,f12.3,a,f12.4,a,f12.3)",
           tag + ": CPU time per step (ms):", cpuSeconds * perStep, " ns/day:",
           nsPerDay(nstep, dt, cpuSeconds), " wall time per step (ms):", wall * perStep,
           " ns/day:", nsPerDay(nstep, dt, wall));
}

void addMdCallClock(long long nstep, float dt, double cpuSeconds, double wall) {
  RunClock& c = runclock01;
  c.mdSteps += nstep;
  c.mdPs += double(nstep) * double(dt);
  c.mdCpu += cpuSeconds;
  c.mdWall += wall;
  // Takes enforceft.tempT0 as it stands when called, so the last stored temperature is recorded.
  c.mdLastTemp = enforceft.tempT0;
}

std::string timeLeftText(long long done, long long total, double wallSoFar) {
  char buf[32];
  timeLeft(done, total, wallSoFar, buf, sizeof buf);
  return buf;
}

void writeMdProgress(const char* tag, long long nstep, long long nTotal, double simPs, float temp,
                     float ePot, float dt, double wallStart) {
  // Both the rate and the time left use this interval, so wallStart must mark the start of the
  // call's steps.
  const double wall = wallSeconds() - wallStart;
  char left[32];
  timeLeft(nstep, nTotal, wall, left, sizeof left);
  char line[256];
  std::snprintf(line, sizeof line,
                "%s: step %lld/%lld  %.3f ps  T %.1f K  ePOTENT %.2f kcal/mol  %.1f ns/day (wall)"
                "  left %s",
                tag, nstep, nTotal, simPs, double(temp), double(ePot), nsPerDay(nstep, dt, wall),
                left);
  writeLine(kanal00.kanalErr, line);
}

}  // namespace zx
