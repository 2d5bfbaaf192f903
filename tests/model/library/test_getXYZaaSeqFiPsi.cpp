// Fragment builder: requested backbone angles, L-chirality at CA, peptide bonds, the capping
// dummies; on the fixture and on the real library. Random backbone angle pairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "../dataHome.h"
#include "../geometry.h"
#include "model/library/getXYZaaSeqFiPsi.h"

namespace {

using namespace zx;
using zxtest::angleDiff;
using zxtest::dihedral;
using zxtest::distance;

using zxtest::fixtureHome;
using zxtest::sourceDir;
constexpr int natMX = atomMAX;  // the readers may fill the output arrays up to atomMAX

struct Fragment {
  Text<4> resNames[20];
  float fiPsi[2 * 20 + 5] = {};
  int nat = 0;
  float xyz[3 * natMX + 1];
  float charge[natMX + 1];
  Text<4> names[natMX + 1];
  Text<2> ffTypes[natMX + 1];
  int startAtInRes[20];
  Conn5 conn[natMX + 1];
  int n = 0;

  void build(const std::string& home, const std::vector<std::string>& seq) {
    n = int(seq.size());
    for (int r = 1; r <= n; ++r) resNames[r] = Text<4>(seq[size_t(r - 1)]);
    zxtest::useDataHome(home);
    getXYZaaSeqFiPsi(n, resNames, fiPsi, nat, xyz, charge, names, ffTypes, startAtInRes, conn);
  }
  // Atom `name` of residue r (1..n+1; residue n+1 holds the cap's dummies N, CA, C).
  int atom(int r, const char* name) const {
    if (r == n + 1) {
      const int k = std::string(name) == "N" ? 0 : std::string(name) == "CA" ? 1 : 2;
      return startAtInRes[n + 1] + k;
    }
    const int last = startAtInRes[r + 1] - 1;
    for (int a = startAtInRes[r]; a <= last; ++a)
      if (names[a] == name) return a;
    ADD_FAILURE() << "no atom " << name << " in residue " << r;
    return 1;
  }
  const float* at(int a) const { return at3(xyz, a); }
  double phi(int r) const {
    const int cPrev = r == 1 ? 3 : atom(r - 1, "C");  // dummy 3 stands for the C before residue 1
    return dihedral(at(cPrev), at(atom(r, "N")), at(atom(r, "CA")), at(atom(r, "C")));
  }
  double psi(int r) const {
    return dihedral(at(atom(r, "N")), at(atom(r, "CA")), at(atom(r, "C")), at(atom(r + 1, "N")));
  }
  // (N - CA) . ((C - CA) x (CB - CA)) > 0 for an L residue
  double chirality(int r) const {
    using namespace zxtest;
    const V3 ca = v3(at(atom(r, "CA")));
    return dot(v3(at(atom(r, "N"))) - ca, cross(v3(at(atom(r, "C"))) - ca, v3(at(atom(r, "CB"))) - ca));
  }
};

void expectBackbone(const Fragment& f, const std::vector<std::string>& seq) {
  for (int r = 1; r <= f.n; ++r) {
    SCOPED_TRACE("residue " + std::to_string(r) + " " + seq[size_t(r - 1)]);
    if (seq[size_t(r - 1)] != "PRO") {  // the ring of PRO does not follow the CB torsion
      EXPECT_NEAR(angleDiff(f.phi(r), f.fiPsi[2 * r + 1]), 0.0, 1e-2);
      if (seq[size_t(r - 1)] != "GLY") {
        EXPECT_GT(f.chirality(r), 1.5);
      }
    }
    EXPECT_NEAR(angleDiff(f.psi(r), f.fiPsi[2 * r + 2]), 0.0, 1e-2);
    EXPECT_NEAR(distance(f.at(f.atom(r, "C")), f.at(f.atom(r + 1, "N"))), 1.33, 0.02);
    EXPECT_GT(std::fabs(dihedral(f.at(f.atom(r, "CA")), f.at(f.atom(r, "C")), f.at(f.atom(r + 1, "N")),
                                 f.at(f.atom(r + 1, "CA")))),
              170.0);  // trans peptide (175.2 before a proline)
  }
}

TEST(GetXYZaaSeqFiPsi, FixtureTripeptideHasTheRequestedAngles) {
  zxtest::RunDir log;
  static Fragment f;
  const float angles[] = {0, 0, 150, -60, -45, -120, 130, -75, 145, -90, 0};  // elements 1..10
  for (int k = 1; k <= 10; ++k) f.fiPsi[k] = angles[k];
  const std::vector<std::string> seq{"ALA", "GLY", "ALA"};
  f.build(fixtureHome, seq);
  ASSERT_EQ(f.nat, 13 + 7 + 10 + 3);
  EXPECT_EQ(f.resNames[4], "GLY");
  EXPECT_EQ(f.startAtInRes[1], 1);
  EXPECT_EQ(f.startAtInRes[2], 14);
  EXPECT_EQ(f.startAtInRes[4], 31);
  expectBackbone(f, seq);
  // psi before the first residue: the three start dummies stand for N, CA, C
  EXPECT_NEAR(angleDiff(dihedral(f.at(1), f.at(2), f.at(3), f.at(4)), 150.0), 0.0, 1e-2);
  EXPECT_EQ(f.names[1], "DUMM");
  EXPECT_EQ(f.names[4], "N");
  EXPECT_EQ(f.ffTypes[6], "CT");
  EXPECT_FLOAT_EQ(f.charge[4], -0.4157f);
  for (int a = 31; a <= 33; ++a) {
    EXPECT_EQ(f.names[a], "DUMM");
    EXPECT_EQ(f.ffTypes[a], "DU");
  }
  // the cap's C on the cap's CA, CA on N, N on the last C
  EXPECT_EQ(f.conn[33][2], 32);
  EXPECT_EQ(f.conn[32][2], 31);
  EXPECT_EQ(f.conn[31][2], f.atom(3, "C"));
  EXPECT_NEAR(distance(f.at(32), f.at(33)), 1.522, 1e-4);
  EXPECT_NE(log.log().find("getXYZaaSeqFiPsi : read Files: "), std::string::npos);
}

TEST(GetXYZaaSeqFiPsi, RealLibraryTripeptides) {
  zxtest::RunDir log;
  static Fragment f;
  const std::vector<std::vector<std::string>> seqs{
      {"ALA", "GLY", "SER"}, {"PHE", "LYS", "TRP"}, {"VAL", "PRO", "HIE"}, {"ARG", "ASP", "CYS"}, {"MET", "GLN", "TYR"}};
  int seed = 12345;
  for (const auto& seq : seqs) {
    SCOPED_TRACE(seq[0] + "-" + seq[1] + "-" + seq[2]);
    getFiPsi01(3, f.fiPsi, seed);
    f.build(sourceDir, seq);
    expectBackbone(f, seq);
  }
  {  // extended chain, as heavy-atom completion builds it
    for (int k = 1; k <= 10; ++k) f.fiPsi[k] = 180.0f;
    const std::vector<std::string> seq{"LEU", "ILE", "THR"};
    f.build(sourceDir, seq);
    expectBackbone(f, seq);
  }
}

TEST(GetFiPsi01, DrawsPairsFromTheTable) {
  zxtest::RunDir log;
  float fiPsi[2 * 30 + 5];
  int seed = 0;
  getFiPsi01(1, fiPsi, seed);
  // seed 0: x = 0, 0.3141582, 0.4051986 -> table entries 1, 4, 5; phi of pair 1 is 0
  const float expected[] = {0, 0, 120, -60, -60, -90, -30};
  for (int k = 1; k <= 6; ++k) EXPECT_FLOAT_EQ(fiPsi[k], expected[k]) << k;
  getFiPsi01(28, fiPsi, seed);
  for (int i = 2; i <= 30; ++i) {
    const float phi = fiPsi[2 * i - 1], psi = fiPsi[2 * i];
    EXPECT_TRUE(phi == -120 || phi == -90 || phi == -60) << i;
    EXPECT_TRUE(psi >= -60 && psi <= 150) << i;
  }
}

}  // namespace
