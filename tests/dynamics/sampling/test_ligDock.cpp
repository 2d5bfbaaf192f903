// The ligand orientation scan: the 24 orientations as rotations of the start pose about its
// centre, placed at the point; the scan on the two-residue fixture (two glycine-like units,
// the second one the ligand) with the system's force field and a one-stage protocol, from a
// fresh start and after plain dynamics; more protocol stages than the capacity.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "../../energy/peptidePair.h"
#include "../../run/runFixture.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/sampling/ligDock.h"
#include "dynamics/md/mdOutput.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "model/definitions/ligandSet.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"
#include "io/units.h"
#include "../mdRunFixture.h"

namespace {

using zx::at3;
using zx::liginfo03;
using zx::ligxyz;

// A ligand of n atoms 1..n with the start pose rel (n·3 values, centred) in the records.
void setLigandPose(const std::vector<float>& rel) {
  const int n = int(rel.size() / 3);
  zx::pdbinfo3a.natom = n;
  liginfo03.nAtomInLig = n;
  for (int m = 1; m <= n; ++m) {
    liginfo03.atomInLigList[m] = m;
    for (int c = 1; c <= 3; ++c) at3(ligxyz.atomLigXYZ0c, m)[c] = rel[size_t(3 * m - 4 + c)];
  }
}

double dist(const float* a, const float* b) {
  double s = 0.0;
  for (int c = 1; c <= 3; ++c) s += (double(a[c]) - double(b[c])) * (double(a[c]) - double(b[c]));
  return std::sqrt(s);
}

// Atoms 1-3 on the axes and atom 4 balancing them: the placed atoms 1-3 less the point are
// the columns of the rotation.
TEST(LigDockOrientations, ProperRotationsOfTheStartPoseAboutItsCentreAtThePoint) {
  zxtest::TempRunLog log;
  setLigandPose({1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -1, -1});
  const float point[4] = {0.0f, 10.0f, -3.5f, 2.25f};
  // The direction of the ligand's x axis for the six angle pairs at tet3 = 0.
  const int xTo[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}};
  for (int nOrient = 1; nOrient <= zx::nLigOrientMAX; ++nOrient) {
    SCOPED_TRACE(nOrient);
    float tet[4];
    zx::ligDockAngles(nOrient, tet);
    zx::placeLigandPose(tet, point);
    double R[3][3];
    for (int col = 0; col < 3; ++col)
      for (int row = 0; row < 3; ++row)
        R[row][col] = double(at3(ligxyz.atomLigXYZ, col + 1)[row + 1]) - double(point[row + 1]);
    const double det = R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
                       R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
                       R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
    EXPECT_NEAR(det, 1.0, 1e-5);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        double d = 0.0;
        for (int r = 0; r < 3; ++r) d += R[r][a] * R[r][b];
        EXPECT_NEAR(d, a == b ? 1.0 : 0.0, 1e-5) << a << b;
      }
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(at3(ligxyz.atomLigXYZ, 4)[r + 1], double(point[r + 1]) - (R[r][0] + R[r][1] + R[r][2]),
                  1e-5);
      if (nOrient % 4 == 1) {
        EXPECT_NEAR(R[r][0], xTo[nOrient / 4][r], 1e-6) << r;
      }
    }
    for (int m = 1; m <= 4; ++m)
      for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(at3(zx::pdbinfo4.atomXYZ, m)[c], at3(ligxyz.atomLigXYZ, m)[c]);
    if (nOrient == 1) {  // unrotated
      for (int m = 1; m <= 4; ++m)
        for (int c = 1; c <= 3; ++c)
          EXPECT_EQ(at3(ligxyz.atomLigXYZ, m)[c], at3(ligxyz.atomLigXYZ0c, m)[c] + point[c]);
    }
    if (nOrient == 24) {  // Rz(5π/2): a quarter turn about z, x to y
      const int want[3][3] = {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}};
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(R[r][c], want[r][c], 1e-6) << r << c;
    }
  }
}

