// The partners of the cluster-pair build that depend on the topology and the driving atoms
// alone: the exclusion marks each atom sets and the scaled 1-4 pairs of the short-range term,
// kept from build to build while their inputs stay, and per build the marks of an i-cluster
// and the scaled 1-4 pairs by lower cluster.
#include <algorithm>
#include <cstring>

#include "pairlist/clusterBuild.h"
#include "pairlist/pairRules.h"
#include "records/clusterPairs.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx::clusterbuild {

namespace {

// The last list position that a run of r reads for atoms 1..natom (0: none).
int runsEnd(const PartnerRuns& r, int natom) {
  int end = 0;
  for (int a = 1; a <= natom; ++a)
    if (r.start[a] >= 1 && r.count[a] > 0) end = std::max(end, r.start[a] + r.count[a] - 1);
  return end;
}

template <class T>
bool sameInts(const T* a, const T* b, int n) {
  return n <= 0 || std::memcmp(a, b, sizeof(T) * std::size_t(n)) == 0;
}

// The runs the partners are collected from: 1-2, 1-3, 1-4, scaled 1-4.
struct Runs4 {
  const PartnerRuns* r[4];
};
Runs4 runsOf(const ClusterPairInput& in) { return {{&in.ex12, &in.ex13, &in.ex14, &in.scaled14}}; }

// Are the inputs of the partners those of the last collection?
bool samePartnerInput(const ClusterPairInput& in) {
  const PartnerInput& k = partnerInput;
  if (!k.valid || k.natom != in.natom || k.nDrive != in.nDrive) return false;
  if (!sameInts(k.driveList + 1, in.driveList + 1, in.nDrive)) return false;
  const Runs4 runs = runsOf(in);
  for (int r = 0; r < 4; ++r) {
    const PartnerRuns& t = *runs.r[r];
    if (!sameInts(k.start[r] + 1, t.start + 1, in.natom) || !sameInts(k.count[r] + 1, t.count + 1, in.natom) ||
        !sameInts(k.list[r] + 1, t.list + 1, k.listEnd[r]))
      return false;
  }
  return sameInts(k.resNumb + 1, in.resNumb + 1, in.natom) &&
         std::memcmp(k.block + 1, in.block + 1, sizeof(Text<4>) * std::size_t(in.natom)) == 0;
}

// Keeps the inputs of the partners just collected (none when a list reads past the copy).
void keepPartnerInput(const ClusterPairInput& in) {
  PartnerInput& k = partnerInput;
  const Runs4 runs = runsOf(in);
  for (int r = 0; r < 4; ++r) {
    k.listEnd[r] = runsEnd(*runs.r[r], in.natom);
    if (k.listEnd[r] > np14MAX) return;
  }
  k.natom = in.natom;
  k.nDrive = in.nDrive;
  std::copy(in.driveList + 1, in.driveList + in.nDrive + 1, k.driveList + 1);
  for (int r = 0; r < 4; ++r) {
    const PartnerRuns& t = *runs.r[r];
    std::copy(t.start + 1, t.start + in.natom + 1, k.start[r] + 1);
    std::copy(t.count + 1, t.count + in.natom + 1, k.count[r] + 1);
    std::copy(t.list + 1, t.list + k.listEnd[r] + 1, k.list[r] + 1);
  }
  std::copy(in.resNumb + 1, in.resNumb + in.natom + 1, k.resNumb + 1);
  std::copy(in.block + 1, in.block + in.natom + 1, k.block + 1);
  k.valid = true;
}

// The scaled 1-4 pairs of the short-range term into s14I, s14J; false when a partner lies
// outside the atoms (whose residue and block the inputs kept do not hold).
bool collectScaled14Pairs(const ClusterPairInput& in) {
  const PartnerRuns& r = in.scaled14;
  bool inside = true;
  int n = 0;
  for (int m = 1; m <= in.nDrive; ++m) {
    const int i = in.driveList[m];
    if (r.start[i] < 1 || r.count[i] <= 0) continue;
    for (int k = r.start[i]; k < r.start[i] + r.count[i]; ++k) {
      const int j = r.list[k];
      inside = inside && j >= 1 && j <= in.natom;
      const bool bothB = in.block[i].at(1) == 'B' && in.block[j].at(1) == 'B';
      if (!(i < j) || (in.resNumb[i] == in.resNumb[j] && bothB)) continue;
      if (++n > np14MAX) continue;  // counted for the report, not kept
      scratch.s14I[n] = i;
      scratch.s14J[n] = j;
    }
  }
  scratch.n14Pairs = n;
  return inside;
}

}  // namespace

