// Residue-library readers on small fixture libraries: columns, renumbering, links to the
// previous residue, ring-closure pairs, charge columns and capacities.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "model/library/resLib.h"
#include "records/xyzPDBinfo.h"
#include "records/zmatrix.h"
#include "io/stop.h"
#include "io/units.h"
#include "../../testutil/testState.h"

namespace {

using namespace zx;

const std::string dataDir = std::string(ZEPHALIX_SOURCE_DIR) + "/tests/data/model/";
const std::string readerLib = dataDir + "resLibReader.dat";
const std::string innerLib = dataDir + "fixlib/dat/qz_int_all94.dat";
// Each test opens its library on this unit number, and the unknown-residue warning names it
// ("unit= 21").
constexpr int unit = 21;

// Puts atoms with the given names before the residue, as if built already.
void presetAtoms(std::initializer_list<const char*> names) {
  // Numbers the names from 1 in list order, so the last name gets the highest number, and sets
  // only the name column, which is the only column the link search compares.
  int a = 0;
  for (const char* n : names) zmatrix01.molZmatrx1[++a][1] = n;
}

// The reader fills found from its return value; natom goes in as the count of atoms before the
// residue and comes back as the new total; added is the number of atoms stored and heavy the
// number of heavy atoms counted.
struct Read {
  bool found;
  int natom, added, heavy;
};

// Passes the whole residue-type table, so the reader can see the type of residue ir-1 and write
// the type of residue ir. Ring pairs are appended to zmatrix04 up to nAtPairCycMAX. With
// dummySwitch 1 the three leading dummy lines are not stored.
Read readQZ(const char* name, int ir, int natom, int dummySwitch = 1) {
  Read r{false, natom, 0, 0};
  r.found = readResLibQZmc(unit, ir, Text<6>(name), pdbinfo3b.resTypeREseq, dummySwitch, r.natom, r.added,
                           r.heavy, moleculeZmTarget(), nAtPairCycMAX, zmatrix04.nAtPairCyc,
                           zmatrix04.atPairCycList);
  return r;
}

// Checks the name, force-field type and block columns, then the four integers: the atom's own
// number and its bond, angle and torsion references.
void expectRow(int a, const char* name, const char* type, const char* block, std::array<int, 4> numbers) {
  SCOPED_TRACE("atom " + std::to_string(a));
  EXPECT_EQ(zmatrix01.molZmatrx1[a][1], name);
  EXPECT_EQ(zmatrix01.molZmatrx1[a][2], type);
  EXPECT_EQ(zmatrix01.molZmatrx1[a][3], block);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(zmatrxi02.molZmatrx2[a][k], numbers[size_t(k - 1)]) << "column " << k;
}

// Returns -1 when fn comes back without a stop, so a missing stop fails the exact status
// comparison.
int stopStatus(void (*fn)()) {
  try {
    fn();
  } catch (const RunStop& s) {
    return s.status;
  }
  return -1;
}

TEST(ReadResLibQZmc, InnerResidueRenumberedAndLinkedToPreviousResidue) {
  zxtest::RunDir log;
  openUnit(unit, innerLib, "old");
  // two atoms named N: the link takes the highest-numbered one
  presetAtoms({"N   ", "CA  ", "C   ", "O   ", "N   "});
  pdbinfo3b.resTypeREseq[1] = "BEG  AA  ";
  // Reads residue 2 after the five preset atoms, so m is 5 and the first stored atom is 6.
  const Read r = readQZ("ALA   ", 2, 5);
  ASSERT_TRUE(r.found);
  // The entry has 13 lines, and 13 minus the three dummies gives 10 added, so natom goes from 5 to
  // 15.
  EXPECT_EQ(r.added, 10);
  EXPECT_EQ(r.natom, 15);
  EXPECT_EQ(r.heavy, 5);  // N, CA, CB, C, O
  // The type is taken from the library header and written into the table.
  EXPECT_EQ(pdbinfo3b.resTypeREseq[2], "INT  AA");
  // own number + m - d; references 1, 2, 3 -> the previous N (5), CA (2), C (3)
  expectRow(6, "N", "N", "M", {6, 3, 2, 5});
  // Library atom 5 with references 4, 3, 2 becomes 7 with 6, 3, 2: N of this residue, then the
  // previous C and CA through the dummy mapping.
  expectRow(7, "H", "H", "M", {7, 6, 3, 2});
  expectRow(8, "CA", "CT", "M", {8, 6, 3, 2});
  expectRow(9, "HA", "H1", "M", {9, 8, 6, 3});
  expectRow(10, "CB", "CT", "S", {10, 8, 6, 3});
  expectRow(14, "C", "C", "M", {14, 8, 6, 3});
  expectRow(15, "O", "O", "M", {15, 14, 8, 6});
  // Columns 1 to 3 of molZmatrx3 hold bond length, angle and torsion as read for the same atom.
  EXPECT_FLOAT_EQ(zmatrix03.molZmatrx3[8][1], 1.449f);
  EXPECT_FLOAT_EQ(zmatrix03.molZmatrx3[8][2], 121.9f);
  EXPECT_FLOAT_EQ(zmatrix03.molZmatrx3[9][3], 300.0f);
  // The charges of the first stored atom (N) and the last (O) show that the charge column follows
  // the renumbering.
  EXPECT_FLOAT_EQ(pdbinfo3a.atomCharge[6], -0.4157f);
  EXPECT_FLOAT_EQ(pdbinfo3a.atomCharge[15], -0.5679f);
  EXPECT_EQ(pdbinfo2.ffAtomName[9], "H1");
  // This ALA entry has no LOOP block, so no ring pairs are added.
  EXPECT_EQ(zmatrix04.nAtPairCyc, 0);
  const std::string text = log.log();
  EXPECT_NE(text.find("start readResLib:ResName:ALA"), std::string::npos);
  // natl is the 13 entry lines, qres is the net charge 0 and qCol is charge column 0.
  EXPECT_NE(text.find("readResLib: rType,natl,qres,qCol:INT  AA   13 0 0"), std::string::npos) << text;
  EXPECT_NE(text.find("readResLib: rType,nCyclLine,nHvyAtinres:INT  AA   0 5"), std::string::npos);
}

TEST(ReadResLibQZmc, LinkNamesByLinkageKind) {
  struct Case {
    const char* name;
    const char* prevType;
    std::initializer_list<const char*> prevAtoms;
    // In the third case only N (4) is found, and the references that would be CA and C stay 0: the
    // plain amino-acid link ignores the nucleic-acid names.
    std::array<int, 3> X;  // the atoms the dummies 1, 2, 3 stand for
  };
  const Case cases[] = {
      {"NUC   ", "INT  NA  ", {"C4' ", "O3' ", "C3' ", "P   "}, {1, 3, 2}},  // nucleic acid
      {"ALA   ", "INT  NAP ", {"C3' ", "P3' ", "O3' ", "N   "}, {1, 3, 2}},  // after the 3' phosphate
      {"ALA   ", "INT  NA  ", {"C3' ", "P3' ", "O3' ", "N   "}, {4, 0, 0}},  // plain amino-acid link
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " after " + c.prevType);
    zxtest::RunDir log;
    openUnit(unit, readerLib, "old");
    presetAtoms(c.prevAtoms);
    pdbinfo3b.resTypeREseq[1] = c.prevType;
    // With natom 4 the first stored atom is 5, the row checked below.
    const Read r = readQZ(c.name, 2, 4);
    ASSERT_TRUE(r.found);
    // the first stored atom has references 3, 2, 1
    EXPECT_EQ(zmatrxi02.molZmatrx2[5][2], c.X[2]);
    EXPECT_EQ(zmatrxi02.molZmatrx2[5][3], c.X[1]);
    EXPECT_EQ(zmatrxi02.molZmatrx2[5][4], c.X[0]);
  }
}

