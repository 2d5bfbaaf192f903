// The moving-residue file, the loop atom lists and the moving-atom set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "model/definitions/loopSets.h"
#include "io/stop.h"
#include "../smallMolecule.h"

namespace {

using namespace zxtest;
using zx::loopinfo;
using zx::moveatom;

// n residues N, CA, C, O: residue r holds atoms 4r-3 .. 4r.
void setResidues(int n) {
  std::vector<SmallAtom> atoms;
  for (int r = 1; r <= n; ++r)
    for (const char* a : {"N", "CA", "C", "O"}) atoms.push_back({a, r});
  setSmallMolecule(atoms, {});
}
void setFourResidues() { setResidues(4); }

void readLoops(const RunDir& dir, const std::string& text) {
  dir.write("moveRes.inp", text);
  // The reader fills nLoop and resEndLoop, which holds two entries per loop: entry 2l-1 is the
  // loop's first residue and entry 2l its last, both 1-based; at most nLoopMAX records are kept.
  zx::readLoopInf("./moveRes.inp", zx::nLoopMAX, loopinfo.nLoop, loopinfo.resEndLoop);
}

// Only the first 2*nLoop entries hold read data, so the comparison leaves out anything left over
// in the array. For example, two loops 2-3 and 4-4 give {2, 3, 4, 4}.
Ints resEnds() { return firstOf(loopinfo.resEndLoop, 2 * loopinfo.nLoop); }

// The loops of the file, expanded, all of them moving (as the topology driver sets them).
void buildLoops(const RunDir& dir, const std::string& text, int anchor = 0) {
  readLoops(dir, text);
  // A nonzero anchor also puts the N, CA and C atoms of each loop's neighbour residues into the
  // loop list and the anchor list; 0 adds no anchor atom.
  zx::inLoopAtomList(anchor, loopinfo);
  loopinfo.nMoveLoop = loopinfo.nLoop;
  // moveLoopList is 1-based and names loops by their number, so the loops listed here are exactly
  // 1 to nLoop.
  for (int l = 1; l <= loopinfo.nLoop; ++l) loopinfo.moveLoopList[l] = l;
}

TEST(ReadLoopInf, RecordsCommentsAndTheEndLine) {
  struct Case {
    const char* what;
    const char* text;
    Ints ends;
  };
  // Only records with MOVRES in column 1 count. The indented "  MOVRES   9   9" and the LIGRES
  // line are skipped, and "end" stops the read, so the case keeps only 2-3 and 4-4.
  const Case cases[] = {
      {"comments and other lines between records, lower-case end",
       "! loops\nMOVRES   2   3\n# next\nLIGRES   5   6\n  MOVRES   9   9\nMOVRES   4   4\nend\nMOVRES   1   1\n",
       {2, 3, 4, 4}},
      {"upper-case END ends the file", "MOVRES   1   2\nEND of loops\nMOVRES   3   4\n", {1, 2}},
      {"no record", "! nothing\n", {}},
  };
  for (const Case& c : cases) {
    RunDir dir;
    // Fourteen residues keep every residue number in these cases, up to 14, inside 1-nres, which
    // the reader checks.
    setResidues(14);
    readLoops(dir, c.text);
    EXPECT_EQ(resEnds(), c.ends) << c.what;
    const std::string log = dir.log();
    EXPECT_NE(log.find("readLoopInf:nLoop: " + std::to_string(c.ends.size() / 2)), std::string::npos)
        << log;
    // The warning is written only when the file holds no MOVRES record.
    EXPECT_EQ(log.find("WARNING! readLoopInf: no MOVRES record") != std::string::npos, c.ends.empty());
  }
  RunDir dir;
  setResidues(14);
  readLoops(dir, "MOVRES   2   3\nMOVRES  12  14\n");
  EXPECT_NE(dir.log().find("\nresEndLoop(): 2 3 12 14\n"), std::string::npos) << dir.log();
}

TEST(ReadLoopInf, MissingFileAndTooManyRecordsStopTheRun) {
  {
    RunDir dir;
    // stopStatusOf runs the call and returns the status the run stopped with, or -1 when the call
    // returns without stopping.
    const int status = stopStatusOf([] {
      zx::readLoopInf("./noSuch.inp", zx::nLoopMAX, loopinfo.nLoop, loopinfo.resEndLoop);
    });
    EXPECT_EQ(status, zx::exitFatal);
    EXPECT_NE(dir.log().find("ERROR:UseINp movingRes inp file:./noSuch.inp does not exist\n"),
              std::string::npos);
    EXPECT_EQ(dir.out(), "Error: movingRes inp file  ./noSuch.inp does not exist\n");
  }
  // Twenty records fill the capacity and pass. The 21st stops the run with a message that counts
  // the records, and in both cases nLoop ends at 20.
  for (int n : {20, 21}) {
    RunDir dir;
    setFourResidues();
    std::string text;
    for (int l = 1; l <= n; ++l) text += "MOVRES   1   1\n";
    const int status = stopStatusOf([&] { readLoops(dir, text); });
    EXPECT_EQ(status, n == 20 ? -1 : zx::exitFatal) << n;
    EXPECT_EQ(dir.out().find(" holds 21 MOVRES records, more than the 20 loops this program holds: join neighbouring "
                             "loops into one record, or run the loops in parts") != std::string::npos,
              n == 21);
    EXPECT_EQ(loopinfo.nLoop, 20);
  }
  RunDir dir;  // columns 7-14 that are not two integers: the I/O layer's report
  // "2x" in the first residue field is not an integer. The run stops with exitIoError, a status
  // apart from the exitFatal of the range checks.
  EXPECT_EQ(stopStatusOf([&] { readLoops(dir, "MOVRES  2x   3\n"); }), zx::exitIoError);
}

TEST(InLoopAtomList, LoopsAfterLoopAndTheTrace) {
  RunDir dir;
  setFourResidues();
  buildLoops(dir, "MOVRES   2   3\nMOVRES   4   4\n");
  // Loops 2-3 and 4-4 take atoms 5-12 and 13-16, so twelve atoms in list order.
  EXPECT_EQ(loopinfo.nAtomInLoop, 12);
  EXPECT_EQ(firstOf(loopinfo.atomInLoopList, 12), (Ints{5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  // startAtInLoop gives each loop's first position in atomInLoopList, and its entry nLoop+1 is one
  // past the end: loop 2 starts at 9, and 13 = nAtomInLoop+1.
  EXPECT_EQ(firstOf(loopinfo.startAtInLoop, 3), (Ints{1, 9, 13}));
  EXPECT_EQ(firstOf(loopinfo.stopAtInLoop, 2), (Ints{8, 12}));
  EXPECT_EQ(loopinfo.nAnchorAtom, 0);
  const std::string log = dir.log();
  // Each trace row shows the list position, the atom number, the atom name, the residue name and
  // the residue number.
  EXPECT_NE(log.find("inLoopAtomList : START \n\natomInLoopList:nAtomInLoop= 12\n"
                     "   1    5  N    ALA     2\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  12   16  O    ALA     4\nanchorAtomList:nAnchorAtom= 0\n"
                     "inLoopAtomList : FINISH \n\n"),
            std::string::npos)
      << log;
}

TEST(InLoopAtomList, AnchorAtomsOfTheNeighbourResidues) {
  RunDir dir;
  setFourResidues();
  buildLoops(dir, "MOVRES   2   3\nMOVRES   1   1\n", 1);
  // Loop 2-3 holds N, CA and C of residue 1 (atoms 1-3), its own atoms 5-12, then N, CA and C of
  // residue 4 (13-15): 14 entries. Loop 1-1 has no residue before it, so it gets atoms 1-4 and 5-7
  // of residue 2.
  EXPECT_EQ(firstOf(loopinfo.atomInLoopList, loopinfo.nAtomInLoop),
            (Ints{1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(firstOf(loopinfo.anchorAtomList, loopinfo.nAnchorAtom), (Ints{1, 2, 3, 13, 14, 15, 5, 6, 7}));
  // Loop 2 starts after the 14 entries of loop 1, at position 15.
  EXPECT_EQ(firstOf(loopinfo.startAtInLoop, 2), (Ints{1, 15}));
  EXPECT_FLOAT_EQ(zx::at3(loopinfo.anchorAtomXYZ, 4)[3], 39.0f);  // atom 13 at (13, 26, 39)
  EXPECT_NE(dir.log().find("   4   13  N    ALA     4     13.000  26.000  39.000\n"), std::string::npos)
      << dir.log();
}

TEST(ReadLoopInf, RangesOutsideTheMoleculeEmptyOrMisreadStopNamingFileAndLine) {
  struct Case {
    const char* record;
    const char* error;  // after "Error: readLoopInf: ./moveRes.inp line 2: "
  };
  const Case cases[] = {
      {"MOVRES   0   2", "residues 0 to 2: outside 1-nres, nres = 4"},
      {"MOVRES   3   5", "residues 3 to 5: outside 1-nres, nres = 4"},
      {"MOVRES   3   2", "residues 3 to 2: the first is after the last"},
      {"MOVRES   3", "residues 3 to 0: outside 1-nres, nres = 4"},  // a blank field reads 0
      {"MOVRES   1   12", "the last residue runs on into column 15; it must stand in columns 11-14"},
  };
  for (const Case& c : cases) {
    RunDir dir;
    setFourResidues();
    const int status = stopStatusOf([&] { readLoops(dir, std::string("MOVRES   1   1\n") + c.record + "\n"); });
    EXPECT_EQ(status, zx::exitFatal) << c.record;
    EXPECT_EQ(dir.out(), std::string("Error: readLoopInf: ./moveRes.inp line 2: ") + c.error + "\n") << c.record;
  }
}

TEST(InLoopAtomList, RangesOutsideTheMoleculeOrEmptyStopTheRun) {
  struct Case {
    int first, last;
    const char* why;
  };
  const Case cases[] = {{0, 2, "lie outside the molecule"}, {3, 5, "lie outside the molecule"}, {3, 2, "hold no residue"}};
  for (const Case& c : cases) {
    RunDir dir;
    setFourResidues();
    // Setting resEndLoop by hand passes over the reader's checks, so these cases reach
    // inLoopAtomList's own checks. Loop 1 (1-1) is valid, so the log names loop 2.
    loopinfo.nLoop = 2;  // ranges the reader did not check
    loopinfo.resEndLoop[1] = loopinfo.resEndLoop[2] = 1;
    loopinfo.resEndLoop[3] = c.first;
    loopinfo.resEndLoop[4] = c.last;
    const int status = stopStatusOf([&] { zx::inLoopAtomList(0, loopinfo); });
    EXPECT_EQ(status, zx::exitFatal) << c.first << " " << c.last;
    EXPECT_NE(dir.log().find(std::string("ERROR!:inLoopAtomList: loop 2 residues")), std::string::npos);
    EXPECT_NE(dir.out().find(c.why), std::string::npos) << dir.out();
  }
}

TEST(InLoopAtomList, LoopAtomCapacity) {
  for (int n : {4994, 4995}) {
    RunDir dir;
    // All n atoms sit in residue 1, so loop 1-1 puts every atom into the loop list. 4994 atoms
    // fit, and 4995 stops the run.
    setSmallMolecule(std::vector<SmallAtom>(size_t(n), SmallAtom{"C", 1}), {});
    const int status = stopStatusOf([&] { buildLoops(dir, "MOVRES   1   1\n"); });
    EXPECT_EQ(status, n == 4994 ? -1 : zx::exitFatal) << n;
    if (n == 4994) {
      EXPECT_EQ(loopinfo.nAtomInLoop, 4994);
    } else {
      EXPECT_NE(dir.log().find("ERROR!:nAtomInLoopMAX small ! 4995\n"
                               "increase param natomInLoopMAX in loopInfo\n"),
                std::string::npos);
    }
  }
}

TEST(InitLoopMoveAtList, FullProteinModeMovesEveryPlacedAtom) {
  RunDir dir;
  setFourResidues();
  zx::pdbinfo3c.realAtomFlag[3] = 0;  // no coordinates: stays fixed
  moveatom.mvFlag[3] = 1;             // left over: cleared
  // A value-initialised OptionPar leaves OPT_LoopMD at 0, and the log reports full-protein mode as
  // T. The loop count passed is 0.
  zx::OptionPar opt{};
  zx::initLoopMoveAtList(0, loopinfo.moveLoopList, opt);
  // Sixteen atoms less atom 3, whose realAtomFlag is 0, give 15 moving atoms. So the list skips
  // from 2 to 4.
  EXPECT_EQ(moveatom.nmoveatom, 15);
  EXPECT_EQ(firstOf(moveatom.moveAtomList, 4), (Ints{1, 2, 4, 5}));
  EXPECT_EQ(moveatom.mvFlag[3], 0);
  EXPECT_EQ(moveatom.mvFlag[16], 1);
  // moveAtomXYZ is indexed by position in moveAtomList: entry 3 is atom 4, whose y is 8.
  EXPECT_FLOAT_EQ(zx::at3(zx::moveatom2.moveAtomXYZ, 3)[2], 8.0f);  // atom 4 at (4, 8, 12)
  const std::string log = dir.log();
  EXPECT_NE(log.find("initMoveAtList:OPT_fullProtMD: T\ninitMoveAtList: moveAtomList:nmoveatom: 15\n"
                     "  i  iatmove  mvFlag:\n     1     1     1\n     2     2     1\n     3     4     1\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("    15    16     1\ninitMoveAtListinit: Finish:\n"), std::string::npos);
}

TEST(InitLoopMoveAtList, LoopModeMovesLoopAtomsOnceEach) {
  zx::OptionPar opt{};
  opt.OPT_LoopMD = 1;
  {
    RunDir dir;
    setFourResidues();
    zx::pdbinfo3c.realAtomFlag[10] = 0;  // placed flags are not consulted in loop mode
    buildLoops(dir, "MOVRES   3   4\nMOVRES   2   3\n");
    zx::initLoopMoveAtList(loopinfo.nMoveLoop, loopinfo.moveLoopList, opt);
    // Loops 3-4 and 2-3 share residue 3, so its four atoms appear twice among the 16 loop-list
    // entries.
    EXPECT_EQ(loopinfo.nAtomInLoop, 16);  // residue 3 twice in the loop list
    // Loop 1's atoms 9-16 come first, then only the atoms of loop 2 not yet listed, 5-8: twelve
    // moving atoms. Atom 10 moves although its realAtomFlag is 0.
    EXPECT_EQ(firstOf(moveatom.moveAtomList, moveatom.nmoveatom),
              (Ints{9, 10, 11, 12, 13, 14, 15, 16, 5, 6, 7, 8}));
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(moveatom.mvFlag[i], i >= 5 ? 1 : 0) << i;
    // Entry 9 of moveAtomList is atom 5, so its x is 5.
    EXPECT_FLOAT_EQ(zx::at3(zx::moveatom2.moveAtomXYZ, 9)[1], 5.0f);
    EXPECT_NE(dir.log().find("WARNING! initMoveAtList: loops 1 and 2 overlap: 4 atoms of residues 3 to 3 "
                             "move once, in loop 1\n"),
              std::string::npos)
        << dir.log();
    EXPECT_NE(dir.log().find("initMoveAtList:OPT_fullProtMD: F\n"), std::string::npos);
  }
  RunDir dir;  // no MOVRES record: nothing moves
  setFourResidues();
  // With no record, nLoop and so nMoveLoop are 0. The same opt, still in loop mode, then moves
  // nothing and writes no overlap warning.
  buildLoops(dir, "! empty\n");
  zx::initLoopMoveAtList(loopinfo.nMoveLoop, loopinfo.moveLoopList, opt);
  EXPECT_EQ(moveatom.nmoveatom, 0);
  EXPECT_EQ(moveatom.mvFlag[1], 0);
  EXPECT_EQ(dir.log().find("WARNING! initMoveAtList"), std::string::npos);
}

}  // namespace
