// Chain building on the fixture library: atom table, ranges, terminal tags, 1-2 lists with the
// previous-residue link and ring closures, and the stops; then every entry of the real library
// against the bonds of its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "../../testutil/testState.h"
#include "../../testutil/moleculeTables.h"
#include "../chainSetup.h"
#include "../dataHome.h"
#include "model/library/getZMatrixREseq.h"
#include "records/zmatrix.h"
#include "io/stop.h"

namespace {

using namespace zx;
using zxtest::partners12;
using zxtest::setSequence;
using IntList = std::vector<int>;

using zxtest::fixtureHome;
using zxtest::sourceDir;

int stopStatus(const std::string& home) {
  zxtest::useDataHome(home);
  try {
    getZMatrixREseq();
  } catch (const RunStop& s) {
    return s.status;
  }
  return -1;
}

void expectSymmetric12() {
  for (int i = 1; i <= pdbinfo3a.natom; ++i)
    for (int j : partners12(i)) {
      const IntList back = partners12(j);
      EXPECT_EQ(std::count(back.begin(), back.end(), i), 1)
          << i << " " << pdbinfo2.atomName[i].str() << " " << pdbinfo2.resName[i].str() << " - " << j << " "
          << pdbinfo2.atomName[j].str() << " " << pdbinfo2.resName[j].str();
    }
}

TEST(GetZMatrixREseq, BuildsTheAtomTableAndThePartnerLists) {
  zxtest::RunDir log;
  setSequence({{"ALA", "PRO", "GLY", "ALA"}, {"HOH"}});
  zxtest::useDataHome(fixtureHome);
  getZMatrixREseq();
  const Pdbinfo3b& rt = pdbinfo3b;
  ASSERT_EQ(pdbinfo3a.natom, 12 + 14 + 7 + 11 + 3);
  const int start[] = {0, 1, 13, 27, 34, 45, 48};
  for (int ir = 1; ir <= 5; ++ir) {
    EXPECT_EQ(rt.startAtInRes[ir], start[ir]) << ir;
    EXPECT_EQ(rt.stopAtInRes[ir], start[ir + 1] - 1) << ir;
  }
  EXPECT_EQ(rt.startAtInRes[6], 48);
  EXPECT_EQ(rt.resTypeREseq[1], "BEG  AA");
  EXPECT_EQ(rt.resTypeREseq[2], "INT  AA");
  EXPECT_EQ(rt.resTypeREseq[4], "FIN  AA");
  EXPECT_EQ(rt.resTypeREseq[5], "ISO");
  EXPECT_TRUE(zxtest::moleculeTablesHold());  // chain and molecule atom ranges among them
  EXPECT_EQ(pdbinfo3e.startAtInCha[2], 45);
  EXPECT_EQ(zmatrix05.nHvyAtinres[1], 5);
  EXPECT_EQ(zmatrix05.nHvyAtinres[2], 7);  // N CD CG CB CA C O

  // atom table: names, terminal tags, residue membership, types, blocks, charges
  EXPECT_EQ(pdbinfo2.atomName[13], "N");
  EXPECT_EQ(pdbinfo2.atomNameEx[1], "N   NT");
  EXPECT_EQ(pdbinfo2.atomNameEx[13], "N");
  EXPECT_EQ(pdbinfo2.atomNameEx[44], "OXT CT");
  EXPECT_EQ(pdbinfo2.atomNameEx[45], "O");
  EXPECT_EQ(pdbinfo2.resName[20], "PRO");
  EXPECT_EQ(pdbinfo3a.resNumb[20], 2);
  EXPECT_EQ(pdbinfo3a.resNumb[47], 5);
  EXPECT_EQ(pdbinfo2.ffAtomName[1], "N3");
  EXPECT_EQ(pdbinfo2.atomBlockName[14], "S");
  EXPECT_FLOAT_EQ(pdbinfo3a.atomCharge[23], -0.0266f);

  // PRO: N(13) CD(14) HD2 HD3 CG(17) HG2 HG3 CB(20) HB2 HB3 CA(23) HA C(25) O(26)
  EXPECT_EQ(partners12(1), (IntList{2, 3, 4, 5}));    // first atom of a chain: no link
  EXPECT_EQ(partners12(11), (IntList{5, 12, 13}));    // C of ALA 1 and the N after it
  EXPECT_EQ(partners12(13), (IntList{11, 14, 23}));   // link to the previous residue's C
  EXPECT_EQ(partners12(23), (IntList{13, 24, 25, 20}));  // ring closure CA-CB last
  EXPECT_EQ(partners12(20), (IntList{17, 21, 22, 23}));
  EXPECT_EQ(partners12(27), (IntList{25, 28, 29}));   // GLY N on PRO C
  EXPECT_EQ(partners12(45), (IntList{46, 47}));       // water O
  EXPECT_EQ(partners12(46), (IntList{45, 47}));  // H1: O and the H-H closure
  EXPECT_EQ(pair1234.startPairL12[1], 1);
  expectSymmetric12();

  const std::string text = log.log();
  EXPECT_NE(text.find("ZMfileBEG:home/dat/qz_one_all94.dat"), std::string::npos);
  EXPECT_NE(text.find("ir,startAtResREseq(ir),stopAtResREseq(ir): 2 13 26"), std::string::npos);
  EXPECT_NE(text.find("iCh,startAtinCha(ir),stopAtInCha(ir): 2 45 47"), std::string::npos);
  EXPECT_NE(text.find("getZMatrixREseqe: natREseq: 47"), std::string::npos);
  EXPECT_NE(text.find("  23 CA    CT    M       23  13  11   5   1.4510  120.6000  175.2000   -0.0266 CT M   "),
            std::string::npos)
      << text;
}

TEST(GetZMatrixREseq, Stops) {
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> chains;
    const char* prevType;  // replaces the type of residue 1 when set
    const char* lastType;  // replaces the type of the last residue when set
    int status;
    const char* logText;
    const char* outText;  // the error record on standard output
  };
  const Case cases[] = {
      {"residue without an entry", {{"ALA", "TRP", "ALA"}}, nullptr, nullptr, exitFatal,
       "residue not in the residue library:TRP    at position 2",
       "Error:getZMatrixREseq: residue not in the residue library:TRP    at position 2"},
      {"chain ends without a last residue", {{"ALA", "GLY", "ALA"}}, nullptr, "INT      ", exitFatal,
       "getZMatrixREseq: ERROR! in irf: 4",
       "Error: (resSeq file) the last residue ALA 3 is typed INT in the residue library: it links to a residue after "
       "it, and there is none"},
      {"chain starts with an inner residue", {{"ALA", "GLY", "ALA"}}, "INT      ", nullptr, exitFatal,
       "getZMatrixREseq: ERROR! in irs: 0",
       "Error: (resSeq file) the first residue ALA 1 is typed INT in the residue library: it links to a residue "
       "before it, and there is none"},
      {"an amino acid alone in its chain", {{"ALA"}, {"ALA", "GLY"}}, "ISO      ", nullptr, exitFatal,
       "getZMatrixREseq: ERROR! residue ALA 1 is alone in its chain, and the residue library has no single-residue "
       "form of it (its first-residue entry is typed BEG)",
       "Error: (resSeq file) residue ALA 1 is alone in its chain (a $SEQ block of one residue): the residue library "
       "has no single-residue form of it; remove it or join it to a chain"},
      {"unknown residue type", {{"ALA", "GLY", "ALA"}}, "XYZ      ", nullptr, exitFatal,
       "unknown residue type:XYZ", "Error:getZMatrixREseq: unknown residue type:XYZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zxtest::RunDir log;
    setSequence(c.chains);
    if (c.prevType) pdbinfo3b.resTypeREseq[1] = c.prevType;
    if (c.lastType) pdbinfo3b.resTypeREseq[pdbinfo3b.nres] = c.lastType;
    EXPECT_EQ(stopStatus(fixtureHome), c.status);
    EXPECT_NE(log.log().find(c.logText), std::string::npos) << log.log();
    EXPECT_NE(log.out().find(c.outText), std::string::npos) << log.out();
  }
}

TEST(GetZMatrixREseq, CapacitiesAndMissingFiles) {
  {  // more library atoms than the atom tables hold
    zxtest::RunDir log;
    std::vector<std::string> chain(800, "PRO");  // 800 x 14 atoms
    chain.front() = chain.back() = "ALA";
    setSequence({chain});
    EXPECT_EQ(stopStatus(fixtureHome), exitFatal);
    EXPECT_NE(log.out().find("Error: (resSeq file) the completed molecule would have "), std::string::npos) << log.out();
    EXPECT_NE(log.out().find(" more than the capacity of 10000 atoms"), std::string::npos) << log.out();
  }
  {  // more residues than the residue tables hold
    zxtest::RunDir log;
    setSequence({{"ALA", "ALA"}});
    pdbinfo3b.nres = nresMAX + 1;
    EXPECT_EQ(stopStatus(fixtureHome), exitFatal);
    EXPECT_NE(log.log().find("nresMAX is low"), std::string::npos);
  }
  {  // the library files must exist
    zxtest::RunDir log;
    setSequence({{"ALA", "ALA"}});
    EXPECT_EQ(stopStatus("/nonexistent"), exitIoError);
  }
}

// A protein read from its PDB file, built on the real library.
TEST(GetZMatrixREseq, ProteinFromItsPdbFile) {
  zxtest::RunDir log;
  zxtest::readTestStructure("1vii.pdb");
  const int nres = pdbinfo3b.nres;
  ASSERT_EQ(nres, 36);
  int pdbHeavy[nresMAX + 1];
  for (int ir = 1; ir <= nres; ++ir) {
    pdbinfo2.resListSeq[ir] = Text<6>(pdbinfo2.resNameRes[ir].view());
    pdbHeavy[ir] = pdbinfo3b.atHvyNbInRes[ir];
  }
  zxtest::useDataHome(sourceDir);
  getZMatrixREseq();
  EXPECT_TRUE(zxtest::moleculeTablesHold());
  EXPECT_EQ(pdbinfo3b.resTypeREseq[1], "BEG  AA");
  EXPECT_EQ(pdbinfo3b.resTypeREseq[nres], "FIN  AA");
  int entries = 0;
  for (int ir = 1; ir <= nres; ++ir) {
    EXPECT_GE(zmatrix05.nHvyAtinres[ir], pdbHeavy[ir]) << ir;
    for (int j = pdbinfo3b.startAtInRes[ir]; j <= pdbinfo3b.stopAtInRes[ir]; ++j) {
      EXPECT_EQ(pdbinfo2.resName[j], pdbinfo2.resNameRes[ir]);
      entries += pair1234.nPairL12[j];
    }
    if (ir == 1) continue;
    // the peptide bond to the residue before
    int n = 0, cPrev = 0;
    for (int j = pdbinfo3b.startAtInRes[ir]; j <= pdbinfo3b.stopAtInRes[ir]; ++j)
      if (pdbinfo2.atomName[j] == "N") n = j;
    for (int j = pdbinfo3b.startAtInRes[ir - 1]; j <= pdbinfo3b.stopAtInRes[ir - 1]; ++j)
      if (pdbinfo2.atomName[j] == "C") cPrev = j;
    const IntList p = partners12(n);
    EXPECT_NE(std::find(p.begin(), p.end(), cPrev), p.end()) << ir;
  }
  // a tree of bonds (one atom of the chain without a bond reference) plus the ring closures
  EXPECT_EQ(entries, 2 * (pdbinfo3a.natom - 1 + zmatrix04.nAtPairCyc));
  expectSymmetric12();
}

// Bonds of every entry of the real library, as its generator wrote them from the source.
using Bond = std::pair<std::string, std::string>;
std::map<std::string, std::set<Bond>> sourceBonds() {
  std::map<std::string, std::set<Bond>> bonds;
  std::ifstream in(sourceDir + "/tests/data/model/library_bonds.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string file, res, a, b;
    s >> file >> res >> a >> b;
    bonds[file + " " + res].insert(std::minmax(a, b));
  }
  return bonds;
}

TEST(GetZMatrixREseq, RealLibraryPartnerListsEqualTheSourceBonds) {
  zxtest::RunDir log;
  const auto bonds = sourceBonds();
  ASSERT_GT(bonds.size(), 80u);
  // one chain per entry: the residue in the place its file serves, ALA around it
  std::vector<std::vector<std::string>> chains;
  std::vector<std::pair<std::string, int>> checked;  // entry key, its residue index
  std::vector<std::pair<int, const char*>> typeAlone;  // residues alone in their chain, by file
  int ir = 0;
  for (const auto& [key, set] : bonds) {
    const std::string file = key.substr(0, 3), res = key.substr(4);
    if (res == "HOH" || res == "ION") {  // typed ISO in every file: a chain of its own
      chains.push_back({res});
      checked.push_back({key, ir + 1});
      typeAlone.push_back({ir + 1, file == "one" ? "BEG" : file == "int" ? "INT" : "FIN"});
    } else if (file == "one") {
      chains.push_back({res, "ALA"});
      checked.push_back({key, ir + 1});
    } else if (file == "int") {
      chains.push_back({"ALA", res, "ALA"});
      checked.push_back({key, ir + 2});
    } else {
      chains.push_back({"ALA", res});
      checked.push_back({key, ir + 2});
    }
    ir += int(chains.back().size());
  }
  setSequence(chains);
  for (const auto& [r, type] : typeAlone) pdbinfo3b.resTypeREseq[r] = type;
  zxtest::useDataHome(sourceDir);
  getZMatrixREseq();
  expectSymmetric12();
  for (const auto& [key, r] : checked) {
    SCOPED_TRACE(key);
    const int first = pdbinfo3b.startAtInRes[r], last = pdbinfo3b.stopAtInRes[r];
    ASSERT_LE(first, last);
    // every bond of the residue from its higher-numbered atom: inside it, or to the residue before
    std::set<Bond> built;
    for (int j = first; j <= last; ++j)
      for (int k : partners12(j)) {
        if (k > j) continue;
        const std::string a = pdbinfo2.atomName[j].str();
        const std::string b = k >= first ? pdbinfo2.atomName[k].str() : std::string("-").append(pdbinfo2.atomName[k].str());
        built.insert(std::minmax(a, b));
      }
    EXPECT_EQ(built, bonds.at(key));
  }
}

}  // namespace