TEST(ReadResLibQZmc, FirstResidueKeepsNoLinkAndShiftsRingPairs) {
  zxtest::RunDir log;
  openUnit(unit, readerLib, "old");
  presetAtoms({"N   ", "CA  ", "C   "});
  zmatrix04.nAtPairCyc = 1;  // pairs of earlier residues stay
  const Read r = readQZ("CYB   ", 2, 3);
  ASSERT_TRUE(r.found);
  // CYB has eight lines, as the dummySwitch 0 test shows, and 8 minus 3 dummies gives 5 added.
  EXPECT_EQ(r.added, 5);
  EXPECT_EQ(r.heavy, 3);  // "DUX" and "HC1" are stored, not counted
  EXPECT_EQ(pdbinfo3b.resTypeREseq[2], "BEG");
  // v - 3, then + m when positive: the dummies become 0, -1, -2
  expectRow(4, "C1", "CT", "R", {4, 0, -1, -2});
  expectRow(5, "C2", "CT", "R", {5, 4, 0, -1});
  expectRow(6, "C3", "CT", "R", {6, 5, 4, 0});
  expectRow(7, "DUX", "DU", "R", {7, 6, 5, 4});
  // HC1's references stay in the order read (4, 5, 6) and are not sorted.
  expectRow(8, "HC1", "HC", "R", {8, 4, 5, 6});
  // The two pairs of CYB go into slots 2 and 3. With three atoms before, v - 3 + 3 leaves the
  // file's numbers 4-6 and 5-8 as they are.
  ASSERT_EQ(zmatrix04.nAtPairCyc, 3);
  EXPECT_EQ(zmatrix04.atPairCycList[2][1], 4);
  EXPECT_EQ(zmatrix04.atPairCycList[2][2], 6);
  EXPECT_EQ(zmatrix04.atPairCycList[3][1], 5);
  EXPECT_EQ(zmatrix04.atPairCycList[3][2], 8);
}

