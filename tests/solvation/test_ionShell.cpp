// The counter-ion shell on small solutes: the screened potential step of a placed ion, the
// ion count (trunc(|Q|), none for Q >= 0, at most 100, the energy threshold), the greedy
// placement against an independent recomputation of the dot energies, the geometry of the
// placed ions, the tables they extend and the ion file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../testutil/testState.h"
#include "../run/runFixture.h"
#include "../testutil/moleculeTables.h"
#include "io/editfmt.h"
#include "records/pair1234array.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/solvShell.h"
#include "records/xyzPDBinfo.h"
#include "shellFixture.h"
#include "solvation/atomRadSAS.h"
#include "solvation/ionShell.h"
#include "solvation/sphereDots.h"
#include "solvation/surfSAS.h"

namespace {

using zxtest::dist;
using zxtest::SoluteAtom;

std::vector<std::string> lines(const std::string& text) { return zxtest::linesOf(text); }

bool logHas(const std::string& log, const std::string& s) { return log.find(s) != std::string::npos; }

// Carbon atoms on a lattice of nx × ny × nz points spaced `step` Å, the charge q on each.
std::vector<SoluteAtom> lattice(int nx, int ny, int nz, float step, float q) {
  std::vector<SoluteAtom> a;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j)
      for (int k = 0; k < nz; ++k)
        a.push_back({"C", step * float(i), step * float(j), step * float(k), q});
  return a;
}

int placed() { return zx::ionsas03.nIonNow[1]; }

TEST(IonShell, PotentialOfAPlacedIon) {
  // Dots along x from an ion at the origin: blocked up to 4.2 Å (potential kept), the
  // screened 332·q/(80·r) added up to 14 Å, nothing beyond.
  const float xs[] = {0.0f, 4.2f, 4.3f, 14.0f, 14.1f};
  float dotXYZ[3 * 5 + 1] = {}, pot[6], want[6];
  int used[6] = {};
  for (int d = 1; d <= 5; ++d) {
    zx::at3(dotXYZ, d)[1] = xs[d - 1];
    pot[d] = want[d] = -1.0f;
  }
  const float ion[4] = {0, 0, 0, 0};
  zx::getIonEPotSAS03(ion, 2.0f, 5, dotXYZ, pot, used);
  EXPECT_EQ(std::vector<int>(used + 1, used + 6), (std::vector<int>{1, 1, 0, 0, 0}));
  want[3] += 332.0f * 2.0f / 80.0f / 4.3f;
  want[4] += 332.0f * 2.0f / 80.0f / 14.0f;
  for (int d = 1; d <= 5; ++d) EXPECT_FLOAT_EQ(pot[d], want[d]) << d;
}

// Q >= 0 places nothing, builds no surface and says so (a warning and a status line with the
// net charge, of either sign: +1 and 0 below); -1 < Q < 0 announces 0 ions and returns; the
// count is trunc(|Q|) of the single-precision sum, an integral total that sums to a little
// less than its integer counting as the integer.
TEST(IonShell, IonCountFromTheTotalCharge) {
  struct Case {
    float q[3];  // on three carbons 30 Å apart
    int wanted, placed;
  };
  const Case cases[] = {{{0.4f, 0.3f, 0.3f}, 1, 0},   {{0.0f, 0.0f, 0.0f}, 0, 0},
                        {{-0.5f, 0.0f, 0.0f}, 0, 0},  {{-1.0f, -1.0f, -0.99f}, 2, 2},
                        {{-1.0f, -1.0f, -1.0f}, 3, 3}, {{-0.999993f, 0.0f, 0.0f}, 1, 1}};
  for (const Case& c : cases) {
    const float Q = c.q[0] + c.q[1] + c.q[2];
    SCOPED_TRACE(Q);
    zxtest::RunDir dir;
    zxtest::setSolute({{"C", 0, 0, 0, c.q[0]}, {"C", 30, 0, 0, c.q[1]}, {"C", 0, 30, 0, c.q[2]}});
    zx::sasdat02.ndot = -1;  // no surface build leaves it so
    zx::ionShellSAS03(zx::pdbinfo4.atomXYZ);
    EXPECT_EQ(zx::ionsas03.nCounterIonMX, c.wanted);
    EXPECT_EQ(logHas(dir.out(), " add counterIon shell  " + std::to_string(c.wanted) + " ions..."),
              Q < 0.0f);
    // A solute that is not negative keeps its charge: one warning and a status line, with it.
    const std::string charge = Q > 0.5f ? "1.00" : "0.00";
    const std::vector<std::string> log = lines(dir.log());
    EXPECT_EQ(zxtest::countLinesStarting(log, "WARNING!"), Q < 0.0f ? 0 : 1);
    EXPECT_EQ(logHas(dir.log(), "WARNING! ionShellSAS03: no ion placed: the net charge of the solute is " + charge +
                                    " e, not negative (only sodium ions are placed)\n"),
              !(Q < 0.0f))
        << dir.log();
    EXPECT_EQ(logHas(dir.out(), " counterIon shell: no ion placed, net charge " + charge + " e\n"), !(Q < 0.0f))
        << dir.out();
    // Each charged atom's dots lie far below the threshold.
    EXPECT_EQ(zx::pdbinfo3a.natom, 3 + c.placed);
    if (c.placed > 0) {
      EXPECT_EQ(placed(), c.placed);
    } else {
      EXPECT_EQ(zx::sasdat02.ndot, -1);
      EXPECT_EQ(zx::pdbinfo3e.nCha, 1);
      EXPECT_FALSE(zx::fileExists("coIonSheLXYZin.pdb"));
    }
  }
}

