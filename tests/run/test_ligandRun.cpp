// A run of ubiquitin (1UBQ) with residues 47-49 as the ligand through the single energy, two
// minimisation iterations and 20 steps of dynamics: the ligand set on the run log, the ligand
// blocks of the energy file, the energy trajectory, the snapshots and the final file, the
// output filter of "doLigDock" and the neighbourhood file against the distances of the
// completed molecule. Then the orientation scan as a C++ caller runs it after the program's
// set-up (the README's recipe).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "completionRun.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/sampling/ligDock.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "io/units.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/xyzPDBinfo.h"

namespace {

using zxtest::hasLine;
using zxtest::linesOf;
using zxtest::slurp;

// The 14 value lines of every ligand block in lines, from its tag to "$ENDLIG", by label
// (without its blanks).
// The dynamics files frame a block with a "########" line before its tag.
std::vector<std::map<std::string, double>> ligandBlocks(const std::vector<std::string>& lines,
                                                        const std::string& tag, bool framed = true) {
  std::vector<std::map<std::string, double>> blocks;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] != tag) continue;
    if (framed) {
      EXPECT_EQ(lines[k - 1], "########") << tag;
    }
    std::map<std::string, double> b;
    size_t m = k + 1;
    for (; m < lines.size() && lines[m] != "$ENDLIG"; ++m) {
      const size_t colon = lines[m].find(':');
      b[zxtest::rtrim(lines[m].substr(0, colon))] = std::stod(lines[m].substr(colon + 1));
    }
    EXPECT_EQ(m - k - 1, 14u) << tag;
    blocks.push_back(b);
  }
  return blocks;
}

// The ligand potential energy as the sum of its parts (every weight 1).
void expectLigandSums(const std::map<std::string, double>& b, const std::string& hbLabel) {
  const double geo = b.at("eVbondDefLG") + b.at("eVangDefLG") + b.at("eImpDefLG") + b.at("eTorsDefLG");
  EXPECT_NEAR(b.at("eGeoDefLG"), geo, 4e-5);
  EXPECT_NEAR(b.at("engCOULLG"), b.at("engCOULR1LG") + b.at("engCOULR2LG"), 3e-5);
  EXPECT_NEAR(b.at("engPOTENTLG"), b.at("eGeoDefLG") + b.at("engVDWR1LG") + b.at("engCOULLG") +
                                        b.at("engSolvLG") + b.at(hbLabel),
              5e-5);
  EXPECT_EQ(b.at("restr1EngLG"), 0.0);
  EXPECT_EQ(b.at("eRstHW1MLLG"), 0.0);
}

// The loop 47-49 of ubiquitin: stretched bonds, van der Waals attraction and hydrogen bonds.
void expectLoopTerms(const std::map<std::string, double>& b, const std::string& hbLabel) {
  expectLigandSums(b, hbLabel);
  EXPECT_GT(b.at("eVbondDefLG"), 0.0);
  EXPECT_LT(b.at("engVDWR1LG"), 0.0);
  EXPECT_LT(b.at(hbLabel), 0.0);
}

// The stages that a test links into the dynamics are put back after it.
class LigandRun : public zxtest::CompletionRunTest {
 protected:
  void SetUp() override {
    CompletionRunTest::SetUp();
    start_ = zx::mdStartStages();
    run_ = zx::mdRunStages();
  }
  void TearDown() override {
    zx::setMdStartStages(start_);
    zx::setMdRunStages(run_);
    CompletionRunTest::TearDown();
  }

 private:
  zx::MdStartStages start_;
  zx::MdRunStages run_;
};

