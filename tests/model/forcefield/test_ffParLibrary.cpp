// Every residue of the library, in each of its forms, built into peptides together with a
// water and an ion, gets every parameter from dat/qzparBATV.dat: no "not found" warning, no
// default mass, a VDW type and a torsion term everywhere, no refused record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "../chainSetup.h"
#include "../dataHome.h"
#include "model/topology/bondedLists.h"
#include "model/forcefield/ffMassVdw.h"
#include "model/library/getZMatrixREseq.h"
#include "model/forcefield/initFFieldParam.h"
#include "records/defgeom.h"
#include "records/ffParam.h"
#include "records/hbond128.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "../smallMolecule.h"

namespace {

using namespace zx;

const std::vector<std::string> aminoAcids = {
    "ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "ILE", "LEU", "LYS", "MET", "PHE",
    "PRO", "SER", "THR", "TRP", "TYR", "VAL", "HID", "HIE", "HIP", "CYX", "ASH", "GLH", "LYN"};

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The lines of the run log that report a missing parameter ("NOT FOND": the VDW reader).
std::string warnings(const std::string& log) {
  std::string out;
  size_t b = 0;
  for (size_t e = log.find('\n'); e != std::string::npos; b = e + 1, e = log.find('\n', b)) {
    const std::string line = log.substr(b, e - b);
    if (lower(line).find("not fo") != std::string::npos) out += line + "\n";
  }
  return out;
}

// One chain per residue R: R (N-terminal), R, PRO, R, R (C-terminal), so that every form of
// R is built with the links R-R, R-PRO and PRO-R; then a water and an ion.
void buildLibraryPeptides() {
  std::vector<std::vector<std::string>> chains;
  for (const std::string& r : aminoAcids) chains.push_back({r, r, "PRO", r, r});
  chains.push_back({"HOH"});
  chains.push_back({"ION"});
  zxtest::setSequence(chains);
  zxtest::useDataHome(zxtest::sourceDir);
  getZMatrixREseq();
  for (int i = 1; i <= pdbinfo3a.natom; ++i) pdbinfo3c.realAtomFlag[i] = 1;
  zxtest::moveAllAtoms();
  initMolecTopSeq02();
}

TEST(FFparLibrary, EveryTermOfEveryResidueHasItsParameters) {
  zxtest::RunDir dir;
  buildLibraryPeptides();
  ASSERT_GT(pdbinfo3a.natom, 2000);
  filedat01.ffParFile = "home/dat/qzparBATV.dat";  // the link of useDataHome
  initFFieldParam();
  const std::string log = dir.log();
  EXPECT_EQ(warnings(log), "");
  EXPECT_EQ(ffparstat.nRefused, 0);
  EXPECT_NE(log.find("initFFieldParam : DONE!"), std::string::npos);
  EXPECT_EQ(dir.out().find("Error:"), std::string::npos) << dir.out();
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    SCOPED_TRACE(std::to_string(i) + " " + pdbinfo2.atomName[i].str() + " " +
                 pdbinfo2.resName[i].str() + " " + pdbinfo2.ffAtomName[i].str());
    EXPECT_NE(pdbinfo3a.atomMass[i], atomMassDefault);
    EXPECT_GE(pdbinfo3a.VDWtype[i], 1);
    EXPECT_LE(pdbinfo3a.VDWtype[i], vdwpar12ab.nVDWtype);
  }
  // the terms of the lists, with their own parameters
  EXPECT_GT(defgeom1234.nQuar1234, 5000);
  for (int k = 1; k <= defgeom1234.nQuar1234; ++k) EXPECT_GT(defgeom1234.nTorsHarm[k], 0) << k;
  for (int k = 1; k <= defgeom12.nbond12; ++k) EXPECT_GT(defgeom12.bPar[2 * k - 1], 0.0f) << k;
  // the water's angle at a hydrogen (OW-HW-HW) is the only one without a force constant
  int nFlatAngle = 0;
  for (int k = 1; k <= defgeom123.nTrip123; ++k) nFlatAngle += defgeom123.angPar[2 * k - 1] == 0.0f;
  EXPECT_EQ(nFlatAngle, 2);
  EXPECT_GT(defgeomimp1234.nImp1234, 400);
  // every donor hydrogen and acceptor type of the section occurs
  std::vector<int> seen(size_t(hb128_01.nHXhb128 + hb128_01.nYYhb128 + 1), 0);
  for (int i = 1; i <= pdbinfo3a.natom; ++i) seen[size_t(hb128_06.hb128AtType[i])] += 1;
  for (size_t t = 1; t < seen.size(); ++t) EXPECT_GT(seen[t], 0) << t;
}

}  // namespace
