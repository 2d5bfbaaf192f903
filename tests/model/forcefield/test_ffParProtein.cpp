// Force-field parameters of a whole protein: ubiquitin (1UBQ, 1231 atoms) completed by the
// program gets a parameter for every bond, angle, torsion and improper from
// dat/qzparBATV.dat; sampled terms carry the values of the source file, and every bond the
// parameters OpenMM assigns with amber96 (whose bond parameters are those of the 1995 force
// field), which also give the bond energy of the run.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

#include "../../run/completionRun.h"
#include "../../testutil/testState.h"
#include "records/defgeom.h"
#include "records/energyTotals.h"
#include "records/ffParam.h"

namespace {

using zxtest::CompletionRunTest;

std::string typeOf(int i) { return zx::pdbinfo2.ffAtomName[i].str(); }

// A type pair or triple in either direction.
bool sameTypes(const std::string* want, const std::string* have, int n) {
  bool forward = true, backward = true;
  for (int k = 0; k < n; ++k) {
    forward = forward && want[k] == have[k];
    backward = backward && want[k] == have[n - 1 - k];
  }
  return forward || backward;
}

class UbiquitinParameters : public CompletionRunTest {};

TEST_F(UbiquitinParameters, EveryTermHasAParameter) {
  completeUbiquitin();
  int nWarned = 0;
  for (const std::string& l : runLog()) {
    std::string u = l;
    for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (u.find("NOT FOUND") != std::string::npos || u.find("NOT FOND") != std::string::npos)
      if (++nWarned <= 5) ADD_FAILURE() << l;
  }
  EXPECT_EQ(nWarned, 0);
  const zx::Defgeom12& b = zx::defgeom12;
  ASSERT_EQ(b.nbond12, 1237);
  for (int k = 1; k <= b.nbond12; ++k) EXPECT_GT(b.bPar[2 * k - 1], 0.0f) << "bond " << k;  // default (0, 1.3)
  const zx::Defgeom123& a = zx::defgeom123;
  ASSERT_EQ(a.nTrip123, 2257);
  for (int k = 1; k <= a.nTrip123; ++k) EXPECT_GT(a.angPar[2 * k - 1], 0.0f) << "angle " << k;  // (0, -0.334)
  const zx::Defgeom1234& t = zx::defgeom1234;
  ASSERT_EQ(t.nQuar1234, 3293);
  for (int k = 1; k <= t.nQuar1234; ++k) EXPECT_GE(t.nTorsHarm[k], 1) << "torsion " << k;
  const zx::Defgeomimp1234& m = zx::defgeomimp1234;
  ASSERT_GT(m.nImp1234, 0);
  for (int k = 1; k <= m.nImp1234; ++k)  // default (40, 0): no record of the file has K = 40
    EXPECT_FALSE(m.impPar[2 * k - 1] == 40.0f && m.impPar[2 * k] == 0.0f) << "improper " << k;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) {
    EXPECT_NE(zx::pdbinfo3a.atomMass[i], 99.9f) << "atom " << i;
    EXPECT_GE(zx::pdbinfo3a.VDWtype[i], 1) << "atom " << i;
    EXPECT_LE(zx::pdbinfo3a.VDWtype[i], zx::vdwpar12ab.nVDWtype) << "atom " << i;
  }
}

// Bond and angle records of parm94.dat (/usr/share/BALL-1.5/Amber/parm94.dat, Debian package
// libball1.5-data): E = Kb (b - b0)^2 with Kb in kcal/mol/A^2, E = Kang (theta - A0)^2 with
// Kang in kcal/mol/rad^2 and A0 in degrees.
struct SourceBond {
  std::string t[2];
  double Kb, b0;
};
const SourceBond sourceBonds[] = {
    {{"CT", "HC"}, 340.0, 1.090}, {{"C", "O"}, 570.0, 1.229},  {{"C", "N"}, 490.0, 1.335},
    {{"CT", "CT"}, 310.0, 1.526}, {{"H", "N"}, 434.0, 1.010},  {{"CA", "CA"}, 469.0, 1.400},
    {{"C", "CT"}, 317.0, 1.522},  {{"CT", "N3"}, 367.0, 1.471}, {{"CT", "S"}, 227.0, 1.810},
    {{"HO", "OH"}, 553.0, 0.960},
};
struct SourceAngle {
  std::string t[3];
  double Kang, A0;
};
const SourceAngle sourceAngles[] = {
    {{"CT", "CT", "HC"}, 50.0, 109.50}, {{"C", "CT", "N"}, 63.0, 110.10}, {{"C", "N", "CT"}, 50.0, 121.90},
    {{"HC", "CT", "HC"}, 35.0, 109.50}, {{"N", "C", "O"}, 80.0, 122.90},  {{"CA", "CA", "CA"}, 63.0, 120.00},
    {{"CT", "CT", "CT"}, 40.0, 109.50}, {{"CT", "S", "CT"}, 62.0, 98.90}, {{"CT", "C", "O2"}, 70.0, 117.00},
    {{"CT", "N3", "H"}, 50.0, 109.50},
};

