// The ligand set: the ligand file, the ligand atoms, centre and term flags, the faults that
// stop the run, and the neighbourhood file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../run/runFixture.h"
#include "model/topology/bondedLists.h"
#include "model/definitions/ligandSet.h"
#include "records/runOptions.h"
#include "io/stop.h"
#include "../smallMolecule.h"

namespace {

using namespace zxtest;
using zx::liginfo03;
using zx::ligflag01;

// Residue 1: atoms 1-4, residue 2: 20 atoms 5-24, residue 3: atoms 25-28, every atom moving.
// A chain of bonds i-(i+1), but atom 2 and atom 11 are branch points (2-4 in place of 3-4,
// 11-13 in place of 12-13), so that impropers exist inside and outside residue 2. Atom i
// sits at an irregular position of its own.
void setThreeResidues() {
  std::vector<SmallAtom> atoms;
  // Atoms alternate N (odd index) and C (even index); residue 1 takes atoms 1-4, residue 2 atoms
  // 5-24 and residue 3 atoms 25-28, so residue 2 holds exactly the 20 atoms the first test
  // expects.
  for (int i = 1; i <= 28; ++i) atoms.push_back({i % 2 == 0 ? "C" : "N", i <= 4 ? 1 : i <= 24 ? 2 : 3});
  std::vector<std::pair<int, int>> bonds;
  // Leaving out 3-4 and 12-13 and adding 2-4 and 11-13 still bonds every atom, but gives atoms 2
  // and 11 three neighbours each.
  for (int i = 1; i < 28; ++i)
    if (i != 3 && i != 12) bonds.push_back({i, i + 1});
  bonds.push_back({2, 4});
  bonds.push_back({11, 13});
  setSmallMolecule(atoms, bonds);
  for (int i = 1; i <= 28; ++i) {
    float* x = zx::at3(zx::pdbinfo4.atomXYZ, i);
    // Linear, sine and cosine terms keep the positions irregular, so the ligand centre is not a
    // round number; atom 1, for example, sits at (1.3+sin 1, 2 cos 0.7, -0.6).
    x[1] = 1.3f * float(i) + std::sin(float(i));
    x[2] = 2.0f * std::cos(0.7f * float(i));
    x[3] = 0.5f * float(i % 5) - 1.1f;
    zx::pdbinfo3a.atomNumb[i] = i;
  }
  // A single chain spans all 28 atoms.
  zx::pdbinfo3e.nCha = 1;
  zx::pdbinfo3e.startAtInCha[1] = 1;
  zx::pdbinfo3e.stopAtInCha[1] = 28;
  // Every atom is marked moving, because initLigAtList stops on ligand atoms outside the moving
  // set, as the fourth test shows.
  moveAllAtoms();
  zx::initMolecTopSeq02();
}

void readLigand(const RunDir& dir, const std::string& text) {
  dir.write("ligRes.inp", text);
  // Only the ligand count and residue ranges come from here; the atom list, the centre and the
  // flags come from the calls in setUpLigand.
  zx::readLigInf("./ligRes.inp", zx::nLigMAX, liginfo03.nLig, liginfo03.resEndLig);
}

void setUpLigand(const RunDir& dir, const std::string& text) {
  readLigand(dir, text);
  // initLigAtList runs first, since it builds the ligand atom list and the per-atom flags that the
  // term flags are tested against.
  zx::initLigAtList();
  zx::initLigFlag1234();
}

bool hasLigandAtom(const int* atoms, int n) {
  // A term counts as a ligand term when any one of its n atoms lies in residue 2, that is, in
  // atoms 5-24.
  for (int k = 0; k < n; ++k)
    if (atoms[k] >= 5 && atoms[k] <= 24) return true;
  return false;
}

// Each term's flag against whether one of its atoms lies in residue 2 (atoms 5-24).
struct TermKind {
  const char* what;
  // This is a flat atom list that starts at index 1, with n atoms per term; count is the number of
  // terms, and flag has one entry per term, also from 1.
  const int* list;
  int n, count;
  const int* flag;
};
std::vector<TermKind> termKinds() {
  // The pointers are taken at each call, so the counts are read as they stand after the setup that
  // came before.
  return {{"bond", zx::defgeom12.bond12List12, 2, zx::defgeom12.nbond12, ligflag01.bond12LigFlag},
          {"angle", zx::defgeom123.trip123List, 3, zx::defgeom123.nTrip123, ligflag01.trip123LigFlag},
          {"torsion", zx::defgeom1234.quar1234List, 4, zx::defgeom1234.nQuar1234,
           ligflag01.quar1234LigFlag},
          {"improper", zx::defgeomimp1234.quarImp1234L, 4, zx::defgeomimp1234.nImp1234,
           ligflag01.qImp1234LigFlag}};
}

TEST(LigandSet, TwentyAtomResidueWithItsCentreAndTermFlags) {
  RunDir dir;
  setThreeResidues();
  // The file holds a comment line, a hash line, a MOVRES record and a second LIGRES after END;
  // only LIGRES 2 2 is expected to count, so nLig is 1.
  setUpLigand(dir, "! the ligand\n# residue 2\nMOVRES   1   3\nLIGRES   2   2\nEND\nLIGRES   1   1\n");
  EXPECT_EQ(liginfo03.nLig, 1);
  EXPECT_EQ(firstOf(liginfo03.resEndLig, 2), (Ints{2, 2}));
  ASSERT_EQ(liginfo03.nAtomInLig, 20);
  double mean[4] = {0, 0, 0, 0};
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(liginfo03.atomInLigList[k], k + 4);
    // The expected centre is the plain mean of the 20 ligand positions, summed in double.
    for (int c = 1; c <= 3; ++c) mean[c] += double(zx::at3(zx::pdbinfo4.atomXYZ, k + 4)[c]) / 20.0;
  }
  for (int i = 1; i <= 28; ++i) EXPECT_EQ(liginfo03.ligAtomFlag[i], i >= 5 && i <= 24 ? 1 : 0) << i;
  for (int c = 1; c <= 3; ++c) {
    EXPECT_NEAR(zx::ligxyzcg.ligCnt[c], mean[c], 1e-5) << c;
    EXPECT_EQ(zx::ligxyzcg.ligCntStart[c], zx::ligxyzcg.ligCnt[c]);
    for (int k = 1; k <= 20; ++k) {
      const float x = zx::at3(zx::pdbinfo4.atomXYZ, k + 4)[c];
      EXPECT_EQ(zx::at3(zx::ligxyz.atomLigXYZ, k)[c], x);
      // atomLigXYZ0c stores each ligand atom relative to the centre, while atomLigXYZ keeps its
      // absolute position.
      EXPECT_EQ(zx::at3(zx::ligxyz.atomLigXYZ0c, k)[c], x - zx::ligxyzcg.ligCnt[c]);
    }
  }

