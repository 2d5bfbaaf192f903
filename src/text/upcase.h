// Upper-casing of a fixed-length text.
#pragma once
#include "records/record.h"

namespace zx {

// Each of txt(1:len) from 'a' to 'z' becomes its capital letter, other characters stay;
// txt beyond position len becomes blank. txt holds `size` characters; len is cut to 0..size.
void upcase(char* txt, int size, int len);
template <int N>
void upcase(Text<N>& txt, int len) {
  upcase(txt.c, N, len);
}

}  // namespace zx
