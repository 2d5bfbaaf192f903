// The bonded lists and excluded pairs on small molecules whose lists are written by hand.
#include <gtest/gtest.h>

#include "model/topology/bondedLists.h"
#include "model/topology/compAtomPairList.h"
#include "model/definitions/loopSets.h"
#include "records/runOptions.h"
#include "io/stop.h"
#include "../smallMolecule.h"
#include "../../testutil/testState.h"

namespace {

using namespace zxtest;
using zx::defgeom12;
using zx::moveatom;
using zx::pair1234;

// Chain 1-2-3-4-5, one residue; atoms 4 and 5 in block "B" when split.
void setChain5(bool split = false) {
  // Every atom is in residue 1 throughout. Only the block name of atoms 4 and 5 changes, which
  // decides the scaled 1-4 list.
  const char* b = split ? "B" : "A";
  setSmallMolecule({{"C1", 1}, {"C2", 1}, {"C3", 1}, {"C4", 1, b}, {"C5", 1, b}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  // This is called after setSmallMolecule, since it walks the atom count that call sets.
  moveAllAtoms();
}

// N-CA(-HA)-C=O with H on N: bonds met N-H, N-CA, CA-HA, CA-C, C-O.
void setBackbone() {
  // The atoms are 1 N, 2 H, 3 CA, 4 HA, 5 C and 6 O, and the bonds 1-2 and 3-4 carry the
  // hydrogens.
  setSmallMolecule({{"N", 1}, {"H", 1}, {"CA", 1}, {"HA", 1}, {"C", 1}, {"O", 1}},
                   {{1, 2}, {1, 3}, {3, 4}, {3, 5}, {5, 6}});
  moveAllAtoms();
}

TEST(BondedLists, LinearChain) {
  RunDir dir;
  setChain5();
  zx::initMolecTopSeq02();
  // Bonds, angles and torsions come back as flat runs of 2, 3 and 4 atom numbers, each listed once
  // here in chain order.
  EXPECT_EQ(bonds(), (Ints{1, 2, 2, 3, 3, 4, 4, 5}));
  // nbond12nH counts the bonds without a hydrogen: all 4 here, 3 of 5 in the backbone, and 5 of 6
  // across the peptide bond.
  EXPECT_EQ(defgeom12.nbond12nH, 4);
  EXPECT_EQ(angles(), (Ints{1, 2, 3, 2, 3, 4, 3, 4, 5}));
  EXPECT_EQ(torsions(), (Ints{1, 2, 3, 4, 2, 3, 4, 5}));
  EXPECT_TRUE(impropers().empty());
  // 1-3 and 1-4 partners from both ends, packed in visiting order.
  EXPECT_EQ(firstOf(pair1234.pair13List, 6), (Ints{3, 4, 1, 5, 2, 3}));
  EXPECT_EQ(pairs13(3), (Ints{1, 5}));
  EXPECT_EQ(pair1234.startPairL13[4], 5);
  // The runs are {4}, {5}, {}, {1}, {2}. The middle atom has no 1-4 partner, and its empty run
  // gets start 0 as well as count 0.
  EXPECT_EQ(firstOf(pair1234.pair14List, 4), (Ints{4, 5, 1, 2}));
  EXPECT_EQ(pair1234.nPairL14[3], 0);
  EXPECT_EQ(pair1234.startPairL14[3], 0);
  EXPECT_EQ(pairs14(4), (Ints{1}));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(pair1234.nPairL14V[i], 0) << i;  // one residue, one block
  const std::string log = dir.log();
  // The 15 degrees of freedom are 3 for each of the 5 moving atoms, with no constrained bond
  // subtracted.
  EXPECT_NE(log.find("Start vbondListAAseq:\nend of vbondList:\ninitMolecTopSeq02: nAtFreedomDg: 15\n"),
            std::string::npos)
      << log;
}

// The scaled 1-4 partners: another residue or another block, never a 1-2 or 1-3 partner.
TEST(BondedLists, BlockRuleOfTheScaled14List) {
  struct Case {
    const char* what;
    // Only atom 4's residue and block vary, while atoms 1 to 3 stay in residue 1, block A.
    int res4;
    const char* block4;
    Ints v1, v4;  // scaled 1-4 partners of atoms 1 and 4
  };
  const Case cases[] = {
      {"same residue, same block", 1, "A", {}, {}},
      {"same residue, other block", 1, "B", {4}, {1}},
      {"other residue, same block name", 2, "A", {4}, {1}},
  };
  for (const Case& c : cases) {
    RunDir dir;
    // In the chain 1-2-3-4 the only 1-4 pair is 1 and 4, and it is in the plain list in every
    // case.
    setSmallMolecule({{"C1", 1}, {"C2", 1}, {"C3", 1}, {"C4", c.res4, c.block4}},
                     {{1, 2}, {2, 3}, {3, 4}});
    moveAllAtoms();
    zx::initMolecTopSeq02();
    EXPECT_EQ(pairs14(1), (Ints{4})) << c.what;
    EXPECT_EQ(pairs14V(1), c.v1) << c.what;
    EXPECT_EQ(pairs14V(4), c.v4) << c.what;
    // Atoms 2 and 3 have no 1-4 partner, so they never get a scaled one.
    EXPECT_EQ(pair1234.nPairL14V[2] + pair1234.nPairL14V[3], 0) << c.what;
  }
}

TEST(BondedLists, FiveMemberedRing) {
  RunDir dir;  // every atom in a block of its own, so only the 1-3 test keeps pairs out
  setSmallMolecule({{"C1", 1, "A"}, {"C2", 1, "B"}, {"C3", 1, "C"}, {"C4", 1, "D"}, {"C5", 1, "E"}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}});
  moveAllAtoms();
  zx::initMolecTopSeq02();
  // Atom 1's neighbours 2 and 5 lead to 3 and 4, with the path through 2 found first.
  EXPECT_EQ(pairs13(1), (Ints{3, 4}));
  EXPECT_EQ(pairs14(1), (Ints{4, 3}));  // the atoms two bonds away are also 1-4 partners
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(pair1234.nPairL13[i], 2) << i;
    EXPECT_EQ(pair1234.nPairL14[i], 2) << i;
    // The five distinct blocks would make every 1-4 pair scaled, yet each 1-4 partner is also a
    // 1-3 partner, so none is.
    EXPECT_EQ(pair1234.nPairL14V[i], 0) << i;
  }
  EXPECT_EQ(defgeom12.nbond12, 5);
  EXPECT_EQ(zx::defgeom123.nTrip123, 5);
  // There is one torsion per ring bond, five in all. The second is the walk 1-5-4-3, stored
  // starting from atom 1.
  EXPECT_EQ(firstOf(zx::defgeom1234.quar1234List, 8), (Ints{1, 2, 3, 4, 1, 5, 4, 3}));
  EXPECT_EQ(zx::defgeom1234.nQuar1234, 5);
}

TEST(BondedLists, SixMemberedRingListsTheOppositeAtomTwice) {
  RunDir dir;
  setSmallMolecule({{"C1", 1}, {"C2", 1}, {"C3", 1}, {"C4", 1, "B"}, {"C5", 1}, {"C6", 1}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}});
  moveAllAtoms();
  zx::initMolecTopSeq02();
  EXPECT_EQ(pairs13(1), (Ints{3, 5}));
  // Atom 4 is reached by both paths, 1-2-3-4 and 1-6-5-4, and both entries are kept.
  EXPECT_EQ(pairs14(1), (Ints{4, 4}));
  EXPECT_EQ(pairs14V(1), (Ints{4, 4}));  // atom 4 is in another block
  EXPECT_EQ(pairs14V(4), (Ints{1, 1}));
  EXPECT_EQ(pairs14V(2), Ints{});        // its opposite atom 5 is in the same block
  EXPECT_EQ(firstOf(zx::defgeom1234.quar1234List, 8), (Ints{1, 2, 3, 4, 1, 6, 5, 4}));
  // There are six torsions, one per ring bond, even though the 1-4 lists hold the opposite atom
  // twice.
  EXPECT_EQ(zx::defgeom1234.nQuar1234, 6);
  EXPECT_EQ(zx::defgeom123.nTrip123, 6);
}