  for (const TermKind& t : termKinds()) {
    int nOn = 0;
    for (int i = 1; i <= t.count; ++i) {
      // Term i starts at entry n*(i-1)+1; for a torsion (n = 4), term 3 reads entries 9-12.
      const int* atoms = t.list + t.n * i - t.n + 1;
      EXPECT_EQ(t.flag[i], hasLigandAtom(atoms, t.n) ? 1 : 0) << t.what << " " << i;
      nOn += t.flag[i];
    }
    // The bonds run both through residue 2 and outside it, so each kind has flagged and unflagged
    // terms; the slot past the last term must stay 0.
    EXPECT_GT(nOn, 0) << t.what;
    EXPECT_LT(nOn, t.count) << t.what;
    EXPECT_EQ(t.flag[t.count + 1], 0) << t.what;
  }
  // The bond from the last ligand atom into residue 3 holds one ligand atom: flagged.
  int b2425 = 0;
  // Bond b is stored at entries 2b-1 and 2b; the match finds the bond that crosses from residue 2
  // into residue 3.
  for (int b = 1; b <= zx::defgeom12.nbond12; ++b)
    if (zx::defgeom12.bond12List12[2 * b - 1] == 24 && zx::defgeom12.bond12List12[2 * b] == 25) b2425 = b;
  ASSERT_GT(b2425, 0);
  EXPECT_EQ(ligflag01.bond12LigFlag[b2425], 1);

