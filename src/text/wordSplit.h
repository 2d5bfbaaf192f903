// Splitting a line into blank-separated words kept in 4-character slots.
#pragma once
#include "records/record.h"

namespace zx {

// Splits line(1:len) into words separated by blanks. Word nWord starts at slot nWord of
// words[1..wordMAX]; a word longer than 4 characters runs on into the following slots, which
// the next word overwrites from its own slot start, and wordLen[nWord] is its full length.
// Nothing is written past slot wordMAX: characters beyond it are dropped and words beyond
// the wordMAX-th are not stored (nWord <= wordMAX). Returns the number of words of the line.
// A line of len characters can hold (len + 1) / 2 words.
int char_line_word_analys(int len, const char* line, int& nWord, Text<4>* words, int* wordLen,
                          int wordMAX);

template <int N, int K>
int char_line_word_analys(int len, const Text<N>& line, int& nWord, Text<4> (&words)[K],
                          int (&wordLen)[K]) {
  return char_line_word_analys(len < N ? len : N, line.c, nWord, words, wordLen, K - 1);
}

}  // namespace zx