TEST(BondedLists, PeptideBondAcrossTwoResidues) {
  RunDir dir;  // CA-C(=O) | N(-H)-CA-C
  setSmallMolecule({{"CA", 1}, {"C", 1}, {"O", 1}, {"N", 2}, {"H", 2}, {"CA", 2}, {"C", 2}},
                   {{1, 2}, {2, 3}, {2, 4}, {4, 5}, {4, 6}, {6, 7}});
  moveAllAtoms();
  zx::initMolecTopSeq02();
  EXPECT_EQ(bonds(), (Ints{1, 2, 2, 3, 2, 4, 4, 6, 6, 7, 4, 5}));  // N-H last
  EXPECT_EQ(defgeom12.nbond12nH, 5);
  // The carbonyl carbon and the nitrogen with its hydrogen: one improper each.
  EXPECT_EQ(impropers(), (Ints{1, 2, 3, 4, 2, 4, 5, 6}));
  // From CA of residue 1, the path through C and N reaches H and CA of residue 2. Both cross a
  // residue, so both are scaled.
  EXPECT_EQ(pairs14(1), (Ints{5, 6}));
  EXPECT_EQ(pairs14V(1), (Ints{5, 6}));  // across the peptide bond
  // From H, the path through N and C reaches CA 1 and O, and the path through N and CA reaches C
  // of residue 2.
  EXPECT_EQ(pairs14(5), (Ints{1, 3, 7}));
  EXPECT_EQ(pairs14V(5), (Ints{1, 3}));  // H-N-CA-C inside residue 2 is not scaled
  // Four torsions turn about the C-N bond and two about N-CA of residue 2. None turns about CA-C
  // of residue 1, which has no atom beyond CA.
  EXPECT_EQ(torsions(), (Ints{1, 2, 4, 5, 1, 2, 4, 6, 2, 4, 6, 7, 3, 2, 4, 5, 3, 2, 4, 6, 5, 4, 6, 7}));
}

