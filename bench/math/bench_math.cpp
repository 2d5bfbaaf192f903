// Timings of the math helpers: hashed against linear atom-record lookup over a table of the
// hydrogen-table size, Kabsch superposition at the atom capacity, and single-precision
// Jacobi diagonalisation at a few orders (the mode analysis runs it at up to 1650).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../cpuTime.h"
#include "math/jacobi.h"
#include "math/superpose.h"
#include "text/hashdict.h"

namespace {

// A 1007-entry table is searched 20000 times, with the hashed lookup on pass 0 and the linear scan
// on pass 1, so both passes make the same queries.
void benchLookup() {
  const int n = 1007, nLook = 20000;
  static zx::Text<4> atnam[n + 1], term[n + 1], rnam[n + 1], rnumb[n + 1];
  static zx::Text<1> chnam[n + 1];
  static int head[zx::nTabHash + 1], next[zx::nTabHash + 1];
  const char* res[20] = {"ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE",
                         "LEU", "LYS", "MET", "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL"};
  for (int i = 1; i <= n; ++i) {
    // Atom names H0–H49 repeat every 50 entries and residue names every 20, so many entries share
    // an atom name.
    atnam[i] = std::string_view(std::string("H").append(std::to_string(i % 50)));
    rnam[i] = res[i % 20];
  }
  zx::hash_dict_tabl(n, atnam, term, rnam, rnumb, chnam, head, next, zx::nTabHash, 0);
  long hits = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const zxbench::CpuTimer timer;
    for (int k = 1; k <= nLook; ++k) {
      int line = 0, found = 0;
      // The queries use k % 60, so names H50–H59 never occur in the table.
      const zx::Text<4> atom(std::string_view(std::string("H").append(std::to_string(k % 60))));
      const zx::Text<8> resEx(res[k % 20]);
      if (pass == 0)
        zx::find_match_hashtb2(atom, resEx, "12", "A", n, atnam, term, rnam, rnumb, chnam, head,
                               next, zx::nTabHash, line, 0, found);
      else
        zx::find_match_word(atom, resEx, "12", "A", n, atnam, term, rnam, rnumb, chnam, line, 0,
                            found);
      // The hits are summed over both passes and printed after them.
      hits += found;
    }
    std::printf("%-28s %8.3f us per lookup (%d entries)\n",
                pass == 0 ? "find_match_hashtb2:" : "find_match_word:", 1e6 * timer.seconds() / nLook, n);
  }
  std::printf("  (hits %ld)\n", hits);
}

void benchKabsch() {
  // The point count is the kabsch8 capacity; both point sets are 1-based with 3n+1 floats, and
  // every weight is 1.
  const int n = zx::kabsch8PointMAX;
  std::vector<float> x(size_t(3 * n + 1)), y(size_t(3 * n + 1)), w(size_t(n + 1), 1.0f);
  for (int i = 1; i <= 3 * n; ++i) {
    x[size_t(i)] = float(std::sin(0.37 * i) * 20.0);
    y[size_t(i)] = float(std::cos(0.11 * i) * 20.0);
  }
  double U[10];
  const int reps = 50;
  const zxbench::CpuTimer timer;
  for (int r = 0; r < reps; ++r) {
    // Each repetition hands kabsch8 a fresh copy of x, so every call starts from the same points;
    // the copy falls inside the timed loop.
    std::vector<float> xr = x;
    zx::kabsch8(xr.data(), y.data(), n, w.data(), U);
  }
  std::printf("%-28s %8.3f ms per call (%d points)\n", "kabsch8:", 1e3 * timer.seconds() / reps, n);
}

void benchJacobi(int n) {
  const int np = n;
  std::vector<float> a(size_t(np * np + 1)), v(size_t(np * np + 1)), d(size_t(n + 1)),
      b(size_t(n + 1)), z(size_t(n + 1));
  // The matrix is symmetric, sin(0.7·i·j) plus i on the diagonal, and both triangles are written
  // through colMajor with np as the leading dimension.
  for (int i = 1; i <= n; ++i)
    for (int j = i; j <= n; ++j)
      a[size_t(zx::colMajor(np, i, j))] = a[size_t(zx::colMajor(np, j, i))] =
          float(std::sin(0.7 * i * j)) + (i == j ? float(i) : 0.0f);
  int nrot = 0;
  // One untimed-warm-up-free call, so the time covers a single jacobiGen plus the eigsrt that
  // sorts its eigenpairs.
  const zxbench::CpuTimer timer;
  zx::jacobiGen(a.data(), n, np, d.data(), v.data(), nrot, b.data(), z.data());
  zx::eigsrt(d.data(), v.data(), n, np);
  std::printf("jacobiGen + eigsrt n=%-6d %8.3f s (%d rotations)\n", n, timer.seconds(), nrot);
}

}  // namespace

int main() {
  benchLookup();
  benchKabsch();
  for (int n : {100, 400, 1650}) benchJacobi(n);
  return 0;
}
