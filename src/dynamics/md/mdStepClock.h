// The dynamics' own clock: the processor time of a call's time steps, written on the run log
// when the call ends, so that its pace can be read without the set-up around it.
#pragma once
#include <string>

namespace zx {

// Processor time the process has used so far, s (the program runs on one thread).
double processCpuSeconds();

// Steps per day and simulated nanoseconds per day of nstep time steps of dt ps that took
// seconds of processor time; both 0 when nstep or seconds is not positive.
double nsPerDay(int nstep, float dt, double seconds);

// The closing line of a dynamics call on the run log, layout "(a,f12.4,a,f12.3)":
// "<tag>: CPU time per step (ms):", the processor time per step of its nstep steps,
// " ns/day:", the simulated nanoseconds per day at that pace.
void writeStepCpuTime(const std::string& tag, int nstep, float dt, double seconds);

}  // namespace zx
