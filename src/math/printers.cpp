/*
 * Writes 1-based arrays through writeFmt with one edit format each; print10 goes to
 * kanal00.kanalRunOut, the others to the caller's unit.
 */
#include "math/printers.h"

#include <span>

#include "records/runControl.h"
#include "io/editfmt.h"

namespace zx {

const char* const fmtPrint9r = "(9f8.3)";
const char* const fmtPrint10 = "(12(i6,1x))";
const char* const fmtPrint10r = "(10f7.1)";

void print9r(int unit, int n, const float* a) {
  if (n <= 0) return;
  // The span starts at a + 1, so a[1..n] is written and a[0] is never read.
  writeFmt(unit, fmtPrint9r, std::span<const float>(a + 1, size_t(n)));
}

void print10(int n, const int* ia) {
  if (n <= 0) return;
  writeFmt(kanal00.kanalRunOut, fmtPrint10, std::span<const int>(ia + 1, size_t(n)));
}

void print10r(int unit, int n, const float* a) {
  if (n <= 0) return;
  writeFmt(unit, fmtPrint10r, std::span<const float>(a + 1, size_t(n)));
}

}  // namespace zx
