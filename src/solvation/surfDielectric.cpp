#include "solvation/surfDielectric.h"

#include <algorithm>
#include <cmath>

#include "model/ffMassVdw.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"

namespace zx {

void getDijConst05(float* par, const float* burial, const float* exposure, int i, int j,
                   float r, float& D, float& dD) {
  ++controlcall01.nCallCount;
  const int ti = pdbinfo3a.VDWtype[i], tj = pdbinfo3a.VDWtype[j];
  const int n = vdwpar12ab.nVDWtype;
  const bool typed = ti >= 1 && tj >= 1 && ti <= n && tj <= n;
  const float rm = typed ? vdwpar12ab.vdwPar12[vdw12TablePos(n, ti, tj)][3] : 0.0f;
  par[4] = std::exp(std::max(rm, 2.2f) / par[3]);
  D = par[1];
  dD = 0.0f;
  if (r < 0.5f) return;
  const float b = std::min(burial[i], burial[j]);
  const float x = std::max(exposure[i], exposure[j]);
  const float z = par[6] * (1.0f - x) + par[5] * b + par[4];
  const float s = par[3] * std::log(z);
  const float p = std::pow(r / s, par[7]);
  const float f = p / (p + 1.0f);
  D = par[1] + par[2] * f;
  dD = par[2] * par[7] * f * f / (p * r);
}

}  // namespace zx
