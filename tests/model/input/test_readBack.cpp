// Completed molecules read back: by an independent PDB reader (OpenMM's, its reading of our
// output committed as a reference), and by the program itself with "Hread", in the layout it
// writes now (chain letters, TER after each chain, PDB name columns) and in the older one.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../run/completionRun.h"
#include "model/input/pdbAtomName.h"
#include "records/xyzPDBinfo.h"

namespace {

using zxtest::linesOf;
using zxtest::slurp;
using Lines = std::vector<std::string>;

class ReadBack : public zxtest::CompletionRunTest {
 protected:
  // Every atom of the model taken from the input (flag 1 in the record and in the file).
  static void expectAllFromInput(const Lines& written) {
    for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) ASSERT_EQ(zx::pdbinfo3c.realAtomFlag[i], 1) << i;
    for (const std::string& l : written) {
      if (l.compare(0, 4, "ATOM") == 0) {
        ASSERT_EQ(l.substr(54, 2), " 1") << l;
      }
    }
  }
};

// The atoms of our file as the PDB columns define them, against OpenMM's reading of the same
// file (tools/openmm_read_written_pdb.py): four-character names whole, no alternate location,
// the chains apart.
TEST_F(ReadBack, WrittenNamesAsAnotherPdbReaderReadsThem) {
  const Run r = run(slurp(zxtest::testDataPath("model/twoChains.pdb").c_str()));
  ASSERT_EQ(r.status, 0);
  struct Ref {
    int serial;
    std::string chain, res;
    int seq;
    std::string name, alt, pdbFileName;
  };
  std::vector<Ref> ref;
  std::string chains;
  std::ifstream in(zxtest::testDataPath("model/twoChains_openmm_read.txt"));
  for (std::string l; std::getline(in, l);) {
    std::istringstream s(l);
    std::string tag;
    s >> tag;
    if (tag == "chains") std::getline(s, chains);
    if (tag != "atom") continue;
    Ref a;
    s >> a.serial >> a.chain >> a.res >> a.seq >> a.name >> a.alt >> a.pdbFileName;
    ref.push_back(a);
  }
  EXPECT_EQ(chains, " A B");
  ASSERT_EQ(int(ref.size()), zx::pdbinfo3a.natom);
  size_t k = 0;
  int nFour = 0;
  for (const std::string& l : linesOf(slurp("molAllAtXYZ.pdb"))) {
    if (l.compare(0, 4, "ATOM") != 0) continue;
    ASSERT_LT(k, ref.size());
    const Ref& a = ref[k++];
    SCOPED_TRACE(l);
    const std::string name = zxtest::rtrim(l.substr(12, 4)).substr(l[12] == ' ' ? 1 : 0);  // columns 13-16
    EXPECT_EQ(std::stoi(l.substr(6, 5)), a.serial);
    EXPECT_EQ(name, a.name);
    EXPECT_EQ(a.alt, "-");
    EXPECT_EQ(l[16], ' ');  // column 17: no alternate location
    EXPECT_EQ(l.substr(21, 1), a.chain);
    EXPECT_EQ(zxtest::rtrim(l.substr(17, 4)), a.res);
    EXPECT_EQ(zx::pdbinfo2.atomName[a.serial].str(), a.name);  // the model's own name
    nFour += a.name.size() == 4;
  }
  EXPECT_EQ(k, ref.size());
  EXPECT_GE(nFour, 12);  // HG11 ... HD23 of the valines and leucines
}

// 2HHB's completed molecule read back with its hydrogens keeps all its atoms and its four
// chains (merged into one chain, the first residues of chains B, C, D lost their H1-H3).
TEST_F(ReadBack, HaemoglobinKeepsItsChainsAndAtoms) {
  ASSERT_EQ(run(zxtest::withoutHetatm(zxtest::pdbText("2hhb.pdb"))).status, 0);
  ASSERT_EQ(zx::pdbinfo3a.natom, 8766);
  const std::string written = slurp("molAllAtXYZ.pdb");
  const Lines lines = linesOf(written);
  EXPECT_EQ(zxtest::countLinesStarting(lines, "TER   "), 4);
  std::string letters;
  for (int c = 1; c <= zx::pdbinfo3e.nCha; ++c) letters += zx::pdbinfo2.atomChain[zx::pdbinfo3e.startAtInCha[c]].str();
  EXPECT_EQ(letters, "ABCD");
  zxtest::freshProgramState();
  const Run back = run(written, "$Hread\n");
  ASSERT_EQ(back.status, 0);
  EXPECT_EQ(zx::pdbinfo3a.natom, 8766);
  EXPECT_EQ(zx::pdbinfo3e.nCha, 4);
  expectAllFromInput(linesOf(slurp("molAllAtXYZ.pdb")));
  EXPECT_EQ(slurp("molAllAtXYZ.pdb"), written);
}

// A completed ubiquitin in the older layout (names in columns 14-17, chain A, no TER, TERCHA
// at the end) reads back as the current one.
TEST_F(ReadBack, OlderLayoutReadsTheSame) {
  completeUbiquitin();
  const std::string written = slurp("molAllAtXYZ.pdb");
  std::string older;
  for (const std::string& l : linesOf(written)) {
    if (l.compare(0, 3, "TER") == 0) continue;
    if (l == "ENDMOL") older += "TERCHA\n";
    if (l.compare(0, 4, "ATOM") != 0) {
      older += l + "\n";
      continue;
    }
    const std::string name = zx::pdbAtomName(l).str();
    older += l.substr(0, 11) + "  " + (name + "    ").substr(0, 4) + l.substr(17) + "\n";
  }
  ASSERT_NE(older.find("  HD11LEU A"), std::string::npos);
  zxtest::freshProgramState();
  ASSERT_EQ(run(older, "$Hread\n").status, 0);
  ASSERT_EQ(zx::pdbinfo3a.natom, 1231);
  expectAllFromInput(linesOf(slurp("molAllAtXYZ.pdb")));
  EXPECT_EQ(slurp("molAllAtXYZ.pdb"), written);
}

// 1VII as deposited, with its hydrogens in PDB columns (HD11 from column 13): every library
// atom finds its input atom.
TEST_F(ReadBack, VillinWithItsOwnHydrogens) {
  const Run r = run(zxtest::pdbText("1vii.pdb"), "$Hread\n");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(zx::pdbinfo3a.natom, 596);
  const Lines log = runLog();
  EXPECT_EQ(zxtest::countLinesStarting(log, "WARNING! atom:"), 0);
  expectAllFromInput(linesOf(slurp("molAllAtXYZ.pdb")));
  int nFour = 0;
  for (int i = 1; i <= zx::pdbinfo3a.natom; ++i) nFour += zx::pdbinfo2.atomName[i].at(4) != ' ';
  EXPECT_GE(nFour, 40);
}

}  // namespace
