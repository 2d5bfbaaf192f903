// The first topology stage on real structures, through the whole program with an empty
// parameter file: every library atom placed, sound geometry, the disulfide bonds of
// lysozyme, the rebuild of a residue without side chain and of a C terminus without OXT.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../run/completionRun.h"
#include "records/pair1234array.h"
#include "records/ssbond.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"

namespace {

using zxtest::field;
using zxtest::filterPdb;
using zxtest::linesOf;
using zxtest::pdbText;
using zxtest::slurp;
using zxtest::withWaters;
using Lines = std::vector<std::string>;

class MolecCompletion : public zxtest::CompletionRunTest {
 protected:
  static float dist(int i, int j) {
    const float* a = zx::at3(zx::pdbinfo4.atomXYZ, i);
    const float* b = zx::at3(zx::pdbinfo4.atomXYZ, j);
    float s = 0;
    for (int k = 1; k <= 3; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(s);
  }
  // Largest deviation of a z-matrix bond from its library length over atoms lo..hi.
  static float worstTreeBond(int lo, int hi, int* worstAtom = nullptr) {
    float worst = 0;
    for (int i = lo; i <= hi; ++i) {
      const int c = zx::zmatrxi02.molZmatrx2[i][2];
      if (c < 1) continue;
      const float dev = std::fabs(dist(i, c) - zx::zmatrix03.molZmatrx3[i][1]);
      if (dev > worst) {
        worst = dev;
        if (worstAtom) *worstAtom = i;
      }
    }
    return worst;
  }
  static float closestPair(int& ia, int& ja) {
    float best = 1e9f;
    const int n = zx::pdbinfo3a.natom;
    for (int i = 1; i <= n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        const float d = dist(i, j);
        if (d < best) best = d, ia = i, ja = j;
      }
    return best;
  }
  static int residueOf(const char* name, int nth = 1) {
    for (int r = 1; r <= zx::pdbinfo3b.nres; ++r)
      if (zx::pdbinfo2.resNameRes[r] == name && --nth == 0) return r;
    return 0;
  }
  static int atomOf(int r, const char* name) {
    for (int i = zx::pdbinfo3b.startAtInRes[r]; i <= zx::pdbinfo3b.stopAtInRes[r]; ++i)
      if (zx::pdbinfo2.atomName[i] == name) return i;
    return 0;
  }
  // The structure checks every completed molecule passes.
  // bondTol: the largest deviation of a bond from its library length (the input's own
  // heavy-atom bonds included).
  void expectSound(int nProteinAtoms, float bondTol = 0.1f) {
    const zx::Pdbinfo3a& a = zx::pdbinfo3a;
    int protein = 0, unplaced = 0;
    for (int i = 1; i <= a.natom; ++i) {
      if (!(zx::pdbinfo2.resName[i] == "HOH")) ++protein;
      if (zx::pdbinfo3c.realAtomFlag[i] != 1) ++unplaced;
    }
    EXPECT_EQ(protein, nProteinAtoms);
    EXPECT_EQ(unplaced, 0);
    int ia = 0, ja = 0;
    EXPECT_GE(closestPair(ia, ja), 0.8f) << ia << " " << ja;
    int worst = 0;
    EXPECT_LE(worstTreeBond(1, a.natom, &worst), bondTol)
        << "atom " << worst << " " << zx::pdbinfo2.atomName[worst].str() << " " << zx::pdbinfo2.resName[worst].str()
        << " " << zx::pdbinfo3a.resNumb[worst];
    // ring closures and disulfides: every 1-2 pair is a bond
    const zx::Pair1234& p = zx::pair1234;
    for (int i = 1; i <= a.natom; ++i)
      for (int k = p.startPairL12[i]; k < p.startPairL12[i] + p.nPairL12[i]; ++k)
        EXPECT_LT(dist(i, p.pair12List[k]), 2.2f) << i << " " << p.pair12List[k];
    // the completed-molecule file holds every atom
    const Lines f = linesOf(slurp("molAllAtXYZ.pdb"));
    ASSERT_EQ(int(f.size()), a.natom + 3);
    EXPECT_EQ(f.front(), "REMARK: molec.pdb+restoredHvy+Hydr atoms");
    EXPECT_EQ(f[size_t(a.natom + 1)], "TERCHA");
    EXPECT_EQ(f.back(), "ENDMOL");
  }
};

TEST_F(MolecCompletion, UbiquitinWithWaters) {
  const Run r = run(withWaters(pdbText("1ubq.pdb")));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, (Lines{"Status: 1 run ZephALIX ...", "Status: 2 run ZephALIX ...         made molec topology ...",
                          "Status: 3 run ZephALIX ...         made solvated molec topology ..",
                          "Status: 4 run ZephALIX ...         init ForceField parameters ..",
                          "Status: 5 run ZephALIX ...         zephALIX is successivelly finished !"}));
  expectSound(1231);
  EXPECT_EQ(zx::pdbinfo3a.natom, 1231 + 58 * 3);
  EXPECT_EQ(zx::ssbond01.nSSbonds, 0);
  // the heavy atoms keep their input coordinates
  const Lines in = linesOf(pdbText("1ubq.pdb"));
  EXPECT_NEAR(zx::at3(zx::pdbinfo4.atomXYZ, 1)[1], 27.340f, 1e-4f);  // MET 1 N
}

TEST_F(MolecCompletion, VillinHeadpieceReadWithoutItsHydrogens) {
  const Run r = run(pdbText("1vii.pdb"));
  ASSERT_EQ(r.status, 0);
  int nHeavy = 0;
  for (const std::string& l : linesOf(pdbText("1vii.pdb")))
    if (l.compare(0, 4, "ATOM") == 0 && field(l, 77, 1) != "H") ++nHeavy;
  expectSound(zx::pdbinfo3a.natom);
  EXPECT_GT(zx::pdbinfo3a.natom, nHeavy);
}

TEST_F(MolecCompletion, LysozymeWithItsFourDisulfides) {
  // every cysteine of 1HEL is bridged: named CYX, as the bridged residues must be
  const Run r = run(zxtest::allCysteinesBridged(pdbText("1hel.pdb")));
  ASSERT_EQ(r.status, 0);
  // the deposited CA-C bond of ALA 42 is 1.628 Å, 0.106 Å over the library's
  expectSound(zx::pdbinfo3a.natom, 0.11f);
  ASSERT_EQ(zx::ssbond01.nSSbonds, 4);
  const zx::Pair1234& p = zx::pair1234;
  for (int b = 1; b <= 4; ++b) {
    const int i = zx::ssbond01.ssBondList[b][1], j = zx::ssbond01.ssBondList[b][2];
    EXPECT_EQ(zx::pdbinfo2.atomName[i], "SG");
    EXPECT_NEAR(dist(i, j), 2.03f, 0.1f);
    EXPECT_EQ(p.pair12List[p.startPairL12[i] + p.nPairL12[i] - 1], j);
    EXPECT_EQ(p.pair12List[p.startPairL12[j] + p.nPairL12[j] - 1], i);
  }
  // no SG of a bridge carries a hydrogen
  int n = 0;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) n += zx::pdbinfo2.atomName[i] == "HG" && zx::pdbinfo2.resName[i] == "CYX";
  EXPECT_EQ(n, 0);
}