TEST(BondedLists, HydrogenBondsLastInReverseOrderAndShakeCounts) {
  struct Case {
    int shake, nShBond, dof;
  };
  // SHAKE 0 and -1 constrain nothing, 1 constrains the two bonds to hydrogen, and 2 and 3
  // constrain all five. The degrees of freedom are 3 x 6 = 18 less those bonds, for example 18 - 2
  // = 16.
  const Case cases[] = {{0, 0, 18}, {1, 2, 16}, {2, 5, 13}, {3, 5, 13}, {-1, 0, 18}};
  for (const Case& c : cases) {
    RunDir dir;
    setBackbone();
    zx::shake01.shake = c.shake;
    zx::initMolecTopSeq02();
    // Heavy-atom bonds come first in input order. The hydrogen bonds follow in reverse, so CA-HA
    // comes before N-H even though N-H was given first.
    EXPECT_EQ(bonds(), (Ints{1, 3, 3, 5, 5, 6, 3, 4, 1, 2})) << c.shake;
    EXPECT_EQ(defgeom12.nbond12nH, 3);
    EXPECT_EQ(zx::shake01.nShBond, c.nShBond) << c.shake;
    EXPECT_EQ(moveatom.nAtFreedomDg, c.dof) << c.shake;
    EXPECT_NE(dir.log().find("initMolecTopSeq02: nAtFreedomDg: " + std::to_string(c.dof)),
              std::string::npos);
  }
}

