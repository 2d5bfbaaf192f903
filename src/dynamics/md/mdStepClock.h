// The dynamics' own clocks: the processor and wall time of a call's time steps, read at its
// output steps and at its end (never inside the step loop). At each output step a progress
// line goes to standard output beside the status record; when the call ends its pace goes on
// the run log and its figures into the totals of the run (runclock01).
#pragma once
#include <string>

namespace zx {

// Processor time the process has used so far, s (the program runs on one thread).
double processCpuSeconds();
// Wall-clock time on a clock that never goes back, s.
double wallSeconds();

// Simulated nanoseconds per day of nstep time steps of dt ps that took seconds; 0 when
// nstep or seconds is not positive.
double nsPerDay(long long nstep, float dt, double seconds);
// The same of ps picoseconds simulated in seconds.
double nsPerDayOfPs(double ps, double seconds);

// The closing line of a dynamics call on the run log, layout "(a,f12.4,a,f12.3,a,f12.4,a,f12.3)":
// "<tag>: CPU time per step (ms):", the processor time per step of its nstep steps,
// " ns/day:", the simulated nanoseconds per day at that pace, then " wall time per step
// (ms):" and " ns/day:" the same by the wall clock.
void writeStepCpuTime(const std::string& tag, long long nstep, float dt, double cpuSeconds,
                      double wallSeconds);
// The call's steps, simulated time and clocks added to the totals of the run, and the
// temperature it ended at.
void addMdCallClock(long long nstep, float dt, double cpuSeconds, double wallSeconds);

// Time left as h:mm:ss ("-" when it cannot be told): the remaining steps at the pace so far.
std::string timeLeftText(long long done, long long total, double wallSoFar);

// The progress line of an output step on standard output (no allocation):
// "<tag>: step n/total  t ps  T K  ePOTENT e kcal/mol  r ns/day (wall)  left h:mm:ss",
// with n the steps done by this call of its total, t the simulated time of the run, the
// rate and the time left by the wall clock since wallStart, the start of the call's steps.
void writeMdProgress(const char* tag, long long nstep, long long nTotal, double simPs,
                     float temp, float ePot, float dt, double wallStart);

}  // namespace zx
