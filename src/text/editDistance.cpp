/*
 * Computes the case-insensitive optimal string alignment distance with a dynamic-programming table
 * kept as three rolling rows: before (i−2), last (i−1) and row (i).
 */
#include "text/editDistance.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace zx {

int editDistance(std::string_view a, std::string_view b) {
  auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  const size_t n = a.size(), m = b.size();
  // d[i][j]: the distance of a's first i and b's first j characters, three rows kept
  std::vector<int> before(m + 1), last(m + 1), row(m + 1);
  for (size_t j = 0; j <= m; ++j) last[j] = int(j);
  for (size_t i = 1; i <= n; ++i) {
    row[0] = int(i);
    for (size_t j = 1; j <= m; ++j) {
      const int cost = same(a[i - 1], b[j - 1]) ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // The two swaps move each row down a level, and the old before becomes row; row's entries 1..m
    // are rewritten before being read.
    std::swap(before, last);
    std::swap(last, row);
  }
  // With n = 0 the loop never runs, so this is m.
  return last[m];
}

}  // namespace zx
