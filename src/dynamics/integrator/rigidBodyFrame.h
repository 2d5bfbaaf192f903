// The turn of a rigid body over a time t at angular velocity ω: the rotation by the angle
// |ω|·t about the axis ω/|ω| through the centre of mass, in the right-hand sense (t < 0
// turns back), by the axis-angle formula
//   r' = r·cos φ + (n × r)·sin φ + n·(n·r)·(1 − cos φ),
// which has no degenerate axis; with ω = 0 it leaves r as it is.
#pragma once
#include <cmath>

namespace zx {

class AxisTurn {
 public:
  AxisTurn(const float* omega, float t) {
    const float w = std::sqrt(omega[1] * omega[1] + omega[2] * omega[2] + omega[3] * omega[3]);
    if (w > 0.0f)
      for (int c = 1; c <= 3; ++c) n_[c] = omega[c] / w;
    const float phi = w * t;
    cos_ = std::cos(phi);
    sin_ = std::sin(phi);
  }
  // out = the turned r (out must not be r).
  void apply(const float* r, float* out) const {
    const float nr = n_[1] * r[1] + n_[2] * r[2] + n_[3] * r[3];
    const float nxr[4] = {0.0f, n_[2] * r[3] - n_[3] * r[2], n_[3] * r[1] - n_[1] * r[3],
                          n_[1] * r[2] - n_[2] * r[1]};
    for (int c = 1; c <= 3; ++c)
      out[c] = r[c] * cos_ + nxr[c] * sin_ + n_[c] * nr * (1.0f - cos_);
  }

 private:
  float n_[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float cos_ = 1.0f, sin_ = 0.0f;
};

}  // namespace zx
