// The clock of the benchmarks: CPU time of the process, so that other work on a shared machine
// does not count (the program runs on one thread).
#pragma once
#include <time.h>

#include <algorithm>
#include <vector>

namespace zxbench {

// CPU time the process has used so far, s.
inline double cpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// CPU time since the timer was made (or last restarted).
class CpuTimer {
 public:
  CpuTimer() : t0_(cpuSeconds()) {}
  void restart() { t0_ = cpuSeconds(); }
  double seconds() const { return cpuSeconds() - t0_; }
  double ms() const { return 1e3 * seconds(); }
  double ns() const { return 1e9 * seconds(); }

 private:
  double t0_;
};

// Median CPU time of reps calls of fn, ms, after one call that is not timed.
template <class F>
double medianCpuMs(int reps, F fn) {
  fn();
  std::vector<double> t;
  for (int r = 0; r < reps; ++r) {
    const CpuTimer timer;
    fn();
    t.push_back(timer.ms());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

}  // namespace zxbench
