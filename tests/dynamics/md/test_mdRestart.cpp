#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdOutput.h"
#include "dynamics/md/mdRun.h"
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
#include "../../testutil/testState.h"

namespace {

using zx::at3;

// A dynamics call of the dipeptide that writes snapshots 1..3 and the final file.
void firstCall(const zxtest::MdFragment& frag) {
  zxtest::loadFragment(frag);
  zxtest::nameFragment(15, 1);
  zxtest::setRunParameters(29, 10);
  zx::filedat03.mdRestXYZVfile = "./molMdFin.pdb";
  zx::initMDStart(300.0f);
  zxtest::callMdRun(300.0f, 300.0f);
}

// The final file read back gives the state to its precision and the two counters; a start
// from it continues the snapshot numbering and the step count.
TEST(MdRestart, FinalFileRestartsTheRunAndContinuesTheNumbering) {
  zxtest::RunDir run;
  const zxtest::MdFragment frag = zxtest::leuSerFragment();
  zxtest::LinkRunStages link(frag);
  zx::linkDynamicsDefaults();
  firstCall(frag);
  ASSERT_EQ(zx::filedat10.nRecPdb, 3);
  ASSERT_EQ(zx::mdrungv.nstepTotal, 30);
  const int n = frag.natom;
  const std::vector<float> xyz(zx::mdatxyz.atomXYZmd, zx::mdatxyz.atomXYZmd + 3 * n + 1);
  // The file holds the half-step velocity the next step would start from.
  const std::vector<float> vel(zx::mdatvel.atomVelm, zx::mdatvel.atomVelm + 3 * n + 1);

  std::vector<float> x(size_t(3 * zx::atomMAX + 1), 0.0f), v(x);
  int nRec = -1, nstepTotal = -1;
  zx::readPDBxyzV01("./molMdFin.pdb", n, x.data(), v.data(), nRec, nstepTotal);
  EXPECT_EQ(nRec, 3);
  EXPECT_EQ(nstepTotal, 30);
  float vmax = 0.0f;
  for (int k = 1; k <= 3 * n; ++k) {
    EXPECT_NEAR(x[size_t(k)], xyz[size_t(k)], 5.01e-4f) << k;
    EXPECT_NEAR(v[size_t(k)], vel[size_t(k)], 5.01e-4f) << k;
    vmax = std::max(vmax, std::fabs(vel[size_t(k)]));
  }
  EXPECT_GT(vmax, 1.0f);  // the velocities are real ones
  EXPECT_NE(run.log().find("In readXYZVmdRst in file:./molMdFin.pdb"), std::string::npos);
  std::string echo = "$nstep:          30";
  echo.resize(79, ' ');
  EXPECT_NE(run.log().find(echo + " Origlin\n"), std::string::npos);

  // A second run of the program from that file: the start reads it, the numbering goes on.
  zx::mdatvel = {};
  zx::option_par.OPT_mdRestart = 1;
  zx::mdrungv.nstepTotal = 0;
  zx::filedat10.nRecPdb = 0;
  zx::initMDStart(300.0f);
  EXPECT_EQ(zx::mdrungv.nstepTotal, 30);
  EXPECT_EQ(zx::filedat10.nRecPdb, 3);
  for (int k = 1; k <= 3 * n; ++k) {
    EXPECT_EQ(zx::pdbinfo4.atomXYZ[k], x[size_t(k)]);
    EXPECT_EQ(zx::mdatvel.atomVelm[k], v[size_t(k)]);
  }
  zxtest::callMdRun(300.0f, 300.0f);
  EXPECT_EQ(zx::filedat10.nRecPdb, 6);
  EXPECT_EQ(zx::mdrungv.nstepTotal, 60);
  const std::string snap = run.read("molMdRes0004.pdb");
  EXPECT_EQ(snap.find("REMARK: Md result : MdTime(ps):       0.0400\n$nstep:          40\n"
                      "$nRecPDB:      4\n"),
            0u);
  EXPECT_TRUE(zx::fileExists("molMdRes0006.pdb"));
  EXPECT_FALSE(zx::fileExists("molMdRes0007.pdb"));
  const std::string eng = run.read("engMd.tra");
  EXPECT_NE(eng.find("#nstep:         60       0.060 (ps)"), std::string::npos);
  // One count in every record: the log line of the restarted call and the final file go on
  // from the restart file's step count too.
  EXPECT_NE(run.log().find("mdRunE:nts,Tmd(K),ePot,eDef,eVDW,eCL,eSol,eRstA1,eRstM1:         60"),
            std::string::npos);
  EXPECT_EQ(run.read("molMdFin.pdb").find("REMARK: Md result Tuvrak03:ntimeMX:         29 "
                                          "MdTime(ps):       0.0600\n$nstep:          60\n"),
            0u);
}

// A file with more or fewer ATOM records than atoms, or with a record of another atom than
// the atom table's, stops the run.
TEST(MdRestart, RefusesAFileOfAnotherMolecule) {
  zxtest::RunDir run;
  // Atom k at (k, 2, 3): no two on one point.
  auto atom = [](int k) {
    return "ATOM      1  N   ALA A   1       " + std::to_string(k) +
           ".000   2.000   3.000    0.100   0.200   0.300\n";
  };
  run.write("three.pdb", "$nstep:       12\n" + atom(1) + atom(2) + "TER       2\n" + atom(3) + "END   \n");
  for (int i = 1; i <= 4; ++i) {  // the atom table the records are checked against
    zx::pdbinfo2.atomName[i] = "N";
    zx::pdbinfo2.resName[i] = "ALA";
    zx::pdbinfo3a.resNumb[i] = 1;
  }
  std::vector<float> x(size_t(3 * zx::atomMAX + 1)), v(x);
  int nRec = 5, nstepTotal = 0;
  zx::readPDBxyzV01("three.pdb", 3, x.data(), v.data(), nRec, nstepTotal);
  EXPECT_EQ(nRec, 5);  // no "$nRecPDB:" line: unchanged
  EXPECT_EQ(nstepTotal, 12);
  EXPECT_EQ(x[9], 3.0f);
  EXPECT_EQ(v[7], 0.1f);

  try {
    zx::readPDBxyzV01("three.pdb", 2, x.data(), v.data(), nRec, nstepTotal);
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_NE(s.status, 0);
  }
  EXPECT_NE(run.log().find("ERROR!: Too much atoms in PDBV mdRestart file\n"
                           "       Allowed atomMAX =  2\n Wrong mdXYZin.pdb file ! \n"),
            std::string::npos);
  EXPECT_NE(run.out().find("Error: restart file three.pdb ($mdRestart) line 5: too many atoms: "
                           "more than the molecule's 2"),
            std::string::npos);
  try {
    zx::readPDBxyzV01("three.pdb", 4, x.data(), v.data(), nRec, nstepTotal);
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_NE(s.status, 0);
  }
  EXPECT_NE(run.log().find("ERROR!! mdRestXYZVfile is notEqual molec.pdb records"),
            std::string::npos);
  EXPECT_NE(run.out().find("Error: restart file three.pdb ($mdRestart): too few atoms: 3 of 4"),
            std::string::npos);
  // A record of another atom than the table's (two lines swapped, say) is named.
  zx::pdbinfo2.atomName[2] = "CA";
  zx::pdbinfo3a.resNumb[3] = 2;
  try {
    zx::readPDBxyzV01("three.pdb", 3, x.data(), v.data(), nRec, nstepTotal);
    FAIL() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_NE(run.log().find("ERROR!! mdRestXYZVfile: ATOM record 2 holds atom N of ALA 1; atom 2 "
                           "of the molecule is CA of ALA 1\n"),
            std::string::npos);
  EXPECT_NE(run.out().find("Error: restart file three.pdb ($mdRestart) line 3: ATOM record 2 is "
                           "N ALA 1, the molecule has CA ALA 1\n"),
            std::string::npos);
  // Two atoms on one point (a collapsed residue).
  zx::pdbinfo2.atomName[2] = "N";
  zx::pdbinfo3a.resNumb[3] = 1;
  run.write("bad.pdb", atom(1) + atom(2) + atom(1) + "END   \n");
  EXPECT_EQ(zxtest::stopStatusOf([&] {
              zx::readPDBxyzV01("bad.pdb", 3, x.data(), v.data(), nRec, nstepTotal);
            }),
            zx::exitFatal);
  EXPECT_NE(run.out().find("Error: restart file bad.pdb ($mdRestart): ATOM records 1 and 3 are at "
                           "one point"),
            std::string::npos);
}

// A coordinate the PDB columns cannot hold (an exponent in the field: an atom far off) is
// refused as it is read, the record and the atom named.
TEST(MdRestart, RefusesACoordinatePastTheReadableRange) {
  zxtest::RunDir run;
  const std::string atom =
      "ATOM      1  N   ALA A   1       1.000   2.000   3.000    0.100   0.200   0.300\n";
  const std::string far =
      "ATOM      2  CA  ALA A   1       1.000 1.00E+7   3.000    0.100   0.200   0.300\n";
  run.write("two.pdb", atom + far + "END   \n");
  zx::pdbinfo2.atomName[1] = "N";
  zx::pdbinfo2.atomName[2] = "CA";
  for (int i = 1; i <= 2; ++i) zx::pdbinfo2.resName[i] = "ALA", zx::pdbinfo3a.resNumb[i] = 1;
  std::vector<float> x(size_t(3 * zx::atomMAX + 1)), v(x);
  int nRec = 0, nstepTotal = 0;
  EXPECT_EQ(zxtest::stopStatusOf([&] { zx::readPDBxyzV01("two.pdb", 2, x.data(), v.data(), nRec, nstepTotal); }),
            zx::exitFatal);
  const std::string why =
      "ATOM record 2: a coordinate of atom CA of ALA 1 is not a number from -999.999 to 9999.999 A: 1e+07 (the PDB "
      "columns cannot hold it)\n";
  EXPECT_NE(run.log().find("ERROR!! mdRestXYZVfile: " + why), std::string::npos) << run.log();
  EXPECT_NE(run.out().find("Error: restart file two.pdb ($mdRestart) line 2: " + why),
            std::string::npos) << run.out();
}

// Numbered names: four digits before a ".pdb" ending; above 9999 the run stops.
TEST(MdOutputNames, FourDigitNumbersAndTheirLimit) {
  zxtest::RunDir run;
  EXPECT_EQ(zx::numberedPdbName("./molMdRes.pdb", 1, "nRecPdb"), "./molMdRes0001.pdb");
  EXPECT_EQ(zx::numberedPdbName("1ubq.mdXYZres.pdb", 9999, "nRecPdb"), "1ubq.mdXYZres9999.pdb");
  EXPECT_EQ(zx::numberedPdbName("ff", 1, "nRecPdb"), "ff0001.pdb");  // no ".pdb" to cut
  EXPECT_THROW(zx::numberedPdbName("./molMdRes.pdb", 10000, "nRecPdb"), zx::RunStop);
  EXPECT_NE(run.log().find("mdRun: ERROR!:number of nRecPdb > 9999 "), std::string::npos);
}

// A value that is not finite or too large for its field stops the run before the output
// step or the final file writes it: named by stage, step and term (or atom).
TEST(MdOutputNames, NonFiniteOrTooLargeValuesStopTheRun) {
  zxtest::RunDir run;
  zx::enforceft.ePOTENT = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::writeMdOutputStep(7, 7, zx::MdOutValues{}); }),
            zx::exitFatal);
  EXPECT_NE(run.out().find("Error: dynamics: at step 7 the energy term ePOTENT is NaN"),
            std::string::npos)
      << run.out();
  zx::enforceft.ePOTENT = 0.0f;
  zx::enforceft.kinEng = 2.0e7f;
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::writeMdOutputStep(8, 8, zx::MdOutValues{}); }),
            zx::exitFatal);
  EXPECT_NE(run.out().find("at step 8 the energy term kinEng is"), std::string::npos);
  zx::pdbinfo3a.natom = 2;
  zx::mdatxyz.atomXYZmd[5] = std::numeric_limits<float>::infinity();
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::writeMdFinalFile(10, 10, 10, zx::MdOutValues{}); }),
            zx::exitFatal);
  EXPECT_NE(run.out().find("Error: dynamics: at step 10 the coordinate of atom 2 is"),
            std::string::npos)
      << run.out();
}

