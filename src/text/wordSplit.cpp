#include "text/wordSplit.h"

namespace zx {

int char_line_word_analys(int len, const char* line, int& nWord, Text<4>* words, int* wordLen,
                          int wordMAX) {
  nWord = 0;
  int nFound = 0;  // words of the line, stored or not
  int count = 0;   // characters of the current word
  for (int k = 1; k <= len; ++k) {
    if (line[k - 1] == ' ') {
      count = 0;
      continue;
    }
    if (count == 0) {
      ++nFound;
      if (nFound <= wordMAX) nWord = nFound;
    }
    ++count;
    if (nFound > wordMAX) continue;
    const int slot = nWord + (count - 1) / 4;
    if (slot <= wordMAX) words[slot].at((count - 1) % 4 + 1) = line[k - 1];
    if (k == len || line[k] == ' ') wordLen[nWord] = count;
  }
  return nFound;
}

}  // namespace zx
