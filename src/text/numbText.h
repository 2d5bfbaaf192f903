// Decimal texts of integers: plain digits, and four digits with leading zeros for the
// numbered file names.
#pragma once
#include "records/record.h"

namespace zx {

// txt = the decimal digits of n, left-justified without leading zeros ("0" for 0),
// blank-padded to size. A negative n gets a leading '-'; a number that does not fit the
// text fills it with '*'.
void conv_numb_to_char(int n, char* txt, int size);
// txt = n in exactly four digits with leading zeros (7 gives "0007"), blank-padded beyond.
// n above 9999 (or below 0) writes its error record on standard output and stops the run.
// A text shorter than 4 is filled with '*'.
void conv_numb_to_char00n(int n, char* txt, int size);

template <int N>
void conv_numb_to_char(int n, Text<N>& txt) {
  conv_numb_to_char(n, txt.c, N);
}
template <int N>
void conv_numb_to_char00n(int n, Text<N>& txt) {
  static_assert(N >= 4, "conv_numb_to_char00n writes four digits");
  conv_numb_to_char00n(n, txt.c, N);
}

}  // namespace zx