TEST_F(LigandRun, EveryStageReportsTheLigandAndTheNeighbourhoodFileHoldsItsResidues) {
  zxtest::put("ligRes.inp", "# ligand: three residues of the loop\nLIGRES  47  49\n");
  completeUbiquitin(
      "$LigRes\n$molAtIntLig 4.0\n$engCalc\n$engOptim\n$nOptStep 2\n$doZOvu\n$runMDnstep 20\n"
      "$nwtra 10\n$doLigDock 1\n");
  const int first = zx::pdbinfo3b.startAtInRes[47], last = zx::pdbinfo3b.stopAtInRes[49];
  ASSERT_EQ(zx::liginfo03.nAtomInLig, last - first + 1);
  const std::vector<std::string> log = runLog();
  EXPECT_TRUE(hasLine(log, "resEndLig(): 47 49"));
  EXPECT_TRUE(hasLine(log, "initLigAtList: nAtomInLig: " + std::to_string(last - first + 1)));
  EXPECT_TRUE(hasLine(log, "END initLigFlag1234 !"));

  // The energy file of the minimiser, the energy trajectory (two output steps), each
  // snapshot and the final file.
  const auto opt = ligandBlocks(linesOf(slurp("molEnOpt.pdb")), "$ENGLIG:", false);
  ASSERT_EQ(opt.size(), 1u);
  expectLoopTerms(opt[0], "hBHxYeng128LG");
  const auto tra = ligandBlocks(linesOf(slurp("engMd.tra")), "$ENGLIG:");
  ASSERT_EQ(tra.size(), 2u);
  for (const auto& b : tra) expectLoopTerms(b, "hBHxYeng128Lg");
  const auto snap2 = ligandBlocks(linesOf(slurp("molMdRes0002.pdb")), "$ENELIG:");
  ASSERT_EQ(snap2.size(), 1u);
  EXPECT_EQ(snap2[0], tra[1]);
  const auto fin = ligandBlocks(linesOf(slurp("molMdFin.pdb")), "$ENELIG:");
  ASSERT_EQ(fin.size(), 1u);
  EXPECT_EQ(fin[0], tra[1]);

  // doLigDock: the snapshots hold the atoms of the first ligand atom's residue name (GLY 47:
  // every glycine) and the chain's "TER" record.
  int nGly = 0;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) nGly += zx::pdbinfo2.resName[i] == "GLY" ? 1 : 0;
  int nAtom = 0, nTer = 0;
  for (const std::string& l : linesOf(slurp("molMdRes0001.pdb"))) {
    if (l.rfind("ATOM", 0) == 0) {
      EXPECT_EQ(l.substr(17, 3), "GLY") << l;
      ++nAtom;
    }
    nTer += l.rfind("TER", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(nAtom, nGly);
  EXPECT_EQ(nTer, 1);

  // The neighbourhood file: every atom of the residues with an atom within 4 Å of a ligand
  // atom in the completed molecule, in residue order. Distances within 0.01 Å of 4 Å are
  // left out of the comparison (the completed file rounds to 0.001 Å).
  struct At {
    int res;
    double x[3];
  };
  std::vector<At> mol;
  for (const std::string& l : linesOf(slurp("molAllAtXYZ.pdb")))
    if (l.rfind("ATOM", 0) == 0)
      mol.push_back({std::stoi(l.substr(22, 4)),
                     {std::stod(l.substr(30, 8)), std::stod(l.substr(38, 8)), std::stod(l.substr(46, 8))}});
  ASSERT_EQ(int(mol.size()), zx::pdbinfo3a.natom);
  std::map<int, double> nearest;  // residue: its shortest distance to a ligand atom
  for (const At& a : mol)
    for (int j = first; j <= last; ++j) {
      const At& b = mol[size_t(j - 1)];
      const double d = std::sqrt((a.x[0] - b.x[0]) * (a.x[0] - b.x[0]) + (a.x[1] - b.x[1]) * (a.x[1] - b.x[1]) +
                                 (a.x[2] - b.x[2]) * (a.x[2] - b.x[2]));
      if (!nearest.count(a.res) || d < nearest[a.res]) nearest[a.res] = d;
    }
  const std::vector<std::string> near = linesOf(slurp("molAtXYZintLig.pdb"));
  ASSERT_GE(near.size(), 2u);
  EXPECT_EQ(near.front(), "REMARK: AtXYZinLigLoc: rLigLoc:     4.00");
  EXPECT_EQ(near.back(), "END");
  std::map<int, int> listed;  // residue: atoms written
  int lastRes = 0;
  for (size_t k = 1; k + 1 < near.size(); ++k) {
    const int r = std::stoi(near[k].substr(22, 4));
    EXPECT_GE(r, lastRes) << near[k];
    lastRes = r;
    ++listed[r];
  }
  for (int r = 47; r <= 49; ++r) EXPECT_TRUE(listed.count(r)) << r;
  for (const auto& [r, d] : nearest) {
    if (std::fabs(d - 4.0) < 0.01) continue;
    EXPECT_EQ(listed.count(r) == 1, d < 4.0) << "residue " << r << " at " << d;
    if (listed.count(r)) {
      EXPECT_EQ(listed[r], zx::pdbinfo3b.stopAtInRes[r] - zx::pdbinfo3b.startAtInRes[r] + 1) << r;
    }
  }
  EXPECT_GT(listed.size(), 6u);
}

// The program sets up MET 41 to GLN 45 of villin (1VII) as the ligand, reads the protocol (one
// stage of 10 steps to 100 K) and runs no stage; the scan then places the whole peptide at its
// own centre 24 times.
TEST_F(LigandRun, ScanAfterTheProgramsSetUp) {
  const std::string pdb = zxtest::residuesUpTo(slurp("molec.pdb"), 45);
  zxtest::put("ligRes.inp", "LIGRES   1   5\n");
  zxtest::put("SAprotocol.inp", "     1\n        10   100.0   1.0   1.0   1.0\n");
  const Run setUp = run(pdb, "$LigRes\n$VOVO\n$nwtra 10\n");
  ASSERT_EQ(setUp.status, 0);
  ASSERT_EQ(zx::liginfo03.nAtomInLig, zx::pdbinfo3a.natom);

  zx::openUnit(zx::kanal00.kanalRunOut, "scan.log", "replace");
  zx::linkSystemForceStages();
  testing::internal::CaptureStdout();
  float point[4];
  for (int c = 1; c <= 3; ++c) point[c] = zx::ligxyzcg.ligCnt[c];
  zx::runLigDock01(point);
  std::fflush(stdout);
  testing::internal::GetCapturedStdout();

  const std::vector<std::string> res = linesOf(slurp("voVOLigOrEng.res"));
  ASSERT_EQ(res.size(), 24u * 15u);
  EXPECT_EQ(res[15 * 23], "     $ENELIG: nOrient:  24");
  EXPECT_TRUE(zx::fileExists("voVOLigOr0024.pdb"));
  // The last block holds the ligand energies of the last output step, which the energy
  // trajectory of the last orientation shows too.
  const auto tra = ligandBlocks(linesOf(slurp("engMd.tra")), "$ENGLIG:");
  ASSERT_EQ(tra.size(), 1u);
  EXPECT_EQ(std::stod(res[15 * 23 + 13].substr(12)), tra[0].at("engPOTENTLG"));
  expectLigandSums(tra[0], "hBHxYeng128Lg");
}

}  // namespace