// The pose of the two-residue fixture's second unit: every distance kept to 1e-4 Å in every
// orientation; a ligand of one atom sits at the point in all of them.
TEST(LigDockOrientations, DistancesKeptAndOneAtomAtThePoint) {
  zxtest::TempRunLog log;
  zxtest::setPeptidePair();
  const int n = 5;
  std::vector<float> rel;
  float cnt[4] = {0, 0, 0, 0};
  for (int i = 6; i <= 10; ++i)
    for (int c = 1; c <= 3; ++c) cnt[c] += at3(zx::pdbinfo4.atomXYZ, i)[c] / float(n);
  for (int i = 6; i <= 10; ++i)
    for (int c = 1; c <= 3; ++c) rel.push_back(at3(zx::pdbinfo4.atomXYZ, i)[c] - cnt[c]);
  const float point[4] = {0.0f, 25.0f, -40.0f, 7.5f};
  setLigandPose(rel);
  for (int nOrient = 1; nOrient <= zx::nLigOrientMAX; ++nOrient) {
    float tet[4];
    zx::ligDockAngles(nOrient, tet);
    zx::placeLigandPose(tet, point);
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b)
        EXPECT_NEAR(dist(at3(ligxyz.atomLigXYZ, a), at3(ligxyz.atomLigXYZ, b)),
                    dist(at3(ligxyz.atomLigXYZ0c, a), at3(ligxyz.atomLigXYZ0c, b)), 1e-4)
            << nOrient << " " << a << "-" << b;
  }
  setLigandPose({0, 0, 0});
  for (int nOrient = 1; nOrient <= zx::nLigOrientMAX; ++nOrient) {
    float tet[4];
    zx::ligDockAngles(nOrient, tet);
    zx::placeLigandPose(tet, point);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(at3(zx::pdbinfo4.atomXYZ, 1)[c], point[c]) << nOrient;
  }
}

// The two-residue fixture with the system's force field linked into the dynamics, masses,
// the second unit as the ligand (residue name "LIG"), a one-stage protocol of 10 steps to
// 100 K and output every 10 steps; the stages linked before are restored at the end.
class LigDockScan : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = zx::mdStartStages();
    run_ = zx::mdRunStages();
    dir_.emplace();
    zxtest::setPeptidePair();
    const float mass[5] = {14.01f, 1.008f, 12.01f, 12.01f, 16.0f};
    for (int i = 1; i <= 10; ++i) {
      zx::pdbinfo3a.atomMass[i] = mass[(i - 1) % 5];
      zx::pdbinfo3a.atomCharge0[i] = zx::pdbinfo3a.atomCharge[i];
      if (i > 5) zx::pdbinfo2.resName[i] = "LIG";
    }
    dir_->write("ligRes.inp", "LIGRES   2   2\n");
    zx::readLigInf("./ligRes.inp", zx::nLigMAX, liginfo03.nLig, liginfo03.resEndLig);
    zx::initLigAtList();
    zx::initLigFlag1234();
    zx::option_par.OPT_LigRes = 1;
    zx::saprot.nSAstep = 1;
    zx::saprot.nSAparMX = zx::nSAparMX;
    const float stage[6] = {0.0f, 10.0f, 100.0f, 1.0f, 1.0f, 1.0f};
    for (int p = 1; p <= 5; ++p) zx::saprot.SAprotcol[1][p] = stage[p];
    zxtest::setRunParameters(10, 10);
    zx::linkSystemForceStages();
    // The point: 4 Å from the ligand's own centre, away from the first unit.
    for (int c = 1; c <= 3; ++c) point_[c] = zx::ligxyzcg.ligCnt[c] + (c == 2 ? -4.0f : 0.0f);
  }
  void TearDown() override {
    dir_.reset();
    zx::setMdStartStages(start_);
    zx::setMdRunStages(run_);
  }

  // The ligand's centre in the dynamics coordinates, its distance from the point.
  double ligandOffPoint() const {
    double c[3] = {0, 0, 0};
    for (int m = 1; m <= 5; ++m)
      for (int k = 0; k < 3; ++k) c[k] += double(at3(zx::mdatxyz.atomXYZmd, m + 5)[k + 1]) / 5.0;
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) d2 += (c[k] - double(point_[k + 1])) * (c[k] - double(point_[k + 1]));
    return std::sqrt(d2);
  }

  // The records of the result file and the pose files.
  void expectScanFiles() {
    const std::vector<std::string> res = zxtest::linesOf(dir_->read("voVOLigOrEng.res"));
    ASSERT_EQ(res.size(), 24u * 15u);
    const char* const labels[13] = {"eVbondDefLG:", "eVangDefLG :", "eImpDefLG  :", "eTorsDefLG :",
                                    "engVDWR1LG :", "engCOULR1LG:", "engCOULR2LG:", "restr1EngLG:",
                                    "eRstHW1MLLG:", "eGeoDefLG  :", "engCOULLG  :", "engSolvLG  :",
                                    "engPOTENTLG:"};
    for (int b = 0; b < 24; ++b) {
      SCOPED_TRACE(b + 1);
      const std::string* r = res.data() + 15 * b;
      EXPECT_EQ(r[0], zx::formatRec("(a5,a17,i4)", "", "$ENELIG: nOrient:", b + 1));
      for (int k = 0; k < 13; ++k) EXPECT_EQ(r[k + 1].substr(0, 12), labels[k]);
      EXPECT_GT(std::stod(r[1].substr(12)), 0.0);   // the ligand's bonds, stretched by the bath
      EXPECT_LT(std::stod(r[5].substr(12)), 0.0);   // its van der Waals energy with the first unit
      EXPECT_EQ(r[14], "ENDLIG");
      const std::string pose = zx::numberedPdbName("voVOLigOr.pdb", b + 1, "nRecLig");
      ASSERT_TRUE(zx::fileExists(pose));
      int nAtom = 0;
      for (const std::string& l : zxtest::linesOf(dir_->read(pose)))
        if (l.rfind("ATOM", 0) == 0) {
          ++nAtom;
          EXPECT_EQ(l.substr(17, 3), "LIG");
        }
      EXPECT_EQ(nAtom, 5);
    }
    EXPECT_FALSE(zx::fileExists("voVOLigOr0025.pdb"));
    EXPECT_EQ(res[24 * 15 - 2], zx::formatRec("(a12,f14.5)", "engPOTENTLG:", zx::mdlig01.e.engPOTENTLG));
  }

  std::optional<zxtest::RunDir> dir_;
  float point_[4] = {0, 0, 0, 0};
  zx::MdStartStages start_;
  zx::MdRunStages run_;
};