// The standalone writers: a structure with its energies, a ligand pose with the name
// written back; the energy trajectory open on its unit meanwhile stays open.
TEST(MdOutputNames, StandaloneWritersNumberTheirFiles) {
  zxtest::RunDir run;
  const int eng = zx::kanal05.kanalEngtra;
  zx::openUnit(eng, "engMd.tra", "replace");
  zx::writeLine(eng, "before");
  zxtest::loadFragment(zxtest::freeAtoms(4, {12.0f}));
  zxtest::nameFragment(2, 1);
  zx::pdbinfo2.resName[3] = zx::pdbinfo2.resName[4] = "LIG ";
  zx::liginfo03.atomInLigList[1] = 3;
  zx::enforceft.ePOTENT = -7.5f;
  zx::writeMolXYZfile(1, "./mode.pdb", 12, zx::pdbinfo4.atomXYZ);
  const std::string mol = run.read("mode0012.pdb");
  EXPECT_EQ(mol.find("########\n$ENELIG: nOrient:   12\neVbondDef  :       0.00000\n"), 0u);
  EXPECT_NE(mol.find("engPOTENT  :      -7.50000\n"), std::string::npos);
  EXPECT_NE(mol.find("$PDBXYZ\nREMARK: PDB:\nATOM      1"), std::string::npos);
  zx::writeMolXYZfile(0, "./plain.pdb", 12, zx::pdbinfo4.atomXYZ);
  EXPECT_TRUE(zx::fileExists("./plain.pdb"));

  zx::Text<60> name = "./lig.pdb";
  zx::mdlig01.e.engPOTENTLG = 2.5f;
  zx::wrLigEngXyz(name, 7);
  EXPECT_EQ(name.trimmed(), "./lig0007.pdb");
  const std::string lig = run.read("lig0007.pdb");
  EXPECT_NE(lig.find("engPOTENTLG:       2.50000\nENDLIG \nREMARK: PDB:\n"), std::string::npos);
  EXPECT_EQ(lig.find("ATOM      1"), std::string::npos);  // only the ligand's residue name
  EXPECT_NE(lig.find("TER       2\nATOM      3"), std::string::npos);
  EXPECT_NE(lig.find("ATOM      4  CA  LIG B   2"), std::string::npos);
  ASSERT_TRUE(zx::unitIsOpen(eng));
  zx::writeLine(eng, "after");
  EXPECT_EQ(run.read("engMd.tra"), "before\nafter\n");
}

