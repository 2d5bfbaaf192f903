#include "energy/energyTerms.h"

#include <utility>

namespace zx {

namespace {

template <class Take>
TermSet termsWhere(Take take) {
  TermSet s;
  for (int id = 0; id < nEnergyTerms; ++id)
    if (take(energyTerms[id])) s.id[size_t(s.n++)] = id;
  return s;
}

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

TermSet allTerms() {
  return termsWhere([](const EnergyTerm&) { return true; });
}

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

}  // namespace zx
