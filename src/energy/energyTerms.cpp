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

TermSet inReportOrder(const TermSet& set, int TermLines::*report) {
  TermSet s = set;
  auto line = [&](int k) { return energyTerms[s.id[size_t(k)]].lines.*report; };
  for (int k = 1; k < s.n; ++k)  // insertion sort: a few rows
    for (int m = k; m > 0 && line(m - 1) > line(m); --m) std::swap(s.id[size_t(m - 1)], s.id[size_t(m)]);
  return s;
}

}  // namespace zx
