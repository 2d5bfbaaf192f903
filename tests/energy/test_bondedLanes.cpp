// The bonded loops that take their terms in vector lanes (angles, impropers, torsions) give
// their kernel's own values, bit for bit, in the lanes of every set the processor runs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "energy/angleTerm.h"
#include "energy/improperTerm.h"
#include "energy/torsionTerm.h"
#include "../testutil/simdLanes.h"
#include "math/simdSet.h"
#include "energyTestSupport.h"
#include "leuFragment.h"

namespace {

// The terms of the fragment copied over and over, in lists that fill several blocks of lanes
// and end in a part-full one.
struct Copies {
  int n = 0;
  std::vector<int> list, nHarm, flag;
  std::vector<float> par;
};

Copies copiesOf(int atoms, int nFrag, const int* list, int nPar, const float* par, const int* nHarm) {
  Copies c;
  c.n = nFrag * (40 / nFrag + 1);
  c.list.assign(size_t(1 + atoms * c.n), 0);
  c.par.assign(size_t(1 + nPar * c.n), 0.0f);
  c.nHarm.assign(size_t(1 + c.n), 0);
  c.flag.assign(size_t(1 + c.n), 0);
  for (int t = 1; t <= c.n; ++t) {
    const int u = (t - 1) % nFrag + 1;
    for (int k = 1; k <= atoms; ++k) c.list[size_t(atoms * (t - 1) + k)] = list[atoms * (u - 1) + k];
    for (int k = 1; k <= nPar; ++k) c.par[size_t(nPar * (t - 1) + k)] = par[nPar * (u - 1) + k];
    if (nHarm != nullptr) c.nHarm[size_t(t)] = nHarm[u];
  }
  return c;
}

// The loop in lanes, or the kernel's loop: the ligand twin with its selection off.
using Loop = float (*)(const std::vector<float>& x, int natom, const Copies& c, bool lanes, float* f);

float angles(const std::vector<float>& x, int natom, const Copies& c, bool lanes, float* f) {
  float e;
  if (lanes)
    zx::allAtVangEforce(x.data(), natom, c.list.data(), c.n, c.par.data(), e, f);
  else
    zx::allAtVangEforceLig(x.data(), 0, c.flag.data(), natom, c.list.data(), c.n, c.par.data(), e, f);
  return e;
}

float impropers(const std::vector<float>& x, int natom, const Copies& c, bool lanes, float* f) {
  float e;
  if (lanes)
    zx::allAtImpTEforce(x.data(), natom, c.list.data(), c.n, c.par.data(), e, f);
  else
    zx::allAtImpTEforceLig(x.data(), 0, c.flag.data(), natom, c.list.data(), c.n, c.par.data(), e, f);
  return e;
}

float torsions(const std::vector<float>& x, int natom, const Copies& c, bool lanes, float* f) {
  float e;
  if (lanes)
    zx::allAtTorsEforce(x.data(), natom, c.list.data(), c.n, c.par.data(), c.nHarm.data(), e, f);
  else
    zx::allAtTorsEforceLig(x.data(), 0, c.flag.data(), natom, c.list.data(), c.n, c.par.data(), c.nHarm.data(),
                           e, f);
  return e;
}

// On the fragment as it is, and with O (atom 5) on the CA-C axis and HA (atom 8) on CA: then
// the kernels refuse angles 6, 8 and 9 (an arm of length 0), improper 2 and torsions 5 and 7,
// and the lanes leave those to them.
TEST(BondedLanes, GiveTheKernelsValuesOnEverySet) {
  zxtest::LeuFragment frag;
  struct Term {
    const char* name;
    Copies copies;
    Loop loop;
  };
  // The torsions once more with values in the slots past each torsion's own terms, which no
  // loop may read as a term: NaN amplitudes, a multiplicity past the int range.
  Copies past = copiesOf(4, frag.ntors, frag.tors, 16, frag.torsPar, frag.nTorsHarm);
  for (int t = 1; t <= past.n; ++t)
    for (int k = past.nHarm[size_t(t)] + 1; k <= 4; ++k) {
      float* p = past.par.data() + 16 * t - 16 + 4 * k - 4;
      p[1] = 7.0f, p[2] = k == 4 ? std::nanf("") : 1.5f, p[3] = 1.0f, p[4] = k == 3 ? 3.0e9f : 2.0f;
    }
  const Term terms[] = {
      {"angles", copiesOf(3, frag.nangle, frag.angle, 2, frag.angPar, nullptr), angles},
      {"impropers", copiesOf(4, frag.nimp, frag.imp, 2, frag.impPar, nullptr), impropers},
      {"torsions", copiesOf(4, frag.ntors, frag.tors, 16, frag.torsPar, frag.nTorsHarm), torsions},
      {"torsions, values past their terms", past, torsions},
  };
  std::vector<float> refused = frag.xyz;
  float *o = zx::at3(refused.data(), 5), *ha = zx::at3(refused.data(), 8);
  const float *ca = zx::at3(refused.data(), 3), *c = zx::at3(refused.data(), 4);
  for (int k = 1; k <= 3; ++k) {
    o[k] = 2.0f * c[k] - ca[k];
    ha[k] = ca[k];
  }
  for (const std::vector<float>* x : {&frag.xyz, &refused}) {
    for (const Term& t : terms) {
      SCOPED_TRACE(testing::Message() << t.name << (x == &refused ? ", refused terms" : ""));
      zxtest::OutputCapture out;  // the kernels' warnings
      zxtest::TermForces kernel(frag.natom), lanes(frag.natom);
      const float eKernel = t.loop(*x, frag.natom, t.copies, false, kernel.f.data());
      for (int width : {4, 8, 16}) {
        if (!zx::simdRuns(width)) continue;
        SCOPED_TRACE(testing::Message() << "lanes " << width);
        const zxtest::SimdLanes chosen(width);
        EXPECT_EQ(t.loop(*x, frag.natom, t.copies, true, lanes.f.data()), eKernel);
        EXPECT_EQ(lanes.f, kernel.f);
        EXPECT_TRUE(lanes.sentinelKept());
      }
      EXPECT_EQ(out.log().empty(), x == &frag.xyz);
    }
  }
}

}  // namespace