// CX takes the place of CA, so library reference 2 finds no CA and becomes 0, while C (3) and N
// (1) are still found.
TEST(ReadResLibQZmc, MissingLinkAtomGivesReferenceZero) {
  zxtest::RunDir log;
  openUnit(unit, innerLib, "old");
  presetAtoms({"N   ", "CX  ", "C   "});
  readQZ("ALA   ", 2, 3);
  expectRow(4, "N", "N", "M", {4, 3, 0, 1});
}

// With 150 atoms before, the link search looks only at atoms 51 to 150. C at 50 is outside it, so
// the C reference is 0, and CA at 51 is found.
TEST(ReadResLibQZmc, WindowCoversOnlyTheLastHundredAtoms) {
  zxtest::RunDir log;
  openUnit(unit, innerLib, "old");
  for (int a = 1; a <= 150; ++a) zmatrix01.molZmatrx1[a][1] = "X   ";
  zmatrix01.molZmatrx1[50][1] = "C   ";   // outside the window 51..150
  zmatrix01.molZmatrx1[51][1] = "CA  ";  // first atom inside it
  readQZ("ALA   ", 2, 150);
  EXPECT_EQ(zmatrxi02.molZmatrx2[151][2], 0);
  EXPECT_EQ(zmatrxi02.molZmatrx2[151][3], 51);
}

TEST(ReadResLibQZmc, DummySwitchZeroStoresTheDummies) {
  zxtest::RunDir log;
  openUnit(unit, readerLib, "old");
  // Residue 1 with no atoms before and dummySwitch 0: all eight lines are stored, numbered as in
  // the file.
  const Read r = readQZ("CYB   ", 1, 0, 0);
  EXPECT_EQ(r.added, 8);
  expectRow(1, "DUMM", "DU", "M", {1, 0, -1, -2});
  expectRow(4, "C1", "CT", "R", {4, 3, 2, 1});
  EXPECT_EQ(zmatrix04.atPairCycList[1][1], 4);
}

