// What the closing summary of a run shows besides the tables of the other records: the
// clocks of the run and of its dynamics calls, and the energy of the start structure.
#pragma once
#include "records/record.h"

namespace zx {

struct RunClock {
  double wallStart = 0.0;    // wall clock (monotonic) when the run started, s
  double cpuStart = 0.0;     // processor time of the process then, s
  long long mdSteps = 0;     // time steps of every dynamics call of the run
  double mdPs = 0.0;         // their simulated time, ps
  double mdCpu = 0.0;        // processor seconds of their time steps
  double mdWall = 0.0;       // wall seconds of their time steps
  float mdLastTemp = 0.0f;   // temperature at the end of the last call, K
  int singleDone = 0;        // 1: the single energy ran
  float eSingle = 0.0f;      // its ePOTENT, kcal/mol
  int optimDone = 0;         // 1: the minimisation ran
  float eOptim = 0.0f;       // ePOTENT of the minimised structure, kcal/mol
};
ZX_RECORD(RunClock, runclock01);

}  // namespace zx
