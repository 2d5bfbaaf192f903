// The essential-mode analysis on small ensembles of backbone residues (N, CA, C, O): a
// four-snapshot ensemble of known covariance against numpy's eigenpairs, the entropy on
// hand-computed cases, the average structure, RMSDs and mode files with and without a
// molecule name, and the cases that are skipped or refused.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dynamics/analysis/modeAnalysis.h"
#include "math/jacobi.h"
#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "../../run/runFixture.h"
#include "../../testutil/testState.h"

namespace {

using zx::colMajor;
using zxtest::hasLine;
using zxtest::linesOf;

// nRes residues of N, CA, C, O, then nExtra atoms "CB  " in the last residue; one chain.
void backbone(int nRes, int nExtra = 0) {
  const char* const names[] = {"N   ", "CA  ", "C   ", "O   "};
  const int natom = 4 * nRes + nExtra;
  zx::pdbinfo3a.natom = natom;
  zx::pdbinfo3e.nCha = 1;
  zx::pdbinfo3e.startAtInCha[1] = 1;
  zx::pdbinfo3e.stopAtInCha[1] = natom;
  for (int a = 1; a <= natom; ++a) {
    zx::pdbinfo2.atomName[a] = a <= 4 * nRes ? names[(a - 1) % 4] : "CB  ";
    zx::pdbinfo2.resName[a] = "ALA ";
    zx::pdbinfo2.atomChain[a] = "A";
    zx::pdbinfo3a.resNumb[a] = std::min((a - 1) / 4 + 1, nRes);
    zx::pdbinfo3a.atomNumb[a] = a;
    zx::pdbinfo3a.atomCharge0[a] = 0.01f * float(a);
  }
}

// Snapshot s (1-based) of all atoms, x y z per atom.
void setSnapshot(int s, const std::vector<float>& xyz) {
  const int len = 3 * zx::pdbinfo3a.natom;
  for (int i = 1; i <= len; ++i) zx::xyztra04.snapXYZ[size_t(len) * size_t(s - 1) + size_t(i)] = xyz[size_t(i - 1)];
  zx::engtra01.nSnap = std::max(zx::engtra01.nSnap, s);
}

// The two-snapshot case of the hand computations: every atom at (a, 0.5a, -0.25a), the
// first CA atom at x ∓ 0.5 in the two snapshots. Its covariance has one non-zero
// eigenvalue, 0.25 Å², on the x of that atom.
void twoSnapshotsOneMovingCA() {
  const int natom = zx::pdbinfo3a.natom;
  for (int s = 1; s <= 2; ++s) {
    std::vector<float> x;
    for (int a = 1; a <= natom; ++a) x.insert(x.end(), {float(a), 0.5f * float(a), -0.25f * float(a)});
    x[3] += s == 1 ? -0.5f : 0.5f;  // atom 2 (CA), x
    setSnapshot(s, x);
  }
}

int countLines(const std::string& text, const std::string& start) {
  return zxtest::countLinesStarting(linesOf(text), start);
}

// The numpy reference: the four snapshots and, per atom set, the trace, the eigenvalues and
// the first three eigenvectors of the covariance.
struct Reference {
  int natom = 0, nSnap = 0;
  std::vector<std::vector<float>> snaps;
  struct Set {
    int order = 0;
    double trace = 0;
    std::vector<double> lambda;
    std::vector<std::vector<double>> vec;
  } ca, bb;
};

Reference readReference() {
  Reference r;
  std::ifstream in(zxtest::testDataPath("dynamics/essModeEnsemble4.txt"));
  std::string line, word;
  Reference::Set* set = nullptr;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    s >> word;
    if (word == "atoms") {
      s >> r.natom >> word >> r.nSnap;
      r.snaps.assign(size_t(r.nSnap), std::vector<float>(size_t(3 * r.natom)));
    } else if (word == "xyz") {
      int k, a;
      s >> k >> a;
      for (int c = 0; c < 3; ++c) s >> r.snaps[size_t(k - 1)][size_t(3 * (a - 1) + c)];
    } else if (word == "set") {
      s >> word;
      set = word == "CA" ? &r.ca : &r.bb;
      s >> word >> set->order >> word >> set->trace;
    } else if (word == "eigenvalues") {
      for (double v; s >> v;) set->lambda.push_back(v);
    } else if (word == "eigenvector") {
      s >> word;
      set->vec.emplace_back();
      for (double v; s >> v;) set->vec.back().push_back(v);
    }
  }
  return r;
}