TEST(BondedLists, ImproperNeedsThreePlacedPartners) {
  RunDir dir;
  setBackbone();
  zx::initMolecTopSeq02();
  // CA is the only atom with three bonded partners. Its improper puts the first partner before the
  // centre and the other two after it: N, CA, HA, C.
  EXPECT_EQ(impropers(), (Ints{1, 3, 4, 5}));
  // HA without coordinates: it neither moves nor takes part, so CA gets no improper.
  setBackbone();
  // HA is unplaced and removed from the moving list, so both it and its bond drop out.
  zx::pdbinfo3c.realAtomFlag[4] = 0;
  moveatom.nmoveatom = 0;
  for (int i : {1, 2, 3, 5, 6}) moveatom.moveAtomList[++moveatom.nmoveatom] = i;
  moveatom.mvFlag[4] = 0;
  zx::initMolecTopSeq02();
  EXPECT_TRUE(impropers().empty());
  EXPECT_EQ(bonds(), (Ints{1, 3, 3, 5, 5, 6, 1, 2}));
  // Four partners: no improper.
  setSmallMolecule({{"C", 1}, {"H1", 1}, {"H2", 1}, {"H3", 1}, {"H4", 1}},
                   {{1, 2}, {1, 3}, {1, 4}, {1, 5}});
  moveAllAtoms();
  zx::initMolecTopSeq02();
  // A carbon with four partners gets six angles, one for each pair of partners, but no improper.
  EXPECT_TRUE(impropers().empty());
  EXPECT_EQ(zx::defgeom123.nTrip123, 6);
}

// Loop mode: residue r of the loop moves, every other atom is fixed.
void moveLoopResidue(int r) {
  // Sets one loop from residue r to r, selects it as the single moving loop and switches loop MD
  // on, then builds the moving-atom list from it. The residue table must already be set.
  zx::loopinfo.nLoop = 1;
  zx::loopinfo.resEndLoop[1] = zx::loopinfo.resEndLoop[2] = r;
  zx::inLoopAtomList(0, zx::loopinfo);
  zx::loopinfo.nMoveLoop = 1;
  zx::loopinfo.moveLoopList[1] = 1;
  zx::option_par.OPT_LoopMD = 1;
  zx::initLoopMoveAtList(1, zx::loopinfo.moveLoopList, zx::option_par);
}

TEST(BondedLists, LoopModeWithFixedAtoms) {
  RunDir dir;  // 1-2 | 3-4 | 5-6 with 7 on atom 2 (residues 1, 2, 3); residue 2 moves
  setSmallMolecule({{"C1", 1}, {"C2", 1}, {"C3", 2}, {"C4", 2}, {"C5", 3}, {"C6", 3}, {"C7", 3}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {2, 7}});
  moveLoopResidue(2);
  zx::shake01.shake = 2;
  zx::initMolecTopSeq02();
  EXPECT_EQ(bonds(), (Ints{3, 2, 3, 4, 4, 5}));  // loop-to-fixed bonds once; fixed-fixed never
  // Each listed angle runs from a moving end atom. 3-2-1 and 3-2-7 reach into fixed residue 1, and
  // 2-3-4 appears as 4-3-2.
  EXPECT_EQ(angles(), (Ints{3, 2, 1, 3, 2, 7, 3, 4, 5, 4, 3, 2, 4, 5, 6}));
  // 2-3-4-5, whose only moving atoms are its middle atoms, is not listed.
  EXPECT_EQ(torsions(), (Ints{3, 4, 5, 6, 4, 3, 2, 1, 4, 3, 2, 7}));
  EXPECT_TRUE(impropers().empty());  // atom 2 has three partners but is fixed
  // Fixed atoms still appear as partners of moving atoms: 3 reaches 1 and 7 through 2, and 5
  // through 4.
  EXPECT_EQ(pairs13(3), (Ints{1, 7, 5}));
  EXPECT_EQ(pairs14(4), (Ints{1, 7}));
  // Atom 3's only 1-4 partner, 6, lies in residue 3, so it is scaled.
  EXPECT_EQ(pairs14V(3), (Ints{6}));
  EXPECT_EQ(pair1234.nPairL13[2] + pair1234.nPairL14[5], 0);  // fixed atoms have no lists
  // SHAKE 2 constrains the three listed bonds, which leaves 3 x 2 moving atoms - 3 = 3 degrees of
  // freedom.
  EXPECT_EQ(zx::shake01.nShBond, 3);
  EXPECT_EQ(moveatom.nAtFreedomDg, 3);
}

