// Random backbone angle pairs for the fragment builder.
#include <algorithm>

#include "math/random.h"
#include "model/library/getXYZaaSeqFiPsi.h"

namespace zx {

namespace {

constexpr int nRamFiPsi = 10;
// (phi, psi) in degrees.
const float ramfipsi[nRamFiPsi + 1][2] = {{0, 0},       {-120, 120}, {-90, 150}, {-60, 120}, {-60, -60}, {-90, -30},
                                          {-90, -15}, {-60, 120},  {-90, 0},   {-90, -15}, {-90, -15}};

}  // namespace

void getFiPsi01(int n, float* fiPsi, int& seed) {
  for (int i = 1; i <= n + 2; ++i) {
    float x = 0.0f;
    random(x, seed);
    const int k = std::clamp(int(10.0f * x + 1.0f), 1, nRamFiPsi);
    fiPsi[2 * i - 1] = ramfipsi[k][0];
    fiPsi[2 * i] = ramfipsi[k][1];
  }
  fiPsi[1] = 0.0f;
}

}  // namespace zx
