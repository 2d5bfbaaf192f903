// Test helpers of the energy kernels: finite-difference checks of forces against the
// energy, with the shared capture of the run log and standard output (OutputCapture).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../testutil/testState.h"
#include "records/record.h"

namespace zxtest {

// Energy of a fragment as a function of its coordinates: a (3, n) array stored flat and
// 1-based like the coordinate records, slot 0 unused, x, y, z of atom i at 3i-2..3i.
using EnergyOf = std::function<float(const std::vector<float>&)>;

// Checks F = −∇E for the forces f (same layout as x, slot 0 ignored): every component against a central
// difference with step h, and the difference along u = F/|F| against |F|. The differences
// are taken in double over the float energies with the steps actually made in float; the
// tolerance is rel·max|F| plus the rounding noise of the energies.
inline void expectForceIsMinusGradient(const EnergyOf& energy, const std::vector<float>& x,
                                       const std::vector<float>& f, double h = 1e-3,
                                       double rel = 2e-3) {
  ASSERT_EQ(x.size(), f.size());
  ASSERT_EQ(x.size() % 3, 1u);
  const double eps = 6e-8;
  double fmax = 0.0, fnorm = 0.0;
  for (size_t c = 1; c < f.size(); ++c) {
    const float v = f[c];
    fmax = std::max(fmax, double(std::fabs(v)));
    fnorm += double(v) * double(v);
  }
  fnorm = std::sqrt(fnorm);
  auto central = [&](const std::vector<float>& xp, const std::vector<float>& xm, double step) {
    const double ep = energy(xp), em = energy(xm);
    const double noise = 8.0 * eps * (std::fabs(ep) + std::fabs(em)) / step;
    return std::pair<double, double>{-(ep - em) / step, noise};
  };
  for (size_t c = 1; c < x.size(); ++c) {
    std::vector<float> xp = x, xm = x;
    xp[c] = float(double(x[c]) + h);
    xm[c] = float(double(x[c]) - h);
    const auto [fd, noise] = central(xp, xm, double(xp[c]) - double(xm[c]));
    EXPECT_NEAR(f[c], fd, rel * fmax + noise + 1e-6) << "coordinate " << c;
  }
  if (fnorm == 0.0) return;
  std::vector<float> xp = x, xm = x;
  double step = 0.0;
  for (size_t c = 1; c < x.size(); ++c) {
    const double u = double(f[c]) / fnorm;
    xp[c] = float(double(x[c]) + h * u);
    xm[c] = float(double(x[c]) - h * u);
    step += (double(xp[c]) - double(xm[c])) * u;
  }
  const auto [fd, noise] = central(xp, xm, step);
  EXPECT_NEAR(fd, fnorm, rel * fnorm + noise + 1e-6) << "along F/|F|";
}

// The forces of a fragment (1-based (3, n) array, slot 0 ignored) add up to zero.
inline void expectForcesSumToZero(const std::vector<float>& f, double tol = 1e-5) {
  double scale = 1.0;
  for (size_t k = 1; k < f.size(); ++k) scale = std::max(scale, double(std::fabs(f[k])));
  for (int c = 1; c <= 3; ++c) {
    double s = 0.0;
    for (size_t k = size_t(c); k < f.size(); k += 3) s += double(f[k]);
    EXPECT_NEAR(s, 0.0, tol * scale) << "component " << c;
  }
}

// The numbers of a free-form record after its leading text (none when the text differs).
inline std::vector<double> numbersAfter(const std::string& rec, const std::string& text) {
  std::vector<double> v;
  if (rec.compare(0, text.size(), text) != 0) return v;
  std::istringstream in(rec.substr(text.size()));
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// A kernel or term over a fragment: returns E at x and writes its forces into f.
using ForcesOf = std::function<float(const std::vector<float>& x, std::vector<float>& f)>;

// Evaluates it at x and checks that its forces add up to zero and are −∇E (step h, relative
// tolerance rel as above); returns E, with the forces in f.
inline float checkForces(const ForcesOf& term, const std::vector<float>& x, std::vector<float>& f,
                         double h = 1e-3, double rel = 2e-3) {
  const float e = term(x, f);
  expectForcesSumToZero(f);
  expectForceIsMinusGradient(
      [&](const std::vector<float>& y) {
        std::vector<float> g;
        return term(y, g);
      },
      x, f, h, rel);
  return e;
}

// rij of a pair at distance r along (2, −3, 6)/7, and d² = |rij|².
inline void alongAxis(float r, float* rij, float& d2) {
  const float u[4] = {0.0f, 2.0f / 7.0f, -3.0f / 7.0f, 6.0f / 7.0f};
  d2 = 0.0f;
  for (int k = 1; k <= 3; ++k) {
    rij[k] = r * u[k];
    d2 += rij[k] * rij[k];
  }
}

}  // namespace zxtest
