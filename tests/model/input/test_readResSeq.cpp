/*
 * Tests the sequence-file reader: each case writes a text file into a fresh run directory, calls
 * readResSeq on the shared residue-name and loop-flag tables, and checks the names, loop flags,
 * loop start/end pairs, log text and stop status. The readSeq helper turns a RunStop into a
 * status, so fatal cases compare as plain values. It copies the 1-based tables into 0-based
 * vectors only when the run completes. Cases cover chains and molecules, loops as runs of starred
 * names, blocks outside a molecule, capacities, malformed counts and block ends, and a missing
 * file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../testutil/testState.h"
#include "model/input/readResSeq.h"
#include "records/xyzPDBinfo.h"
#include "io/editfmt.h"
#include "io/stop.h"

namespace {

// Status for a call that returned without throwing RunStop; fatal cases compare against statuses
// such as exitFatal instead.
constexpr int completed = -1;

// 0-based copies of the reader's 1-based output, so names[0] is residue 1; the vectors stay empty
// when the run stops.
struct SeqResult {
  int status = completed;
  int nres = 0, nLoop = 0;
  std::vector<std::string> names;  // resListSeq(1..nres)
  std::vector<int> loopFlag;       // resLoopFlag(1..nres)
  std::vector<int> loopEnds;       // first, last of each loop
};

// Reads `text` as the sequence file into the residue records, with `loopCap` loops.
SeqResult readSeq(const zxtest::RunDir& dir, const std::string& text, int loopCap = 20, int nresCap = zx::nresMAX) {
  dir.write("resSeq.inp", text);
  SeqResult r;
  // Two slots per loop (first and last residue), so the default cap of 20 loops gives 40 slots.
  std::vector<int> ends(size_t(2 * loopCap), 0);
  try {
    // The table is 1-based with slot 0 unused, hence nresCap + 1 entries: a cap of 5 gives a span
    // of 6 that holds residues 1..5.
    zx::readResSeq("resSeq.inp", r.nres, std::span<zx::Text<6>>(zx::pdbinfo2.resListSeq, size_t(nresCap + 1)), r.nLoop,
                   zx::pdbinfo3c.resLoopFlag, ends);
  } catch (const zx::RunStop& s) {
    // Return before copying: after a stop the tables may be only partly filled.
    r.status = s.status;
    return r;
  }
  for (int i = 1; i <= r.nres; ++i) {
    r.names.emplace_back(zx::pdbinfo2.resListSeq[i].view());
    r.loopFlag.push_back(zx::pdbinfo3c.resLoopFlag[i]);
  }
  // Only the first 2 * nLoop slots carry loops; with nLoop 2 this copies {first1, last1, first2,
  // last2}.
  r.loopEnds.assign(ends.begin(), ends.begin() + 2 * r.nLoop);
  return r;
}

// n names of the form "RRR  " on lines of 13, with `star` names ending in "*".
std::string nameLines(const std::vector<std::string>& names) {
  std::string s;
  for (size_t k = 0; k < names.size(); ++k) {
    s += names[k];
    if (k % 13 == 12 || k + 1 == names.size()) s += "\n";
  }
  return s;
}

std::vector<std::string> repeat(const std::string& name, int n) { return std::vector<std::string>(size_t(n), name); }

TEST(ReadResSeq, ChainsTagsAndLineCounts) {
  zxtest::RunDir dir;
  std::vector<std::string> chainA = repeat("ALA  ", 15);
  // Residue 14 differs so the logged second name line ("GLY  A ALA  A") can be told from the
  // first.
  chainA[13] = "GLY  ";
  // "!" and "#" lines sit before $MOLEC and between name lines to show they are skipped; chain B
  // continues the numbering, so its 13 residues are 16..28.
  const std::string text = "! a comment\n$MOLEC mini protein\n$SEQ A    15\n" + nameLines(std::vector(chainA.begin(), chainA.begin() + 13)) +
                           "# comment between name lines\n" + nameLines(std::vector(chainA.begin() + 13, chainA.end())) +
                           "$ENDSEQ\n$SEQ B    13\n" + nameLines(repeat("SER  ", 13)) + "$ENDSEQ\n$ENDMOL\n";
  const SeqResult r = readSeq(dir, text);
  ASSERT_EQ(r.status, completed);
  ASSERT_EQ(r.nres, 28);
  // Each stored name is the five-column name followed by the chain letter of its $SEQ line.
  EXPECT_EQ(r.names[0], "ALA  A");
  EXPECT_EQ(r.names[13], "GLY  A");
  EXPECT_EQ(r.names[14], "ALA  A");
  EXPECT_EQ(r.names[15], "SER  B");
  EXPECT_EQ(r.names[27], "SER  B");
  EXPECT_EQ(r.nLoop, 0);
  const std::string log = dir.log();
  EXPECT_NE(log.find("Start readResSeq:\n"), std::string::npos);
  EXPECT_NE(log.find("readResSeq: nmol,nresch: 1 15\n   SEQUENCE:nlast, nfirst:     1    15\n"
                     "ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A ALA  A\n"
                     "GLY  A ALA  A\n"),
            std::string::npos)
      << log;
  // After chain B the second figure reads 28, the running residue total over both chains, where
  // chain A logged 15.
  EXPECT_NE(log.find("readResSeq: nmol,nresch: 1 13\n   SEQUENCE:nlast, nfirst:     1    28\n"), std::string::npos);
  EXPECT_NE(log.find("readResSeq: nLoop= 0\nresLoopFlag():\n  0    "), std::string::npos);
}

TEST(ReadResSeq, LoopsAreRunsOfStarredResidues) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<int> flags, ends;
  } cases[] = {
      {"inner runs", {"ALA  ", "GLY* ", "SER *", "LYS  ", "LEU* ", "ALA  "}, {0, 1, 1, 0, 2, 0}, {2, 3, 5, 5}},
      {"runs at both ends", {"GLY* ", "ALA  ", "ALA  ", "SER *"}, {1, 0, 0, 2}, {1, 1, 4, 4}},
      {"all starred", {"GLY* ", "SER* ", "ALA *"}, {1, 1, 1}, {1, 3}},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    const std::string text = "$MOLEC x\n$SEQ A" + zx::formatRec("(I6)", int(c.names.size())) + "\n" + nameLines(c.names) +
                             "$ENDSEQ\n$ENDMOL\n";
    const SeqResult r = readSeq(dir, text);
    ASSERT_EQ(r.status, completed) << c.what;
    EXPECT_EQ(r.loopFlag, c.flags) << c.what;
    EXPECT_EQ(r.loopEnds, c.ends) << c.what;
    EXPECT_EQ(r.nLoop, int(c.ends.size() / 2)) << c.what;
  }
  // the star stays in the name, also within its first four characters
  zxtest::RunDir dir;
  // GLY* is starred in its fourth column and keeps the star in its stored name.
  const SeqResult r = readSeq(dir, "$MOLEC x\n$SEQ A     2\nGLY* ALA  \n$ENDSEQ\n$ENDMOL\n");
  EXPECT_EQ(r.names[0], "GLY* A");
  // A one-residue loop logs the same residue as its start and end.
  EXPECT_NE(dir.log().find("startEndResLoop: 1 1\n"), std::string::npos);
}

TEST(ReadResSeq, SeqOutsideAMoleculeIsIgnored) {
  zxtest::RunDir dir;
  // The first $SEQ comes before any $MOLEC, so its two residues are dropped and only chain B's GLY
  // is read.
  const SeqResult r = readSeq(dir, "$SEQ A     2\nALA  ALA  \n$ENDSEQ\n$MOLEC x\n$SEQ B     1\nGLY  \n$ENDSEQ\n$ENDMOL\n");
  ASSERT_EQ(r.status, completed);
  ASSERT_EQ(r.nres, 1);
  EXPECT_EQ(r.names[0], "GLY  B");
}

// Each "$SEQ" block with residues is a chain and each "$MOLEC" block a molecule, each by its
// last residue; a molecule without "$ENDMOL" ends with the next "$MOLEC" or the file.
TEST(ReadResSeq, ChainsAndMoleculesOfTheBlocks) {
  zxtest::RunDir dir;
  // No $ENDMOL: molecule one closes when $MOLEC two starts, and molecule two closes at the end of
  // the file.
  dir.write("resSeq.inp", "$MOLEC one\n$SEQ A     2\nALA  ALA  \n$ENDSEQ\n$SEQ C     3\n"
                          "GLY  GLY  GLY  \n$ENDSEQ\n$MOLEC two\n$SEQ D     1\nSER  \n$ENDSEQ\n");
  int nres = 0, nLoop = 0;
  std::vector<int> ends(40, 0);
  zx::SeqBlocks blocks;
  // Passing blocks asks for the 1-based chain and molecule ends: A ends at 2, C at 2 + 3 = 5, D at
  // 6; molecule one ends with C, molecule two with D.
  zx::readResSeq("resSeq.inp", nres, zx::pdbinfo2.resListSeq, nLoop, zx::pdbinfo3c.resLoopFlag, ends, &blocks);
  ASSERT_EQ(nres, 6);
  ASSERT_EQ(blocks.nChain, 3);
  EXPECT_EQ(blocks.chainEnd[1], 2);
  EXPECT_EQ(blocks.chainEnd[2], 5);
  EXPECT_EQ(blocks.chainEnd[3], 6);
  ASSERT_EQ(blocks.nMol, 2);
  EXPECT_EQ(blocks.molEnd[1], 5);
  EXPECT_EQ(blocks.molEnd[2], 6);
}

// Returns the last non-empty line without its newline. For "a\nb\n\n", end is the index of "b" and
// from the "\n" before it, giving "b"; text with a single line starts from 0.
std::string lastLine(const std::string& text) {
  const size_t end = text.find_last_not_of('\n');
  const size_t from = text.rfind('\n', end);
  return text.substr(from == std::string::npos ? 0 : from + 1, end - (from == std::string::npos ? 0 : from + 1) + 1);
}

TEST(ReadResSeq, CapacitiesStopTheRun) {
  {
    zxtest::RunDir dir;  // residues: exactly at the capacity fits, one more stops
    // A cap of 5 holds exactly five residues; a sixth makes the run stop.
    EXPECT_EQ(readSeq(dir, "$MOLEC x\n$SEQ A     5\n" + nameLines(repeat("ALA  ", 5)) + "$ENDSEQ\n", 20, 5).status,
              completed);
    EXPECT_EQ(readSeq(dir, "$MOLEC x\n$SEQ A     6\n" + nameLines(repeat("ALA  ", 6)) + "$ENDSEQ\n", 20, 5).status,
              zx::exitFatal);
    // The output collects both calls' text, so only its last line is the second call's error.
    EXPECT_EQ(lastLine(dir.out()), "Error: (resSeq file) resSeq.inp: $SEQ A of line 2 counts 6 residues: the "
                                   "sequence reaches 6, more than the 5 that this program holds");
  }
  {
    zxtest::RunDir dir;  // loops
    // The starred GLY at residues 1, 3 and 5 form three separate loops; a cap of 3 fits them, a
    // cap of 2 stops.
    const std::string three = "$MOLEC x\n$SEQ A     5\nGLY* ALA  GLY* ALA  GLY* \n$ENDSEQ\n";
    EXPECT_EQ(readSeq(dir, three, 3).status, completed);
    EXPECT_EQ(readSeq(dir, three, 2).status, zx::exitFatal);
    EXPECT_EQ(lastLine(dir.out()), "Error: (resSeq file) resSeq.inp: the runs of residues marked with * (loops) "
                                   "reach 3, more than the 2 that this program holds");
  }
}

// A block whose count disagrees with its names, a block or file without its end: the run stops
// naming the file, the line and the counts (a count below the names dropped names silently,
// one above took "$ENDSEQ" for a name).
TEST(ReadResSeq, CountsAndBlockEndsAreChecked) {
  // One name line of four names; a count other than four, or a second such line, breaks the block.
  const std::string four = "ALA  GLY  SER  THR  \n";
  const struct {
    const char* what;
    std::string text, error;
  } cases[] = {
      {"count below the names", "$MOLEC x\n$SEQ A     2\n" + four + "$ENDSEQ\n$ENDMOL\n",
       "resSeq.inp line 3: $SEQ A of line 2 counts 2 residues: this name line should hold 2 names, it holds 4"},
      {"count above the names", "$MOLEC x\n$SEQ A     6\n" + four + "$ENDSEQ\n$ENDMOL\n",
       "resSeq.inp line 3: $SEQ A of line 2 counts 6 residues: this name line should hold 6 names, it holds 4"},
      {"a second name line past the count", "$MOLEC x\n$SEQ A     4\n" + four + four + "$ENDSEQ\n$ENDMOL\n",
       "resSeq.inp line 4: $SEQ A of line 2 counts 4 residues and holds their names, but this line is not $ENDSEQ"},
      {"a short full line", "$MOLEC x\n$SEQ A    14\n" + four + four + four + "ALA\n$ENDSEQ\n",
       "resSeq.inp line 3: $SEQ A of line 2 counts 14 residues: this name line should hold 13 names, it holds 4"},
      {"$ENDSEQ where names belong", "$MOLEC x\n$SEQ A    14\nALA  ALA  ALA  ALA  ALA  ALA  ALA  ALA  ALA  ALA  ALA  "
       "ALA  ALA  \n$ENDSEQ\n$ENDMOL\n",
       "resSeq.inp line 4: $ENDSEQ where $SEQ A of line 2 expects more names: it counts 14 residues, its name lines hold 13"},
      {"a count of 0", "$MOLEC x\n$SEQ C     0\n$ENDSEQ\n$ENDMOL\n",
       "resSeq.inp line 2: $SEQ C of line 2 counts 0 residues: a chain holds at least one residue"},
      {"a negative count", "$MOLEC x\n$SEQ A    -3\n$ENDSEQ\n",
       "resSeq.inp line 2: $SEQ A of line 2 counts -3 residues: a chain holds at least one residue"},
      {"a blank count", "$MOLEC x\n$SEQ A\nALA  GLY  \n$ENDSEQ\n",
       "resSeq.inp line 2: the $SEQ line has no residue count: columns 8-12 hold the number of residues of the chain"},
      {"fourteen names on a line", "$MOLEC x\n$SEQ A    14\nALA  GLY  SER  THR  ALA  GLY  SER  THR  ALA  GLY  SER  THR  ALA  GLY  \n$ENDSEQ\n",
       "resSeq.inp line 3: this name line of $SEQ A of line 2 holds 14 names: a line holds at most 13 (five columns "
       "each, columns 1-65)"},
      {"no $ENDSEQ", "$MOLEC x\n$SEQ A     4\n" + four, "resSeq.inp at its end: $SEQ A of line 2 is not closed by $ENDSEQ"},
      {"no $SEQ", "$MOLEC x\n" + four + "$ENDMOL\n", "resSeq.inp at its end: no residue: the file holds no $SEQ block"},
      {"an empty file", "", "resSeq.inp at its end: no residue"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zxtest::RunDir dir;
    EXPECT_EQ(readSeq(dir, c.text).status, zx::exitFatal);
    // rfind from position 0 matches only at the start, so this checks that the output begins with
    // the expected error.
    EXPECT_EQ(dir.out().rfind("Error: (resSeq file) " + c.error, 0), 0u) << dir.out();
  }
  zxtest::RunDir dir;  // a comment between the name lines is no name line
  const std::string thirteen = "ALA  GLY  SER  THR  ALA  GLY  SER  THR  ALA  GLY  SER  THR  ALA  \n";
  // The comment line between name lines adds no names: 13 + 2 gives 15 residues.
  EXPECT_EQ(readSeq(dir, "$MOLEC x\n$SEQ A    15\n" + thirteen + "! more\nALA  GLY  \n$ENDSEQ\n").nres, 15);
}

TEST(ReadResSeq, MissingFileIsAnIoError) {
  zxtest::RunDir dir;
  int nres = 0, nLoop = 0;
  int ends[40];
  EXPECT_THROW(
      {
        try {
          // The inner handler checks the status and then rethrows, so EXPECT_THROW still sees the
          // RunStop.
          zx::readResSeq("absent.inp", nres, zx::pdbinfo2.resListSeq, nLoop, zx::pdbinfo3c.resLoopFlag, ends);
        } catch (const zx::RunStop& s) {
          EXPECT_EQ(s.status, zx::exitIoError);
          throw;
        }
      },
      zx::RunStop);
}

}  // namespace
