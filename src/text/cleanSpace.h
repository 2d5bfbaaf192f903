// Removal of blanks and asterisks from fixed-length texts (table keys, file names).
#pragma once
#include "records/record.h"

namespace zx {

// strOut = the characters of strIn(1:len) that are neither ' ' nor '*', packed from position 1
// and blank-padded to outSize; nOut = their number. At most outSize are kept.
// strIn and strOut may be the same text.
void clean_space(const char* strIn, int len, char* strOut, int outSize, int& nOut);
// Right trim: nOut = len less the trailing run of ' ' and '*' of strIn(1:len) (0 when all of
// them are); strOut = strIn(1:nOut) blank-padded to outSize (nOut cut to outSize).
void clean_spacelf(const char* strIn, int len, char* strOut, int outSize, int& nOut);

template <int N, int M>
void clean_space(const Text<N>& strIn, int len, Text<M>& strOut, int& nOut) {
  clean_space(strIn.c, len < N ? len : N, strOut.c, M, nOut);
}
template <int N, int M>
void clean_spacelf(const Text<N>& strIn, int len, Text<M>& strOut, int& nOut) {
  clean_spacelf(strIn.c, len < N ? len : N, strOut.c, M, nOut);
}

}  // namespace zx
