#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/nonBondTerms.h"
#include "energyTestSupport.h"
#include "nonBondFixture.h"
#include "records/energyTotals.h"
#include "records/hbond128.h"
#include "records/sasDataSiz.h"

namespace {

using namespace zxtest;

// Amber-like charges by atom name.
float chargeOf(const std::string& n) {
  if (n == "N") return -0.4157f;
  if (n == "H") return 0.2719f;
  if (n == "CA") return 0.0341f;
  if (n == "HA") return 0.0864f;
  if (n == "C") return 0.5973f;
  if (n == "O") return -0.5679f;
  if (n == "CB") return -0.0316f;
  if (n == "CG") return 0.7994f;
  if (n == "OD1" || n == "OD2") return -0.8014f;
  return n[0] == 'H' ? 0.0f : 0.1f;  // HB2, HB3 uncharged
}

// ASP 44 whole and the backbone of LYS 48 (N, H, CA, C, O); the O of LYS 48 is fixed.
void fillAspLys() {
  std::vector<FixAtom> frag;
  for (const FixAtom& a : villinAtoms())
    if (a.res == 44 || (a.res == 48 && (a.name == "N" || a.name == "H" || a.name == "CA" ||
                                        a.name == "C" || a.name == "O")))
      frag.push_back(a);
  std::vector<float> q;
  for (const FixAtom& a : frag) q.push_back(chargeOf(a.name));
  fillAtoms(frag, q, {int(frag.size())});
}

struct Result {
  float eV = 0, eC = 0, eH = 0;
  std::vector<float> fV, fC, fH;
};

Result shortRange(const std::vector<float>& x, float rcutV, float rcutC, float aSC = 0.65f) {
  const int n = zx::pdbinfo3a.natom;
  Result r;
  r.fV.assign(size_t(3 * n + 1), 7.0f);
  r.fC.assign(size_t(3 * n + 1), 7.0f);
  r.fH.assign(size_t(3 * n + 1), 7.0f);
  zx::allAtVdwEForceR1sc(x.data(), zx::pdbinfo3a.atomCharge, n, zx::moveatom.nmoveatom,
                         zx::moveatom.moveAtomList, zx::pdbinfo3a.resNumb,
                         zx::pdbinfo2.atomBlockName, zx::pairlvdw.nbpairListV,
                         zx::pairlvdw.startnbPairLV, zx::pairlvdw.nnbPairLV,
                         zx::pair1234.pair14VList, zx::pair1234.startPairL14V,
                         zx::pair1234.nPairL14V, zx::vdwpar12ab.nVDWtype, zx::pdbinfo3a.VDWtype,
                         zx::vdwpar12ab.vdwPar12, aSC, rcutV, rcutC, r.eV, r.fV.data(), r.eC,
                         r.fC.data(), r.eH, r.fH.data());
  r.fV[0] = r.fC[0] = r.fH[0] = 0.0f;
  return r;
}

Result longRange(const std::vector<float>& x, float rcutV, float rcutC) {
  const int n = zx::pdbinfo3a.natom;
  Result r;
  r.fC.assign(size_t(3 * n + 1), 7.0f);
  zx::allAtVdwEForceR2(x.data(), zx::pdbinfo3a.atomCharge, n, zx::moveatom.nmoveatom,
                       zx::moveatom.moveAtomList, zx::paircl.nbpairListC,
                       zx::paircl.startnbPairLC, zx::paircl.nnbPairLC, rcutV, rcutC, r.eC,
                       r.fC.data());
  r.fC[0] = 0.0f;
  return r;
}

class NonBondTerms : public ::testing::Test {
 protected:
  OutputCapture out;
};

// One energy and its forces of a term's result.
using Pick = float (*)(Result&, std::vector<float>&);
float pickVdw(Result& r, std::vector<float>& g) { return g = r.fV, r.eV; }
float pickCoul(Result& r, std::vector<float>& g) { return g = r.fC, r.eC; }

// Checks F = −∇E of the picked part of term on the ASP 44 / LYS 48 fragment, in every
// Coulomb model (the van der Waals part in model 0 only), outside the soft cores.
void checkFragmentForces(Result (*term)(const std::vector<float>&), Pick pick, bool allModels) {
  fillAspLys();
  buildLists(3.2f, 9.0f, 3.0f, 15.0f, 2.6f);
  ASSERT_GT(zx::pair1234.nPairL14V[1] + zx::pair1234.nPairL14V[2], 0);
  const std::vector<float> x = recordXyz();
  for (int model = 0; model <= (allModels ? 4 : 0); ++model) {
    SCOPED_TRACE(model);
    setModel(model, 3, 5, 7, 6);
    std::vector<float> f;
    const float e = checkForces(
        [&](const std::vector<float>& y, std::vector<float>& g) {
          Result r = term(y);
          return pick(r, g);
        },
        x, f);
    EXPECT_NE(e, 0.0f);
  }
}

TEST_F(NonBondTerms, ForcesAreMinusGradientInEveryModelAndBothZones) {
  auto r1 = [](const std::vector<float>& y) { return shortRange(y, 8.0f, 12.0f); };
  auto r2 = [](const std::vector<float>& y) { return longRange(y, 4.0f, 9.0f); };
  checkFragmentForces(r1, pickVdw, false);
  checkFragmentForces(r1, pickCoul, true);
  checkFragmentForces(r2, pickCoul, true);
}

// Two atoms, 1 at the origin and 2 at distance r along (2, −3, 6)/7: a carbon (q = 0.5)
// and an oxygen (q = −0.4), in residues res1 and res2.
void fillPair(float r, int res1, int res2, float q1 = 0.5f, float q2 = -0.4f) {
  float rij[4], d2;
  alongAxis(r, rij, d2);
  std::vector<FixAtom> at = {{"CB", res1, 0.0f, 0.0f, 0.0f}, {"OG", res2, rij[1], rij[2], rij[3]}};
  fillAtoms(at, {q1, q2});
}

// The pair as a V pair (list 1), a C pair (list 2) or a scaled 1-4 pair (list 3).
void listPair(int which) {
  zx::pairlvdw.startnbPairLV[1] = zx::paircl.startnbPairLC[1] = 1;
  zx::pairlvdw.nbpairListV[1] = zx::paircl.nbpairListC[1] = 2;
  zx::pairlvdw.nnbPairLV[1] = which == 1 ? 1 : 0;
  zx::paircl.nnbPairLC[1] = which == 2 ? 1 : 0;
  for (int i = 1; i <= 2; ++i) {
    zx::pair1234.startPairL14V[i] = i;
    zx::pair1234.nPairL14V[i] = which == 3 ? 1 : 0;
    zx::pair1234.pair14VList[i] = 3 - i;
  }
}

// Hand values: LJ of C-O with rm = 3.5692 Å, ε = sqrt(0.086·0.21); Coulomb 332·qq/r.
double ljCO(double r) {
  const double rm = 1.908 + 1.6612, ev = std::sqrt(0.086 * 0.21);
  const double s6 = std::pow(rm / r, 6.0);
  return ev * (s6 * s6 - 2.0 * s6);
}

TEST_F(NonBondTerms, HandValuesAndScaledOneFourPairs) {
  setModel(0, 3, 5, 7, 6);
  const double r = 4.2, coul = 332.0 * 0.5 * -0.4 / r;
  struct Case {
    const char* what;
    int res2;
    int which;
    double eV, eC;
  } cases[] = {
      {"V pair", 2, 1, ljCO(r), coul},
      {"scaled 1-4 pair in two residues", 2, 3, 0.25 * ljCO(r), 0.125 * coul},
      {"scaled 1-4 pair in one residue, blocks not B", 1, 3, 0.25 * ljCO(r), 0.125 * coul},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fillPair(float(r), 1, c.res2);
    listPair(c.which);
    const Result res = shortRange(recordXyz(), 8.0f, 14.0f);
    EXPECT_NEAR(res.eV, c.eV, 2e-6 * std::fabs(c.eV) + 1e-8);
    EXPECT_NEAR(res.eC, c.eC, 2e-6 * std::fabs(c.eC));
    EXPECT_EQ(res.fV[1], -res.fV[4]);
    EXPECT_EQ(res.eH, 0.0f);
  }
  // Same residue, both blocks beginning with B: no contribution.
  fillPair(float(r), 1, 1);
  zx::pdbinfo2.atomBlockName[1] = "BACK";
  zx::pdbinfo2.atomBlockName[2] = "BSID";
  listPair(3);
  Result res = shortRange(recordXyz(), 8.0f, 14.0f);
  EXPECT_EQ(res.eV, 0.0f);
  EXPECT_EQ(res.eC, 0.0f);
  // A 1-4 pair is taken from the lower atom's run: with atom 1 fixed, only atom 2 drives
  // and its partner 1 is not evaluated.
  fillPair(float(r), 1, 2);
  listPair(3);
  zx::moveatom.nmoveatom = 1;
  zx::moveatom.moveAtomList[1] = 2;
  res = shortRange(recordXyz(), 8.0f, 14.0f);
  EXPECT_EQ(res.eV, 0.0f);
  // An uncharged atom: van der Waals but no Coulomb, in either zone.
  fillPair(float(r), 1, 2, 0.5f, 0.0f);
  listPair(1);
  res = shortRange(recordXyz(), 8.0f, 14.0f);
  EXPECT_NEAR(res.eV, ljCO(r), 1e-7);
  EXPECT_EQ(res.eC, 0.0f);
  listPair(2);
  EXPECT_EQ(longRange(recordXyz(), 4.0f, 14.0f).eC, 0.0f);
  // A model number outside 0-4 adds no Coulomb term.
  fillPair(float(r), 1, 2);
  listPair(1);
  setModel(7, 3, 5, 7, 6);
  res = shortRange(recordXyz(), 8.0f, 14.0f);
  EXPECT_NEAR(res.eV, ljCO(r), 1e-7);
  EXPECT_EQ(res.eC, 0.0f);
}

TEST_F(NonBondTerms, ZoneBordersAreTruncatedSquares) {
  setModel(0, 3, 5, 7, 6);
  // rcutV = 8.5: the border is d² = 72, not 72.25; the pair is in both lists.
  for (double d2 : {71.9, 72.1}) {
    SCOPED_TRACE(d2);
    fillPair(float(std::sqrt(d2)), 1, 2);
    listPair(1);
    zx::paircl.nnbPairLC[1] = 1;
    const float e1 = shortRange(recordXyz(), 8.5f, 14.0f).eC;
    const float e2 = longRange(recordXyz(), 8.5f, 14.0f).eC;
    const double plain = 332.0 * 0.5 * -0.4 / std::sqrt(d2);
    EXPECT_NEAR(d2 < 72.0 ? e1 : e2, plain, 1e-5);
    EXPECT_EQ(d2 < 72.0 ? e2 : e1, 0.0f);
  }
  // Model 1 vanishes at r = rcutC (inside zone R2 when rcutC² is not a whole number).
  setModel(1, 3, 5, 7, 6);
  fillPair(12.3f, 1, 2);
  listPair(2);
  const Result at = longRange(recordXyz(), 8.0f, 12.3f);
  EXPECT_NEAR(at.eC, 0.0, 1e-6);
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(at.fC[size_t(k)], 0.0, 1e-6);
  // Just inside rcutC it is small: 332·qq·(1/r + r²/(2Rc³) − 3/(2Rc)).
  fillPair(12.0f, 1, 2);
  listPair(2);
  const double rc = 12.3, shifted = 1.0 / 12.0 + 144.0 / (2.0 * rc * rc * rc) - 1.5 / rc;
  EXPECT_NEAR(longRange(recordXyz(), 8.0f, 12.3f).eC, 332.0 * -0.2 * shifted, 2e-6);
}

TEST_F(NonBondTerms, EveryCallOverwritesItsSlots) {
  fillAspLys();
  buildLists(3.2f, 9.0f, 3.0f, 15.0f, 2.6f);
  setModel(2, 3, 5, 7, 6);
  const std::vector<float> x = recordXyz();
  const Result a = shortRange(x, 8.0f, 12.0f), b = shortRange(x, 8.0f, 12.0f);
  EXPECT_EQ(a.eV, b.eV);
  EXPECT_EQ(a.fC, b.fC);
  // No triplets: hb128 energy and force 0, all per-triplet energies cleared.
  zx::hb128_04.eHB128[zx::nHb128TripMAX] = 5.0f;
  const Result c = shortRange(x, 8.0f, 12.0f);
  EXPECT_EQ(c.eH, 0.0f);
  for (size_t k = 1; k < c.fH.size(); ++k) EXPECT_EQ(c.fH[k], 0.0f);
  EXPECT_EQ(zx::hb128_04.eHB128[zx::nHb128TripMAX], 0.0f);
}

}  // namespace
