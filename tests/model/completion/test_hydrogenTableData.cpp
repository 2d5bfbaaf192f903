// The committed hydrogen table read with the table's own record layout and looked up with
// the program's hashed fallback keys: each kind of atom reaches the record meant for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/editfmt.h"
#include "io/units.h"
#include "text/hashdict.h"

namespace {

using zx::Text;

// Table columns in record order. Each vector starts with one placeholder, so record k sits at
// index k, as the 1-based hash and lookup calls expect through data().
struct HTable {
  int n = 0;
  std::vector<Text<4>> atnam{1}, term{1}, rnam{1}, rnumb{1};
  std::vector<Text<1>> chnam{1};
  std::vector<int> hvar{0};
  std::vector<Text<4>> hname1{1};
};

// Skips lines starting with three blanks, '#' or '!', and stops at the first line starting with
// "end". Unit 11 must name an existing file.
HTable readTable(const std::string& file) {
  HTable t;
  const int unit = 11;
  zx::openUnit(unit, file, "old");
  std::string line;
  while (zx::readLine(unit, line, 80)) {
    if (line.compare(0, 3, "   ") == 0 || line[0] == '#' || line[0] == '!') continue;
    if (line.compare(0, 3, "end") == 0) break;
    Text<4> a, tg, r, num, h1, h2, h3, j, k, l;
    Text<1> ch;
    int type = 0;
    // Fields in order: atom name, two blanks, tag, residue name, residue number, chain, an I2
    // type, four blanks, then three hydrogen names and three reference atoms, each followed by two
    // blanks. Only the first hydrogen name is kept.
    zx::readFmtRec(unit, line, "(A4,2X,A4,A4,A4,A1,I2,4X,3(A4,2X),3(A4,2X))", a, tg, r, num, ch, type,
                   h1, h2, h3, j, k, l);
    ++t.n;
    t.atnam.push_back(a);
    t.term.push_back(tg);
    t.rnam.push_back(r);
    t.rnumb.push_back(num);
    t.chnam.push_back(ch);
    t.hvar.push_back(type);
    t.hname1.push_back(h1);
  }
  zx::closeUnit(unit);
  return t;
}

TEST(HydrogenTableData, FallbackKeysReachTheRecordMeantForEachAtom) {
  HTable t = readTable(std::string(ZEPHALIX_SOURCE_DIR) + "/dat/h_add.dat");
  ASSERT_GT(t.n, 0);
  ASSERT_LE(t.n, 1007);
  // Both arrays are indexed from 1. next is sized for the larger of the record count and the
  // bucket count.
  std::vector<int> head(zx::nTabHash + 1), next(std::max(t.n, zx::nTabHash) + 1);
  zx::hash_dict_tabl(t.n, t.atnam.data(), t.term.data(), t.rnam.data(), t.rnumb.data(),
                     t.chnam.data(), head, next, zx::nTabHash, 0);
  struct Case {
    const char* atom;
    const char* resNameEx;  // residue name and terminal tag
    int type;               // -1: no record
    const char* firstH;
  };
  const Case cases[] = {
      {"N   ", "ALA     ", 5, "H"},   {"N   ", "ALA NT  ", 3, "H1"}, {"N   ", "TRP CT  ", 5, "H"},
      {"N   ", "PRO     ", 0, ""},    {"N   ", "PRO NT  ", 2, "H2"}, {"N   ", "PRO CT  ", 0, ""},
      {"CA  ", "LEU NT  ", 1, "HA"},  {"CA  ", "GLY CT  ", 2, ""},   {"CB  ", "ALA CT  ", 3, ""},
      {"SG  ", "CYX     ", 0, ""},    {"SG  ", "CYS     ", 4, "HG"}, {"NZ  ", "LYN     ", 7, ""},
      {"O   ", "HOH     ", 8, "H1"},  {"C   ", "ALA     ", -1, ""},  {"NA+ ", "ION     ", -1, ""},
      {"CD1 ", "ILE CT  ", 3, ""},
  };
  for (const Case& c : cases) {
    // On a match found becomes 1 and line is the record's 1-based index, which indexes hvar
    // directly because of the placeholder.
    int line = 0, found = 0;
    // a residue number and chain that no record names: those keys fall through
    zx::find_match_hashtb2(Text<4>(c.atom), Text<8>(c.resNameEx), Text<4>("12"), Text<1>("A"),
                           t.n, t.atnam.data(), t.term.data(), t.rnam.data(), t.rnumb.data(),
                           t.chnam.data(), head, next, zx::nTabHash, line, 0, found);
    SCOPED_TRACE(std::string(c.atom) + "|" + c.resNameEx);
    // The C of ALA and NA+ of ION have no record, so the lookup must report nothing found.
    if (c.type < 0) {
      EXPECT_EQ(found, 0);
      continue;
    }
    ASSERT_EQ(found, 1);
    EXPECT_EQ(t.hvar[size_t(line)], c.type);
    if (*c.firstH) {
      EXPECT_EQ(t.hname1[size_t(line)], c.firstH);
    }
    // the linear twin agrees: keys are unique and upper case
    int line2 = 0, found2 = 0;
    // The linear scan takes the same keys and must land on the same record the hash lookup chose.
    zx::find_match_word(Text<4>(c.atom), Text<8>(c.resNameEx), Text<4>("12"), Text<1>("A"), t.n,
                        t.atnam.data(), t.term.data(), t.rnam.data(), t.rnumb.data(),
                        t.chnam.data(), line2, 0, found2);
    EXPECT_EQ(line2, line);
  }
}

}  // namespace