void collectPartners(const ClusterPairInput& in) {
  if (samePartnerInput(in)) return;
  partnerInput.valid = false;
  const bool inside = collectScaled14Pairs(in);
  if (scratch.n14Pairs > np14MAX) {  // more pairs than the scaled 1-4 list can hold: not a list of the bonded lists
    writeLog("ERROR:clusterPairs: scaled 1-4 pairs above np14MAX:", scratch.n14Pairs);
    stopFatal();
  }
  int* first = scratch.markFirst;
  std::fill(first + 1, first + in.natom + 2, 0);
  auto forEachEntry = [&](auto take) {
    for (int m = 1; m <= in.nDrive; ++m) {
      const int o = in.driveList[m];
      forEachExcluded(o, in.natom, in.ex12, in.ex13, in.ex14, [&](int p, unsigned kind) { take(o, p, kind); });
    }
  };
  long n = 0;
  forEachEntry([&](int o, int p, unsigned) { ++first[o], ++first[p], ++n; });
  if (n > np12MAX + np13MAX + np14MAX) {  // more than the three excluded-pair tables hold
    writeLog("ERROR:clusterPairs: excluded-partner entries above np12MAX+np13MAX+np14MAX:", int(n));
    stopFatal();
  }
  int end = 1;
  for (int a = 1; a <= in.natom; ++a) {
    end += first[a];
    first[a] = end;
  }
  first[in.natom + 1] = end;
  forEachEntry([&](int o, int p, unsigned kind) {
    int k = --first[o];  // p as a partner in o's runs
    scratch.markAtom[k] = p;
    scratch.markKinds[k] = static_cast<unsigned char>(kind);
    k = --first[p];  // o as the owner of a run that holds p
    scratch.markAtom[k] = o;
    scratch.markKinds[k] = static_cast<unsigned char>(kind << 3);
  });
  if (inside) keepPartnerInput(in);
}

// The marks of ci: the partners in the runs of its driving atoms and the owners of runs that
// hold its atoms.
void markExclusions(int ci) {
  const Lanes& I = scratch.lanes[ci];
  for (int a = 0; a < clusterSize; ++a) {
    const int x = I.atom[a];
    if (x == 0) continue;
    for (int k = scratch.markFirst[x]; k < scratch.markFirst[x + 1]; ++k) {
      AtomMark& mk = markOf(scratch.markAtom[k], ci);
      const unsigned kinds = scratch.markKinds[k];
      mk.partner |= (kinds & 7u) << (3 * a);
      mk.owner |= (kinds >> 3) << (3 * a);
    }
  }
}

// The scaled 1-4 pairs of the short-range term, by lower cluster.
void collectScaled14() {
  const int nc = clusterpairs.nCluster, n = scratch.n14Pairs;
  int* first = scratch.e14First;
  std::fill(first + 1, first + nc + 2, 0);
  // The lower atom: that of the lower cluster, i when both are in one.
  auto lowerOf = [](int k) {
    const int i = scratch.s14I[k], j = scratch.s14J[k];
    return scratch.clusterOf[i] <= scratch.clusterOf[j] ? i : j;
  };
  for (int k = 1; k <= n; ++k) ++first[scratch.clusterOf[lowerOf(k)]];
  int end = 1;
  for (int c = 1; c <= nc; ++c) {
    end += first[c];
    first[c] = end;
  }
  first[nc + 1] = end;
  for (int k = 1; k <= n; ++k) {
    const int lower = lowerOf(k);
    const int e = --first[scratch.clusterOf[lower]];
    scratch.e14Lower[e] = lower;
    scratch.e14Upper[e] = scratch.s14I[k] + scratch.s14J[k] - lower;
  }
}

}  // namespace zx::clusterbuild