TEST_F(LigDockScan, FreshStartAtEveryOrientation) {
  zx::option_par.OPT_doZOvu = 0;
  zx::runLigDock01(point_);
  expectScanFiles();
  EXPECT_LT(ligandOffPoint(), 0.3);  // the last pose annealed 11 steps from the point
  // Orientation 1 on the run log: the start pose, unrotated, at the point.
  const std::vector<std::string> log = zxtest::linesOf(dir_->log());
  size_t k = 0;
  while (k < log.size() && log[k] != "runLigDock01: ligStartXYZ: nOrient: 1") ++k;
  ASSERT_LT(k + 7, log.size());
  EXPECT_EQ(log[k + 1], "              ixz,iz2: 1 1 tet(1,2,3): 0 0 0");
  for (int m = 1; m <= 5; ++m) {
    const std::string& l = log[k + 1 + size_t(m)];
    EXPECT_EQ(l.substr(0, 26), zx::formatRec("(A6,1X,I4,2X,A4,A4,A1,I4)", "ATOM  ", m + 5,
                                             zx::pdbinfo2.atomName[m + 5], zx::pdbinfo2.resName[m + 5],
                                             zx::pdbinfo2.atomChain[m + 5], 2));
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(std::stod(l.substr(size_t(22 + 8 * c), 8)), at3(ligxyz.atomLigXYZ0c, m)[c] + point_[c], 6e-4);
  }
  EXPECT_EQ(zx::mdrungv.bathMDTemp, 100.0f);
}

// After plain dynamics the annealing goes on from the dynamics coordinates: the placed pose
// enters them, and the energy trajectory, open all along, gets every stage's records.
TEST_F(LigDockScan, AfterPlainDynamicsThePoseEntersTheDynamics) {
  zx::option_par.OPT_doZOvu = 1;
  zx::initMDStart(50.0f);
  zxtest::callMdRun(50.0f, 50.0f);
  zx::runLigDock01(point_);
  expectScanFiles();
  EXPECT_LT(ligandOffPoint(), 0.3);
  const std::string tra = dir_->read("engMd.tra");
  int nLig = 0;
  for (size_t at = tra.find("$ENGLIG:"); at != std::string::npos; at = tra.find("$ENGLIG:", at + 1)) ++nLig;
  EXPECT_EQ(nLig, 1 + 24);
}

TEST_F(LigDockScan, MoreStagesThanTheCapacityStopTheScan) {
  zx::saprot.nSAstep = zx::nSAstepMAX + 1;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::runLigDock01(point_); }), zx::exitFatal);
  EXPECT_TRUE(zxtest::hasLine(zxtest::linesOf(dir_->log()), "ERROR!!: nSAstep .gt. nSAstepMAX!!"));
  EXPECT_FALSE(zx::fileExists("voVOLigOr0001.pdb"));
}

}  // namespace