TEST(ReadResLibQZmc, ChargeColumnPicksAnAlternativeCharge) {
  zxtest::RunDir log;
  openUnit(unit, readerLib, "old");
  readQZ("QAL   ", 1, 0);
  EXPECT_FLOAT_EQ(pdbinfo3a.atomCharge[1], -0.25f);
  EXPECT_FLOAT_EQ(pdbinfo3a.atomCharge[2], 0.125f);
  EXPECT_FLOAT_EQ(pdbinfo3a.atomCharge[3], 0.375f);
  // Choosing another charge column leaves the geometry columns as read.
  EXPECT_FLOAT_EQ(zmatrix03.molZmatrx3[1][3], 180.0f);
}

TEST(ReadResLibQZmc, Failures) {
  {  // charge column above 3
    zxtest::RunDir log;
    openUnit(unit, readerLib, "old");
    // QBD's header asks for charge column 4, and the log shows the limit qColMAX as 3.
    EXPECT_EQ(stopStatus([] { readQZ("QBD   ", 1, 0); }), exitFatal);
    EXPECT_NE(log.log().find("readResLibQZ ERROR!: qCol>qColMAX: 4 3"), std::string::npos);
    EXPECT_NE(log.out().find(": charge column (columns 28-29) 4: must be 0 to 3"), std::string::npos)
        << log.out();
  }
  {  // ring-closure pairs beyond the capacity
    zxtest::RunDir log;
    openUnit(unit, readerLib, "old");
    // Leaves one free slot for CYB's two pairs: the first pair fills the last slot, and the second
    // pair pushes the count one past the capacity.
    zmatrix04.nAtPairCyc = nAtPairCycMAX - 1;
    EXPECT_EQ(stopStatus([] { readQZ("CYB   ", 1, 0); }), exitFatal);
    // With residue 1, no atoms before and the dummies dropped, the file's 4 becomes 4 - 3 = 1.
    EXPECT_EQ(zmatrix04.atPairCycList[nAtPairCycMAX][1], 1);  // the last free slot was used
    const std::string text = log.log();
    EXPECT_NE(text.find("ERROR! nAtPairCycMX is LOW: 2001"), std::string::npos);
    EXPECT_NE(text.find(".increase parameter nAtPairCycMAX in zmatrix"), std::string::npos);
  }
  {  // atoms beyond the atom tables
    zxtest::RunDir log;
    openUnit(unit, innerLib, "old");
    // The three slots atomMAX-2 to atomMAX take N, H and CA, and the fourth atom stops the read.
    EXPECT_EQ(stopStatus([] { readQZ("ALA   ", 2, atomMAX - 3); }), exitFatal);
    EXPECT_EQ(zmatrix01.molZmatrx1[atomMAX][1], "CA");  // filled up to the capacity, no further
    EXPECT_NE(log.log().find("atomMAX is low"), std::string::npos);
    EXPECT_NE(log.log().find("xyzPDBsize"), std::string::npos);
  }
}

