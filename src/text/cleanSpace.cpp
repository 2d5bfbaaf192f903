/*
 * Removes blanks and asterisks from fixed-length texts, either all of them or only a trailing run,
 * and always blank-pads the output to its full size.
 */
#include "text/cleanSpace.h"

#include <cstring>

namespace zx {

void clean_space(const char* strIn, int len, char* strOut, int outSize, int& nOut) {
  nOut = 0;
  for (int k = 0; k < len; ++k) {  // in place is safe: nOut never passes k
    const char c = strIn[k];
    if (c == ' ' || c == '*') continue;
    if (nOut >= outSize) break;
    strOut[nOut++] = c;
  }
  for (int k = nOut; k < outSize; ++k) strOut[k] = ' ';
}

void clean_spacelf(const char* strIn, int len, char* strOut, int outSize, int& nOut) {
  nOut = len < 0 ? 0 : len;
  while (nOut > 0 && (strIn[nOut - 1] == ' ' || strIn[nOut - 1] == '*')) --nOut;
  // Cutting after the trim keeps the first outSize characters; memmove allows strOut to overlap
  // strIn.
  if (nOut > outSize) nOut = outSize;
  std::memmove(strOut, strIn, size_t(nOut));
  for (int k = nOut; k < outSize; ++k) strOut[k] = ' ';
}

}  // namespace zx
