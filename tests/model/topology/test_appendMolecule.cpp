// Appending to the molecule tables after the first topology pass: the appended residues,
// atoms and chain keep the table invariants and the packed 1-2 runs, the atoms move; every
// capacity is checked before anything is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../run/runFixture.h"
#include "../../solvation/shellFixture.h"
#include "../../testutil/moleculeTables.h"
#include "../../testutil/testState.h"
#include "model/topology/appendMolecule.h"
#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"

namespace {

// Two bonded solute atoms, then one three-atom residue and an empty residue-less chain end.
TEST(AppendMolecule, ResidueAtomsAndChain) {
  zxtest::RunDir dir;
  zxtest::setSolute({{"C", 0, 0, 0, 0.1f}, {"O", 1.2f, 0, 0, -0.1f}});
  zx::Pair1234& p = zx::pair1234;
  p.startPairL12[1] = 1, p.nPairL12[1] = 1, p.pair12List[1] = 2;
  p.startPairL12[2] = 2, p.nPairL12[2] = 1, p.pair12List[2] = 1;

  zx::checkAppendRoom("test", "watSheLL", 3, 1, 6);
  zx::beginAppendedResidue("HOH ", 'W');
  const float o[4] = {0, 5, 0, 0}, h1[4] = {0, 5.9f, 0, 0}, h2[4] = {0, 5, 0.9f, 0};
  EXPECT_EQ(zx::appendAtom("O   ", "OW", "WS  ", -0.834f, o, {4, 5}), 3);
  EXPECT_EQ(zx::appendAtom("H1  ", "HW", "WS  ", 0.417f, h1, {3, 5}), 4);
  EXPECT_EQ(zx::appendAtom("H2  ", "HW", "WS  ", 0.417f, h2, {3, 4}), 5);
  zx::endAppendedResidue();
  zx::appendChainToLastMolecule(3, 2);

  EXPECT_TRUE(zxtest::moleculeTablesHold());
  EXPECT_EQ(zx::pdbinfo3a.natom, 5);
  EXPECT_EQ(zx::pdbinfo3b.nres, 2);
  EXPECT_EQ(zx::pdbinfo3e.nCha, 2);
  EXPECT_EQ(zx::pdbinfo3e.stopAtInMol[1], 5);
  EXPECT_EQ(zx::pdbinfo2.resChain[2].str(), "W");
  EXPECT_EQ(zx::pdbinfo2.resListSeq[2].view(), "HOH   ");
  EXPECT_EQ(zx::pdbinfo2.atomNameEx[4].view(), "H1      ");
  EXPECT_EQ(zx::pdbinfo2.resNameEx[4].view(), "HOH     ");
  EXPECT_EQ(zx::pdbinfo2.atomChain[4].str(), "W");
  EXPECT_EQ(zx::pdbinfo3a.atomCharge0[3], -0.834f);
  // The runs follow those of the solute, each partner in the order given.
  const std::vector<int> list(p.pair12List + 1, p.pair12List + 9);
  EXPECT_EQ(list, (std::vector<int>{2, 1, 4, 5, 3, 5, 3, 4}));
  for (int i = 3; i <= 5; ++i) {
    EXPECT_EQ(p.startPairL12[i], 3 + 2 * (i - 3));
    EXPECT_EQ(zx::moveatom.moveAtomList[i], i);
    EXPECT_EQ(zx::moveatom.mvFlag[i], 1);
    EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[i], 1);
  }
  EXPECT_EQ(zx::at3(zx::moveatom2.moveAtomXYZ, 4)[1], 5.9f);

  // A chain with nothing appended is empty and keeps the tables whole.
  zx::appendChainToLastMolecule(6, 3);
  EXPECT_EQ(zx::pdbinfo3e.nCha, 3);
  EXPECT_EQ(zx::pdbinfo3e.startAtInCha[3], zx::pdbinfo3e.stopAtInCha[3] + 1);
  EXPECT_TRUE(zxtest::moleculeTablesHold());
}

// Each capacity stops the run before a store, naming it, its value and the count.
TEST(AppendMolecule, EveryCapacityIsCheckedFirst) {
  struct Case {
    const char* name;
    void (*fill)();
    int nAtom, nRes, nPair12;
    std::string message;
  };
  const Case cases[] = {
      {"atoms", [] { zx::pdbinfo3a.natom = zx::atomMAX - 2; }, 3, 1, 6,
       "Error:who:ERROR:natom (mainMOL+watSheLL) >natomMAX: 10000 would be reached: 10001"},
      {"moving atoms", [] { zx::moveatom.nmoveatom = zx::atomMAX; }, 1, 1, 0,
       "Error:who:ERROR:nmoveatom (mainMOL+watSheLL) >natomMAX: 10000 would be reached: 10001"},
      {"residues", [] { zx::pdbinfo3b.nres = zx::nresMAX - 1; }, 6, 2, 12,
       "Error:who:ERROR:(mainMOL+watSheLL) nres >nresMAX: 2000 would be reached: 2001"},
      {"chains", [] { zx::pdbinfo3e.nCha = zx::nresMAX; }, 3, 1, 6,
       "Error:who:ERROR:(mainMOL+watSheLL) nChain >nresMAX: 2000 would be reached: 2001"},
      {"1-2 list",
       [] {
         zx::pair1234.startPairL12[2] = zx::np12MAX - 5;
         zx::pair1234.nPairL12[2] = 1;
       },
       3, 1, 6, "Error:who:ERROR:(mainMOL+watSheLL) 1-2 pairs >np12MAX: 30000 would be reached: 30001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::RunDir dir;
    zxtest::setSolute({{"C", 0, 0, 0}, {"O", 1.2f, 0, 0}});
    c.fill();
    const int natom = zx::pdbinfo3a.natom, nres = zx::pdbinfo3b.nres;
    EXPECT_EQ(zxtest::stopStatusOf([&] { zx::checkAppendRoom("who", "watSheLL", c.nAtom, c.nRes, c.nPair12); }),
              zx::exitFatal);
    const auto out = zxtest::linesOf(dir.out());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), c.message);
    EXPECT_EQ(zx::pdbinfo3a.natom, natom);
    EXPECT_EQ(zx::pdbinfo3b.nres, nres);
  }
  // At the capacities exactly the appends fit.
  zxtest::RunDir dir;
  zxtest::setSolute({{"C", 0, 0, 0}, {"O", 1.2f, 0, 0}});
  zx::pdbinfo3a.natom = zx::atomMAX - 3;
  zx::pdbinfo3b.nres = zx::nresMAX - 1;
  zx::pdbinfo3e.nCha = zx::nresMAX - 1;
  EXPECT_EQ(zxtest::stopStatusOf([] { zx::checkAppendRoom("who", "watSheLL", 3, 1, 6); }), -1);
}

}  // namespace