// A small sound entry and one damaged field at a time: each stops the reading, naming the
// file, the line, the field, the value and its limit.
TEST(ReadResLibQZmc, DamagedEntriesStopNamingFileLineAndField) {
  // Three dummies, two real atoms and one ring pair 4-5. The header declares five lines, so a
  // sound read adds two atoms.
  const std::vector<std::string> entry = {
      "$MTRES",
      "TST  INT  AA     5  0.0000",
      "   1  DUMM  DU    M    0  -1  -2       0.0000   0.0000   0.0000   0.0000",
      "   2  DUMM  DU    M    1   0  -1       1.4490   0.0000   0.0000   0.0000",
      "   3  DUMM  DU    M    2   1   0       1.5220 111.1000   0.0000   0.0000",
      "   4  N     N     M    3   2   1       1.3350 116.6000 180.0000  -0.4157",
      "   5  CA    CT    M    4   3   2       1.4490 121.9000 180.0000   0.0337",
      "LOOP   1",
      "     4   5",
      "DONE"};
  struct Case {
    int line;        // of the file, from 1
    int column;      // where the text replaces the line's characters
    const char* text;
    const char* error;  // after "<file> line <line>: "
  };
  const Case cases[] = {
      {2, 16, "   ", "atom count (columns 16-18) is blank"},
      {2, 16, "  3", "atom count (columns 16-18) 3: must be 4 to 999"},
      {7, 1, "   6", "atom number (columns 1-4) 6: must be 5, the entry's atom line 5"},
      {7, 21, "  99", "reference 1 (columns 21-24) 99: must be an atom before it, 1 to 4"},
      {7, 25, "   5", "reference 2 (columns 25-28) 5: must be an atom before it, 1 to 4"},
      {7, 29, "    ", "reference 3 (columns 29-32) is blank"},
      {7, 37, "   0.0000", "bond length (columns 37-45) 0: must be > 0 A and at most 5 A"},
      {7, 37, "    14490", "bond length (columns 37-45) \"    14490\" has no decimal point: it reads as 1.449"},
      {7, 46, " 190.0000", "angle (columns 46-54) 190: must be > 0 and at most 180 degrees"},
      {7, 55, " 400.0000", "torsion (columns 55-63) 400: must be -360 to 360 degrees"},
      {7, 64, "   9.e30 ", "charge (columns 64-72) 9e+30: must be -9.9999 to 9.9999 e"},
      {7, 64, "         ", "charge (columns 64-72) is blank"},
      {9, 1, "     4   4", "ring atom 1 (columns 3-6) 4: must be an atom of the entry, 1 to 5, not the pair's other atom"},
      {9, 1, "     4   9", "ring atom 2 (columns 7-10) 9: must be an atom of the entry, 1 to 5, not the pair's other atom"},
  };
  // Each case writes a fresh file in which one field of one line is overwritten at a 1-based
  // column.
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    std::string text;
    for (size_t l = 0; l < entry.size(); ++l) {
      std::string line = entry[l];
      // Replacing exactly as many characters as the text holds keeps the line's length, so every
      // other field stays in its columns.
      if (int(l) + 1 == c.line) line.replace(size_t(c.column - 1), std::string(c.text).size(), c.text);
      text += line + "\n";
    }
    dir.write("lib.dat", text);
    openUnit(unit, "lib.dat", "old");
    // stopStatus takes a plain function pointer, so the lambda must capture nothing and its
    // arguments are literals.
    EXPECT_EQ(stopStatus([] { readQZ("TST   ", 1, 0); }), exitFatal) << c.error;
    // The whole of standard output must be this one error record, with no other text before or
    // after it.
    EXPECT_EQ(dir.out(), "Error: readResLib: lib.dat line " + std::to_string(c.line) + ": " + c.error + "\n");
  }
  zxtest::RunDir dir;  // the sound entry reads
  std::string text;
  for (const std::string& line : entry) text += line + "\n";
  dir.write("lib.dat", text);
  openUnit(unit, "lib.dat", "old");
  EXPECT_EQ(readQZ("TST   ", 1, 0).added, 2);
}

TEST(ReadResLibQZmc, UnknownResidueWarnsAndAddsNothing) {
  zxtest::RunDir log;
  openUnit(unit, innerLib, "old");
  pdbinfo3b.resTypeREseq[1] = "INT      ";
  // TRP has no entry in this file, so nothing is stored and natom stays at 7.
  const Read r = readQZ("TRP   ", 1, 7);
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.added, 0);
  EXPECT_EQ(r.natom, 7);
  EXPECT_EQ(pdbinfo3b.resTypeREseq[1], "INT");
  EXPECT_NE(log.log().find("WARNING! res does NOT exist in topo.dat file!: unit= 21"), std::string::npos);
}