// Every bond and angle of the sampled type combinations holds the source's b0 and theta0, in
// the forms the kernels read: kb = Kb / b0^2 and b0; cos A0 and the cosine-harmonic constant
// fitted at 300 K, 1.192 / ((cos(A0 + d) - cos A0)^2 + (cos(A0 - d) - cos A0)^2) with
// d = sqrt(0.596 / (2 Kang)).
TEST_F(UbiquitinParameters, SampledTermsCarryTheSourceValues) {
  completeUbiquitin();
  const zx::Defgeom12& b = zx::defgeom12;
  for (const SourceBond& s : sourceBonds) {
    SCOPED_TRACE(s.t[0] + "-" + s.t[1]);
    int n = 0;
    for (int k = 1; k <= b.nbond12; ++k) {
      const std::string have[2] = {typeOf(b.bond12List12[2 * k - 1]), typeOf(b.bond12List12[2 * k])};
      if (!sameTypes(s.t, have, 2)) continue;
      ++n;
      EXPECT_NEAR(b.bPar[2 * k], s.b0, 1e-6) << "bond " << k;
      EXPECT_NEAR(b.bPar[2 * k - 1], s.Kb / (s.b0 * s.b0), 1e-5 * s.Kb) << "bond " << k;
    }
    EXPECT_GT(n, 0);
  }
  const zx::Defgeom123& a = zx::defgeom123;
  for (const SourceAngle& s : sourceAngles) {
    SCOPED_TRACE(s.t[0] + "-" + s.t[1] + "-" + s.t[2]);
    const double a0 = s.A0 * std::numbers::pi / 180.0, c0 = std::cos(a0), d = std::sqrt(0.596 / (2.0 * s.Kang));
    const double kgrom = 1.192 / (std::pow(std::cos(a0 + d) - c0, 2) + std::pow(std::cos(a0 - d) - c0, 2));
    int n = 0;
    for (int k = 1; k <= a.nTrip123; ++k) {
      const int* q = &a.trip123List[3 * k - 3];
      const std::string have[3] = {typeOf(q[1]), typeOf(q[2]), typeOf(q[3])};
      if (!sameTypes(s.t, have, 3)) continue;
      ++n;
      EXPECT_NEAR(std::acos(double(a.angPar[2 * k])) * 180.0 / std::numbers::pi, s.A0, 1e-3) << "angle " << k;
      EXPECT_NEAR(a.angPar[2 * k - 1], kgrom, 1e-4 * kgrom) << "angle " << k;
    }
    EXPECT_GT(n, 0);
  }
}

// OpenMM's parameters of each bond of our completed molecule
// (tests/data/model/1ubq_openmm_bondpar.txt, written by tools/openmm_bonded_counts.py
// --bond-params from the program's molAllAtXYZ.pdb of this input): every bond has the same
// b0 and Kb, and the bond energy of the run, E = sum (Kb / b0^2)/4 (r^2 - b0^2)^2, is the sum
// formed in double precision from OpenMM's values.
TEST_F(UbiquitinParameters, BondsEqualThoseOfOpenMM) {
  completeUbiquitin("$engCalc\n");
  using AtomKey = std::pair<int, std::string>;
  std::map<std::pair<AtomKey, AtomKey>, std::pair<double, double>> openmm;  // (b0, Kb)
  std::ifstream in(zxtest::testDataPath("model/1ubq_openmm_bondpar.txt"));
  std::string line, tag;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    AtomKey x, y;
    double b0 = 0, Kb = 0;
    if (s >> tag && tag == "BOND" && s >> x.first >> x.second >> y.first >> y.second >> b0 >> Kb) {
      openmm[{x, y}] = {b0, Kb};
      openmm[{y, x}] = {b0, Kb};
    }
  }
  const zx::Defgeom12& b = zx::defgeom12;
  ASSERT_EQ(int(openmm.size()), 2 * b.nbond12);
  double e = 0.0;
  for (int k = 1; k <= b.nbond12; ++k) {
    const int i = b.bond12List12[2 * k - 1], j = b.bond12List12[2 * k];
    const AtomKey x{zx::pdbinfo3a.resNumb[i], zx::pdbinfo2.atomName[i].str()};
    const AtomKey y{zx::pdbinfo3a.resNumb[j], zx::pdbinfo2.atomName[j].str()};
    const auto it = openmm.find({x, y});
    ASSERT_NE(it, openmm.end()) << "bond " << k << " " << x.second << " " << y.second << " of residue " << x.first;
    const auto [b0, Kb] = it->second;
    EXPECT_NEAR(b.bPar[2 * k], b0, 1e-5) << "bond " << k;
    EXPECT_NEAR(b.bPar[2 * k - 1], Kb / (b0 * b0), 1e-5 * Kb) << "bond " << k;
    double r2 = 0.0;
    for (int c = 1; c <= 3; ++c) {
      const double d = double(zx::at3(zx::pdbinfo4.atomXYZ, i)[c]) - double(zx::at3(zx::pdbinfo4.atomXYZ, j)[c]);
      r2 += d * d;
    }
    e += Kb / (b0 * b0) / 4.0 * (r2 - b0 * b0) * (r2 - b0 * b0);
  }
  EXPECT_GT(e, 500.0);
  EXPECT_NEAR(zx::enforcef1.eVbondDef, e, 1e-5 * e);
}

}  // namespace
