#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "io/stop.h"
#include "../testutil/testState.h"
#include "text/hashdict.h"

namespace {

using zx::Text;

// The hash written with 64-bit arithmetic and an explicit 32-bit wrap.
int referenceBucket(const std::string& key, int nTab) {
  const std::string alphabet = " *0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::int64_t h = 1;
  for (char c : key) {
    const size_t at = alphabet.find(c);
    const std::int64_t p = at == std::string::npos ? 0 : std::int64_t(at) + 1;
    const std::int32_t wrapped = std::int32_t(std::uint32_t(std::uint64_t(p + 3 * h)));
    h = wrapped < 0 ? -std::int64_t(wrapped) : wrapped;
  }
  return int(h % nTab) + 1;
}

TEST(Hashcalculator, BucketsUpperCasingAndLongKeys) {
  Text<8> key("ca  xyz");
  int bucket = 0;
  zx::hashcalculator(key, 2, zx::nTabHash, bucket, 0);
  EXPECT_EQ(key, "CA");  // upper-cased, the rest blanked
  EXPECT_EQ(bucket, 68);  // h = 3*1 + 15 = 18, then 3*18 + 13 = 67
  zx::hashcalculator(key, 0, zx::nTabHash, bucket, 0);
  EXPECT_EQ(bucket, 2);  // empty key
  // Keys long enough for the running value to wrap many times; unknown characters count 0.
  for (const std::string& s : {std::string(80, 'Z'), std::string("CT-CT-N -H  ZZZZZZZZZZ9876"),
                              std::string("A-B_C*D@E") + std::string(40, '9')}) {
    std::vector<char> buf(s.begin(), s.end());
    zx::hashcalculator(std::span<char>(buf), int(buf.size()), zx::nTabHash, bucket, 0);
    EXPECT_EQ(bucket, referenceBucket(s, zx::nTabHash)) << s;
    EXPECT_GE(bucket, 1);
    EXPECT_LE(bucket, zx::nTabHash);
  }
}

// A small atom-record table: entries for one atom at every level of the fallback keys, a
// duplicate key, a lower-case entry and trailing asterisks.
struct AtomTable {
  static constexpr int n = 9;
  Text<4> atnam[n + 1], term[n + 1], rnam[n + 1], rnumb[n + 1];
  Text<1> chnam[n + 1];
  int head[zx::nTabHash + 1], next[zx::nTabHash + 1];
  AtomTable() {
    const char* rows[n + 1][5] = {{},
                                  {"HA", "", "", "", ""},         // 1 atom alone
                                  {"HA", "", "ALA", "", ""},      // 2 residue type
                                  {"HA", "NTER", "ALA", "", ""},  // 3 terminal of the type
                                  {"HA", "NTER", "", "", ""},     // 4 terminal, any residue
                                  {"HA", "", "ALA", "12", ""},    // 5 residue number
                                  {"HA", "", "ALA", "12", "A"},   // 6 residue number and chain
                                  {"HA", "", "ALA", "", ""},      // 7 same key as 2
                                  {"hb", "", "gly", "", ""},      // 8 lower case
                                  {"HZ", "****", "", "", ""}};    // 9 asterisks trimmed
    for (int i = 1; i <= n; ++i) {
      atnam[i] = rows[i][0];
      term[i] = rows[i][1];
      rnam[i] = rows[i][2];
      rnumb[i] = rows[i][3];
      chnam[i] = rows[i][4];
    }
    zx::hash_dict_tabl(n, atnam, term, rnam, rnumb, chnam, head, next, zx::nTabHash, 0);
  }
};

TEST(AtomKeyLookup, FallbackOrderLastAndFirstWins) {
  const AtomTable t;
  struct Case {
    const char *atom, *resEx, *numb, *chain;
    int hashed, linear;
  } cases[] = {
      {"HA", "ALA", "12", "A", 6, 6},       // residue of one chain
      {"HA", "ALA", "12", "B", 5, 5},       // that residue number in any chain
      {"HA", "ALA NTER", "13", "A", 3, 3},  // terminal entry of the residue type
      {"HA", "ALA", "13", "A", 7, 2},       // residue type: equal keys, last vs first
      {"HA", "GLY NTER", "1", "A", 4, 4},   // terminal entry for any residue
      {"HA", "GLY", "1", "A", 1, 1},        // atom alone
      {"hb", "GLY", "3", "A", 8, 0},        // case: hashed folds it, linear does not
      {"hb", "gly", "3", "A", 8, 8},
      {"HZ", "LYS", "5", "A", 9, 9},
      {"QQ", "ALA", "12", "A", 0, 0},
  };
  for (const Case& c : cases) {
    int line = -1, found = -1;
    zx::find_match_hashtb2(c.atom, c.resEx, c.numb, c.chain, t.n, t.atnam, t.term, t.rnam,
                           t.rnumb, t.chnam, t.head, t.next, zx::nTabHash, line, 0, found);
    EXPECT_EQ(line, c.hashed) << c.atom << "/" << c.resEx << "/" << c.numb << "/" << c.chain;
    EXPECT_EQ(found, c.hashed > 0 ? 1 : 0);
    zx::find_match_word(c.atom, c.resEx, c.numb, c.chain, t.n, t.atnam, t.term, t.rnam, t.rnumb,
                        t.chnam, line, 0, found);
    EXPECT_EQ(line, c.linear) << c.atom << "/" << c.resEx << "/" << c.numb << "/" << c.chain;
    EXPECT_EQ(found, c.linear > 0 ? 1 : 0);
  }
}

TEST(AtomKeyLookup, SingleKeyAndChains) {
  const AtomTable t;
  int line = -1, found = -1;
  // Entries 2 and 7 share a bucket chain, newest first.
  int b = 0;
  Text<17> key("HA      ALA");
  zx::hashcalculator(key, 11, zx::nTabHash, b, 0);
  EXPECT_EQ(t.head[b], 7);
  EXPECT_EQ(t.next[7], 2);
  zx::find_match_hashtb1("ha      ala", 11, t.atnam, t.term, t.rnam, t.rnumb, t.chnam, t.head,
                         t.next, zx::nTabHash, line, 0, found);
  EXPECT_EQ(line, 7);
  zx::find_match_hashtb1("HA      AL", 10, t.atnam, t.term, t.rnam, t.rnumb, t.chnam, t.head,
                         t.next, zx::nTabHash, line, 0, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(line, 0);
}

TEST(AtomKeyLookup, LetterNarrowingKeepsHighestNotedMatch) {
  const AtomTable t;
  int line = -7;
  // Notes entry 2's key at step 11 (the last candidate then), and entry 7 holds the same key:
  // the highest index wins.
  zx::find_match_lett(1, "HA", "ALA", "77", "B", t.n, t.atnam, t.term, t.rnam, t.rnumb, t.chnam,
                      line);
  EXPECT_EQ(line, 7);
  line = -7;
  zx::find_match_lett(1, "QQ", "ALA", "12", "A", t.n, t.atnam, t.term, t.rnam, t.rnumb, t.chnam,
                      line);
  EXPECT_EQ(line, -7);  // nothing noted: unchanged
}

// A force-field-like line table keyed by its first 5 characters.
struct LineTable {
  static constexpr int n = 5;
  Text<20> line[n + 1];
  int head[zx::nTabHash + 1], next[zx::nTabHash + 1];
  explicit LineTable(int keyLen) {
    const char* rows[n] = {"C -CT  317.0 1.522", "CT-H   340.0 1.090", "c -ct  999.0 9.999",
                           "N -H   434.0 1.010", "CT-H   341.0 1.091"};
    for (int i = 1; i <= n; ++i) line[i] = rows[i - 1];
    zx::hash_dict_lines(n, line, keyLen, head, next, zx::nTabHash, 0);
  }
};

TEST(LineKeyLookup, LastRecordWinsCaseFolded) {
  const LineTable t(5);
  struct Case {
    const char* key;
    int line;
  } cases[] = {{"CT-H ", 5}, {"ct-h ", 5}, {"C -CT", 3}, {"N -H ", 4}, {"O -H ", 0}};
  for (const Case& c : cases) {
    int keyLen = 5, line = -1, found = -1;
    zx::find_match_hashtb0(c.key, keyLen, t.line, t.head, t.next, zx::nTabHash, line, 0, found);
    EXPECT_EQ(line, c.line) << c.key;
    EXPECT_EQ(found, c.line > 0 ? 1 : 0);
  }
}

TEST(LineKeyLookup, KeyLengthCappedAtTwenty) {
  const LineTable t(20);
  int keyLen = 25, line = -1, found = -1;
  zx::find_match_hashtb0("CT-H   340.0 1.090  xxxxx", keyLen, t.line, t.head, t.next,
                         zx::nTabHash, line, 0, found);
  EXPECT_EQ(keyLen, 20);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(line, 2);
}

TEST(LineKeyLookup, CollectsAllMatchesInChainOrderAndStopsPastLimit) {
  const LineTable t(5);
  int matchList[4 + 1] = {0, 11, 0, 0, 0};
  int nMatch = 1, keyLen = 5, found = 0;
  zx::find_match_hashtb01("CT-H ", keyLen, t.line, t.head, t.next, zx::nTabHash, nMatch, 4,
                          matchList, 0, found);
  EXPECT_EQ(found, 1);
  ASSERT_EQ(nMatch, 3);  // after the caller's entry
  EXPECT_EQ(matchList[1], 11);
  EXPECT_EQ(matchList[2], 5);  // the last record of the file first
  EXPECT_EQ(matchList[3], 2);
  zx::find_match_hashtb01("O -H ", keyLen, t.line, t.head, t.next, zx::nTabHash, nMatch, 4,
                          matchList, 0, found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(nMatch, 3);
  testing::internal::CaptureStdout();
  try {
    zx::find_match_hashtb01("CT-H ", keyLen, t.line, t.head, t.next, zx::nTabHash, nMatch, 4,
                            matchList, 0, found);
    ADD_FAILURE() << "no stop past maxMatch";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  zx::closeAllUnits();
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "ERROR:find_match_hashtb01:nlinematch too large"),
            std::string::npos);
  EXPECT_EQ(nMatch, 4);  // the matches within the limit are kept
}

TEST(HashDict, ArraysTooSmallForTheTableStopTheRun) {
  zxtest::TempRunLog log;
  const LineTable t(5);
  int head[zx::nTabHash + 1], next[100];
  try {
    zx::hash_dict_lines(t.n, t.line, 5, head, next, zx::nTabHash, 0);
    ADD_FAILURE() << "no stop";
  } catch (const zx::RunStop& s) {
    EXPECT_EQ(s.status, zx::exitFatal);
  }
  EXPECT_NE(log.text().find("hash_dict_lines: ERROR!"), std::string::npos);
}

}  // namespace