  const std::vector<std::string> log = linesOf(dir.log());
  EXPECT_TRUE(hasLine(log, "readLigInf:nLig: 1 ligFile:./ligRes.inp"));
  EXPECT_TRUE(hasLine(log, "resEndLig(): 2 2"));
  EXPECT_TRUE(hasLine(log, "initLigAtList: nAtomInLig: 20"));
  EXPECT_TRUE(hasLine(log, "ATOM  Lig  XYZ         mvFlag:"));
  EXPECT_TRUE(hasLine(log, "END initLigFlag1234 !"));
  EXPECT_TRUE(hasLine(log, "iBond12: " + std::to_string(b2425) + " bond12LigFlag(i): 1 j12: 24 25"));
  EXPECT_FALSE(hasLine(log, "initLigAtList:eStop: due to ERROR!!"));
}

TEST(LigandSet, ReversedRangeHasNoAtomNoCentreNoFlag) {
  RunDir dir;
  setThreeResidues();
  // A first residue above the last gives an empty range: the record still counts toward nLig, but
  // no atom is taken.
  setUpLigand(dir, "LIGRES   3   2\n");
  EXPECT_EQ(liginfo03.nLig, 1);
  EXPECT_EQ(liginfo03.nAtomInLig, 0);
  for (int i = 1; i <= 28; ++i) EXPECT_EQ(liginfo03.ligAtomFlag[i], 0);
  for (int c = 1; c <= 3; ++c) EXPECT_EQ(zx::ligxyzcg.ligCnt[c], 0.0f);
  for (const TermKind& t : termKinds())
    for (int i = 1; i <= t.count; ++i) EXPECT_EQ(t.flag[i], 0) << t.what << " " << i;
  float d = 0.0f;
  int nearest = 0;
  // With no ligand atom, the distance stays at 1.0e5 and the nearest index at 1.
  zx::distAtKtoLigAt(3, d, nearest);
  EXPECT_FLOAT_EQ(d, 1.0e5f);
  EXPECT_EQ(nearest, 1);
}

TEST(LigandSet, FaultsOfTheFileStopTheRun) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file
    int status;
    const char* log;   // a line of the run log
    const char* out;   // part of the error record
  };
  // Each case gives the expected log line and part of the last output line; the case with a
  // non-integer only checks the I/O error status.
  const Case cases[] = {
      {"second record", "LIGRES   1   1\nLIGRES   2   2\n", zx::exitFatal,
       "ERROR! readLigInf: nLigMAX is LOW!", "./ligRes.inp line 2: more than 1 LIGRES record"},
      {"first residue 0", "LIGRES   0   2\n", zx::exitFatal,
       "ERROR!readLigInf: ./ligRes.inp line 1: residues 0 to 2: outside 1-nres, nres = 3",
       "residues 0 to 2: outside 1-nres"},
      {"last residue past nres", "! x\nLIGRES   2   4\n", zx::exitFatal,
       "ERROR!readLigInf: ./ligRes.inp line 2: residues 2 to 4: outside 1-nres, nres = 3",
       "residues 2 to 4"},
      {"no file", nullptr, zx::exitFatal, "ERROR! readLigInf: ligand file ./ligRes.inp does not exist",
       "ligand file ./ligRes.inp does not exist"},
      {"not two integers", "LIGRES   2  x2\n", zx::exitIoError, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    RunDir dir;
    setThreeResidues();
    if (c.text != nullptr) dir.write("ligRes.inp", c.text);
    // Only readLigInf runs inside stopStatusOf, which returns the stop status instead of ending
    // the test.
    const int status = stopStatusOf([] {
      zx::readLigInf("./ligRes.inp", zx::nLigMAX, liginfo03.nLig, liginfo03.resEndLig);
    });
    EXPECT_EQ(status, c.status) << c.what;
    if (c.log == nullptr) continue;
    EXPECT_TRUE(hasLine(linesOf(dir.log()), c.log)) << c.what << "\n" << dir.log();
    const std::vector<std::string> out = linesOf(dir.out());
    ASSERT_FALSE(out.empty()) << c.what;
    // The error record is the last output line and must begin with "Error:".
    EXPECT_EQ(out.back().rfind("Error:", 0), 0u) << c.what;
    EXPECT_NE(out.back().find(c.out), std::string::npos) << c.what << "\n" << out.back();
  }
}