// The energies of the ion-accessible dots recomputed in double precision after every
// placed ion: potential of the solute charges (from a surface built independently of the
// placement) plus 332/(80·r) of every ion placed before, dots within 4.2 Å of one blocked.
// Each ion takes the lowest free dot; the placed ions keep their distances.
TEST(IonShell, GreedyPlacementOnTheIonSurface) {
  zxtest::RunDir dir;
  // 18 carbons 3 Å apart, charge -1 at three corners, +0.5 and -0.5 inside, one neutral
  // oxygen: -3 in all.
  std::vector<SoluteAtom> atoms = lattice(3, 3, 2, 3.0f, 0.0f);
  atoms[0].q = atoms[17].q = atoms[12].q = -1.0f;
  atoms[5].q = 0.5f, atoms[8].q = -0.5f;
  atoms.push_back({"O", 10.0f, 3.0f, 1.5f, 0.0f});
  zxtest::setSolute(atoms);
  const int n0 = zx::pdbinfo3a.natom;

  // The surface the shell will build, and its dot energies before any ion.
  zx::getAtomRadSAS03(n0, zx::pdbinfo2.atomName, zx::pdbinfo3a.atomRad);
  zx::surf_SAS04(zx::pdbinfo4.atomXYZ, zx::pdbinfo3a.atomRad, n0, 3.4f, 4.0f,
                 zx::ionAccessibleSurface());
  const int ndot = zx::sasdat02.ndot;
  std::vector<double> e0(size_t(ndot + 1));
  std::vector<float> dots(zx::sasdat01.dotXYZ, zx::sasdat01.dotXYZ + 3 * ndot + 1);
  std::vector<int> owner(zx::sasdat02.iAS, zx::sasdat02.iAS + ndot + 1);
  for (int d = 1; d <= ndot; ++d) e0[size_t(d)] = zx::ionasdat06.eLpotIonAS[d];

  zx::ionShellSAS03(zx::pdbinfo4.atomXYZ);
  ASSERT_EQ(zx::ionsas03.nCounterIonMX, 3);
  ASSERT_EQ(placed(), 3);
  EXPECT_EQ(zx::sasdat02.ndot, ndot);
  const zx::Ionsas03& s = zx::ionsas03;
  for (int iw = 1; iw <= 3; ++iw) {
    SCOPED_TRACE(iw);
    std::vector<double> e(e0);
    std::vector<bool> blocked(size_t(ndot + 1), false);
    double best = 1e10;
    for (int d = 1; d <= ndot; ++d) {
      for (int k = 1; k < iw; ++k) {
        const double r = dist(zx::at3(dots.data(), d), zx::at3(zx::ionsas04.ionXYZ, k));
        if (r <= 4.2) blocked[size_t(d)] = true;
        else if (r <= 14.0) e[size_t(d)] += 332.0 / 80.0 / r;
      }
      if (!blocked[size_t(d)]) best = std::min(best, e[size_t(d)]);
    }
    const int d = s.iDotePotdotMX[iw];
    EXPECT_FALSE(blocked[size_t(d)]);
    EXPECT_NEAR(e[size_t(d)], best, 1e-4);
    EXPECT_NEAR(s.ePotdotMX[iw], best, 1e-4);
    EXPECT_LT(s.ePotdotMX[iw], -1.2f);
    if (iw > 1) {
      EXPECT_GE(s.ePotdotMX[iw], s.ePotdotMX[iw - 1]);  // every ion raises the rest
    }
    // On its owner's ion sphere (element radius + 1.7 Å), outside every other.
    const float* ion = zx::at3(zx::ionsas04.ionXYZ, iw);
    const int o = owner[size_t(d)];
    EXPECT_NEAR(dist(ion, zx::at3(zx::pdbinfo4.atomXYZ, o)), zx::pdbinfo3a.atomRad[o] + 1.7f, 1e-3f);
    for (int j = 1; j <= n0; ++j)
      EXPECT_GE(dist(ion, zx::at3(zx::pdbinfo4.atomXYZ, j)), zx::pdbinfo3a.atomRad[j] + 1.7f - 1e-3f);
    for (int k = 1; k < iw; ++k) EXPECT_GT(dist(ion, zx::at3(zx::ionsas04.ionXYZ, k)), 4.2f);
  }
  // The fourth candidate is searched and logged, not placed.
  EXPECT_TRUE(logHas(dir.log(), "ionShellSAS03: ndotIon: " + std::to_string(ndot) + " tryNew ion: 4\n"));

  // Three one-atom residues "ION " in one new chain; the molecule grows; they move.
  const zx::Pdbinfo3a& a = zx::pdbinfo3a;
  ASSERT_EQ(a.natom, n0 + 3);
  EXPECT_EQ(zx::pdbinfo3b.nres, 4);
  EXPECT_EQ(zx::pdbinfo3e.nCha, 2);
  EXPECT_EQ(zx::pdbinfo3e.startAtInCha[2], n0 + 1);
  EXPECT_EQ(zx::pdbinfo3e.stopAtInMol[1], n0 + 3);
  EXPECT_TRUE(zxtest::moleculeTablesHold());
  float Q = 0.0f;
  for (int i = 1; i <= a.natom; ++i) Q += a.atomCharge[i];
  EXPECT_NEAR(Q, 0.0f, 1e-4f);
  for (int k = 1; k <= 3; ++k) {
    const int i = n0 + k;
    EXPECT_EQ(zx::pdbinfo2.atomName[i].str(), "NA+");
    EXPECT_EQ(zx::pdbinfo2.resName[i].str(), "ION");
    EXPECT_EQ(zx::pdbinfo2.resNameRes[1 + k].str(), "ION");
    EXPECT_EQ(zx::pdbinfo2.ffAtomName[i].str(), "IB");
    EXPECT_EQ(a.atomCharge[i], 1.0f);
    EXPECT_EQ(a.resNumb[i], 1 + k);
    EXPECT_EQ(zx::pair1234.nPairL12[i], 0);
    EXPECT_EQ(zx::moveatom.moveAtomList[n0 + k], i);
    EXPECT_EQ(zx::moveatom.mvFlag[i], 1);
    EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[i], 1);
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(zx::at3(zx::pdbinfo4.atomXYZ, i)[c], zx::at3(zx::ionsas04.ionXYZ, k)[c]);
      EXPECT_EQ(zx::at3(zx::moveatom2.moveAtomXYZ, n0 + k)[c], zx::at3(zx::ionsas04.ionXYZ, k)[c]);
    }
  }

  // The ion file: header, one record per ion with its final energy, TER, END.
  const auto f = lines(zxtest::slurp("coIonSheLXYZin.pdb"));
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f[0], "#coIonShell.pdb:                XYZ         ePotIon(kcal/mol)      ionZ");
  for (int k = 1; k <= 3; ++k) {
    const float* x = zx::at3(zx::ionsas04.ionXYZ, k);
    // The final energy holds the ions placed after it.
    EXPECT_FLOAT_EQ(zx::ionsas04.ePotIon[k], zx::ionasdat06.eLpotIonAS[s.iDotePotdotMX[k]]);
    EXPECT_EQ(f[size_t(k)], zx::formatRec("(A4,1X,I6,2X,A4,A4,1X,I4,4X,3F8.3,1X,2F8.3,5X,A2)", "ATOM", k,
                                          "NA+ ", "ION ", 1 + k, x[1], x[2], x[3], zx::ionsas04.ePotIon[k],
                                          1.0f, "NA"));
    EXPECT_EQ(f[size_t(k)].substr(76, 2), "NA");  // the element symbol in columns 77-78
  }
  EXPECT_EQ(f[4], "TER");
  EXPECT_EQ(f[5], "END");
}

