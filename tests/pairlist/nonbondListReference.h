// Brute-force reference of the non-bonded pair lists: every driving atom against every atom,
// O(N²), with the zones, buffers, exclusions and ownership of the cell-grid builder, and each
// run put in the builder's order by sorting on (cell z, cell y, cell x, decreasing index).
// The cells are 2.5 Å, or 1/59.5 of the box along an axis that would need more than 60.
#pragma once
#include <algorithm>
#include <array>
#include <vector>

#include "records/record.h"

namespace zxtest {

struct RefRuns {
  const int* list;
  const int* start;
  const int* count;
  bool has(int i, int j) const {
    if (start[i] < 1 || count[i] <= 0) return false;
    for (int k = start[i]; k < start[i] + count[i]; ++k)
      if (list[k] == j) return true;
    return false;
  }
};

struct RefInput {
  const float* xyz;
  int natom;
  const int* resNumb;
  const zx::Text<4>* block;
  std::vector<int> drive;  // driving atoms in list order
  const int* own;
  RefRuns ex12, ex13, ex14;
  float rcutV, rcutC, rcutS, drV, drC, drS;  // cut-offs on entry
  bool doV, doC, doS;
};

// Runs per driving atom, in driving-list order.
struct RefLists {
  std::vector<std::vector<int>> v, c, s;
};

inline RefLists referenceLists(const RefInput& in) {
  const float VL = (in.rcutV + in.drV) * (in.rcutV + in.drV);
  const float CL = (in.rcutV - in.drC) * (in.rcutV - in.drC);
  const float CH = (in.rcutC + in.drC) * (in.rcutC + in.drC);
  const float SL = (in.rcutS + in.drS) * (in.rcutS + in.drS);
  float rV = in.rcutV, rC = in.rcutC, rS = in.rcutS;  // the raise rule sets the span
  if (rV <= 6.0f) rV = 6.0f;
  if (rC <= rV) rC = rV;
  if (rS <= rV) rS = rV;
  float lo[4] = {0, 1e11f, 1e11f, 1e11f}, hi[4] = {0, -1e11f, -1e11f, -1e11f}, edge[4] = {0, 2.5f, 2.5f, 2.5f};
  for (int a = 1; a <= in.natom; ++a)
    for (int k = 1; k <= 3; ++k) {
      lo[k] = std::min(lo[k], zx::at3(in.xyz, a)[k]);
      hi[k] = std::max(hi[k], zx::at3(in.xyz, a)[k]);
    }
  int span[4] = {0, 1, 1, 1};
  for (int k = 1; k <= 3; ++k) {
    if ((hi[k] - lo[k]) / 2.5f + 1.0f >= 61.0f) edge[k] = (hi[k] - lo[k]) / 59.5f;
    if (in.doV) span[k] = int((rV + in.drV) / edge[k]) + 1;
    if (in.doS) span[k] = std::max(span[k], int((rS + in.drS) / edge[k]) + 1);
    if (in.doC) span[k] = std::max(span[k], int((rC + in.drC) / edge[k]) + 1);
  }
  auto cell = [&](int a) {
    std::array<int, 4> c{};
    for (int k = 1; k <= 3; ++k) c[size_t(k)] = int((zx::at3(in.xyz, a)[k] - lo[k]) / edge[k] + 1.0f);
    return c;
  };
  using Keyed = std::pair<std::array<int, 4>, int>;  // (z, y, x, -j), j
  auto ordered = [&](std::vector<Keyed>& run) {
    std::sort(run.begin(), run.end());
    std::vector<int> out;
    for (const Keyed& e : run) out.push_back(e.second);
    return out;
  };

  RefLists out;
  for (int i : in.drive) {
    std::vector<Keyed> v, c, s;
    const std::array<int, 4> ci = cell(i);
    for (int j = 1; j <= in.natom; ++j) {
      if (j == i) continue;
      const std::array<int, 4> cj = cell(j);
      bool inSpan = true;
      for (int k = 1; k <= 3; ++k) inSpan = inSpan && std::abs(cj[size_t(k)] - ci[size_t(k)]) <= span[k];
      if (!inSpan) continue;
      const float* xi = zx::at3(in.xyz, i);
      const float* xj = zx::at3(in.xyz, j);
      const float dx = xj[1] - xi[1], dy = xj[2] - xi[2], dz = xj[3] - xi[3];
      const float d2 = dx * dx + dy * dy + dz * dz;
      const Keyed key{{cj[3], cj[2], cj[1], -j}, j};
      if (in.doS && d2 < SL) s.push_back(key);
      if (d2 <= 2.55f * 2.55f && in.ex12.has(i, j)) continue;
      if (d2 <= 12.6025f && in.ex13.has(i, j)) continue;
      if (d2 <= 20.25f && in.ex14.has(i, j)) continue;
      if (in.resNumb[i] == in.resNumb[j] && in.block[i].at(1) == 'B' && in.block[j].at(1) == 'B' &&
          in.block[i] == in.block[j])
        continue;
      const bool mine = (in.own[j] == in.own[i] && i < j) || in.own[j] == 0;
      if (!mine) continue;
      if (in.doV && d2 < VL) v.push_back(key);
      if (in.doC && CL < d2 && d2 < CH) c.push_back(key);
    }
    out.v.push_back(ordered(v));
    out.c.push_back(ordered(c));
    out.s.push_back(ordered(s));
  }
  return out;
}

}  // namespace zxtest