// Four snapshots of six residues: rank 3 in both atom sets. The non-zero eigenvalues and
// their vectors are numpy's, the others zero, and the eigenvalues sum to the mean-square
// fluctuation of the mode atoms.
TEST(ModeAnalysis, FourSnapshotsAgainstNumpy) {
  const Reference ref = readReference();
  ASSERT_EQ(ref.natom, 24);
  for (int atomSet : {1, 2}) {
    SCOPED_TRACE(atomSet == 1 ? "CA atoms" : "backbone");
    zxtest::RunDir run;
    backbone(6);
    for (int s = 1; s <= ref.nSnap; ++s) setSnapshot(s, ref.snaps[size_t(s - 1)]);
    zx::engtra03.tempT0traAv = 300.0f;
    zx::protbb00.essModeAtSet = atomSet;
    zx::mdModeAnalys01();
    const Reference::Set& want = atomSet == 1 ? ref.ca : ref.bb;
    const int n = zx::modexyz03.nModeComp;
    ASSERT_EQ(n, want.order);
    double sum = 0.0, msf = 0.0;
    for (int j = 1; j <= n; ++j) sum += double(zx::modexyz03.lambda[j]);
    const int m = n / 3;
    for (int s = 0; s < ref.nSnap; ++s)
      for (int k = 1; k <= m; ++k) {
        const int a = zx::modexyz01.atomNumbMPFList[k];
        for (int c = 1; c <= 3; ++c) {
          const double d = double(ref.snaps[size_t(s)][size_t(3 * a - 4 + c)]) -
                           double(zx::modexyz00.atomXYZtraAve[3 * a - 3 + c]);
          msf += d * d / ref.nSnap;
        }
      }
    EXPECT_NEAR(msf, want.trace, 1e-12);
    EXPECT_NEAR(sum, want.trace, 1e-5 * want.trace);
    for (int j = 1; j <= n; ++j) {
      const float lam = zx::modexyz03.lambda[j];
      if (j <= 3) {
        EXPECT_NEAR(lam, want.lambda[size_t(j - 1)], 1e-5 * want.lambda[size_t(j - 1)]) << j;
        for (int i = 1; i <= n; ++i)
          EXPECT_NEAR(zx::modexyz04.eigVect[colMajor(zx::essModeNMAX, i, j)],
                      want.vec[size_t(j - 1)][size_t(i - 1)], 1e-5)
              << i << " " << j;
      } else {
        EXPECT_GE(lam, 0.0f) << j;  // negative ones are set to 0
        EXPECT_LT(lam, 1e-6f) << j;
        EXPECT_EQ(zx::modexyz03.essModeFreq[j], 1.0e10f) << j;
      }
    }
    EXPECT_EQ(countLines(run.read("molEssModeFreq"), "mode "), 3);
  }
}

