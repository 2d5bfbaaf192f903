// The surface-dot file: its records, the surface it writes with and without a rebuild, the
// fields of large numbers in their columns, and the file through a whole run with "writeSASxyz".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run/runFixture.h"
#include "io/editfmt.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/xyzPDBinfo.h"
#include "run/program.h"
#include "solvation/writeDotSAS.h"
#include "surfaceFixture.h"

namespace {

using zxtest::linesOf;
using zxtest::slurp;

// Two atoms named in the tables, their surface built at 2 dots per Å².
void twoAtoms() {
  zx::pdbinfo2.atomName[1] = "CA  ", zx::pdbinfo2.atomName[2] = "OXT ";
  zx::pdbinfo2.resName[1] = zx::pdbinfo2.resName[2] = "GLY ";
  zx::pdbinfo3a.resNumb[1] = zx::pdbinfo3a.resNumb[2] = 7;
  zxtest::buildSpheres({{1, 2, 3, 2.05f, 0.2f}, {3.5f, 2, 3, 1.65f, -0.4f}}, 2.0f);
  zx::sasdat07.dotSASXYZFile = "dots.pdb";
  zx::sasdat00.dprobeSAS = 2.8f;
}

std::vector<std::string> fileLines(const char* name) { return linesOf(slurp(name)); }

// Without a rebuild the file holds the surface last built, whatever the density it had;
// the density is set to 4 dots per Å² all the same. Dots at columns 7-11, owner name 18-21,
// owner 23-26, position 31-54, area and potential after it; the atoms with their areas.
TEST(DotFile, WritesTheSurfaceLastBuilt) {
  zxtest::RunDir dir;
  twoAtoms();
  const int ndot = zx::sasdat02.ndot;
  zx::writeDotSASXYZ(0);
  EXPECT_EQ(zx::sasdat00.dotden, 4.0f);
  EXPECT_EQ(zx::sasdat02.ndot, ndot);
  const auto l = fileLines("dots.pdb");
  ASSERT_EQ(int(l.size()), 2 + ndot + 2 + 2 + 2 + 2);
  EXPECT_EQ(l[0], "#SolvAccessibleSurface:    dotden per A^2=4.000    dprobe(A)=2.800");
  EXPECT_EQ(l[1], "         id            iat        dotXYZ                dotArea     ELcPot(kcal/mol)");
  const int d = ndot;  // the last dot: an OXT dot
  const float* x = zx::at3(zx::sasdat01.dotXYZ, d);
  EXPECT_EQ(l[size_t(1 + d)], zx::formatRec("(A5,1X,I5,2X,A4,A4,1X,I4,4X,3F8.3,2X,1X,2F8.3)", "ATOM ", d, "DOT ",
                                            "OXT ", 2, x[1], x[2], x[3], zx::sasdat01.dotArea[d],
                                            zx::sasdat06.ELcPot[d]));
  EXPECT_EQ(l[size_t(1 + d)].substr(6, 5), std::to_string(d).insert(0, 5 - std::to_string(d).size(), ' '));
  EXPECT_EQ(l[size_t(1 + d)].substr(17, 9), "OXT     2");
  EXPECT_EQ(l[size_t(2 + ndot)], "TER");
  EXPECT_EQ(l[size_t(3 + ndot)], "END");
  EXPECT_EQ(l[size_t(4 + ndot)], "#SolvAccessibleSurface Area per atoms:");
  EXPECT_EQ(l[size_t(5 + ndot)], "  #PDB:                                             atSurfAr(A^2)");
  EXPECT_EQ(l[size_t(6 + ndot)], zx::formatRec("(A5,1X,I5,2X,A4,A4,1X,I4,4X,3F8.3,2X,1X,F8.3)", "ATOM ", 1, "CA  ",
                                               "GLY ", 7, 1.0f, 2.0f, 3.0f, zx::sasdat02.atSurfAr[1]));
  EXPECT_EQ(l[size_t(6 + ndot)].substr(0, 30), "ATOM      1  CA  GLY     7    ");
  EXPECT_EQ(l.back(), "END");
}

// With a rebuild the surface is built anew at 4 dots per Å² on the working coordinates with
// the radii as set; with no radius set at all, with the element radii.
TEST(DotFile, RebuildsWithTheRadiiAsSet) {
  zxtest::RunDir dir;
  twoAtoms();
  const int atTwo = zx::sasdat02.ndot;
  zx::writeDotSASXYZ(1);
  const int atFour = zx::sasdat02.ndot;
  EXPECT_GT(atFour, atTwo + atTwo / 2);
  EXPECT_EQ(int(fileLines("dots.pdb").size()), 2 + atFour + 2 + 2 + 2 + 2);
  EXPECT_EQ(zx::pdbinfo3a.atomRad[2], 1.65f);
  EXPECT_EQ(dir.log().find("element radii used"), std::string::npos);

  zx::pdbinfo2.atomName[1] = "HA  ";
  zx::pdbinfo3a.atomRad[1] = zx::pdbinfo3a.atomRad[2] = 0.0f;
  zx::writeDotSASXYZ(1);
  EXPECT_EQ(zx::pdbinfo3a.atomRad[1], 0.75f);
  EXPECT_EQ(zx::pdbinfo3a.atomRad[2], 1.65f);
  EXPECT_NE(dir.log().find("writeDotSASXYZ: no surface radii set: element radii used\n"), std::string::npos);
}

// Large dot and owner numbers take the blank columns before their fields, never stars, and
// every other field keeps its columns: a reader of the layout takes the position, area and
// potential from columns 31-54, 58-65 and 66-73 for any numbers (2HHB with hydrogens alone
// has 89 370 dots; a water shell can add atoms up to 10000).
TEST(DotFile, LargeNumbersKeepEveryFieldInItsColumns) {
  struct Case {
    int dot, owner;
    const char* start;  // columns 1-30
  };
  for (const Case& c : {Case{99999, 9999, "ATOM  99999  DOT CA   9999    "},
                        Case{123456, 9999, "ATOM 123456  DOT CA   9999    "},
                        Case{1999999, 10000, "ATOM1999999  DOT CA  10000    "},
                        Case{5, 10000, "ATOM      5  DOT CA  10000    "}}) {
    const std::string r =
        zx::formatRec(zx::dotRecordLayout(c.dot, c.owner), "ATOM ", c.dot, "DOT ", "CA  ", c.owner, 1.0f, 2.0f, 3.0f,
                      0.25f, -1.5f);
    EXPECT_EQ(r.find('*'), std::string::npos) << r;
    EXPECT_EQ(r.substr(0, 30), c.start) << r;
    EXPECT_EQ(r.substr(30), "   1.000   2.000   3.000      0.250  -1.500") << r;
  }
}

class DotFileRun : public zxtest::ProgramRunTest {};

// "writeSASxyz" with the single energy: the run ends normally and writes molSASXYZ.pdb on the
// completed villin headpiece, every dot and every atom with the surface of the records.
TEST_F(DotFileRun, WrittenAfterTheSingleEnergy) {
  zxtest::put("ZovuPar.inp", "$engCalc\n$writeSASxyz\n");
  testing::internal::CaptureStdout();
  const int status = zx::runProgram({});
  const auto out = linesOf(testing::internal::GetCapturedStdout());
  ASSERT_EQ(status, 0);
  EXPECT_EQ(out[out.size() - 2], "Status: 6 run ZephALIX ...         zephALIX is successivelly finished !");
  const auto l = fileLines("molSASXYZ.pdb");
  const int ndot = zx::sasdat02.ndot, natom = zx::pdbinfo3a.natom;
  ASSERT_GT(ndot, 1000);
  ASSERT_EQ(int(l.size()), 2 + ndot + 4 + natom + 2);
  double area = 0.0;
  for (int i = 1; i <= natom; ++i) area += double(zx::sasdat02.atSurfAr[i]);
  EXPECT_GT(area, 1500.0);  // 36 residues
  EXPECT_EQ(l[size_t(6 + ndot + natom - 1)].substr(0, 11), "ATOM " + std::string(6 - std::to_string(natom).size(), ' ') +
                                                                std::to_string(natom));
  EXPECT_TRUE(zxtest::hasLine(linesOf(slurp("Tuvrak.out")), "writeDotSASXYZ: no surface radii set: element radii used"));
  EXPECT_TRUE(zxtest::hasLine(linesOf(slurp("Tuvrak.out")), "surf_SAS04: finish !"));
}

}  // namespace
