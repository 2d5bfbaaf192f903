#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdOutput.h"
#include "dynamics/md/mdStepClock.h"
#include "dynamics/md/mdRun.h"
#include "energy/engOptFunct.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/stop.h"
#include "io/units.h"
#include "../mdFragment.h"
#include "../mdRunFixture.h"
#include "../../run/runFixture.h"
#include "../../testutil/testState.h"

namespace {

using zx::at3;

// Atoms in chains of two, all but the first waters; energies and velocities of known values.
void loadOutputFixture(int natom = 4) {
  zxtest::loadFragment(zxtest::freeAtoms(natom, {12.0f, 1.008f}));
  zxtest::nameFragment(2, 1, natom / 2 - 1);
  for (int i = 1; i <= natom; ++i)
    for (int c = 1; c <= 3; ++c) {
      at3(zx::mdatxyz.atomXYZmd, i)[c] = at3(zx::pdbinfo4.atomXYZ, i)[c] - 0.0004f * float(c);
      at3(zx::mdatvel.atomVel, i)[c] = 0.125f * float(i) - 0.5f * float(c);
      at3(zx::mdatvel.atomVelm, i)[c] = -at3(zx::mdatvel.atomVel, i)[c];
    }
  zx::Enforcef1& f1 = zx::enforcef1;
  f1.eVbondDef = 1.5f;
  f1.eVangDef = 2.25f;
  f1.eImpDef = 0.125f;
  f1.eTorsDef = 3.0f;
  f1.engVDWR1 = -10.5f;
  f1.engHb128 = -2.0f;
  f1.engCOULR1 = -20.25f;
  zx::enforcef2.engCOULR2 = -1.75f;
  f1.eRstH1At = 0.5f;
  f1.eRstHW1ML = 0.25f;
  f1.eRstH2At = 0.0625f;
  zx::compef02.eCompcEng = 0.375f;
  zx::mdslow01.eSolvGS = -5.5f;
  zx::enforcef03.eSolvTot = -5.5f;
  zx::Enforceft& ft = zx::enforceft;
  ft.eGeoRst = 1.1875f;
  ft.eGeoDef = 6.875f;
  ft.eCOUL = -22.0f;
  ft.ePOTENT = -33.125f;
  ft.kinEng = 12.0f;
  ft.tempT0 = 301.5f;
  ft.engTotal = -21.125f;
  zx::filedat10.nRecPdb = 2;
}

const char* const engRecordGolden =
    "$ENERGY:\n"
    "#nstep:        130       0.130 (ps)  tgT(K):   300.0\n"
    "eVbondDef:       1.50000\n"
    "eVangDef :       2.25000\n"
    "eImpDef  :       0.12500\n"
    "eTorsDef :       3.00000\n"
    "engVDWR1 :     -10.50000\n"
    "engHb128 :      -2.00000\n"
    "engCOULR1:     -20.25000\n"
    "engCOULR2:      -1.75000\n"
    "eRstH1At :       0.50000\n"
    "eRstHW1RS:       0.03125\n"
    "eRstHW1ML:       0.25000\n"
    "eRstH2At :       0.06250\n"
    "eCompcEng:       0.37500\n"
    "eGeoRst  :       1.18750\n"
    "eGeoDef  :       6.87500\n"
    "eCOUL    :     -22.00000\n"
    "eSolvGS  :      -5.50000\n"
    "eSolvCav :       0.00000\n"
    "eSolvWbr :       0.00000\n"
    "eSolvGBp :       0.00000\n"
    "eSolvTot :      -5.50000\n"
    "ePOTENT  :     -33.12500\n"
    "kinEng   :      12.00000\n"
    "Temp(K)  :     301.50000\n"
    "lambTR   :       0.99750\n"
    "engTotal :     -21.12500\n"
    "$END\n";

const char* const fileEnergyGolden =
    "$ENERGY:   :Kcal\n"
    "eVbondDef:       1.50000\n"
    "eVangDef :       2.25000\n"
    "eImpDef  :       0.12500\n"
    "eTorsDef :       3.00000\n"
    "engVDWR1 :     -10.50000\n"
    "engHbHxY :      -2.00000\n"
    "eCOULR1  :     -20.25000\n"
    "eCOULR2  :      -1.75000\n"
    "eRstHA1  :       0.50000\n"
    "eRstHW1RS:       0.03125\n"
    "eRstHW1ML:       0.25000\n"
    "eRstHA2  :       0.06250\n"
    "eCompcEng:       0.37500\n"
    "eGeoDef  :       6.87500\n"
    "eCOUL    :     -22.00000\n"
    "eSolvGS  :      -5.50000\n"
    "eSolvCav :       0.00000\n"
    "eGBnPolz :       0.00000\n"
    "eWatBridg:       0.00000\n"
    "eSolvTot :      -5.50000\n"
    "engPOTENT:     -33.12500\n"
    "kinEng   :      12.00000\n"
    "Temp(K)  :     301.50000\n"
    "engTotal :     -21.12500\n";

zx::MdOutValues outValues() {
  zx::MdOutValues v;
  v.dt = 0.001f;
  v.tempTarget = 300.0f;
  v.lambTR = 0.9975f;
  v.eRstHW1RS = 0.03125f;
  return v;
}

// The output fixture with both trajectories open, on xyz.tra and eng.tra.
void openTrajectoryFixture() {
  loadOutputFixture();
  zxtest::setRunParameters(10, 10);
  zx::option_par.OPT_mdXYZtra = 1;
  zx::openUnit(zx::kanal05.kanalXYZtra, "xyz.tra", "replace");
  zx::openUnit(zx::kanal05.kanalEngtra, "eng.tra", "replace");
}

TEST(MdOutput, TrajectoryAndEnergyRecordsOfOneOutputStep) {
  zxtest::RunDir run;
  openTrajectoryFixture();
  zx::writeEngTraHeader(250.0f, 1);
  zx::writeMdOutputStep(30, 130, outValues());
  EXPECT_EQ(run.read("eng.tra"),
            std::string("$ENERGY:\n#NTV ansamble TempTarget(K):    250.00\n") + engRecordGolden);
  EXPECT_EQ(run.read("xyz.tra"),
            "$XYZTRA\n"
            "$nstep:        130         0.130 (ps)\n"
            "#   x      y        z       x       y       z        x       y       z\n"
            "   3.000   0.499  -0.251   6.000   0.999  -0.501   9.000  -0.001  -0.751\n"
            "  12.000   0.499  -1.001\n"
            "END \n"
            "$VELTRA\n"
            "#nstep:        130         0.130 (ps)\n"
            "#   x      y        z       x       y       z        x       y       z\n"
            "   0.375   0.875   1.375   0.250   0.750   1.250   0.125   0.625   1.125\n"
            "   0.000   0.500   1.000\n"
            "END \n");
  EXPECT_EQ(zx::filedat10.nRecPdb, 3);
  EXPECT_NE(run.log().find("mdRunE:nts,Tmd(K),ePot,eDef,eVDW,eCL,eSol,eRstA1,eRstM1:        130"
                           "   301.5   -33.1     6.9   -10.5   -22.0    -5.5    0.5    0.2"),
            std::string::npos);
  EXPECT_NE(run.out().find(" mdSnap :  3 is wrote ..."), std::string::npos);
}

// Beside the status record of each snapshot, a progress line on standard output: the step of
// the call's total, the run's time, temperature, ePOTENT, the wall rate and the time left at
// that rate (30 steps of 1 fs in 1 s: 2.6 ns/day, 70 steps left take 2.3 s).
TEST(MdOutput, ProgressLineBesideTheSnapshotRecord) {
  zxtest::RunDir run;
  openTrajectoryFixture();
  zx::MdOutValues v = outValues();
  v.nstepCall = 100;
  v.wallStart = zx::wallSeconds() - 1.0;
  zx::writeMdOutputStep(30, 130, v);
  const std::vector<std::string> out = zxtest::linesOf(run.out());
  ASSERT_GE(out.size(), 2u);
  EXPECT_NE(out[out.size() - 2].find(" mdSnap :  3 is wrote ..."), std::string::npos);
  char want[160];
  std::snprintf(want, sizeof want, "mdRun: step 30/100  0.130 ps  T 301.5 K  ePOTENT %.2f kcal/mol  "
                "2.6 ns/day (wall)  left 0:00:02", double(zx::enforceft.ePOTENT));
  EXPECT_EQ(out.back(), want);
}

// The time left at the pace so far, as h:mm:ss; "-" before the first step or past the total.
TEST(MdOutput, TimeLeftAtThePaceSoFar) {
  const struct {
    long long done, total;
    double wall;
    const char* left;
  } cases[] = {{100, 1000, 1.0, "0:00:09"},     {500, 1000, 3600.0, "1:00:00"},
               {1, 100001, 0.5, "13:53:20"},    {1000, 1000, 5.0, "0:00:00"},
               {0, 1000, 1.0, "-"},             {10, 5, 1.0, "-"}};
  for (const auto& c : cases) EXPECT_EQ(zx::timeLeftText(c.done, c.total, c.wall), c.left) << c.done;
}

TEST(MdOutput, EnergyTrajectoryHeaderOfEachEnsemble) {
  zxtest::RunDir run;
  zx::openUnit(zx::kanal05.kanalEngtra, "eng.tra", "replace");
  zx::writeEngTraHeader(250.0f, 0);
  zx::writeEngTraHeader(250.0f, 2);
  EXPECT_EQ(run.read("eng.tra"),
            "$ENERGY:\n#NEV ansamble TempInitial(K):   250.00\n"
            " #ENV ansamble TempRInit(K):    250.00\n"
            "$ENERGY:\n #ENV ansamble TempRInit(K):    250.00\n");
}

TEST(MdOutput, NumberedSnapshotFile) {
  zxtest::RunDir run;
  loadOutputFixture();
  zxtest::setRunParameters(10, 10);
  zx::openUnit(zx::kanal05.kanalEngtra, "eng.tra", "replace");
  zx::pdbinfo2.atomName[2] = "HD11";  // a four-character name takes columns 13-16
  zx::writeMdOutputStep(30, 130, outValues());
  EXPECT_EQ(run.read("molMdRes0003.pdb"),
            std::string("REMARK: Md result : MdTime(ps):       0.1300\n"
                        "$nstep:         130\n"
                        "$nRecPDB:      3\n") +
                fileEnergyGolden +
                "REMARK: PDB:\n"
                "ATOM      1  N   ALA A   1       3.000   0.499  -0.251        0.10000        N\n"
                "ATOM      2 HD11 ALA A   1       6.000   0.999  -0.501        0.20000        H\n"
                "TER       2\n"
                "ATOM      3  OW  HOH B   2       9.000  -0.001  -0.751        0.30000        O\n"
                "ATOM      4  HW  HOH B   2      12.000   0.499  -1.001        0.40000        H\n"
                "TER       4\n"
                "END   \n");
}

// Chains that end in a water get no TER record, except the last chain. The velocities are
// the half step the next step starts from (atomVelm).
TEST(MdOutput, FinalStructureFileWithVelocitiesAndAverages) {
  zxtest::RunDir run;
  loadOutputFixture(6);  // chains A, B (water), C (water, the last)
  zxtest::setRunParameters(10, 10);
  zx::engtra01.nSnap = 2;
  zx::engtra03.eVDWR1TraAv = -10.0f;
  zx::engtra03.tempT0traSd = 4.5f;
  zx::writeMdFinalFile(100, 101, 231, outValues());
  EXPECT_EQ(run.read("molMdFin.pdb"),
            std::string("REMARK: Md result Tuvrak03:ntimeMX:        100 MdTime(ps):       0.2310\n"
                        "$nstep:         231\n"
                        "$nRecPDB:      2\n") +
                fileEnergyGolden +
                "- - - - - - - - - - - - - - - \n"
                "AVERAGE over nSnap:       2\n"
                "eVDWR1TraAv        -10.00000\n"
                "eVDWR1TraSd          0.00000\n"
                "eCOULTraAv           0.00000\n"
                "eCOULTraSd           0.00000\n"
                " eHBHxY128TraAv :       0.00000\n"
                " eHBHxY128TraSd :       0.00000\n"
                "eSolvTotAv           0.00000\n"
                "eSolvTotSd           0.00000\n"
                "engPOTTraAv          0.00000\n"
                "engPOTTraSd          0.00000\n"
                "tempT0traAv          0.00000\n"
                "tempT0traSd          4.50000\n"
                "REMARK: PDB:\n"
                "ATOM      1  N   ALA A   1       3.000   0.499  -0.251    0.375   0.875   1.375\n"
                "ATOM      2  CA  ALA A   1       6.000   0.999  -0.501    0.250   0.750   1.250\n"
                "TER       2\n"
                "ATOM      3  OW  HOH B   2       9.000  -0.001  -0.751    0.125   0.625   1.125\n"
                "ATOM      4  HW  HOH B   2      12.000   0.499  -1.001    0.000   0.500   1.000\n"
                "ATOM      5  OW  HOH C   3      15.000   0.999  -0.001   -0.125   0.375   0.875\n"
                "ATOM      6  HW  HOH C   3      18.000  -0.001  -0.251   -0.250   0.250   0.750\n"
                "TER       6\n"
                "END   \n");

  // With no snapshot stored the averages are not written.
  zx::engtra01.nSnap = 0;
  zx::writeMdFinalFile(100, 101, 231, outValues());
  const std::string fin = run.read("molMdFin.pdb");
  EXPECT_NE(fin.find("AVERAGE over nSnap:       0\nREMARK: PDB:\n"), std::string::npos);
}

// Atom 10000, the last the tables hold (a water shell can fill them), is written as its
// number in columns 7-11 of the snapshot, final and energy files and of their TER and END
// records, not as stars; every column from 12 on stays where it is for any atom number.
TEST(MdOutput, AtomTenThousandWrittenAsItsNumber) {
  zxtest::RunDir run;
  loadOutputFixture();
  zxtest::setRunParameters(10, 10);
  zx::openUnit(zx::kanal05.kanalEngtra, "eng.tra", "replace");
  zx::filedat06.pdbOptimFile = "./molEnOpt.pdb";
  zx::pdbinfo3a.atomNumb[4] = 10000;
  zx::writeMdOutputStep(30, 130, outValues());
  zx::writeMdFinalFile(100, 101, 231, outValues());
  const int unit = 44;
  zx::openUnit(unit, "ter.pdb", "replace");
  const int stop = zx::pdbinfo3e.stopAtInCha[1];
  zx::pdbinfo3e.stopAtInCha[1] = 10000;  // a chain that ends at atom 10000
  zx::writePdbTer(unit, 1);
  zx::pdbinfo3e.stopAtInCha[1] = stop;
  zx::closeUnit(unit);
  zx::pdbinfo3a.natom = 10000;  // the END record of the energy file names the atom count
  zx::writeEnergyFile(0.0f, 0.0f);
  const auto lineOf = [&](const std::string& file, const std::string& start) {
    const std::string text = run.read(file);
    const size_t at = text.find("\n" + start);
    return at == std::string::npos ? std::string() : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  };
  EXPECT_EQ(lineOf("molMdRes0003.pdb", "ATOM  10000"),
            "ATOM  10000  HW  HOH B   2      12.000   0.499  -1.001        0.40000        H");
  EXPECT_EQ(lineOf("molMdFin.pdb", "ATOM  10000"),
            "ATOM  10000  HW  HOH B   2      12.000   0.499  -1.001    0.000   0.500   1.000");
  EXPECT_EQ(lineOf("molEnOpt.pdb", "ATOM  10000").substr(0, 30), "ATOM  10000  HW  HOH B   2    ");
  EXPECT_EQ(run.read("ter.pdb"), "TER   10000\n");
  EXPECT_EQ(lineOf("molEnOpt.pdb", "END"), "END   10000");
  for (const char* file : {"molMdRes0003.pdb", "molMdFin.pdb", "molEnOpt.pdb"})
    EXPECT_EQ(run.read(file).find('*'), std::string::npos) << file;
}

// Step counts of 10 000 and more, up to the longest run the keywords allow (100 000 001 steps
// of 5 fs after a restart offset): every step field keeps a blank after its label and reads
// back as the count, no time field overflows, and the restart reader takes the final
// file's count.
TEST(MdOutput, StepFieldsHoldEveryStepCount) {
  struct Case {
    int nstep, nstepGlobal, ntimeMX;
  };
  for (const Case c : {Case{10000, 50000, 49999}, Case{100000001, 200000002, 100000000}}) {
    zxtest::RunDir run;
    openTrajectoryFixture();
    zx::MdOutValues v = outValues();
    v.dt = 0.005f;
    zx::writeMdOutputStep(c.nstep, c.nstepGlobal, v);
    zx::writeMdFinalFile(c.ntimeMX, c.nstep, c.nstepGlobal, v);
    zx::closeUnit(zx::kanal05.kanalXYZtra);
    zx::closeUnit(zx::kanal05.kanalEngtra);
    // The number after `label` in the first line of `text` that begins with it.
    auto stepAfter = [](const std::string& text, const std::string& label) -> long {
      std::istringstream in(text);
      for (std::string line; std::getline(in, line);) {
        if (line.rfind(label, 0) != 0) continue;
        EXPECT_EQ(line.find('*'), std::string::npos) << line;
        EXPECT_EQ(line[label.size()], ' ') << line;
        return std::stol(line.substr(label.size()));
      }
      return -1;
    };
    const std::string eng = run.read("eng.tra"), xyz = run.read("xyz.tra");
    const std::string snap = run.read("molMdRes0003.pdb");
    const std::string fin = run.read("molMdFin.pdb"), log = run.log();
    EXPECT_EQ(stepAfter(eng, "#nstep:"), c.nstepGlobal);
    EXPECT_EQ(stepAfter(xyz, "$nstep:"), c.nstepGlobal);
    EXPECT_EQ(stepAfter(xyz, "#nstep:"), c.nstepGlobal);  // the run's count, as "$nstep:"
    EXPECT_EQ(stepAfter(snap, "$nstep:"), c.nstepGlobal);
    EXPECT_EQ(stepAfter(fin, "$nstep:"), c.nstepGlobal);
    EXPECT_EQ(stepAfter(fin, "REMARK: Md result Tuvrak03:ntimeMX:"), c.ntimeMX);
    EXPECT_EQ(stepAfter(log, "mdRunE:nts,Tmd(K),ePot,eDef,eVDW,eCL,eSol,eRstA1,eRstM1:"),
              c.nstepGlobal);
    for (const std::string* text : {&eng, &xyz, &snap, &fin})  // times and steps in full
      EXPECT_EQ(text->find("**"), std::string::npos) << *text;
    std::vector<float> x(size_t(3 * zx::atomMAX + 1)), vel(x);
    int nRec = 0, nstepTotal = 0;
    zx::readPDBxyzV01("./molMdFin.pdb", zx::pdbinfo3a.natom, x.data(), vel.data(), nRec,
                      nstepTotal);
    EXPECT_EQ(nstepTotal, c.nstepGlobal);
  }
}

}  // namespace
