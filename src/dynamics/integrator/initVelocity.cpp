#include "dynamics/integrator/initVelocity.h"

#include <algorithm>
#include <cmath>

#include "dynamics/integrator/mdUnits.h"
#include "math/random.h"
#include "records/record.h"
#include "io/status.h"

namespace zx {
namespace {

constexpr int velocitySeed = 1007;  // read only by the first draw of the run

// Three normal deviates of standard deviation sqrt(T/(1.2028·m)) into v[1..3].
void drawVelocity(float T, float m, float* v, int& seed) {
  const float sigma = std::sqrt(T * (1.0f / tempFac) / m);
  gauss(0.0f, sigma, 3, v, seed);
}

// Mass-weighted mean velocity of the listed atoms into V[1..3] (0 when they have no mass).
void centreOfMassVelocity(int nmove, const int* moveList, const float* mass, const float* vel,
                          float* V) {
  float p[4] = {0.0f, 0.0f, 0.0f, 0.0f}, m = 0.0f;
  for (int k = 1; k <= nmove; ++k) {
    const int a = moveList[k];
    for (int c = 1; c <= 3; ++c) p[c] += mass[a] * at3(vel, a)[c];
    m += mass[a];
  }
  for (int c = 1; c <= 3; ++c) V[c] = m != 0.0f ? p[c] / m : 0.0f;
}

// Momentum p[1..3] = Σ m v and kinetic sum s = Σ m v² of atoms 1..n.
void momentumAndKinetic(int n, const float* mass, const float* vel, float* p, float& s) {
  // Summed in locals (the same order): p and s may not be read back from memory per atom.
  float px = 0.0f, py = 0.0f, pz = 0.0f, sum = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const float* v = at3(vel, i);
    const float m = mass[i];
    px += m * v[1];
    sum += m * v[1] * v[1];
    py += m * v[2];
    sum += m * v[2] * v[2];
    pz += m * v[3];
    sum += m * v[3] * v[3];
  }
  p[1] = px, p[2] = py, p[3] = pz, s = sum;
}

}  // namespace

void initVelocity(float T, int natom, int nmove, const int* moveList, const float* mass,
                  float* vel) {
  std::fill(vel + 1, vel + 3 * natom + 1, 0.0f);
  if (T <= tempMinVel) return;
  int seed = velocitySeed;
  for (int it = 1; it <= nmove; ++it) {
    float r = 0.0f;
    random(r, seed);
    const int k = std::min(int(float(nmove) * r + 1.0f), nmove);
    const int a = moveList[k];
    drawVelocity(T, mass[a], at3(vel, a), seed);
  }
  for (int k = 1; k <= nmove; ++k) {
    const int a = moveList[k];
    float* v = at3(vel, a);
    if (v[1] == 0.0f && v[2] == 0.0f && v[3] == 0.0f) drawVelocity(T, mass[a], v, seed);
  }

  float V[4];
  centreOfMassVelocity(nmove, moveList, mass, vel, V);
  writeLog("initVelocity: initial: VcM:", V[1], V[2], V[3]);
  for (int k = 1; k <= nmove; ++k)
    for (int c = 1; c <= 3; ++c) at3(vel, moveList[k])[c] -= V[c];
  writeLog("initVelocity: corrected on cMVel: T[K]:", T);
  writeLog("   ia    vx     vy      vz    [A/ps]");

  float p[4], s = 0.0f, mMove = 0.0f;
  momentumAndKinetic(natom, mass, vel, p, s);
  for (int k = 1; k <= nmove; ++k) mMove += mass[moveList[k]];
  for (int c = 1; c <= 3; ++c) V[c] = mMove != 0.0f ? p[c] / mMove : 0.0f;
  writeLog("initVelocity: final: VcM:", V[1], V[2], V[3]);

  // No degree of freedom or nothing left to scale: report 0 K and keep the velocities.
  const int nFree = 3 * nmove;
  const bool scalable = nFree > 0 && s > 0.0f;
  const float tInit = scalable ? tempFac * s / float(nFree) : 0.0f;
  const float scale = scalable ? std::sqrt(T / tInit) : 1.0f;
  if (!scalable)
    writeLog("initVelocity: WARNING! no kinetic energy over", nFree,
             " degrees of freedom: temperature 0, velocities not scaled");
  writeLog("initVelocity: Tinit[K], targT:", tInit, T, " ScailCf:", scale);
  writeLog("initVelocity: VCmass: ", V[1], V[2], V[3]);
  if (scalable)
    for (int k = 1; k <= 3 * natom; ++k) vel[k] *= scale;
}

void initZeroCMvelocity(int n, const float* mass, float* vel) {
  float p[4], s0 = 0.0f, m = 0.0f;
  momentumAndKinetic(n, mass, vel, p, s0);
  for (int i = 1; i <= n; ++i) m += mass[i];
  if (m != 0.0f) {
    const float vcm[4] = {0.0f, p[1] / m, p[2] / m, p[3] / m};
    for (int i = 1; i <= n; ++i)
      for (int c = 1; c <= 3; ++c) at3(vel, i)[c] -= vcm[c];
  }
  float s1 = 0.0f;
  momentumAndKinetic(n, mass, vel, p, s1);
  if (s1 > 0.0f) {
    const float scale = std::sqrt(s0 / s1);
    for (int k = 1; k <= 3 * n; ++k) vel[k] *= scale;
  } else if (s0 > 0.0f) {
    writeLog("initZeroCMvelocity: WARNING! no kinetic energy left after the centre-of-mass "
             "removal: velocities not scaled");
  }
}

void zeroAllAtomForce(int n, const int* list, float* force) {
  if (n <= 0) return;
  float fMean[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int k = 1; k <= n; ++k)
    for (int c = 1; c <= 3; ++c) fMean[c] += at3(force, list[k])[c];
  for (int c = 1; c <= 3; ++c) fMean[c] /= float(n);
  for (int k = 1; k <= n; ++k)
    for (int c = 1; c <= 3; ++c) at3(force, list[k])[c] -= fMean[c];
}

}  // namespace zx
