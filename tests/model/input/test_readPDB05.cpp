/*
 * Tests of the PDB reader readPDB05, of its work-set copy readPDB05_nh, and of the column helpers
 * pdbLineIsHydrogen, pdbAtomName, pdbAltLoc, pdbElementSymbol and pdbNameColumns. Each case builds
 * a PDB text with atom(), Pdb or linkedChain, writes it as in.pdb into its own RunDir and reads it
 * through readText. readText turns a RunStop into its status and a normal return into `completed`.
 * The global tables pdbinfo2, pdbinfo3a, pdbinfo3b and pdbinfo3e are then read through atomNames,
 * resTypes and chainResidues, and the log and standard output are searched for the exact records,
 * so each check must come after its read.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../../testutil/moleculeTables.h"
#include "../../testutil/pdbText.h"
#include "../../testutil/testState.h"
#include "model/input/readPDB05.h"
#include "model/input/chainGaps.h"
#include "model/input/pdbAtomName.h"
#include "records/xyzPDBinfo.h"
#include "io/editfmt.h"
#include "io/stop.h"

namespace {

using zx::pdbinfo2;
using zx::pdbinfo3a;
using zx::pdbinfo3b;
using zx::pdbinfo3e;

// Returned by readFile when readPDB05 comes back normally; the tests compare it with the stop
// statuses zx::exitFatal and zx::exitIoError.
constexpr int completed = -1;  // the reader returned without stopping the run

// One ATOM line in the standard columns; name is the 4-character field of columns 13-16.
// Atoms of consecutive serials lie 1.15 Å apart, so that a C and the N that follows it are
// bonded.
std::string atom(int serial, const char* name, const char* res, const char* chain, int seq, const char* alt = " ",
                 const char* elem = "  ", const char* icode = " ") {
  // The position grows linearly with the serial: serial 2 lies at (1.0, 2.0, -0.5) and serial 12
  // at (6.0, 12.0, -3.0). Consecutive serials differ by (0.5, 1.0, -0.25), i.e. sqrt(1.3125) ≈
  // 1.15 Å. Taking serial % 1000 keeps every value inside the 8.3 columns (at most 499.5, 999.0
  // and -249.75).
  const float x = 0.5f * float(serial % 1000), y = 2.0f * x, z = -0.5f * x;
  // Fields land in the standard columns: name 13-16, alternate location 17, residue 18-20, chain
  // 22, sequence 23-26, insertion code 27, coordinates 31-54, element 77-78. The line is 78
  // characters before its newline.
  return zx::formatRec("(A6,I5,1X,A4,A1,A3,1X,A1,I4,A1,3X,3F8.3,22X,A2)", "ATOM  ", serial, name, alt, res, chain,
                       seq, icode, x, y, z, elem) +
         "\n";
}

// Builds a PDB text record by record, numbering the atoms.
struct Pdb {
  // The PDB text so far; callers take it with .text after the last record.
  std::string text;
  // Shared by res() and at(), so serials run 1, 2, 3, ... over the whole text, whichever method
  // added the atom.
  int serial = 0;
  // a residue of n heavy atoms named N, CA, C, ...
  Pdb& res(const char* name, const char* chain, int seq, int n = 3) {
    // With n up to 6 each name in a residue is distinct; the default 3 gives N, CA, C, so the
    // residue counts as heavy-atom only.
    static const char* const names[] = {" N  ", " CA ", " C  ", " O  ", " CB ", " CG "};
    for (int k = 0; k < n; ++k) text += atom(++serial, names[k % 6], name, chain, seq);
    return *this;
  }
  // Adds one atom with a name field given in full (four characters, PDB columns), e.g. the O, H1
  // and H2 of a water.
  Pdb& at(const char* name, const char* res, const char* chain, int seq) {
    text += atom(++serial, name, res, chain, seq);
    return *this;
  }
  // Appends a raw record such as TER, END or MODEL, with its newline.
  Pdb& line(const std::string& l) {
    text += l + "\n";
    return *this;
  }
};

// hRead is passed straight to readPDB05. With 0, hydrogens are dropped except one that opens the
// first residue; with 1 they are kept. The capacities default to the program's atomMAX and
// nresMAX, and a fatal or I/O stop comes back as its RunStop status.
int readFile(const std::string& name, int hRead = 0, int atomCap = zx::atomMAX, int nresCap = zx::nresMAX) {
  try {
    zx::readPDB05(name, atomCap, nresCap, hRead);
  } catch (const zx::RunStop& s) {
    return s.status;
  }
  return completed;
}

// The file is always named in.pdb, which is why the standard-output messages checked below read
// "Input: in.pdb: ...".
int readText(const zxtest::RunDir& dir, const std::string& pdb, int hRead = 0, int atomCap = zx::atomMAX,
             int nresCap = zx::nresMAX) {
  dir.write("in.pdb", pdb);
  return readFile("in.pdb", hRead, atomCap, nresCap);
}

// The lines of the run log that begin with `prefix`.
std::vector<std::string> logLinesFrom(const zxtest::RunDir& dir, const std::string& prefix) {
  std::vector<std::string> got;
  std::stringstream log(dir.log());
  for (std::string l; std::getline(log, l);)
    if (l.rfind(prefix, 0) == 0) got.push_back(l);
  return got;
}

// Trimmed names of atoms 1..natom (the tables are 1-based), comma-joined, e.g. "N,CA,C"; an empty
// string when no atom was read.
std::string atomNames() {
  std::string s;
  for (int i = 1; i <= pdbinfo3a.natom; ++i) {
    if (i > 1) s += ',';
    s += pdbinfo2.atomName[i].trimmed();
  }
  return s;
}

// Residue types in sequence order, space-joined, e.g. "BEG INT FIN"; ISO marks a residue that
// forms a chain alone.
std::string resTypes() {
  std::string s;
  for (int r = 1; r <= pdbinfo3b.nres; ++r) {
    if (r > 1) s += ' ';
    s += pdbinfo3b.resTypeREseq[r].trimmed();
  }
  return s;
}

// Residue ranges of the chains, "1-3 4-5".
std::string chainResidues() {
  std::string s;
  for (int c = 1; c <= pdbinfo3e.nCha; ++c) {
    if (c > 1) s += ' ';
    s += std::to_string(pdbinfo3e.startResInCha[c]) + "-" + std::to_string(pdbinfo3e.stopResInCha[c]);
  }
  return s;
}

// A letter element in columns 77-78 decides: " HE " with element " N" is no hydrogen. A blank or
// numeric element leaves the decision to the name field, whether old style (1HD2) or PDB style
// (HD21, HG11).
TEST(PdbHydrogen, ElementFieldThenNameField) {
  struct Case {
    const char* name;
    const char* elem;
    bool hydrogen;
  } cases[] = {
      {" H  ", "  ", true},  {" HA ", "  ", true},  {"1HD2", "  ", true},  {"HD21", "  ", true},
      {"HG11", "  ", true},  {" CA ", "  ", false}, {" OH ", "  ", false}, {" NH1", "  ", false},
      {"HD21", " H", true},  {" CA ", " C", false}, {" HA ", " H", true},  {" HE ", " N", false},
      {" CA ", " 2", false}, {" HA ", "12", true},  // digits are no element: the name decides
  };
  for (const Case& c : cases) {
    const std::string line = atom(1, c.name, "ALA", "A", 1, " ", c.elem);
    // substr(0, 80) of the 78-character record drops the trailing newline, so the helper sees the
    // line as a file reader would.
    EXPECT_EQ(zx::pdbLineIsHydrogen(line.substr(0, 80)), c.hydrogen) << "name '" << c.name << "' element '" << c.elem << "'";
  }
  // A line ending at the residue name has no element columns, so the name alone makes it a
  // hydrogen.
  EXPECT_TRUE(zx::pdbLineIsHydrogen("ATOM      1  H   ALA A   1"));  // a short line
}

// The first alternate-location indicator met in a residue wins. An atom present only under another
// indicator (OG only in B) is still kept, and an atom that opens a residue is kept whatever its
// indicator.
TEST(ReadPdb, AlternateLocationsKeepTheFirstConformer) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> atoms;  // name field, alternate location
    const char* names;
  } cases[] = {
      {"A then B", {{" N  ", " "}, {" CA ", "A"}, {" CA ", "B"}, {" CB ", "A"}, {" CB ", "B"}, {" C  ", " "}},
       "N,CA,CB,C"},
      {"three conformers", {{" N  ", " "}, {" CB ", "A"}, {" CB ", "B"}, {" CB ", "C"}, {" C  ", " "}}, "N,CB,C"},
      {"blank then repeated", {{" N  ", " "}, {" CA ", " "}, {" CA ", " "}, {" C  ", " "}}, "N,CA,C"},
      {"an atom only in conformer B is kept", {{" N  ", " "}, {" OG ", "B"}, {" C  ", " "}}, "N,OG,C"},
      {"conformers in blocks",
       {{" N  ", " "}, {" CB ", "A"}, {" OG ", "A"}, {" CB ", "B"}, {" OG ", "B"}, {" CB ", "C"}, {" OG ", "C"},
        {" C  ", " "}},
       "N,CB,OG,C"},
      {"the first indicator met is kept", {{" N  ", " "}, {" CB ", "B"}, {" CB ", "A"}, {" OG ", "A"}, {" OG ", "B"}},
       "N,CB,OG"},
      {"first atom of a residue always", {{" N  ", "B"}, {" CA ", " "}}, "N,CA"},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    std::string pdb;
    int serial = 0;
    // All atoms go into one residue, SER 7 of chain A, so every case must end with nres 1.
    for (auto [name, alt] : c.atoms) pdb += atom(++serial, name, "SER", "A", 7, alt);
    pdb += "TER\nEND\n";
    ASSERT_EQ(readText(dir, pdb), completed) << c.what;
    EXPECT_EQ(atomNames(), c.names) << c.what;
    EXPECT_EQ(pdbinfo3b.nres, 1) << c.what;
    // No stored name carries the alternate-location letter at position at(4).
    for (int i = 1; i <= pdbinfo3a.natom; ++i) EXPECT_EQ(pdbinfo2.atomName[i].at(4), ' ') << c.what;
  }
}

// An atom written twice (same residue and name, no other alternate location) keeps its first
// line, one WARNING per line dropped; a MODEL record after atoms ends the first model, with or
// without ENDMDL before it.
TEST(ReadPdb, RepeatedAtomsAndModelRecords) {
  zxtest::RunDir dir;
  const std::string ca = atom(2, " CA ", "SER", "A", 7);
  std::string pdb = atom(1, " N  ", "SER", "A", 7) + ca + atom(3, " CA ", "SER", "A", 7) + atom(4, " C  ", "SER", "A", 7) +
                    ca + "TER\nEND\n";
  ASSERT_EQ(readText(dir, pdb), completed);
  EXPECT_EQ(atomNames(), "N,CA,C");
  // x = 1.0 is serial 2's place (0.5 × 2), not serial 3's 1.5, so the line kept is the first CA.
  EXPECT_FLOAT_EQ(zx::at3(zx::pdbinfo4.atomXYZ, 2)[1], 1.0f);  // the first CA's place
  EXPECT_EQ(logLinesFrom(dir, "WARNING! readPDB05: line"), (std::vector<std::string>{
                     "WARNING! readPDB05: line 3 repeats atom CA of SER 7 of chain A at another position: the line is "
                     "dropped, the first CA is kept",
                     "WARNING! readPDB05: line 5 repeats atom CA of SER 7 of chain A at the same position: the line is "
                     "dropped, the first CA is kept"}));

  const std::string model1 = "MODEL        1\n" + atom(1, " N  ", "ALA", "A", 1) + atom(2, " CA ", "ALA", "A", 1) +
                             atom(3, " C  ", "ALA", "A", 1) + atom(4, " N  ", "GLY", "A", 2) + "TER\n";
  const std::string model2 = "MODEL        2\n" + atom(1, " N  ", "ALA", "A", 1) + atom(2, " CA ", "ALA", "A", 1) + "END\n";
  for (const std::string& between : {std::string(), std::string("ENDMDL\n")}) {
    SCOPED_TRACE(between.empty() ? "no ENDMDL" : "with ENDMDL");
    zxtest::RunDir d;
    ASSERT_EQ(readText(d, model1 + between + model2), completed);
    EXPECT_EQ(pdbinfo3a.natom, 4);
    EXPECT_EQ(pdbinfo3b.nres, 2);
    EXPECT_EQ(pdbinfo3e.nMol, 1);
    EXPECT_EQ(d.log().find("readPDB05: line 7: a MODEL record after atoms ends the first model, which alone is read") !=
                  std::string::npos,
              between.empty());
  }
}

// Residue 22 read as PRO (alternate location A) and SER (B), its atoms interleaved or in two
// blocks: the residue of the first alternate location with all its atoms, one warning.
TEST(ReadPdb, AlternatesWithAnotherResidueNameKeepTheFirst) {
  // Letter P stands for PRO with alternate location A, S for SER with B. PRO has six atoms (N, CA,
  // CB, CG, CD, C); SER's OG has no PRO counterpart.
  const std::vector<std::pair<const char*, const char*>> interleaved = {
      {" N  ", "P"}, {" N  ", "S"}, {" CA ", "P"}, {" CA ", "S"}, {" CB ", "P"}, {" CB ", "S"},
      {" OG ", "S"}, {" CG ", "P"}, {" CD ", "P"}, {" C  ", "P"}, {" C  ", "S"}};
  // The same atoms regrouped: every PRO line first, then every SER line, keeping the order within
  // each form.
  std::vector<std::pair<const char*, const char*>> blocks;
  for (const char* form : {"P", "S"})
    for (auto a : interleaved)
      if (a.second == std::string(form)) blocks.push_back(a);
  for (const auto& order : {interleaved, blocks}) {
    zxtest::RunDir dir;
    std::string pdb;
    int serial = 0;
    for (auto [name, form] : order)
      pdb += atom(++serial, name, *form == 'P' ? "PRO" : "SER", "A", 22, *form == 'P' ? "A" : "B");
    // A following GLY 23 closes residue 22, so nres is 2 and the seventh name is N.
    pdb += atom(++serial, " N  ", "GLY", "A", 23) + "TER\nEND\n";
    ASSERT_EQ(readText(dir, pdb), completed);
    EXPECT_EQ(pdbinfo3b.nres, 2);
    EXPECT_EQ(atomNames(), "N,CA,CB,CG,CD,C,N");
    EXPECT_TRUE(pdbinfo2.resNameRes[1] == "PRO");
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(pdbinfo2.resName[i] == "PRO") << i;
    // Six heavy atoms: all of PRO's and none of SER's, OG included.
    EXPECT_EQ(pdbinfo3b.atHvyNbInRes[1], 6);
    const std::string log = dir.log();
    const std::string warning = "WARNING! readPDB05: residue PRO 22 of chain A has alternate locations with another "
                                "residue name (SER): the residue of the first alternate location is kept, the others "
                                "are dropped\n";
    ASSERT_NE(log.find(warning), std::string::npos) << log;
    // A search past the first hit finds no second copy: the warning is given per residue, not per
    // dropped line.
    EXPECT_EQ(log.find(warning, log.find(warning) + 1), std::string::npos);  // once per residue
  }
}

// Names as the PDB format places them (four characters from column 13, shorter ones from 14,
// the alternate location in 17) and as older files of this program do (columns 14-17).
// The element symbol written in columns 77-78.
TEST(PdbAtomName, ElementSymbolOfAWrittenRecord) {
  // The element comes from the name and the residue: ION residues give two-letter symbols (NA,
  // CL), a leading digit is skipped (1HB is H), and one-letter elements are right-justified.
  const struct {
    const char *name, *res, *element;
  } cases[] = {{"CA", "ALA", " C"}, {"HD11", "LEU", " H"}, {"1HB", "ALA", " H"}, {"SG", "CYX", " S"},
               {"OXT", "GLY", " O"}, {"NA+", "ION", "NA"}, {"CL-", "ION", "CL"}, {"K+", "ION", " K"}};
  for (const auto& c : cases) EXPECT_EQ(zx::pdbElementSymbol(c.name, c.res), zx::Text<2>(c.element)) << c.name;
}

TEST(PdbAtomName, ReadInBothLayoutsWrittenInThePdbOne) {
  // Four-character names start in column 13 and may carry an alternate location in 17. Names
  // written from column 14 may reach column 17, as older files do, and then no alternate location
  // is read ("HG2C" versus " HD11").
  struct Case {
    const char* field;  // columns 13-17
    const char* name;
    char alt;
  } cases[] = {
      {"HD11 ", "HD11", ' '}, {"HD11A", "HD11", 'A'}, {" HD11", "HD11", ' '}, {" CA A", "CA", 'A'},
      {" CA  ", "CA", ' '},   {" OXT ", "OXT", ' '},  {"1HD1 ", "1HD1", ' '}, {" HG2C", "HG2", 'C'},
      {" CB 1", "CB 1", ' '},  // a digit in column 17 after a blank column 13 ends a name
  };
  for (const Case& c : cases) {
    // "ATOM      1 " is twelve characters, so the five-character field fills columns 13-17 and LEU
    // begins at column 18.
    const std::string line = "ATOM      1 " + std::string(c.field) + "LEU A   1       0.000   0.000   0.000";
    EXPECT_EQ(zx::pdbAtomName(line).str(), c.name) << c.field;
    EXPECT_EQ(zx::pdbAltLoc(line), c.alt) << c.field;
  }
  // Round trip: pdbNameColumns places a name in the four columns, and pdbAtomName reads it back
  // unchanged. A four-character name starts at offset 0 (column 13), a shorter one at offset 1
  // (column 14).
  for (const char* name : {"HD11", "CA", "OXT", "N", "HG21"}) {
    const zx::Text<4> field = zx::pdbNameColumns(zx::Text<4>(name));
    // The added blank is column 17, an empty alternate location.
    const std::string line = "ATOM      1 " + std::string(field.view()) + " LEU A   1       0.000   0.000   0.000";
    EXPECT_EQ(zx::pdbAtomName(line).str(), name);  // written names read back
    EXPECT_EQ(std::string(field.view()).find(name), std::string(name).size() == 4 ? 0u : 1u) << name;
  }
}

// LEU uses PDB columns: HD11 from column 13, and HD12 twice, under A and B. ILE uses the older
// layout from column 14. With hRead 1, the B copy of HD12 is the only line dropped.
TEST(ReadPdb, HydrogenNamesOfBothLayoutsWithHread) {
  zxtest::RunDir dir;
  const std::string pdb = "ATOM      1  N   LEU A   1       0.000   0.000   0.000\n"
                          "ATOM      2 HD11 LEU A   1       1.000   0.000   0.000\n"
                          "ATOM      3 HD12ALEU A   1       2.000   0.000   0.000\n"
                          "ATOM      4 HD12BLEU A   1       3.000   0.000   0.000\n"
                          "ATOM      5  N   ILE A   2       4.000   0.000   0.000\n"
                          "ATOM      6  HD11ILE A   2       5.000   0.000   0.000\n"
                          "ATOM      7  HD12ILE A   2       6.000   0.000   0.000\n"
                          "ATOM      8  HG12ILE A   2       7.000   0.000   0.000\n"
                          "TER\nEND\n";
  ASSERT_EQ(readText(dir, pdb, 1), completed);
  EXPECT_EQ(atomNames(), "N,HD11,HD12,N,HD11,HD12,HG12");
}

// Refused at reading, naming the line: an atom that continues a residue after a TER line, a
// coordinate that the PDB columns cannot hold, a blank coordinate field or a line cut before
// its coordinates (either read as 0.0 and flagged as read).
TEST(ReadPdb, InputsThatCannotBeReadRight) {
  // Every case stops with exitFatal, and its message, naming the line, must be the last Error
  // record on standard output.
  struct Case {
    const char* what;
    std::string pdb;
    const char* errText;
  };
  // The prefix runs through column 30, so `xyz` starts at column 31, the first column of x.
  auto line = [](const char* xyz) { return std::string("ATOM      2  CA  GLY A   1    ") + xyz + "\n"; };
  const Case cases[] = {
      {"TER inside a residue", atom(1, " N  ", "GLY", "A", 1) + "TER\n" + atom(2, " CA ", "GLY", "A", 1) + "END\n",
       "Error: (-c file) line 3: the atom after a TER line continues residue GLY 1 of chain A: a chain ends between "
       "residues"},
      {"x above 9999.999", atom(1, " N  ", "GLY", "A", 1) + line("10000.00   0.000   0.000") + "END\n",
       "Error: (-c file) line 2: a coordinate of atom CA of GLY 1 of chain A is not a number from -999.999 to 9999.999 A: 10000 (the PDB columns cannot hold it)"},
      {"y below -999.999", atom(1, " N  ", "GLY", "A", 1) + line("   0.000-1000.00   0.000") + "END\n",
       "Error: (-c file) line 2: a coordinate of atom CA of GLY 1 of chain A is not a number from -999.999 to 9999.999 A: -1000 (the PDB columns cannot hold it)"},
      {"z not finite", atom(1, " N  ", "GLY", "A", 1) + line("   0.000   0.0001.00E+39") + "END\n",
       "Error: (-c file) line 2: a coordinate of atom CA of GLY 1 of chain A is not a number from -999.999 to 9999.999 A: Inf (the PDB columns cannot hold it)"},
      {"blank y", atom(1, " N  ", "GLY", "A", 1) + line("   1.000           2.000") + "END\n",
       "Error: (-c file) line 2: the y coordinate (columns 39-46) is blank or the line ends before it: the atom has no "
       "coordinates"},
      {"cut after x", atom(1, " N  ", "GLY", "A", 1) + line("   1.000") + "END\n",
       "Error: (-c file) line 2: the y coordinate (columns 39-46) is blank or the line ends before it: the atom has no "
       "coordinates"},
      {"x without its decimal point", atom(1, " N  ", "GLY", "A", 1) + line("     1e3   0.000   0.000") + "END\n",
       "Error: (-c file) line 2: the x coordinate \"     1e3\" (columns 31-38) has no decimal point: a PDB file writes "
       "every coordinate with its point (8.3)"},
      {"z without its decimal point", atom(1, " N  ", "GLY", "A", 1) + line("   0.000   0.000    -2  ") + "END\n",
       "Error: (-c file) line 2: the z coordinate \"    -2  \" (columns 47-54) has no decimal point: a PDB file writes "
       "every coordinate with its point (8.3)"},
      {"cut before the coordinates", atom(1, " N  ", "GLY", "A", 1) + "ATOM      2  CA  GLY A   1\n" + "END\n",
       "Error: (-c file) line 2: the x coordinate (columns 31-38) is blank or the line ends before it: the atom has no "
       "coordinates"},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    EXPECT_EQ(readText(dir, c.pdb), zx::exitFatal) << c.what;
    const std::string out = dir.out();
    // The last occurrence of the expected text sits where the last "Error:" begins, so no later
    // error follows it.
    EXPECT_EQ(out.rfind(c.errText), out.rfind("Error:")) << c.what << "\n" << out;  // the last record
    EXPECT_NE(out.find(c.errText), std::string::npos) << c.what << "\n" << out;
  }
  // The bounds 9999.999 and -999.999 are read without stopping.
  zxtest::RunDir dir;  // the limits themselves are held
  EXPECT_EQ(readText(dir, atom(1, " N  ", "GLY", "A", 1) + line("9999.999-999.999   0.000") + "END\n"), completed);
}

// Backbone atoms on a line: each residue N, CA, C 1.46 and 1.52 Å apart, then the link to the
// next residue's N of the length given; a TER after the residues marked in `ter`.
std::string linkedChain(const std::vector<float>& links, const std::vector<int>& ter = {}, bool withC = true) {
  std::string pdb;
  float x = 0.0f;
  int serial = 0;
  for (size_t r = 0; r <= links.size(); ++r) {
    const int seq = int(r) + 1;
    auto put = [&](const char* name, float at) {
      pdb += zx::formatRec("(A6,I5,1X,A4,1X,A3,1X,A1,I4,4X,3F8.3)", "ATOM  ", ++serial, name, "ALA", "A", seq, at, 0.0f, 0.0f) + "\n";
    };
    put(" N  ", x);
    put(" CA ", x + 1.46f);
    if (withC || r != 0) put(" C  ", x + 2.98f);
    // After the last residue no link is added, so x only matters between residues.
    x += 2.98f + (r < links.size() ? links[r] : 0.0f);
    for (int t : ter)
      if (t == seq) pdb += "TER\n";
  }
  return pdb + "END\n";
}

// HETATM residues bonded to a chain end (a cap, a modified residue) are left out like every
// HETATM record, each with one warning naming it; one far from the chain is not reported.
TEST(ReadPdb, HetatmResiduesAtChainEndsAreReported) {
  // ACE's C at -1.33 lies 1.33 Å from ALA 1's N at 0, and NH2's N at 8.62 lies 1.33 Å from ALA 2's
  // C at 7.29. HEM at 50.0 is bonded to nothing.
  zxtest::RunDir dir;
  std::string pdb = linkedChain({1.33f});  // N of ALA 2 at x = 4.31, its C at 7.29
  // The END is removed so the HETATM records come before the file's end.
  pdb.erase(pdb.rfind("END"));
  auto het = [](int serial, const char* name, const char* res, int seq, float x) {
    return zx::formatRec("(A6,I5,1X,A4,1X,A3,1X,A1,I4,4X,3F8.3)", "HETATM", serial, name, res, "A", seq, x, 0.0f, 0.0f) + "\n";
  };
  pdb += het(90, " C  ", "ACE", 0, -1.33f) + het(91, " O  ", "ACE", 0, -2.0f) + het(92, " N  ", "NH2", 3, 8.62f) +
         het(93, " C  ", "HEM", 200, 50.0f) + "END\n";
  ASSERT_EQ(readText(dir, pdb), completed);
  EXPECT_EQ(logLinesFrom(dir, "WARNING! readPDB05: the HETATM residue"), (std::vector<std::string>{
                     "WARNING! readPDB05: the HETATM residue ACE 0 of chain A is bonded to N of ALA 1 of chain A (1.33 A) "
                     "but only ATOM records are read: it is left out, and the chain begins without it",
                     "WARNING! readPDB05: the HETATM residue NH2 3 of chain A is bonded to C of ALA 2 of chain A (1.33 A) "
                     "but only ATOM records are read: it is left out, and the chain ends without it"}));
  // Only the two ATOM residues are read. Of the three HETATM residues counted on standard output,
  // only the two bonded ones are named as chain ends.
  EXPECT_EQ(pdbinfo3b.nres, 2);
  // what was read and left out, on standard output
  EXPECT_EQ(dir.out(), "Input: in.pdb: 2 residues in 1 chain read; HETATM residues left out: 3 (ACE 1, NH2 1, HEM 1); "
                       "chain breaks made: none\n"
                       "Input: 2 HETATM residues bonded to a chain end (ACE 0 of chain A, NH2 3 of chain A) left out: "
                       "those chain ends become charged termini; to keep a cap or a modified residue, convert it before "
                       "the run, e.g. with PDBFixer (fixer.findNonstandardResidues(), then "
                       "fixer.replaceNonstandardResidues())\n");
}

// A C-N distance above 2.00 Å ends a chain: 1.99 joins, 2.01 breaks. Each side then gets BEG/FIN
// types, or ISO for a lone residue, and its NT/CT tags. Standard output reports "none" or the
// number of breaks made.
TEST(ReadPdb, ChainBreaksEndTheChain) {
  struct Case {
    const char* what;
    std::string pdb;
    const char* types;
    const char* chains;
    std::vector<std::string> warnings;
  };
  const std::string w = "WARNING! readPDB05: chain break: C of ";
  // Eight residues with TER after residues 2 and 6. The 5.0 Å gap between residues 4 and 5 splits
  // the second TER-bounded chain, so four chains of two residues result.
  const std::vector<Case> cases = {
      {"bonded", linkedChain({1.33f, 1.33f, 1.33f}), "BEG INT INT FIN", "1-4", {}},
      {"a residue missing", linkedChain({1.33f, 4.06f, 1.33f}), "BEG FIN BEG FIN", "1-2 3-4",
       {w + "ALA 2 of chain A and N of ALA 3 of chain A are 4.06 A apart (more than 2.00 A): the chain ends there, "
            "each side gets its terminal form"}},
      {"1.99 A joins, 2.01 A breaks", linkedChain({1.99f, 2.01f, 1.33f}), "BEG FIN BEG FIN", "1-2 3-4",
       {w + "ALA 2 of chain A and N of ALA 3 of chain A are 2.01 A apart"}},
      {"breaks leave a residue alone", linkedChain({9.0f, 13.0f, 1.33f}), "ISO ISO BEG FIN", "1-1 2-2 3-4",
       {w + "ALA 1 of chain A and N of ALA 2 of chain A are 9.00 A", w + "ALA 2 of chain A and N of ALA 3 of chain A are 13.00 A"}},
      {"a break in the second chain moves the chains after it",
       linkedChain({1.33f, 1.33f, 1.33f, 5.0f, 1.33f, 1.33f, 1.33f}, {2, 6}), "BEG FIN BEG FIN BEG FIN BEG FIN",
       "1-2 3-4 5-6 7-8", {w + "ALA 4 of chain A and N of ALA 5 of chain A are 5.00 A"}},
      {"a residue without C: no break decided", linkedChain({5.0f, 1.33f}, {}, false), "BEG INT FIN", "1-3", {}},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    ASSERT_EQ(readText(dir, c.pdb), completed) << c.what;
    EXPECT_EQ(resTypes(), c.types) << c.what;
    EXPECT_EQ(chainResidues(), c.chains) << c.what;
    EXPECT_TRUE(zxtest::moleculeTablesHold()) << c.what;
    const std::string log = dir.log();
    size_t nWarn = 0;
    // Counts every occurrence of the "chain break" prefix, so a case with extra breaks fails even
    // when the listed warnings are present.
    for (size_t at = log.find(w); at != std::string::npos; at = log.find(w, at + 1)) ++nWarn;
    EXPECT_EQ(nWarn, c.warnings.size()) << c.what;
    const std::string breaks = c.warnings.empty() ? "none" : std::to_string(c.warnings.size());
    EXPECT_NE(dir.out().find("; chain breaks made: " + breaks + "\n"), std::string::npos) << c.what << dir.out();
    for (const std::string& want : c.warnings) EXPECT_NE(log.find(want), std::string::npos) << c.what << "\n" << want;
    // the first and last atom of each side carry their terminal tags
    for (int ch = 1; ch <= pdbinfo3e.nCha; ++ch) {
      const int first = pdbinfo3e.startAtInCha[ch], last = pdbinfo3e.stopAtInCha[ch];
      // A single-residue (ISO) chain is skipped; only chains of two or more residues are checked
      // for both tags.
      if (pdbinfo3e.startResInCha[ch] == pdbinfo3e.stopResInCha[ch]) continue;
      // Columns 5-8 of the extended name hold the terminal tag: "NT  " on the chain's first atom,
      // "CT  " on its last.
      EXPECT_TRUE(pdbinfo2.atomNameEx[first].view().substr(4) == "NT  ") << c.what << " chain " << ch;
      EXPECT_TRUE(pdbinfo2.atomNameEx[last].view().substr(4) == "CT  ") << c.what << " chain " << ch;
    }
  }
}

// The second residue repeats the first one's names: the name memory starts anew per residue.
TEST(ReadPdb, InsertionCodeOpensAResidue) {
  // Atoms 3-4 repeat N and CA of GLY 5 but carry insertion code A. They open a second residue
  // instead of being dropped as repeated atoms.
  zxtest::RunDir dir;
  std::string pdb = atom(1, " N  ", "GLY", "A", 5) + atom(2, " CA ", "GLY", "A", 5) +
                    atom(3, " N  ", "GLY", "A", 5, " ", "  ", "A") + atom(4, " CA ", "GLY", "A", 5, " ", "  ", "A") +
                    "TER\nEND\n";
  ASSERT_EQ(readText(dir, pdb), completed);
  EXPECT_EQ(pdbinfo3b.nres, 2);
  EXPECT_EQ(atomNames(), "N,CA,N,CA");
}

// With hRead 0 the H1 that opens residue 1 is kept. HA, 1HG2, HE21, HD21 (with element H) and HB2
// are dropped, and ND2 (element N) stays. With hRead 1 all ten atoms are kept, yet each residue
// still counts two heavy atoms, so none of the hydrogens, in either name style, is counted as
// heavy.
TEST(ReadPdb, HydrogenFilterInOldAndCurrentNames) {
  // residue 1 begins with a hydrogen, which is kept; later hydrogens are dropped in both name
  // styles, with and without an element field
  std::string pdb = atom(1, " H1 ", "MET", "A", 1) + atom(2, " N  ", "MET", "A", 1) + atom(3, " HA ", "MET", "A", 1) +
                    atom(4, " CA ", "MET", "A", 1) + atom(5, "1HG2", "MET", "A", 1) + atom(6, "HE21", "MET", "A", 1) +
                    atom(7, " N  ", "ASN", "A", 2) + atom(8, "HD21", "ASN", "A", 2, " ", " H") +
                    atom(9, " ND2", "ASN", "A", 2, " ", " N") + atom(10, " HB2", "ASN", "A", 2, " ", " H") + "TER\nEND\n";
  {
    zxtest::RunDir dir;
    ASSERT_EQ(readText(dir, pdb, 0), completed);
    EXPECT_EQ(atomNames(), "H1,N,CA,N,ND2");
    EXPECT_EQ(pdbinfo3b.atHvyNbInRes[1], 2);
    EXPECT_EQ(pdbinfo3b.atHvyNbInRes[2], 2);
  }
  {
    zxtest::RunDir dir;
    ASSERT_EQ(readText(dir, pdb, 1), completed);
    EXPECT_EQ(pdbinfo3a.natom, 10);
    EXPECT_EQ(pdbinfo3b.atHvyNbInRes[1], 2);  // the four-character names count as hydrogens
    EXPECT_EQ(pdbinfo3b.atHvyNbInRes[2], 2);
  }
}

TEST(ReadPdb, ChainsAndResidueTypes) {
  struct Case {
    const char* what;
    std::string pdb;
    int nCha, nMol;
    const char* types;
    const char* chains;
    zxtest::TableCover cover;
  };
  // Each case states the chain count, molecule count, residue types and chain ranges;
  // moleculeTablesHold then checks the atom and residue tables against each other, with the given
  // cover.
  const std::vector<Case> cases = {
      {"two chains with TER",
       Pdb().res("ALA", "A", 1).res("GLY", "A", 2).res("SER", "A", 3).line("TER").res("LYS", "B", 1).res("LEU", "B", 2)
           .line("TER").line("END").text,
       2, 1, "BEG INT FIN BEG FIN", "1-3 4-5", {}},
      {"single-residue chain before a chain",
       Pdb().res("ACE", "A", 1).line("TER").res("ALA", "B", 1).res("GLY", "B", 2).res("SER", "B", 3).line("TER").line("END").text,
       2, 1, "ISO BEG INT FIN", "1-1 2-4", {}},
      {"chain closed by END", Pdb().res("ALA", "A", 1).res("GLY", "A", 2).res("SER", "A", 3).line("END").text, 1, 1,
       "BEG INT FIN", "1-3", {}},
      {"two TER make an empty chain", Pdb().res("ALA", "A", 1).res("GLY", "A", 2).line("TER").line("TER").line("END").text,
       2, 1, "BEG FIN", "1-2 3-2", {}},
      {"the end of a file without END closes the last chain and the molecule",
       Pdb().res("ALA", "A", 1).res("GLY", "A", 2).line("TER").res("SER", "B", 1).res("THR", "B", 2).text, 2, 1,
       "BEG FIN BEG FIN", "1-2 3-4", {}},
      {"a new chain letter ends a chain without TER",
       Pdb().res("ALA", "A", 1).res("GLY", "A", 2).res("SER", "B", 1).res("THR", "B", 2).line("END").text, 2, 1,
       "BEG FIN BEG FIN", "1-2 3-4", {}},
      {"waters close chains, TER after them closes none",
       Pdb().res("ALA", "A", 1).res("GLY", "A", 2).line("TER").at(" O  ", "HOH", "W", 1).at(" H1 ", "HOH", "W", 1)
           .at(" H2 ", "HOH", "W", 1).at(" O  ", "HOH", "W", 2).line("TER").at(" NA ", "ION", " ", 3)
           .at(" CL ", "ION", " ", 4).line("TER").line("END").text,
       5, 1, "BEG FIN ISO ISO ISO ISO", "1-2 3-3 4-4 5-5 6-6", {}},
      {"atoms after the last water join no chain",
       Pdb().res("ALA", "A", 1).line("TER").at(" O  ", "HOH", "W", 1).res("GLY", "B", 1).res("SER", "B", 2).line("TER")
           .line("END").text,
       2, 1, "ISO ISO BEG INT", "1-1 2-2", {false, true}},
      {"a protein without TER before its waters",
       Pdb().res("ALA", "A", 1).res("GLY", "A", 2).at(" O  ", "HOH", "A", 3).line("END").text, 1, 1, "BEG INT FIN", "1-3",
       {}},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    ASSERT_EQ(readText(dir, c.pdb), completed) << c.what;
    EXPECT_EQ(pdbinfo3e.nCha, c.nCha) << c.what;
    EXPECT_EQ(pdbinfo3e.nMol, c.nMol) << c.what;
    EXPECT_EQ(resTypes(), c.types) << c.what;
    EXPECT_EQ(chainResidues(), c.chains) << c.what;
    EXPECT_TRUE(zxtest::moleculeTablesHold(c.cover)) << c.what;
  }
}

// With hRead 1 the water's hydrogens stay with its oxygen. The water chain spans atoms 4-6 after
// ALA's three atoms, and the entry after the last chain starts at atom 7, one past the last atom.
TEST(ReadPdb, WaterHydrogensBelongToTheWaterChain) {
  zxtest::RunDir dir;
  const std::string pdb = Pdb().res("ALA", "A", 1).line("TER").at(" O  ", "HOH", "W", 1).at(" H1 ", "HOH", "W", 1)
                              .at(" H2 ", "HOH", "W", 1).line("END").text;
  ASSERT_EQ(readText(dir, pdb, 1), completed);
  EXPECT_EQ(pdbinfo3e.nCha, 2);
  EXPECT_EQ(pdbinfo3e.startAtInCha[2], 4);
  EXPECT_EQ(pdbinfo3e.stopAtInCha[2], 6);
  EXPECT_EQ(pdbinfo3e.startAtInCha[3], 7);
  EXPECT_TRUE(zxtest::moleculeTablesHold());
}

// REMARK and HETATM records are skipped. The serial from the file is kept in atomNumb, while
// resNumb is the running residue index. A blank chain becomes A, and the terminal tags go on the
// first and last atom only.
TEST(ReadPdb, FieldsNamesAndTerminalTags) {
  zxtest::RunDir dir;
  const std::string pdb = "REMARK   1 ignored\n" + atom(11, " N  ", "ALA", " ", 41) + atom(12, " CB ", "ALA", " ", 41, "A") +
                          "HETATM   13  O   HOH A  90       1.000   2.000   3.000\n" + atom(14, " N  ", "GLY", " ", 42) +
                          atom(15, " N  ", "LEU", " ", 43) + "TER\nEND\n";
  ASSERT_EQ(readText(dir, pdb), completed);
  ASSERT_EQ(pdbinfo3a.natom, 4);
  EXPECT_EQ(pdbinfo3a.atomNumb[1], 11);
  EXPECT_EQ(pdbinfo3a.atomNumb[4], 15);
  EXPECT_TRUE(pdbinfo2.atomName[2] == "CB  ");
  EXPECT_TRUE(pdbinfo2.resName[1] == "ALA ");
  EXPECT_TRUE(pdbinfo2.atomChain[1] == "A");  // a blank chain letter is read as A
  EXPECT_TRUE(pdbinfo2.resChain[2] == "A");
  EXPECT_EQ(pdbinfo3a.resNumb[4], 3);  // the running index, not the file's 43
  // Atom 2 is serial 12, so atom() placed it at (6, 12, -3).
  EXPECT_FLOAT_EQ(zx::at3(zx::pdbinfo4.atomXYZ, 2)[1], 6.0f);
  EXPECT_FLOAT_EQ(zx::at3(zx::pdbinfo4.atomXYZ, 2)[2], 12.0f);
  EXPECT_FLOAT_EQ(zx::at3(zx::pdbinfo4.atomXYZ, 2)[3], -3.0f);
  EXPECT_EQ(zx::pdbinfo3c.realAtomFlag[4], 1);
  EXPECT_TRUE(pdbinfo2.atomNameEx[1] == "N   NT  ");
  // resNameEx is indexed by atom: atom 2, CB of ALA 41, carries its residue's NT tag.
  EXPECT_TRUE(pdbinfo2.resNameEx[2] == "ALA NT  ");
  EXPECT_TRUE(pdbinfo2.atomNameEx[3] == "N       ");
  EXPECT_TRUE(pdbinfo2.atomNameEx[4] == "N   CT  ");
  EXPECT_TRUE(pdbinfo2.resNameEx[4] == "LEU CT  ");
}

// After CRLF conversion, the ANISOU, CONECT and short HETATM lines are passed over. ENDMDL ends
// the input, so model 2's ALA is not read: 6 atoms from ALA 1 and GLY 2.
TEST(ReadPdb, RealFileQuirks) {
  // CRLF line ends, short lines, ANISOU/CONECT/HETATM records, and a second model after
  // ENDMDL, which ends the input
  zxtest::RunDir dir;
  std::string crlf;
  const std::string body = Pdb()
                               .line("MODEL        1")
                               .res("ALA", "A", 1)
                               .line("ANISOU    1  N   ALA A   1     1   2   3   4   5   6")
                               .res("GLY", "A", 2)
                               .line("HETATM  99 ZN    ZN A 101      1.0     2.0     3.0")
                               .line("TER")
                               .line("CONECT    1    2")
                               .line("ENDMDL")
                               .line("MODEL        2")
                               .res("ALA", "A", 1)
                               .line("ENDMDL")
                               .line("END")
                               .text;
  // Every newline becomes CR LF, so each record reaches the reader with a trailing carriage
  // return.
  for (char ch : body) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  ASSERT_EQ(readText(dir, crlf), completed);
  EXPECT_EQ(pdbinfo3a.natom, 6);
  EXPECT_EQ(pdbinfo3b.nres, 2);
  EXPECT_EQ(pdbinfo3e.nCha, 1);
  EXPECT_EQ(pdbinfo3e.nMol, 1);
  EXPECT_TRUE(pdbinfo2.resName[6] == "GLY ");
  EXPECT_TRUE(zxtest::moleculeTablesHold());
}

// The log echoes the input lines and then lists the tables. The coordinates shown are atom()'s
// (0.5, 1.0, -0.25) and (1.0, 2.0, -0.5) for serials 1 and 2.
TEST(ReadPdb, ListingOnTheRunLog) {
  zxtest::RunDir dir;
  const std::string pdb = atom(1, " N  ", "ALA", "A", 1) + atom(2, " N  ", "GLY", "A", 2) + "TER\nEND\n";
  ASSERT_EQ(readText(dir, pdb), completed);
  const std::string log = dir.log();
  EXPECT_NE(log.find("In readPDB05:pdbfile:in.pdb\n"), std::string::npos);
  EXPECT_NE(log.find(pdb.substr(0, pdb.find('\n'))), std::string::npos);  // lines are echoed
  EXPECT_NE(log.find("PDBread05:pdbXYZInPut: Natom: 2\npdbLine,atomNumb,atomName,resName,etc.\n"
                     "    1 ATOM      1  N   ALA A   1       0.500   1.000  -0.250  N   NT   ALA NT  \n"
                     "    2 ATOM      2  N   GLY A   2       1.000   2.000  -0.500  N   CT   GLY CT  \n"
                     "pdbRead05:startAtInRes(k) stopAtInRes(k) resType atHvyNbInRes\n"
                     "     1  ALA    A    1     1 BEG    1\n"
                     "     2  GLY    A    2     2 FIN    1\n"
                     "pdbRead05:  startAtInCha(i): \n"
                     "nCha: 1 startAtInCha(i): 1 stopAtInCha(i): 2 start/stopRes: 1 2\n"
                     "pdbRead05: startAtInMol(i): \n"
                     "nMol: 1 startAtInMol(i): 1 stopAtInMol(i): 2 start/stopRes: 1 2\n"
                     "END of pdbRead05\n"),
            std::string::npos)
      << log;
}

// Exactly atomMAX atoms, nresMAX residues or nresMAX chains fit; one more of each stops the run
// with exitFatal, a log record and one standard-output record.
TEST(ReadPdb, CapacitiesStopTheRun) {
  struct Case {
    const char* what;
    int nAtoms, atomsPerRes, nTer;
    bool fits;
    const char* logText;
    const char* errText;
  } cases[] = {
      {"atomMAX atoms fit", zx::atomMAX, 5, 1, true, "", ""},
      {"one atom over atomMAX", zx::atomMAX + 1, 5, 1, false, "ERROR!: Too much atoms in PDB file\n       Allowed atomMAX =  10000\n",
       "Error: (-c file) holds 10001 atoms in 2001 residues (ATOM records up to END), more than the capacity of 10000 "
       "atoms (this program holds at most 10000 atoms and 2000 residues); line 10001 of the file, in ALA 2000 of chain "
       "A, is the first over it: leave out waters or chains\n"},
      {"nresMAX residues fit", zx::nresMAX, 1, 1, true, "", ""},
      {"one residue over nresMAX", zx::nresMAX + 1, 1, 1, false, "ERROR!:pdbRead: nresMAX is low !\n",
       "Error: (-c file) holds 2001 atoms in 2001 residues (ATOM records up to END), more than the capacity of 2000 "
       "residues (this program holds at most 10000 atoms and 2000 residues); line 2001 of the file, in ALA 2000 of "
       "chain A, is the first over it: leave out waters or chains\n"},
      {"nresMAX chains fit", 1, 1, zx::nresMAX, true, "", ""},
      {"one chain over nresMAX", 1, 1, zx::nresMAX + 1, false, "ERROR!:pdbRead: nresMAX is low for the chains !\n",
       "Error: (-c file) has too many chains, increase param nresMAX ! in xyzPDBsize file \n"},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    std::string pdb;
    // Five names per residue, with C last so that it lies 1.15 Å from the next residue's N and no
    // chain break is made.
    static const char* const names[] = {" N  ", " CA ", " O  ", " CB ", " C  "};  // C next to the next N
    for (int i = 1; i <= c.nAtoms; ++i)
      pdb += atom(i % 100000, names[(i - 1) % c.atomsPerRes], "ALA", "A", ((i - 1) / c.atomsPerRes) % 10000);
    // nresMAX + 1 TER lines after a one-atom file make one chain too many, even with a single
    // residue.
    for (int t = 1; t <= c.nTer; ++t) pdb += "TER\n";
    pdb += "END\n";
    const int status = readText(dir, pdb);
    if (c.fits) {
      EXPECT_EQ(status, completed) << c.what;
      EXPECT_TRUE(zxtest::moleculeTablesHold()) << c.what;
    } else {
      EXPECT_EQ(status, zx::exitFatal) << c.what;
      EXPECT_NE(dir.log().find(c.logText), std::string::npos) << c.what;
      EXPECT_EQ(dir.out(), c.errText) << c.what;
    }
  }
}

// A file with HETATM records only stops with exitFatal and reports the HETATM count; a file that
// does not exist stops with exitIoError.
TEST(ReadPdb, NoAtomRecordsAndMissingFile) {
  {
    zxtest::RunDir dir;
    EXPECT_EQ(readText(dir, "REMARK nothing\nHETATM    1  O   HOH A   1       1.000   2.000   3.000\nEND\n"), zx::exitFatal);
    EXPECT_NE(dir.log().find("ERROR!! molec.pdb does not has ATOM records\n"), std::string::npos);
    EXPECT_EQ(dir.out(), "Error: (-c file) in.pdb has no ATOM records; 1 HETATM record (1 residue) is left out: only "
                         "the amino acids of the residue library are built, from ATOM records\n");
  }
  {
    zxtest::RunDir dir;
    EXPECT_EQ(readFile("absent.pdb"), zx::exitIoError);
  }
}

// readPDB05_nh copies the tables just read into the addh01, addh02 and addh03 work sets, so it
// must run after readPDB05. ALA 1 (3 atoms) and GLY 2 (2 atoms) give 5 atoms in 2 residues.
TEST(ReadPdb, WorkSetCopiesTheTablesAsRead) {
  zxtest::RunDir dir;
  ASSERT_EQ(readText(dir, Pdb().res("ALA", "A", 1).res("GLY", "B", 2, 2).line("TER").line("END").text), completed);
  zx::readPDB05_nh();
  const zx::Addh01& w1 = zx::addh01;
  const zx::Addh02& w2 = zx::addh02;
  ASSERT_EQ(w2.natom_nh, 5);
  ASSERT_EQ(w2.nres_nh, 2);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_TRUE(w1.atomName_nh[i] == pdbinfo2.atomName[i]);
    EXPECT_TRUE(w1.atomNameEx_nh[i] == pdbinfo2.atomNameEx[i]);
    EXPECT_TRUE(w1.resNameEx_nh[i] == pdbinfo2.resNameEx[i]);
    EXPECT_TRUE(w1.atomChain_nh[i] == pdbinfo2.atomChain[i]);
    EXPECT_EQ(w2.resNumb_nh[i], pdbinfo3a.resNumb[i]);
    EXPECT_EQ(w2.atomNumb_nh[i], pdbinfo3a.atomNumb[i]);
    EXPECT_EQ(w2.realAtomFlag_nh[i], 1);
    // The work-set coordinates are doubles; they must equal the float coordinates converted to
    // double.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(zx::at3(zx::addh03.atomXYZ_nh, i)[k], double(zx::at3(zx::pdbinfo4.atomXYZ, i)[k]));
  }
  EXPECT_EQ(w2.startAtInRes_nh[2], 4);
  EXPECT_EQ(w2.stopAtInRes_nh[2], 5);
  EXPECT_EQ(w2.atHvyNbInRes_nh[2], 2);
  EXPECT_TRUE(w1.resChain_nh[2] == "B");
  EXPECT_TRUE(w1.resNameRes_nh[2] == "GLY ");
  EXPECT_NE(dir.log().find("PDBread05_nh:pdbXYZInPut: Natom: 5\n"), std::string::npos);
  EXPECT_NE(dir.log().find("pdbRead05_nh:strtAtInRes(k) stpAtInRes(k) resTyp atHvyNbInRes\n"
                           "     1  ALA    A    1     3     3\n"
                           "     2  GLY    B    4     5     2\n"),
            std::string::npos);
}

// Deposited structures read with and without hydrogens. 1VII holds 295 heavy atoms either way:
// natom is 295 with hRead 0 and 596 with hRead 1. Each chain must open with BEG and close with
// FIN.
TEST(ReadPdb, RealStructures) {
  struct Case {
    const char* file;
    int hRead, natom, nres, nCha;
    std::vector<int> chainLengths;  // residues per chain
  } cases[] = {
      {"1ubq.pdb", 0, 602, 76, 1, {76}},  // its waters are HETATM records
      {"1vii.pdb", 0, 295, 36, 1, {36}},  // 301 hydrogens dropped
      {"1vii.pdb", 1, 596, 36, 1, {36}},
      {"2hhb.pdb", 0, 4384, 574, 4, {141, 146, 141, 146}},
      {"1hel.pdb", 0, 1001, 129, 1, {129}},
  };
  for (const Case& c : cases) {
    zxtest::RunDir dir;
    zxtest::readTestStructure(c.file, c.hRead);
    EXPECT_EQ(pdbinfo3a.natom, c.natom) << c.file;
    EXPECT_EQ(pdbinfo3b.nres, c.nres) << c.file;
    ASSERT_EQ(pdbinfo3e.nCha, c.nCha) << c.file;
    EXPECT_EQ(pdbinfo3e.nMol, 1) << c.file;
    for (int ch = 1; ch <= c.nCha; ++ch) {
      EXPECT_EQ(pdbinfo3e.stopResInCha[ch] - pdbinfo3e.startResInCha[ch] + 1, c.chainLengths[size_t(ch - 1)]) << c.file;
      EXPECT_TRUE(pdbinfo3b.resTypeREseq[pdbinfo3e.startResInCha[ch]] == "BEG") << c.file;
      EXPECT_TRUE(pdbinfo3b.resTypeREseq[pdbinfo3e.stopResInCha[ch]] == "FIN") << c.file;
    }
    int heavy = 0;
    for (int r = 1; r <= pdbinfo3b.nres; ++r) heavy += pdbinfo3b.atHvyNbInRes[r];
    // With hRead 0 every atom read is heavy, so the heavy count equals natom.
    EXPECT_EQ(heavy, c.hRead ? 295 : c.natom) << c.file;
    EXPECT_TRUE(zxtest::moleculeTablesHold()) << c.file;
  }
}

// Deposited entries as users edit them: 1VII with its one model written as "MODEL 1" and a
// second model after it without ENDMDL (read as one molecule of both models, 98 720 kcal/mol,
// before); 1UBQ with two selenomethionines as HETATM MSE (its MET 1, and ILE 23 inside the
// chain), which standard output names with the break they make.
TEST(ReadPdb, ModelsAndModifiedResiduesOfRealEntries) {
  {
    zxtest::RunDir dir;
    const std::string vii = zxtest::pdbText("1vii.pdb");
    // Only ATOM and TER lines of 1VII are kept, so the two models below differ in nothing but
    // their MODEL records.
    const std::string atoms = zxtest::keepLines(
        vii, [](const std::string& l) { return l.compare(0, 4, "ATOM") == 0 || l.compare(0, 3, "TER") == 0; });
    // No ENDMDL separates the models. The second MODEL record ends the first model, so natom is
    // one model's 596.
    ASSERT_EQ(readText(dir, "MODEL        1\n" + atoms + "MODEL        2\n" + atoms + "END\n", 1), completed);
    EXPECT_EQ(pdbinfo3a.natom, 596);
    EXPECT_EQ(pdbinfo3b.nres, 36);
    EXPECT_EQ(pdbinfo3e.nCha, 1);
    EXPECT_NE(dir.log().find("a MODEL record after atoms ends the first model"), std::string::npos);
  }
  zxtest::RunDir dir;
  // In 1UBQ, residues 1 and 23 become HETATM MSE, with SD renamed SE in columns 13-16. The record
  // name takes columns 1-6, columns 7-17 are kept, and MSE replaces columns 18-20.
  const std::string mse = zxtest::editLines(zxtest::withoutHetatm(zxtest::pdbText("1ubq.pdb")), [](std::string l) {
    if (l.compare(0, 4, "ATOM") != 0) return l;
    const int seq = std::stoi(zxtest::field(l, 22, 4));
    if (seq != 1 && seq != 23) return l;
    if (zx::pdbAtomName(l) == "SD") l.replace(12, 4, "SE  ");
    return "HETATM" + l.substr(6, 11) + "MSE" + l.substr(20);
  });
  // Leaving out the two MSE residues leaves 74 residues. The gap at residue 23 breaks the chain
  // once, giving two chains.
  ASSERT_EQ(readText(dir, mse), completed);
  EXPECT_EQ(dir.out().substr(0, dir.out().find('\n') + 1),
            "Input: in.pdb: 74 residues in 2 chains read; HETATM residues left out: 2 (MSE 2); chain breaks made: 1\n");
  EXPECT_NE(dir.out().find("\nInput: 2 HETATM residues bonded to a chain end (MSE 1 of chain A, MSE 23 of chain A) "
                           "left out: those chain ends become charged termini"),
            std::string::npos);
}

}  // namespace