TEST(BondedLists, AngleWhoseOnlyMovingAtomIsItsVertexIsNotListed) {
  RunDir dir;
  // Three atoms sit in three residues, and only atom 2, in residue 2, moves.
  setSmallMolecule({{"C1", 1}, {"C2", 2}, {"C3", 3}}, {{1, 2}, {2, 3}});
  moveLoopResidue(2);
  zx::initMolecTopSeq02();
  EXPECT_EQ(bonds(), (Ints{2, 1, 2, 3}));
  // Both bonds are kept with the moving atom listed first.
  EXPECT_EQ(zx::defgeom123.nTrip123, 0);
  EXPECT_EQ(moveatom.nAtFreedomDg, 3);
}

TEST(BondedLists, NoMovingAtoms) {
  RunDir dir;
  setChain5();
  // No atom is listed or flagged as moving.
  moveatom.nmoveatom = 0;
  for (int i = 1; i <= 5; ++i) moveatom.mvFlag[i] = 0;
  zx::shake01.shake = 2;
  zx::initMolecTopSeq02();
  EXPECT_EQ(defgeom12.nbond12, 0);
  EXPECT_EQ(zx::defgeom123.nTrip123 + zx::defgeom1234.nQuar1234 + zx::defgeomimp1234.nImp1234, 0);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(pair1234.nPairL13[i] + pair1234.nPairL14[i], 0);
  // With no bonds listed, SHAKE 2 has nothing to constrain.
  EXPECT_EQ(zx::shake01.nShBond, 0);
  EXPECT_EQ(moveatom.nAtFreedomDg, 0);
}

TEST(BondedLists, SecondBuildStartsFromClearedLists) {
  RunDir dir;
  setSmallMolecule({{"C1", 1}, {"C2", 1}, {"C3", 1}, {"C4", 1}, {"C5", 1}, {"C6", 1}},
                   {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}});
  moveAllAtoms();
  zx::initMolecTopSeq02();
  setChain5();
  zx::pdbinfo3a.natom = 6;  // atom 6 still counted but without partners
  // Atom 6 is cut out of the 1-2 lists, so the chain on atoms 1 to 5 replaces every ring bond.
  zx::pair1234.nPairL12[6] = 0;
  zx::initMolecTopSeq02();
  // Nothing of the ring's lists survives. Atom 6 gets no 1-4 run, and the slot after the chain's
  // four 1-4 entries is 0.
  EXPECT_EQ(pair1234.nPairL14[6], 0);
  EXPECT_EQ(pair1234.pair14List[5], 0);
  EXPECT_EQ(torsions(), (Ints{1, 2, 3, 4, 2, 3, 4, 5}));
}