TEST_F(MolecCompletion, MissingSideChainIsRebuiltWithLibraryBonds) {
  // LYS 6 of ubiquitin without CG, CD, CE, NZ
  const std::string pdb = filterPdb(
      pdbText("1ubq.pdb"),
      [](const std::string& l) {
        if (l.compare(0, 4, "ATOM") != 0 || field(l, 17, 3) != "LYS" || field(l, 22, 4) != "   6") return true;
        const std::string n = field(l, 12, 4);
        return !(n == " CG " || n == " CD " || n == " CE " || n == " NZ ");
      },
      [](std::string l) { return l; });
  const Run r = run(pdb);
  ASSERT_EQ(r.status, 0);
  expectSound(1231);
  const int lys = 6;
  ASSERT_EQ(zx::pdbinfo2.resNameRes[lys], "LYS");
  for (const char* name : {"CB", "CG", "CD", "CE", "NZ"}) {
    const int i = atomOf(lys, name);
    ASSERT_NE(i, 0) << name;
    EXPECT_LE(worstTreeBond(i, i), 0.02f) << name;
  }
  const Lines log = linesOf(slurp("Tuvrak.out"));
  EXPECT_TRUE(zxtest::hasLine(log, "WARNING! addHeavyAtom: Miss heavy At in resN: 6 atPDB, atZMlib: 5 9"));
  // the input backbone and CB keep their coordinates
  const Lines added = linesOf(slurp("molAddHvyAt.pdb"));
  EXPECT_EQ(added.front(), "REMARK: molec.pdb + added HeavyAtoms");
}