// A candidate whose best free dot lies at -1.2 kcal/mol or above ends the placement: two
// strongly charged atoms get their ions, the weak ones none; with weak atoms only the chain
// is added empty and the file stays empty.
TEST(IonShell, EnergyThresholdEndsThePlacement) {
  struct Case {
    std::vector<SoluteAtom> atoms;
    int wanted, placed;
  };
  // Alone, an atom of charge q has its dots at about 2.94·q kcal/mol; an ion on the far side
  // of a -0.5 atom (7.5 Å) raises its dots by 0.55 to above the threshold.
  std::vector<SoluteAtom> weak;
  for (int k = 0; k < 10; ++k)
    weak.push_back({"C", 25.0f * float(k % 5), 25.0f * float(k / 5), 30, -0.31f});
  std::vector<SoluteAtom> mixed = {{"C", 0, 0, 0, -0.5f}, {"C", 25, 0, 0, -0.5f}};
  for (int k = 0; k < 8; ++k)
    mixed.push_back({"C", 25.0f * float(k % 4), 25.0f * float(1 + k / 4), 0, -0.3f});
  const Case cases[] = {{mixed, 3, 2}, {weak, 3, 0}};
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    zxtest::setSolute(c.atoms);
    const int n0 = zx::pdbinfo3a.natom;
    zx::ionShellSAS03(zx::pdbinfo4.atomXYZ);
    EXPECT_EQ(zx::ionsas03.nCounterIonMX, c.wanted);
    ASSERT_EQ(placed(), c.placed);
    EXPECT_GE(zx::ionsas03.ePotdotMX[c.placed + 1], -1.2f);
    EXPECT_EQ(zx::pdbinfo3a.natom, n0 + c.placed);
    EXPECT_EQ(zx::pdbinfo3e.nCha, 2);
    EXPECT_EQ(zx::pdbinfo3e.stopAtInCha[2], n0 + c.placed);
    EXPECT_TRUE(zxtest::moleculeTablesHold());
    EXPECT_EQ(zxtest::slurp("coIonSheLXYZin.pdb").empty(), c.placed == 0);
  }
}