// T·S = Σ [f/(e^f − 1) − ln(1 − e^−f)] · 0.6·T/300 · (N div m) · w with
// f = 1.15·sqrt(300/(λ·T·6)): λ = 0.25 Å² gives f = 0.93897 at 300 K (S = 1.09892) and
// f = 1.32791 at 150 K (S = 0.78677).
TEST(ModeAnalysis, EntropyOfHandComputedCases) {
  const struct {
    int nRes, nExtra, atomSet;
    float T;
    double TS;
    const char* record;
  } cases[] = {
      // one CA atom of 4 atoms, w = 0.32: 1.09892·0.6·4·0.32
      {1, 0, 1, 300.0f, 0.843967, "mode     1     essModeRMSD/atom:  0.500      essModeFreq(hw/kT)=   0.9390"},
      // 2 CA atoms of 9: N div m = 4, not 4.5
      {2, 1, 1, 300.0f, 0.843967, "mode     1     essModeRMSD/atom:  0.354      essModeFreq(hw/kT)=   0.9390"},
      // 8 backbone atoms of 8, w = 1, at 150 K: 0.78677·0.6·0.5
      {2, 0, 2, 150.0f, 0.236032, "mode     1     essModeRMSD/atom:  0.177      essModeFreq(hw/kT)=   1.3279"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    zxtest::RunDir run;
    backbone(c.nRes, c.nExtra);
    twoSnapshotsOneMovingCA();
    zx::engtra03.tempT0traAv = c.T;
    zx::protbb00.essModeAtSet = c.atomSet;
    zx::mdModeAnalys01();
    EXPECT_NEAR(zx::modexyz03.lambda[1], 0.25f, 1e-6f);
    EXPECT_NEAR(zx::modexyz03.essModeEntropyT, c.TS, 1e-4 * c.TS);
    const std::vector<std::string> table = linesOf(run.read("molEssModeFreq"));
    ASSERT_GE(table.size(), 4u);
    EXPECT_EQ(table[0], "Essential mode amplitude/Frequency:");
    EXPECT_EQ(table[2], c.record);
    EXPECT_TRUE(hasLine(linesOf(run.log()), c.record));
    EXPECT_EQ(table.size(), 5u);  // one mode above the threshold
    EXPECT_EQ(table[4].rfind("#essModeEntropy*T (kcal/mol):", 0), 0u) << table[4];
  }
}

// The average structure, the RMSDs, and the six mode files of the backbone displaced by
// ∓ sqrt(λ) along the first three modes; with the molecule name abc every name takes it as
// prefix. In CA mode the four atoms of a residue move with its CA atom.
TEST(ModeAnalysis, AverageStructureRmsdAndModeFiles) {
  for (const char* mol : {"", "abc"}) {
    SCOPED_TRACE(mol);
    zxtest::RunDir run;
    zx::filedat08.molName = mol;
    zx::filedat08.nMolNameLett = int(std::string(mol).size());
    const std::string pre = *mol ? std::string(mol) + "." : "";
    backbone(2);
    twoSnapshotsOneMovingCA();
    zx::engtra03.tempT0traAv = 300.0f;
    zx::protbb00.essModeAtSet = 1;
    zx::mdModeAnalys01();
    EXPECT_EQ(zx::protbb00.nProtBB, 8);
    EXPECT_NEAR(zx::modexyz00.atomXYZtraAve[4], 2.0f, 1e-6f);  // CA x: mean of 1.5 and 2.5
    const float rmsd = std::sqrt(0.25f / 8.0f);             // one coordinate off by 0.5, 8 atoms
    EXPECT_FLOAT_EQ(zx::modexyz00.atomXYZRmsdTra[1], rmsd);
    EXPECT_FLOAT_EQ(zx::modexyz00.atomXYZRmsdTra[2], rmsd);
    EXPECT_TRUE(zx::fileExists(pre + "molXYZtraAve.pdb"));
    EXPECT_EQ(countLines(run.read(pre + "molXYZtraAve.pdb"), "ATOM"), 8);
    EXPECT_TRUE(zx::fileExists(*mol ? "abc.molEssModeFreq.dat" : "molEssModeFreq"));
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 2; ++i) {
        const std::string name = pre + "mdEssModeXYZ.0" + std::to_string(j) + ".0" + std::to_string(i) + ".pdb";
        SCOPED_TRACE(name);
        const std::vector<std::string> f = linesOf(run.read(name));
        ASSERT_EQ(f.size(), 9u);  // the free-form first record and the 8 atoms, no TER or END
        EXPECT_EQ(f[0].find(name), 0u);
        EXPECT_NE(f[0].find("iegV= " + std::to_string(j) + " lambda(A^2):"), std::string::npos);
        EXPECT_NE(f[0].find("xyz = <xyz> + as*eigVect(*,iegV)"), std::string::npos);
        // Mode 1 moves residue 1 (its CA's group) by ∓0.5 Å along x; modes 2, 3 have λ = 0.
        const float shift = j == 1 ? (i == 1 ? -0.5f : 0.5f) : 0.0f;
        for (int e = 1; e <= 8; ++e) {
          ASSERT_EQ(f[size_t(e)].substr(0, 6), "ATOM  ");
          const float x = std::stof(f[size_t(e)].substr(30, 8));
          const float ave = zx::modexyz00.atomXYZtraAve[3 * e - 2];
          EXPECT_NEAR(x, ave + (e <= 4 ? shift : 0.0f), 1e-3f) << e;
        }
      }
    const std::string out = run.out();
    EXPECT_NE(out.find(" positional fluct matrix is done ..."), std::string::npos);
    EXPECT_NE(out.find("matrix order is  6..."), std::string::npos) << out;
    EXPECT_NE(out.find(" start matrix diagonalization ..."), std::string::npos);
    EXPECT_NE(out.find(" file:" + pre + "mdEssModeXYZ.03.02.pdb"), std::string::npos);
  }
}

