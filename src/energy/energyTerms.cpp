/*
 * Builds subsets of the term table as row-id sets (by predicate, by sort key, by removal or
 * joining) and reads the rows' energies into TermValues. termGroups splits a set into runs of
 * equal weight once, so that weightedSum and weightedRowSums can apply each weight once per run.
 * The row sums work block by block over the elements, and each element gets the same float
 * operations in the same order as the scalar sums, so the results match bit for bit.
 */
#include "energy/energyTerms.h"

#include <algorithm>
#include <utility>

#include "math/simdSet.h"

namespace zx {

namespace {

// Visits ids in row order, so the set comes out in row order.
template <class Take>
TermSet termsWhere(Take take) {
  TermSet s;
  for (int id = 0; id < nEnergyTerms; ++id)
    if (take(energyTerms[id])) s.id[size_t(s.n++)] = id;
  return s;
}

// The slow level reads slowEnergy where a row has one. A row without a slot, the residue wells,
// takes the caller's eRstHW1RS.
TermValues termValues(float eRstHW1RS, bool slowLevel) {
  TermValues v{};
  for (int id = 0; id < nEnergyTerms; ++id) {
    const EnergyTerm& t = energyTerms[id];
    const float* e = slowLevel && t.slowEnergy != nullptr ? t.slowEnergy : t.energy;
    v[size_t(id)] = e != nullptr ? *e : eRstHW1RS;
  }
  return v;
}

}  // namespace

TermValues termValuesOfSlots(float eRstHW1RS) { return termValues(eRstHW1RS, false); }

TermValues termValuesOfDynamics(float eRstHW1RS) { return termValues(eRstHW1RS, true); }

// The rows with their own slot come first and the caller's-slot row is appended, so it is added
// last in its total.
TermSet termsOfTotal(TermTotal total) {
  TermSet s = termsWhere([&](const EnergyTerm& t) { return t.total == total && t.energy != nullptr; });
  for (int id = 0; id < nEnergyTerms; ++id)
    if (energyTerms[id].total == total && energyTerms[id].energy == nullptr) s.id[size_t(s.n++)] = id;
  return s;
}

TermSet termsOfLevel(TermLevel level) {
  return termsWhere([&](const EnergyTerm& t) { return t.level == level; });
}

TermGroups termGroups(const TermSet& set) {
  TermGroups g;
  g.set = set;
  for (int k = 0; k < set.n;) {
    const int weight = energyTerms[set.id[size_t(k)]].weight;
    int m = k + 1;
    while (weight != 0 && m < set.n && energyTerms[set.id[size_t(m)]].weight == weight) ++m;
    g.start[size_t(g.n)] = k;
    g.weight[size_t(g.n++)] = weight;
    k = m;
  }
  g.start[size_t(g.n)] = set.n;
  return g;
}

namespace {

constexpr int rowBlock = 512;  // elements of a block of a row sum: its group sums stay in L1

// o[j] = part (first) or o[j] + part, part = v[j] or wt·v[j] (weighted), j = 0..m−1.
[[gnu::always_inline]] inline void addPart(float* o, const float* v, int m, bool first,
                                           bool weighted, float wt) {
  if (first && !weighted)
    for (int j = 0; j < m; ++j) o[j] = v[j];
  else if (first)
    for (int j = 0; j < m; ++j) o[j] = wt * v[j];
  else if (!weighted)
    for (int j = 0; j < m; ++j) o[j] = o[j] + v[j];
  else
    for (int j = 0; j < m; ++j) o[j] = o[j] + wt * v[j];
}

// A row sum of n elements into out: the rows and, for a weighted sum, its groups and weights.
struct RowSumJob {
  const TermGroups* groups;  // null: the plain sum over set
  const TermSet* set;
  const float* w;
  const float* const* rows;
  int n;
  float* out;
};

// Block by block, group by group: a group of several rows summed into group first.
[[gnu::always_inline]] inline void weightedRows(const RowSumJob& job) {
  const TermGroups& g = *job.groups;
  float group[rowBlock];
  for (int k0 = 1; k0 <= job.n; k0 += rowBlock) {
    // k0 is 1-based; the last block is shorter: n = 1000 gives blocks of 512 and 488.
    const int m = std::min(rowBlock, job.n - k0 + 1);
    for (int r = 0; r < g.n; ++r) {
      const int s0 = g.start[size_t(r)], s1 = g.start[size_t(r + 1)];
      const float* v = job.rows[g.set.id[size_t(s0)]] + k0;
      // A one-row run is read in place; only longer runs are first summed into the scratch group.
      if (s1 - s0 > 1) {
        addPart(group, v, m, true, false, 0.0f);
        for (int s = s0 + 1; s < s1; ++s)
          addPart(group, job.rows[g.set.id[size_t(s)]] + k0, m, false, false, 0.0f);
        v = group;
      }
      const int weight = g.weight[size_t(r)];
      // The first run stores into out and later runs add to it, so out need not be cleared
      // beforehand.
      addPart(job.out + k0, v, m, r == 0, weight != 0, weight != 0 ? job.w[weight] : 0.0f);
    }
  }
}

[[gnu::always_inline]] inline void plainRows(const RowSumJob& job) {
  const TermSet& set = *job.set;
  for (int k0 = 1; k0 <= job.n; k0 += rowBlock) {
    const int m = std::min(rowBlock, job.n - k0 + 1);
    for (int s = 0; s < set.n; ++s)
      addPart(job.out + k0, job.rows[set.id[size_t(s)]] + k0, m, s == 0, false, 0.0f);
  }
}

[[gnu::always_inline]] inline void rowSums(RowSumJob& job) {
  if (job.groups != nullptr) weightedRows(job);
  else plainRows(job);
}

}  // namespace

void weightedRowSums(const TermGroups& g, const float* w, const float* const* rows, int n,
                     float* out) {
  // An empty set has no run to write out, so it is zero-filled here.
  if (g.n == 0) {
    std::fill(out + 1, out + n + 1, 0.0f);
    return;
  }
  RowSumJob job{&g, nullptr, w, rows, n, out};
  LaneSets<RowSumJob, rowSums>::forRun()(job);
}

void plainRowSums(const TermSet& set, const float* const* rows, int n, float* out) {
  if (set.n == 0) {
    std::fill(out + 1, out + n + 1, 0.0f);
    return;
  }
  RowSumJob job{nullptr, &set, nullptr, rows, n, out};
  LaneSets<RowSumJob, rowSums>::forRun()(job);
}

TermSet allTerms() {
  return termsWhere([](const EnergyTerm&) { return true; });
}

// Keeps the order of set.
TermSet withoutTerm(const TermSet& set, int id) {
  TermSet s;
  for (int k = 0; k < set.n; ++k)
    if (set.id[size_t(k)] != id) s.id[size_t(s.n++)] = set.id[size_t(k)];
  return s;
}

TermSet joined(const TermSet& a, const TermSet& b) {
  TermSet s = a;
  for (int k = 0; k < b.n; ++k) s.id[size_t(s.n++)] = b.id[size_t(k)];
  return s;
}

namespace {

// set sorted by key(row) (insertion sort: a few rows).
template <class Key>
TermSet sortedBy(const TermSet& set, Key key) {
  TermSet s = set;
  auto at = [&](int k) { return key(energyTerms[s.id[size_t(k)]]); };
  for (int k = 1; k < s.n; ++k)
    for (int m = k; m > 0 && at(m - 1) > at(m); --m) std::swap(s.id[size_t(m - 1)], s.id[size_t(m)]);
  return s;
}

}  // namespace

TermSet inReportOrder(const TermSet& set, int TermLines::*report) {
  return sortedBy(set, [&](const EnergyTerm& t) { return t.lines.*report; });
}

TermSet inCallOrder(const TermSet& set) {
  return sortedBy(set, [](const EnergyTerm& t) { return t.call; });
}

namespace {

template <class Take>
TermSet subsetWhere(const TermSet& set, Take take) {
  TermSet s;
  for (int k = 0; k < set.n; ++k)
    if (take(energyTerms[set.id[size_t(k)]])) s.id[size_t(s.n++)] = set.id[size_t(k)];
  return s;
}

}  // namespace

// Drops the residue-well row, whose energy is the caller's.
TermSet withOwnSlot(const TermSet& set) {
  return subsetWhere(set, [](const EnergyTerm& t) { return t.energy != nullptr; });
}

TermSet withLigandTwin(const TermSet& set) {
  return subsetWhere(set, [](const EnergyTerm& t) { return t.ligEnergy != nullptr; });
}

// A nonzero repl marks exactly the restraint and compactness rows, as termTableSound checks.
TermSet restraintRows() {
  return termsWhere([](const EnergyTerm& t) { return t.lines.repl > 0; });
}

}  // namespace zx
