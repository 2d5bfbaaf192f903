#include "text/numbText.h"

#include "io/editfmt.h"
#include "io/stop.h"
#include "io/units.h"  // stdOutUnit

namespace zx {
namespace {

const char digitTable[] = "0123456789";

// Writes the nDigit lowest digits of m (m >= 0) into txt[0..nDigit-1], taken from the right.
void putDigits(long m, int nDigit, char* txt) {
  for (int k = nDigit - 1; k >= 0; --k) {
    txt[k] = digitTable[m % 10];
    m /= 10;
  }
}

}  // namespace

void conv_numb_to_char(int n, char* txt, int size) {
  const bool neg = n < 0;
  const long m = neg ? -long(n) : long(n);
  int nDigit = 1;  // the powers of ten 10, 100, ... up to the first one that exceeds m
  for (long p = 10; p <= m; p *= 10) ++nDigit;
  const int nChar = nDigit + (neg ? 1 : 0);
  if (nChar > size) {
    for (int k = 0; k < size; ++k) txt[k] = '*';
    return;
  }
  if (neg) txt[0] = '-';
  putDigits(m, nDigit, txt + (neg ? 1 : 0));
  for (int k = nChar; k < size; ++k) txt[k] = ' ';
}

void conv_numb_to_char00n(int n, char* txt, int size) {
  if (n > 9999) {
    writeFree(stdOutUnit, "conv_numb_to_char00n: ERROR!:number of nRecPdbGL > 9999 ");
    stopFatal();
  }
  if (n < 0) {
    writeFree(stdOutUnit, "conv_numb_to_char00n: ERROR!:number of nRecPdbGL < 0 ");
    stopFatal();
  }
  if (size < 4) {  // no room for the four digits
    for (int k = 0; k < size; ++k) txt[k] = '*';
    return;
  }
  putDigits(n, 4, txt);
  for (int k = 4; k < size; ++k) txt[k] = ' ';
}

}  // namespace zx
