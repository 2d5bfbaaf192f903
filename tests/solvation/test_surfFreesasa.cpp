// The solvent-accessible areas of completed ubiquitin and lysozyme (hydrogens included)
// against an independent program: Debian's freesasa, Shrake-Rupley with 5000 test points per
// atom, the same element radii and probe (tests/data/solvation, tools/gen_sasa_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../testutil/testState.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "solvation/atomRadSAS.h"
#include "solvation/surfSAS.h"
#include "surfaceFixture.h"

namespace {

class AgainstFreesasa : public ::testing::TestWithParam<const char*> {};

// Total within 2 %, and 95 % of the atoms within 5 Å² of freesasa's area.
TEST_P(AgainstFreesasa, TotalAndPerAtomArea) {
  zxtest::RunDir dir;
  const auto ref = zxtest::readSasaReference(GetParam());
  zx::Pdbinfo3a& a = zx::pdbinfo3a;
  ASSERT_EQ(a.natom, int(ref.size()));
  zx::getAtomRadSAS03(a.natom, zx::pdbinfo2.atomName, a.atomRad);
  for (int i = 1; i <= a.natom; ++i) ASSERT_NEAR(a.atomRad[i], ref[size_t(i - 1)].radius, 1e-6f) << i;
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, a.atomRad, a.natom, 2.8f, 4.0f, zx::standardSurface());
  double ours = 0.0, theirs = 0.0, worst = 0.0;
  int within = 0;
  for (int i = 1; i <= a.natom; ++i) {
    const double d = std::abs(double(zx::sasdat02.atSurfAr[i]) - double(ref[size_t(i - 1)].area));
    ours += double(zx::sasdat02.atSurfAr[i]);
    theirs += double(ref[size_t(i - 1)].area);
    within += d <= 5.0;
    worst = std::max(worst, d);
  }
  const double share = double(within) / double(a.natom);
  std::printf("%s: %d atoms, area %.1f A^2 (freesasa %.1f, %+.3f %%), %.1f %% of the atoms within 5 A^2, "
              "largest difference %.2f A^2\n",
              GetParam(), a.natom, ours, theirs, 100.0 * (ours - theirs) / theirs, 100.0 * share, worst);
  EXPECT_NEAR(ours, theirs, 0.02 * theirs);
  EXPECT_GE(share, 0.95);
}

INSTANTIATE_TEST_SUITE_P(DotSurface, AgainstFreesasa, ::testing::Values("1ubq", "1hel"));

}  // namespace
