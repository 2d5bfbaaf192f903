/*
 * Builds a near-uniform dot set on a sphere by walking rings of constant polar angle and giving
 * each dot its ring's band area divided among the ring's dots. The dots go into the caller's
 * 1-based arrays, and the area total is then scaled to 4πR². The two stop helpers report the run
 * and end it once a guard trips. No state outlives a call.
 */
#include "solvation/sphereDots.h"

#include <cmath>

#include "records/record.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

const int nhormin = 6;  // fewest dots on a ring between the poles

[[noreturn]] void requestStop(int nLarge, int count) {
  writeLog("GENUN01: probeSphe is not completed:Nlarg,NU:", nLarge, count);
  writeErrorRecord(" GENUN01: dot density is too large/ or sphera too large",
                   " GENUN01: probeSphe is not completed:Nlarg,NU:", nLarge, count);
  stopFatal();
}

[[noreturn]] void capacityStop(int count, int capacity, int nAsked, float R) {
  writeLog("genun01:sasDataSiz:ERROR! param ndotAtMAX: is low ", count, capacity);
  writeLog("genun01:NdotMX,Rat:", nAsked, R);
  writeErrorRecord(" GENUN01: sasDataSiz: param ndotAtMAX: is low ", count, capacity);
  stopFatal();
}

}  // namespace

void genun01dot(float R, float* dotXYZ, float* dotArea, float* dotTheta, int& N, int capacity) {
  // N = 100 gives 130; the guard is checked before each dot is added.
  const int nLarge = int(1.3 * double(N));
  const double pi = std::acos(-1.0);
  const double r = double(R);
  const int m = int(std::sqrt(double(N) * pi));
  // Nv is always even, so ring Nv/2 sits on the equator. For N = 100: m = 17 and Nv = 2·(8 div 2)
  // = 8.
  int nv = 2 * (int(0.5 * double(m)) / 2);
  if (nv < 2) nv = 2;
  const double step = pi / double(nv);
  // Cap and band areas are exact: the pole cap reaches half a step, and a band gives
  // 4πr²·sin(step/2)·sinθ. The final rescale therefore only absorbs rounding.
  const double poleWeight = 1.0 - std::cos(0.5 * step);
  const double ringWeight = 2.0 * std::sin(0.5 * step);

  int count = 0;
  double sum = 0.0;
  for (int i = 0; i <= nv; ++i) {
    const double theta = double(i) * step;
    const double st = std::sin(theta), ct = std::cos(theta);
    const bool pole = i == 0 || i == nv;
    int ni = 1;
    if (!pole) {
      const int k = int(double(m) * st);
      // At the equator with m = 17: k = 17, so ni = 2·int(9.0) = 18.
      ni = 2 * int(0.5 * double(k) + 0.5);
      if (ni < nhormin) ni = nhormin;
    }
    const double w = pole ? poleWeight : ringWeight * st;
    const double dotW = 2.0 * pi / double(ni) * w * r * r;
    for (int j = 0; j < ni; ++j) {
      if (count == nLarge) requestStop(nLarge, count);
      if (count + 1 > capacity) capacityStop(count + 1, capacity, N, R);
      ++count;
      const double phi = double(j) * 2.0 * pi / double(ni);
      float* v = at3(dotXYZ, count);
      v[1] = float(r * st * std::cos(phi));
      v[2] = float(r * st * std::sin(phi));
      v[3] = float(r * ct);
      dotArea[count] = float(dotW);
      dotTheta[count] = float(theta);
      sum += dotW;
    }
  }
  // N now holds the dots actually placed, which is rarely the number asked for.
  N = count;
  const double scale = 4.0 * pi * r * r / sum;
  for (int k = 1; k <= count; ++k) dotArea[k] = float(double(dotArea[k]) * scale);
}

}  // namespace zx
