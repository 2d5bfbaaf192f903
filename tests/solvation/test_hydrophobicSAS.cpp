// The hydrophobic surface term on surfaces set by hand: energy 0.038 per Å², the force of
// each atom along its mean normal (the model's force, not a gradient: tested against its
// formula), the net-force correction on axes with both signs and on one-signed axes, atoms
// without area or without a direction. Then on the surface of ubiquitin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../testutil/testState.h"
#include "records/energyTotals.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/hydrophobicSAS.h"
#include "solvation/surfSAS.h"
#include "surfaceFixture.h"

namespace {

struct SurfAtom {
  int atom;
  float area, nx, ny, nz;
};

void setSurface(const std::vector<SurfAtom>& atoms) {
  zx::Sasdat02& s = zx::sasdat02;
  s.nSurfAt = int(atoms.size());
  for (int q = 1; q <= s.nSurfAt; ++q) {
    const SurfAtom& a = atoms[size_t(q - 1)];
    s.surfAtList[q] = a.atom;
    s.atSurfAr[a.atom] = a.area;
    float* n = zx::at3(s.atNrm, a.atom);
    n[1] = a.nx, n[2] = a.ny, n[3] = a.nz;
  }
}

// The force of the plain formula, before the net-force correction.
float rawForce(const SurfAtom& a, int c) {
  const float n[4] = {0, a.nx, a.ny, a.nz};
  const float len = std::sqrt(a.nx * a.nx + a.ny * a.ny + a.nz * a.nz);
  return -0.076f * std::sqrt(3.1415927f * a.area * len) * n[c] / len;
}

// x has components of both signs: the corrected ones add up to zero. z has only positive
// normals (negative forces): each is halved. y is 0 throughout. Atom 7 has area but its
// normals cancel: no force, no NaN; atom 9 has no area: no energy, no force.
TEST(HydrophobicTerm, EnergyForcesAndTheNetForceCorrection) {
  zxtest::RunDir dir;
  const std::vector<SurfAtom> atoms = {
      {2, 10.0f, 0.5f, 0.0f, 0.2f}, {4, 5.0f, -0.3f, 0.0f, 0.1f}, {5, 7.0f, 0.2f, 0.0f, 0.4f},
      {7, 3.0f, 0.0f, 0.0f, 0.0f},  {9, 0.0f, 0.3f, 0.0f, 0.3f}};
  setSurface(atoms);
  float e = 0;
  static float f[3 * zx::atomMAX + 1];
  f[3 * zx::atomMAX] = 5.0f;
  zx::getHPolvForceSAS03(zx::pdbinfo4.atomXYZ, e, f);
  EXPECT_FLOAT_EQ(e, 0.038f * 25.0f);
  EXPECT_EQ(f[3 * zx::atomMAX], 0.0f);  // cleared over the whole capacity
  float sumX = 0;
  for (const SurfAtom& a : atoms) sumX += zx::at3(f, a.atom)[1];
  EXPECT_NEAR(sumX, 0.0f, 1e-6f);
  for (int q = 0; q < 3; ++q) {
    EXPECT_FLOAT_EQ(zx::at3(f, atoms[size_t(q)].atom)[3], 0.5f * rawForce(atoms[size_t(q)], 3)) << q;
    EXPECT_EQ(zx::at3(f, atoms[size_t(q)].atom)[2], 0.0f);
  }
  // On x: the lone negative force takes half the sum, the positive ones the other half.
  const float fx2 = rawForce(atoms[0], 1), fx4 = rawForce(atoms[1], 1), fx5 = rawForce(atoms[2], 1);
  const float F = fx2 + fx4 + fx5, P = fx4, M = fx2 + fx5;  // n > 0 pushes in: force < 0
  EXPECT_FLOAT_EQ(zx::at3(f, 4)[1], fx4 * (1.0f - F / (2.0f * P)));
  EXPECT_FLOAT_EQ(zx::at3(f, 2)[1], fx2 * (1.0f - F / (2.0f * M)));
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(zx::at3(f, 7)[c], 0.0f);
    EXPECT_EQ(zx::at3(f, 9)[c], 0.0f);
  }
}

// On the surface of ubiquitin: 0.038 times the total area; every component of the forces
// adds up to zero, each atom's force points inward (against its mean normal).
TEST(HydrophobicTerm, UbiquitinSurface) {
  zxtest::RunDir dir;
  zxtest::readSasaReference("1ubq");
  zx::Pdbinfo3a& a = zx::pdbinfo3a;
  zx::getAtomRadSAS03(a.natom, zx::pdbinfo2.atomName, a.atomRad);
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, zx::standardSurface());
  zx::Enforcehpsol01& h = zx::enforcehpsol01;
  zx::getHPolvForceSAS03(zx::pdbinfo4.atomXYZ, h.eSolvCav, h.hpSoLEForce);
  double area = 0, sum[4] = {0, 0, 0, 0};
  for (int i = 1; i <= a.natom; ++i) {
    area += double(zx::sasdat02.atSurfAr[i]);
    for (int c = 1; c <= 3; ++c) sum[c] += double(zx::at3(h.hpSoLEForce, i)[c]);
  }
  EXPECT_NEAR(double(h.eSolvCav), 0.038 * area, 1e-5 * 0.038 * area);
  for (int c = 1; c <= 3; ++c) EXPECT_NEAR(sum[c], 0.0, 1e-3) << c;
  int inward = 0;
  for (int q = 1; q <= zx::sasdat02.nSurfAt; ++q) {
    const int k = zx::sasdat02.surfAtList[q];
    const float* n = zx::at3(zx::sasdat02.atNrm, k);
    const float* f = zx::at3(h.hpSoLEForce, k);
    inward += n[1] * f[1] + n[2] * f[2] + n[3] * f[3] < 0.0f;
  }
  EXPECT_GT(inward, 9 * zx::sasdat02.nSurfAt / 10);  // the correction scales, it rarely turns
}

}  // namespace