// Each capacity: the largest count fits, one more stops the run with its two messages.
TEST(BondedLists, CapacitiesStopTheRun) {
  struct Case {
    const char* what;
    int* cap;
    int fits, stops;  // capacity values (chain of 6 atoms; the peptide for impropers)
    const char* log;
    const char* out;
  };
  // The six-atom chain has 5 bonds, 8 entries of 1-3 pairs, 4 angles filling 12 slots, 6 entries
  // of 1-4 pairs and 3 torsions filling 12 slots, and the peptide has 2 impropers filling 8 slots.
  // For bonds and pair lists a capacity equal to the entries fits. For angles, torsions and
  // impropers a capacity equal to the slots stops the run, as the values show.
  const Case cases[] = {
      {"bonds", &pair1234.np12MAX, 5, 4, "ERROR:vbondList:np12MAX is low",
       "Error: vbondList:np12MAX is low"},
      {"1-3", &pair1234.np13MAX, 8, 7, "ERROR:vbondList:np13MAX is low",
       "Error: vbondList:np13MAX is low .."},
      {"angles", &zx::defgeom123.np123MAX, 15, 12, "ERROR:vbondList: low:np123MAX: 12",
       "Error: vbondList:np123MAX is low .."},
      {"1-4", &pair1234.np14MAX, 6, 5,
       "ERROR:vbondList:np14MAX is low:np14MAX= 5Edit pair1234array :npL14MAX: ",
       "Error: vbondList:np14MAX is low !"},
      {"torsions", &zx::defgeom1234.np1234MAX, 16, 12, "ERROR:vbondList:np1234MAX is low",
       "Error: vbondList:np1234MAX is low "},
      {"impropers", &zx::defgeomimp1234.nImp1234MAX, 12, 8,
       "vbondList2:ERROR!:nImp1234MAX is low 8", "Error: nImp1234MAX is low "},
  };
  for (const Case& c : cases) {
    for (int stop : {0, 1}) {
      RunDir dir;
      // The chain has no atom with three partners, so the improper case uses the peptide.
      if (c.cap == &zx::defgeomimp1234.nImp1234MAX)
        setSmallMolecule({{"CA", 1}, {"C", 1}, {"O", 1}, {"N", 2}, {"H", 2}, {"CA", 2}, {"C", 2}},
                         {{1, 2}, {2, 3}, {2, 4}, {4, 5}, {4, 6}, {6, 7}});
      else
        setSmallMolecule({{"C1", 1}, {"C2", 1}, {"C3", 1}, {"C4", 1}, {"C5", 1}, {"C6", 1}},
                         {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}});
      moveAllAtoms();
      // Every other capacity is set well above need, so only the one under test can stop the run.
      pair1234.np12MAX = pair1234.np13MAX = pair1234.np14MAX = 1000;
      zx::defgeom123.np123MAX = zx::defgeom1234.np1234MAX = zx::defgeomimp1234.nImp1234MAX = 1000;
      *c.cap = stop ? c.stops : c.fits;
      // vbondListAAseq is called directly because initMolecTopSeq02 stores the full capacities, as
      // FullCapacitiesAreStored shows, and that would undo the value set above.
      const int status = stopStatusOf([] { zx::vbondListAAseq(0); });
      const std::string log = dir.log(), out = dir.out();
      if (stop) {
        EXPECT_EQ(status, zx::exitFatal) << c.what;
        EXPECT_NE(log.find(std::string(c.log) + "\n"), std::string::npos) << c.what << "\n" << log;
        // The console gets exactly one line, while the log line is only searched for.
        EXPECT_EQ(out, std::string(c.out) + "\n") << c.what;
      } else {
        // -1 means the call returned without stopping.
        EXPECT_EQ(status, -1) << c.what;
        EXPECT_EQ(out, "") << c.what;
      }
    }
  }
}

TEST(BondedLists, FullCapacitiesAreStored) {
  RunDir dir;
  // Called with no molecule set up, it still stores each capacity.
  zx::initMolecTopSeq02();
  EXPECT_EQ(zx::pdbinfo3a.atomMX, 10000);
  EXPECT_EQ(zx::pdbinfo3b.nresMX, 2000);
  EXPECT_EQ(pair1234.np12MAX, 30000);
  EXPECT_EQ(pair1234.np13MAX, 40000);
  EXPECT_EQ(pair1234.np14MAX, 60000);
  EXPECT_EQ(zx::defgeom123.np123MAX, 90000);
  EXPECT_EQ(zx::defgeom1234.np1234MAX, 120000);
  EXPECT_EQ(zx::defgeomimp1234.nImp1234MAX, 10000);
}

TEST(CompAtomPairList, FindsPartnersOfOneAtomOnly) {
  // The arrays are 1-based: atom 1's run is list[1..3] = 7, 8, 9, and atom 2's run is list[4] = 4.
  const int list[] = {0, 7, 8, 9, 4};
  const int start[] = {0, 1, 4, 0};
  const int count[] = {0, 3, 1, 2};
  struct Case {
    int ja, ia, found;
  };
  // 4 is found for atom 2 but not for atom 1. 7, which is in atom 1's run, is found for neither
  // atom 2 nor atom 3.
  for (Case c : {Case{8, 1, 1}, Case{9, 1, 1}, Case{4, 1, 0}, Case{4, 2, 1}, Case{7, 2, 0},
                 Case{7, 3, 0}}) {
    // Starting at -1 shows that the call writes found in every case, a miss included.
    int found = -1;
    zx::compAtomPairList(c.ja, c.ia, list, start, count, found);
    EXPECT_EQ(found, c.found) << c.ja << " in " << c.ia;
  }
}

}  // namespace