// The fragment builder's reader.
struct Fragment {
  // Successive read calls carry natom forward, so entries chain one after another in the temporary
  // z-matrix tables. charge and ffType are local arrays of 200 slots passed to the reader through
  // ZmTarget.
  int natom = 0;
  float charge[200];
  Text<2> ffType[200];
  ZmTarget target() {
    return ZmTarget{zmatrix01tmp.molZmatrx1Tmp, zmatrxi02tmp.molZmatrx2Tmp, zmatrix03tmp.molZmatrx3Tmp, charge,
                    ffType};
  }
  int read(const char* name, int dummySwitch) {
    int added = 0;
    readResLibJV(unit, Text<4>(name), dummySwitch, natom, added, target(), nAtPairCycMAX, zmatrix04.nAtPairCyc,
                 zmatrix04.atPairCycList);
    return added;
  }
};

TEST(ReadResLibJV, ChainOfResiduesFromTheInnerFile) {
  zxtest::RunDir log;
  openUnit(unit, innerLib, "old");
  Fragment f;
  EXPECT_EQ(f.read("ALA ", 0), 13);  // first residue: the dummies are stored, numbers as read
  const auto& zm1 = zmatrix01tmp.molZmatrx1Tmp;
  const auto& zm2 = zmatrxi02tmp.molZmatrx2Tmp;
  EXPECT_EQ(zm1[1][1], "DUMM");
  EXPECT_EQ(zm1[1][3], "ALA");  // the block name is replaced by the residue name
  EXPECT_EQ(zm2[4][1], 4);
  EXPECT_EQ(zm2[4][2], 3);
  EXPECT_EQ(zm2[13][2], 12);
  EXPECT_FLOAT_EQ(f.charge[4], -0.4157f);
  EXPECT_EQ(f.ffType[6], "CT");
  EXPECT_EQ(f.read("PRO ", 1), 14);  // linked to N (4), CA (6), C (12) of ALA
  EXPECT_EQ(zm2[14][1], 14);
  EXPECT_EQ(zm2[14][2], 12);
  EXPECT_EQ(zm2[14][3], 6);
  EXPECT_EQ(zm2[14][4], 4);
  EXPECT_EQ(zm2[24][2], 14);  // CA of PRO on its N
  // PRO's ring pair is stored in the chain's numbering as 24 and 21, its CA and its CB.
  ASSERT_EQ(zmatrix04.nAtPairCyc, 1);
  EXPECT_EQ(zmatrix04.atPairCycList[1][1], 24);
  EXPECT_EQ(zmatrix04.atPairCycList[1][2], 21);
  const std::string text = log.log();
  // This reader logs its own header line, without the qCol field of the QZ reader.
  EXPECT_NE(text.find("readResLib: rType,natl,qres:INT  AA 13 0"), std::string::npos) << text;
  EXPECT_NE(text.find("readResLib: rType,nCyclLine:INT  AA 1"), std::string::npos);
  EXPECT_NE(text.find("atPairCycList:i-j: 24 21"), std::string::npos);
  EXPECT_EQ(text.find("WARNING"), std::string::npos);
}

TEST(ReadResLibJV, EntryLongerThanTheWindowStops) {
  zxtest::RunDir log;
  {
    std::ofstream big("big.dat");
    // Only the header is written: a count of 51 is over the local limit, and the stop comes before
    // any atom line is read.
    big << "$MTRES\nBIG  INT  AA    51  0.0000\n";
  }
  openUnit(unit, "big.dat", "old");
  EXPECT_EQ(stopStatus([] { Fragment().read("BIG ", 1); }), exitFatal);
  EXPECT_NE(log.log().find("readResLib:ERROR! natresMXloc is low!!"), std::string::npos);
}

}  // namespace
