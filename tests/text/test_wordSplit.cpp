#include <gtest/gtest.h>

#include <string>

#include "text/wordSplit.h"

namespace {

// The output arrays with guard slots behind them, so that a write past capacity shows.
template <int K>
struct WordOut {
  zx::Text<4> words[K + 1];
  zx::Text<4> guardWords[2];
  int wordLen[K + 1];
  int guardLen[2] = {-7, -7};
  WordOut() {
    for (auto& w : words) w = "....";
    for (int& n : wordLen) n = -1;
    for (auto& w : guardWords) w = "GGGG";
  }
  bool guardsIntact() const {
    return guardWords[0] == "GGGG" && guardWords[1] == "GGGG" && guardLen[0] == -7 &&
           guardLen[1] == -7;
  }
};

}  // namespace

TEST(WordSplit, WordsAndLengths) {
  WordOut<11> o;
  int nWord = -1;
  zx::Text<40> all("ALL");
  EXPECT_EQ(zx::char_line_word_analys(40, all, nWord, o.words, o.wordLen), 1);
  EXPECT_EQ(nWord, 1);
  EXPECT_EQ(o.wordLen[1], 3);
  EXPECT_EQ(o.words[1].view(), "ALL.");  // only the word's characters are stored

  zx::Text<40> pbb("N CA C O");
  zx::char_line_word_analys(40, pbb, nWord, o.words, o.wordLen);
  ASSERT_EQ(nWord, 4);
  const char* names[] = {"", "N", "CA", "C", "O"};
  const int lens[] = {0, 1, 2, 1, 1};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(o.words[k].view().substr(0, size_t(lens[k])), names[k]);
    EXPECT_EQ(o.wordLen[k], lens[k]);
  }

  zx::Text<8> edge(" PBB  CB");  // the last word ends at position len
  zx::char_line_word_analys(8, edge, nWord, o.words, o.wordLen);
  EXPECT_EQ(nWord, 2);
  EXPECT_EQ(o.wordLen[2], 2);

  zx::Text<8> none;
  zx::char_line_word_analys(8, none, nWord, o.words, o.wordLen);
  EXPECT_EQ(nWord, 0);
  zx::char_line_word_analys(0, edge, nWord, o.words, o.wordLen);
  EXPECT_EQ(nWord, 0);
}

TEST(WordSplit, LongWordsRunOnIntoTheNextSlots) {
  WordOut<5> o;
  int nWord = 0;
  zx::Text<16> line("ABCDEFGHI XY");
  zx::char_line_word_analys(16, line, nWord, o.words, o.wordLen);
  ASSERT_EQ(nWord, 2);
  EXPECT_EQ(o.wordLen[1], 9);
  EXPECT_EQ(o.wordLen[2], 2);
  EXPECT_EQ(o.words[1], "ABCD");
  EXPECT_EQ(o.words[2].view(), "XYGH");  // the second word overwrote slot 2 from its start
  EXPECT_EQ(o.words[3].view(), "I...");
}

TEST(WordSplit, NeverWritesPastItsCapacity) {
  // 40 characters of one-letter words: 20 words, more than len/4 + 1 = 11 slots
  std::string s;
  for (int k = 0; k < 20; ++k) s += std::string(1, char('a' + k)) + " ";
  zx::Text<40> line(s);
  WordOut<11> o;
  int nWord = 0;
  EXPECT_EQ(zx::char_line_word_analys(40, line, nWord, o.words, o.wordLen), 20);
  EXPECT_EQ(nWord, 11);
  EXPECT_EQ(o.words[11].at(1), 'k');
  EXPECT_EQ(o.wordLen[11], 1);
  EXPECT_TRUE(o.guardsIntact());

  // a long last word is cut at the last slot, its length still counted whole
  WordOut<2> o2;
  zx::Text<20> longWord("x ABCDEFGHIJ");
  EXPECT_EQ(zx::char_line_word_analys(20, longWord, nWord, o2.words, o2.wordLen), 2);
  EXPECT_EQ(nWord, 2);
  EXPECT_EQ(o2.words[2], "ABCD");
  EXPECT_EQ(o2.wordLen[2], 10);
  EXPECT_TRUE(o2.guardsIntact());

  // enough slots for every word of a 40-character line: (40 + 1) / 2
  WordOut<20> o3;
  EXPECT_EQ(zx::char_line_word_analys(40, line, nWord, o3.words, o3.wordLen), 20);
  EXPECT_EQ(nWord, 20);
  EXPECT_EQ(o3.words[20].at(1), 't');
}