TEST(LigandSet, LigandAtomsOutsideTheMovingAtomsAreAllReportedThenTheRunStops) {
  RunDir dir;
  setThreeResidues();
  // Atoms 6 and 9 lie inside the ligand residue but are taken out of the moving set.
  zx::moveatom.mvFlag[6] = 0;
  zx::moveatom.mvFlag[9] = 0;
  readLigand(dir, "LIGRES   2   2\n");
  EXPECT_EQ(stopStatusOf([] { zx::initLigAtList(); }), zx::exitFatal);
  const std::vector<std::string> log = linesOf(dir.log());
  size_t at6 = 0, at9 = 0, stop = 0;
  // Each index keeps the last matching line; requiring 6 before 9 before the stop line shows that
  // both bad atoms are reported before the run stops.
  for (size_t k = 0; k < log.size(); ++k) {
    if (log[k] == "ERROR!! LigAtom is not in moveAtList!! ia: 6") at6 = k;
    if (log[k] == "ERROR!! LigAtom is not in moveAtList!! ia: 9") at9 = k;
    if (log[k] == "initLigAtList:eStop: due to ERROR!!") stop = k;
  }
  EXPECT_GT(at6, 0u);
  EXPECT_GT(at9, at6);
  EXPECT_GT(stop, at9);
  EXPECT_TRUE(hasLine(log, "initLigAtList: Finish:"));
  const std::vector<std::string> out = linesOf(dir.out());
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "Error: initLigAtList: 2 ligand atoms are not moving atoms (the first: 6); "
                        "the ligand must lie inside the moving atoms");
}

// One residue of 2501 atoms: the run stops at the 2501st, before storing it past the list.
TEST(LigandSet, CapacityIsTestedBeforeTheStore) {
  RunDir dir;
  // Residue 1 gets one atom more than the ligand list can hold, and no bonds.
  const int n = zx::nAtomInLigMAX + 1;
  setSmallMolecule(std::vector<SmallAtom>(size_t(n), SmallAtom{"C", 1}), {});
  moveAllAtoms();
  readLigand(dir, "LIGRES   1   1\n");
  EXPECT_EQ(stopStatusOf([] { zx::initLigAtList(); }), zx::exitFatal);
  // The count stops at the capacity, so the extra atom is never stored in the list.
  EXPECT_EQ(liginfo03.nAtomInLig, zx::nAtomInLigMAX);
  EXPECT_EQ(liginfo03.ligAtomFlag[0], 0);  // the slot right after the list
  EXPECT_EQ(liginfo03.ligAtomFlag[n], 0);
  // Atom n-1 is the last one stored and is flagged; atom n, the overflow, is not.
  EXPECT_EQ(liginfo03.ligAtomFlag[n - 1], 1);
  EXPECT_TRUE(hasLine(linesOf(dir.log()),
                      "ERROR! initLigAtLis: nAtomInLigMAX too LOW: 2500 increase nAtomInLigMAX in ligInfo file!"));
}