// A solute of charge -150 gets 100 ions, one at each of 100 atoms, and no 101st candidate is searched.
TEST(IonShell, AtMostOneHundredIons) {
  zxtest::RunDir dir;
  zxtest::setSolute(lattice(5, 5, 6, 25.0f, -1.0f));  // beyond every ion's reach
  zx::ionShellSAS03(zx::pdbinfo4.atomXYZ);
  EXPECT_EQ(zx::ionsas03.nCounterIonMX, 150);
  EXPECT_EQ(placed(), zx::nIonMAX);
  EXPECT_EQ(zx::pdbinfo3a.natom, 150 + zx::nIonMAX);
  const std::string log = dir.log();
  EXPECT_TRUE(logHas(log, " tryNew ion: 100\n"));
  EXPECT_FALSE(logHas(log, " tryNew ion: 101\n"));
}

// An atom already named "NA+" stops the run with the reason: its sphere on the ion surface
// (3.5 + 1.7 Å) needs more dots than one sphere holds.
TEST(IonShell, SodiumInTheInputStops) {
  float xyz[3 * 1600 + 1], area[1601], theta[1601];
  int n = int(4.0f * 3.1415927f * 5.2f * 5.2f * 4.0f);
  zx::genun01dot(5.2f, xyz, area, theta, n, 1600);
  EXPECT_GT(n, zx::ndotAtMAX);

  zxtest::RunDir dir;
  zxtest::setSolute({{"C", 0, 0, 0, -2.0f}, {"NA+", 6, 0, 0, 1.0f}, {"C", 0, 6, 0, -1.0f}});
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::ionShellSAS03(zx::pdbinfo4.atomXYZ); }), zx::exitFatal);
  const auto out = lines(dir.out());
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(),
            "Error:ionShellSAS03: the input already holds an ion NA+ (atom 2): the counter-ion "
            "shell cannot be built on it; take the ions out of the input or switch coIonShell off");
  EXPECT_EQ(zx::pdbinfo3a.natom, 3);
}

}  // namespace
