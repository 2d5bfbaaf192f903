// Arrays printed in fixed-width lines. Arrays are 1-based: a[1..n]; pass a record array or a
// (3, n) coordinate array (n = 3 * atoms) as it stands. n <= 0 writes nothing.
#pragma once

namespace zx {

void print9r(int unit, int n, const float* a);  // "(9f8.3)": 9 values per line
void print10(int n, const int* ia);             // "(12(i6,1x))" on the run log
void print10r(int unit, int n, const float* a); // "(10f7.1)": 10 values per line

}  // namespace zx