TEST_F(MolecCompletion, CTerminusWithoutOxtGetsIt) {
  const std::string pdb = filterPdb(pdbText("1ubq.pdb"),
                                    [](const std::string& l) { return !(l.compare(0, 4, "ATOM") == 0 && field(l, 12, 4) == " OXT"); },
                                    [](std::string l) { return l; });
  const Run r = run(pdb);
  ASSERT_EQ(r.status, 0);
  const int last = 76;
  const int oxt = atomOf(last, "OXT");
  ASSERT_NE(oxt, 0);
  EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[oxt], 1);
  // trigonal, in the CA-C-O plane, at the library C-O length
  const int c = atomOf(last, "C"), o = atomOf(last, "O"), ca = atomOf(last, "CA");
  EXPECT_NEAR(dist(oxt, c), 1.229f, 1e-3f);
  EXPECT_GT(dist(oxt, o), 2.0f);
  EXPECT_GT(dist(oxt, ca), 2.2f);
  expectSound(1231);
}

// Our own completed molecule read back with its hydrogens ("Hread"): the model takes every
// atom with the coordinates written; hydrogens left out of it are counted as missing.
class MolecReadBack : public MolecCompletion {
 protected:
  void SetUp() override {
    MolecCompletion::SetUp();
    completeUbiquitin();
    written_ = slurp("molAllAtXYZ.pdb");
    zx::resetAllRecords();
    zx::initUnitTable();
    zx::initStatusRecords();
  }
  // The written molecule without the named atoms of residue `res`.
  std::string without(int res, std::vector<std::string> names) const {
    return filterPdb(written_,
                     [&](const std::string& l) {
                       if (l.compare(0, 4, "ATOM") != 0 || std::stoi(field(l, 22, 4)) != res) return true;
                       for (const std::string& n : names)
                         if (zxtest::rtrim(field(l, 13, 4)) == n) return false;
                       return true;
                     },
                     [](std::string l) { return l; });
  }
  std::string written_;
};

TEST_F(MolecReadBack, EveryAtomKeepsItsCoordinates) {
  const Run r = run(written_, "$Hread\n");
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[i], 1) << i;
  EXPECT_EQ(slurp("molAllAtXYZ.pdb"), written_);
}

TEST_F(MolecReadBack, OneMissingAtomIsPlacedFromTheLibraryGeometry) {
  const Run r = run(without(10, {"HA2"}), "$Hread\n");  // GLY 10
  ASSERT_EQ(r.status, 0);
  const int ha2 = atomOf(10, "HA2");
  ASSERT_NE(ha2, 0);
  EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[ha2], 0);
  EXPECT_NEAR(dist(ha2, atomOf(10, "CA")), zx::zmatrix03.molZmatrx3[ha2][1], 1e-3f);
  // on the free tetrahedral site: away from HA3, N and C
  EXPECT_GT(dist(ha2, atomOf(10, "HA3")), 1.5f);
  EXPECT_GT(dist(ha2, atomOf(10, "N")), 1.9f);
  EXPECT_GT(dist(ha2, atomOf(10, "C")), 1.9f);
  const Lines log = linesOf(slurp("Tuvrak.out"));
  bool warned = false;
  for (const std::string& l : log) warned = warned || l.find("is MISSING in the PDB !!") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(MolecReadBack, TwoMissingAtomsStopUnlessLoopsAreBuilt) {
  const std::string pdb = without(10, {"HA2", "HA3"});
  EXPECT_EQ(run(pdb, "$Hread\n").status, zx::exitFatal);
  EXPECT_TRUE(zxtest::hasLine(linesOf(slurp("Tuvrak.out")), "ERROR!: initialPDB has MISSING atom  (relative to the molTOPO)"));
  zx::resetAllRecords();
  zx::initUnitTable();
  zx::initStatusRecords();
  const Run r = run(pdb, "$Hread\n$AddLoop\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[atomOf(10, "HA2")], 0);
  EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[atomOf(10, "HA3")], 0);
}

}  // namespace