// Five residues of two atoms in two chains (residues 1-3, 4-5); the ligand is residue 4 at the
// origin. Atom 2 (residue 1) is exactly 4.5 Å from it, atom 6 (residue 3) 4.5 Å plus a little,
// atom 4 (residue 2) 1.4 Å from the other ligand atom.
TEST(LigandNeighbourhood, ResiduesWithinRLigLocInTheOrderTheyAreMet) {
  RunDir dir;
  std::vector<SmallAtom> atoms;
  // Residue r holds atoms 2r-1 (CA) and 2r (CB).
  for (int r = 1; r <= 5; ++r) atoms.push_back({"CA", r}), atoms.push_back({"CB", r});
  setSmallMolecule(atoms, {});
  // The ligand is residue 4, atoms 7 and 8, at (0,0,0) and (0,3,1); atom 6 lies just beyond 4.5 Å
  // from atom 7.
  const float xyz[10][3] = {{20, 0, 0}, {4.5f, 0, 0},  {0, 20, 0},    {1, 3, 0},      {0, -20, 0},
                            {0, 0, 4.501f}, {0, 0, 0}, {0, 3, 1},      {0, 0, -9},     {0, 0, -30}};
  for (int i = 1; i <= 10; ++i) {
    for (int c = 1; c <= 3; ++c) zx::at3(zx::pdbinfo4.atomXYZ, i)[c] = xyz[i - 1][c - 1];
    zx::pdbinfo3a.atomNumb[i] = i;
    zx::pdbinfo3a.atomCharge0[i] = 0.1f;
    // Chain A is atoms 1-6 (residues 1-3) and chain B is atoms 7-10 (residues 4-5).
    zx::pdbinfo2.atomChain[i] = i <= 6 ? "A" : "B";
  }
  zx::pdbinfo3e.nCha = 2;
  zx::pdbinfo3e.startAtInCha[1] = 1, zx::pdbinfo3e.stopAtInCha[1] = 6;
  zx::pdbinfo3e.startAtInCha[2] = 7, zx::pdbinfo3e.stopAtInCha[2] = 10;
  moveAllAtoms();
  readLigand(dir, "LIGRES   4   4\n");
  zx::initLigAtList();
  float d = 0.0f;
  int nearest = 0;
  zx::distAtKtoLigAt(4, d, nearest);  // (1, 3, 0): nearest to atom 8, the second ligand atom
  // Atom 4 at (1,3,0) and atom 8 at (0,3,1) differ by (1,0,-1), so the distance is √2; nearest is
  // the position within the ligand list, not the atom number.
  EXPECT_FLOAT_EQ(d, std::sqrt(2.0f));
  EXPECT_EQ(nearest, 2);
  zx::distAtKtoLigAt(2, d, nearest);
  // Atom 2 at (4.5,0,0) is exactly 4.5 Å from atom 7, the first ligand atom.
  EXPECT_EQ(d, 4.5f);
  EXPECT_EQ(nearest, 1);

  // A cut-off equal to atom 2's distance tests that a residue exactly at rLigLoc is included.
  zx::liginfo02.rLigLoc = 4.5f;
  zx::liginfo02.ligLocPDBFile = "./molAtXYZintLig.pdb";
  zx::pdbinfo2.atomName[8] = "HB11";  // a four-character name takes columns 13-16
  zx::wrAtXYZinLigLoc();
  EXPECT_TRUE(hasLine(linesOf(dir.log()), "writeAtXYZinLigLoc: rLigLoc:  4.5"));
  // Whole residues are written: residue 1 brings atom 1 at 20 Å along with atom 2. Residue 3
  // (4.501 Å) and residue 5 (9 and 30 Å) are left out, and the element column follows the name, so
  // HB11 gives H.
  EXPECT_EQ(dir.read("molAtXYZintLig.pdb"),
            "REMARK: AtXYZinLigLoc: rLigLoc:     4.50\n"
            "ATOM      1  CA  ALA A   1      20.000   0.000   0.000        0.10000        C\n"
            "ATOM      2  CB  ALA A   1       4.500   0.000   0.000        0.10000        C\n"
            "ATOM      3  CA  ALA A   2       0.000  20.000   0.000        0.10000        C\n"
            "ATOM      4  CB  ALA A   2       1.000   3.000   0.000        0.10000        C\n"
            "ATOM      7  CA  ALA B   4       0.000   0.000   0.000        0.10000        C\n"
            "ATOM      8 HB11 ALA B   4       0.000   3.000   1.000        0.10000        H\n"
            "END   \n");

  // No residue near: the remark alone.
  zx::liginfo03.nAtomInLig = 0;
  // With the ligand list emptied, no residue is within range of any ligand atom.
  zx::wrAtXYZinLigLoc();
  EXPECT_EQ(dir.read("molAtXYZintLig.pdb"), "REMARK: AtXYZinLigLoc: rLigLoc:     4.50\n");
}

}  // namespace