// The step count of a restart file: the I7 field of files of earlier versions and the I10
// field of this one, up to the largest step count a run can reach.
TEST(MdRestart, ReadsTheStepCountOfEarlierAndPresentFiles) {
  zxtest::RunDir run;
  const std::string atom =
      "ATOM      1  N   ALA A   1       1.000   2.000   3.000    0.100   0.200   0.300\n";
  zx::pdbinfo2.atomName[1] = "N";
  zx::pdbinfo2.resName[1] = "ALA";
  zx::pdbinfo3a.resNumb[1] = 1;
  struct Case {
    const char* head;
    int nstep;
  };
  // "(a9,i7)" then "(a9,i10)": the label "$nstep:  " and the count right-justified.
  for (const Case c : {Case{"$nstep:    50000", 50000}, Case{"$nstep:    50000   ", 50000},
                       Case{"$nstep:       50000", 50000}, Case{"$nstep:   100000001", 100000001},
                       Case{"$nstep:  2147483647", 2147483647}}) {
    run.write("one.pdb", std::string(c.head) + "\n" + atom + "END   \n");
    std::vector<float> x(size_t(3 * zx::atomMAX + 1)), v(x);
    int nRec = 0, nstepTotal = -1;
    zx::readPDBxyzV01("one.pdb", 1, x.data(), v.data(), nRec, nstepTotal);
    EXPECT_EQ(nstepTotal, c.nstep) << c.head;
  }
}

}  // namespace