// Nothing to analyse: no snapshot, or no atom of the selected names (a warning, no file);
// one snapshot: no fluctuation, T·S = 0; more mode atoms than the capacity, or a mode above
// those computed or above 99: the run stops.
TEST(ModeAnalysis, SkippedAndRefusedCases) {
  {
    zxtest::RunDir run;
    backbone(2);
    zx::protbb00.essModeAtSet = 1;
    zx::mdModeAnalys01();
    EXPECT_NE(run.log().find("mdModeAnalys01: WARNING! no snapshot stored by the last dynamics "
                             "call: the analysis is skipped"),
              std::string::npos);
    EXPECT_EQ(zx::modexyz03.nModeComp, 0);
    EXPECT_FALSE(zx::fileExists("molEssModeFreq"));
  }
  {
    zxtest::RunDir run;
    backbone(2);
    for (int a = 1; a <= 8; ++a) zx::pdbinfo2.atomName[a] = "CB  ";
    twoSnapshotsOneMovingCA();
    zx::protbb00.essModeAtSet = 1;
    zx::mdModeAnalys01();
    EXPECT_NE(run.log().find("mdModeAnalys01: WARNING! no atom of the selected names: the "
                             "analysis is skipped"),
              std::string::npos);
    EXPECT_FALSE(zx::fileExists("molEssModeFreq"));
  }
  {
    zxtest::RunDir run;
    backbone(2);
    twoSnapshotsOneMovingCA();
    zx::engtra01.nSnap = 1;
    zx::engtra03.tempT0traAv = 300.0f;
    zx::protbb00.essModeAtSet = 2;
    zx::mdModeAnalys01();
    EXPECT_EQ(zx::modexyz03.nModeComp, 24);
    EXPECT_EQ(zx::modexyz03.essModeEntropyT, 0.0f);
    EXPECT_EQ(zx::modexyz03.lambda[1], 0.0f);
    EXPECT_TRUE(zx::fileExists("mdEssModeXYZ.03.02.pdb"));
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::getModeXYZ(2, 25); }), zx::exitFatal);
    EXPECT_NE(run.log().find("getModeXYZ: ERROR! mode 25 asked for, modes computed: 24"),
              std::string::npos) << run.log();
    EXPECT_NE(run.out().find("Error:"), std::string::npos);
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::getModeXYZ(2, 100); }), zx::exitFatal);
    EXPECT_NE(run.log().find("getModeXYZ: ERROR!:number of iXX > 99"), std::string::npos);
  }
  {
    zxtest::RunDir run;
    backbone(138);  // 552 backbone atoms
    twoSnapshotsOneMovingCA();
    zx::protbb00.essModeAtSet = 2;
    EXPECT_EQ(zxtest::stopStatusOf([] { zx::mdModeAnalys01(); }), zx::exitFatal);
    EXPECT_NE(run.log().find("getAtomListByName: ERROR!: extracAtList too long: natomExListMX: 550"),
              std::string::npos);
    EXPECT_NE(run.out().find(" error extracAtList too long ! natomExListMX: 550"), std::string::npos);
    const std::vector<std::string> out = linesOf(run.out());
    EXPECT_EQ(out.back().rfind("Error:", 0), 0u);
    zx::protbb00.essModeAtSet = 1;  // 138 CA atoms fit
    zx::engtra03.tempT0traAv = 300.0f;
    zx::mdModeAnalys01();
    EXPECT_EQ(zx::modexyz03.nModeComp, 3 * 138);
  }
}

// In CA mode a backbone list longer than four entries per CA atom: the entries beyond the
// last group have no mode atom and are written at their average place, with a warning.
TEST(ModeAnalysis, BackboneEntriesBeyondTheCaGroupsKeepTheirPlace) {
  zxtest::RunDir run;
  backbone(2);
  zx::pdbinfo2.atomName[6] = "CB  ";  // residue 2 without its CA: 1 mode atom, 7 entries
  twoSnapshotsOneMovingCA();
  zx::engtra03.tempT0traAv = 300.0f;
  zx::protbb00.essModeAtSet = 1;
  zx::mdModeAnalys01();
  ASSERT_EQ(zx::modexyz03.nModeComp, 3);
  EXPECT_NE(run.log().find("getModeXYZ: WARNING! backbone entries 5 to 7 have no CA atom of their "
                           "group: written at their average positions"),
            std::string::npos);
  const std::vector<std::string> f = linesOf(run.read("mdEssModeXYZ.01.02.pdb"));
  ASSERT_EQ(f.size(), 8u);
  for (int e = 1; e <= 7; ++e) {
    const int atom = std::stoi(f[size_t(e)].substr(7, 4));
    const float ave = zx::modexyz00.atomXYZtraAve[3 * atom - 2];
    EXPECT_NEAR(std::stof(f[size_t(e)].substr(30, 8)), ave + (e <= 4 ? 0.5f : 0.0f), 1e-3f) << e;
  }
}

TEST(ModeAnalysis, CentreAndRadiusOfAPointSet) {
  // The eight corners of a cube of side 2 around (1, 2, 3): mean square distance 3.
  std::vector<float> xyz = {0};
  for (int k = 0; k < 8; ++k)
    xyz.insert(xyz.end(), {1.0f + (k & 1 ? 1.0f : -1.0f), 2.0f + (k & 2 ? 1.0f : -1.0f),
                           3.0f + (k & 4 ? 1.0f : -1.0f)});
  float radius = 0.0f, centre[4] = {0, 0, 0, 0};
  zx::initMolGenPar(8, xyz.data(), radius, centre);
  EXPECT_FLOAT_EQ(centre[1], 1.0f);
  EXPECT_FLOAT_EQ(centre[2], 2.0f);
  EXPECT_FLOAT_EQ(centre[3], 3.0f);
  EXPECT_FLOAT_EQ(radius, std::sqrt(1.6667f * 3.0f));
}

}  // namespace
