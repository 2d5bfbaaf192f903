// Timings of the bonded term loops and of the non-bonded pair kernels on a synthetic chain:
// atoms on a helix 1.5 Å apart, bonds i-(i+1), angles i-(i+1)-(i+2), torsions i..i+3
// with three Fourier terms, an improper on every third atom. Then the bonded loops on the
// lists of completed proteins (1UBQ, 2HHB): the term-by-term loop of the kernel (the ligand
// twin with its selection off) beside the loop in vector lanes of the run's set.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../benchMolecule.h"
#include "../cpuTime.h"
#include "energy/angleTerm.h"
#include "energy/bondTerm.h"
#include "energy/coulombPair.h"
#include "energy/improperTerm.h"
#include "energy/torsionTerm.h"
#include "energy/vdwPair.h"
#include "math/simdSet.h"
#include "records/defgeom.h"
#include "records/ligInfo.h"
#include "records/record.h"
#include "records/xyzPDBinfo.h"

namespace {

// Mean time per call: one CPU timer spans all reps calls and the total is divided by reps, so 200
// calls taking 40 µs give 200 ns. No untimed warm-up call is made, so the first call's start-up
// costs are counted.
template <class F>
double nsPerCall(int reps, F f) {
  const zxbench::CpuTimer timer;
  for (int r = 0; r < reps; ++r) f();
  return timer.ns() / reps;
}

// The least time of one call, ns, over rounds of reps calls (the machine is shared).
template <class F>
double leastNsPerCall(int rounds, int reps, F f) {
  // The first round seeds t and rounds - 1 more follow, keeping the least mean. With rounds 5,
  // that is five rounds of reps calls each.
  double t = nsPerCall(reps, f);
  for (int r = 1; r < rounds; ++r) t = std::min(t, nsPerCall(reps, f));
  return t;
}

// The bonded loops on the completed protein's own lists, ns per term.
void proteinBondedTerms(const char* pdb, float& sink) {
  using namespace zx;
  // Reads the records filled by the completion run, so it must follow a successful
  // completeMolecule for pdb.
  const int natom = pdbinfo3a.natom;
  const float* x = pdbinfo4.atomXYZ;
  // The force array has three slots per atom plus an unused slot 0. Forces add up over every timed
  // call and are never cleared, because only the time is used.
  std::vector<float> f(3 * natom + 1);
  // Every loop writes its energy into this single e. Each timed call then adds e to sink, so the
  // result stays live and the work is not dropped.
  float e = 0.0f;
  const int rounds = 5, reps = 200;
  const Defgeom123& g3 = defgeom123;
  const Defgeomimp1234& gi = defgeomimp1234;
  const Defgeom1234& g4 = defgeom1234;
  struct Row {
    const char* term;
    int n;
    double kernel, lanes;
  };
  const auto ns = [&](auto loop) {
    return leastNsPerCall(rounds, reps, [&] {
      loop();
      sink += e;
    });
  };
  // Rows are timed in turn as the array is built. The kernel column runs the ligand twin with its
  // selection argument 0, and the lanes column runs the vector loop of the current lane set.
  const Row rows[] = {
      {"angles", g3.nTrip123,
       ns([&] { allAtVangEforceLig(x, 0, ligflag01.trip123LigFlag, natom, g3.trip123List, g3.nTrip123, g3.angPar, e, f.data()); }),
       ns([&] { allAtVangEforce(x, natom, g3.trip123List, g3.nTrip123, g3.angPar, e, f.data()); })},
      {"impropers", gi.nImp1234,
       ns([&] {
         allAtImpTEforceLig(x, 0, ligflag01.qImp1234LigFlag, natom, gi.quarImp1234L, gi.nImp1234, gi.impPar, e,
                            f.data());
       }),
       ns([&] { allAtImpTEforce(x, natom, gi.quarImp1234L, gi.nImp1234, gi.impPar, e, f.data()); })},
      {"torsions", g4.nQuar1234,
       ns([&] {
         allAtTorsEforceLig(x, 0, ligflag01.quar1234LigFlag, natom, g4.quar1234List, g4.nQuar1234, g4.torsPar,
                            g4.nTorsHarm, e, f.data());
       }),
       ns([&] { allAtTorsEforce(x, natom, g4.quar1234List, g4.nQuar1234, g4.torsPar, g4.nTorsHarm, e, f.data()); })},
  };
  // Per-term cost is the row's least time per call divided by its term count. The lane count is
  // read when the line is printed.
  for (const Row& r : rows)
    std::printf("%s %5d atoms %-9s %6d terms: kernel loop %6.2f ns/term, %2d lanes %6.2f ns/term\n", pdb, natom,
                r.term, r.n, r.kernel / r.n, simdLanes(), r.lanes / r.n);
}

}  // namespace

int main() {
  const int natom = 10000;
  std::vector<float> xyz(3 * natom + 1), f(3 * natom + 1);  // slot 0 unused
  for (int i = 1; i <= natom; ++i) {
    // The atoms lie on a helix of radius 2.3, turning 1.7 rad and rising 0.27 Å (0.9 × 0.3) per
    // atom.
    const float t = 1.7f * float(i);
    zx::at3(xyz.data(), i)[1] = 2.3f * std::cos(t);
    zx::at3(xyz.data(), i)[2] = 2.3f * std::sin(t);
    zx::at3(xyz.data(), i)[3] = 0.9f * float(i) * 0.3f;
  }
  // With 10000 atoms there are 9999 bonds, 9998 angles and 9997 torsions. There are 3332
  // impropers, natom / 3 - 1.
  const int nb = natom - 1, na = natom - 2, nt = natom - 3, ni = natom / 3 - 1;
  // All lists are 1-based with slot 0 unused. nHarm gives each torsion three Fourier terms.
  std::vector<int> bond(1 + 2 * nb), angle(1 + 3 * na), tors(1 + 4 * nt), imp(1 + 4 * ni),
      nHarm(1 + nt, 3);
  // Each torsion has 16 parameter slots, four per Fourier term. Only the first three terms are
  // filled, and the rest stay zero.
  std::vector<float> bPar(1 + 2 * nb), angPar(1 + 2 * na), torsPar(1 + 16 * nt, 0.0f),
      impPar(1 + 2 * ni);
  for (int b = 1; b <= nb; ++b) {
    bond[2 * b - 1] = b, bond[2 * b] = b + 1;
    bPar[2 * b - 1] = 200.0f, bPar[2 * b] = 1.5f;
  }
  for (int a = 1; a <= na; ++a) {
    for (int k = 0; k < 3; ++k) angle[3 * a - 2 + k] = a + k;
    angPar[2 * a - 1] = 100.0f, angPar[2 * a] = -0.34f;
  }
  for (int t = 1; t <= nt; ++t) {
    for (int k = 0; k < 4; ++k) tors[4 * t - 3 + k] = t + k;
    for (int h = 1; h <= 3; ++h) {
      // p points just before term h's four values, at offset 16(t-1) + 4(h-1), so that p[1]..p[4]
      // are that term's slots.
      float* p = torsPar.data() + 16 * t - 16 + 4 * h - 4;
      p[1] = 1.0f, p[2] = 0.3f, p[3] = h == 2 ? -1.0f : 1.0f, p[4] = float(h);
    }
  }
  for (int m = 1; m <= ni; ++m) {
    // Improper m uses atoms 3m to 3m+3: m = 1 gives 3, 4, 5, 6, and the last, m = 3332, ends at
    // atom 9999, inside the chain.
    const int c = 3 * m + 1;
    imp[4 * m - 3] = c - 1, imp[4 * m - 2] = c, imp[4 * m - 1] = c + 1, imp[4 * m] = c + 2;
    impPar[2 * m - 1] = 40.0f, impPar[2 * m] = 0.0f;
  }
  float e = 0.0f, sink = 0.0f;
  const int reps = 200;
  // These four loops are timed in a single round with no warm-up, unlike the protein rows.
  const double tb = nsPerCall(reps, [&] {
    zx::allAtVbondEforce(xyz.data(), natom, bond.data(), nb, nb, 0, bPar.data(), e, f.data());
    sink += e;
  });
  const double ta = nsPerCall(reps, [&] {
    zx::allAtVangEforce(xyz.data(), natom, angle.data(), na, angPar.data(), e, f.data());
    sink += e;
  });
  const double tt = nsPerCall(reps, [&] {
    zx::allAtTorsEforce(xyz.data(), natom, tors.data(), nt, torsPar.data(), nHarm.data(), e,
                        f.data());
    sink += e;
  });
  const double ti = nsPerCall(reps, [&] {
    zx::allAtImpTEforce(xyz.data(), natom, imp.data(), ni, impPar.data(), e, f.data());
    sink += e;
  });
  std::printf("bonds     %6d terms %8.1f us/call %6.2f ns/term\n", nb, tb / 1e3, tb / nb);
  std::printf("angles    %6d terms %8.1f us/call %6.2f ns/term\n", na, ta / 1e3, ta / na);
  std::printf("torsions  %6d terms %8.1f us/call %6.2f ns/term (3 Fourier terms)\n", nt, tt / 1e3,
              tt / nt);
  std::printf("impropers %6d terms %8.1f us/call %6.2f ns/term\n", ni, ti / 1e3, ti / ni);

  // Pair kernels as a zone-R1 loop calls them: each atom with the next 300 atoms.
  const int npart = 300;
  // rc1 is 1/12 and rc2 is its square. Both go to the Coulomb pair kernel.
  const float rc1 = 1.0f / 12.0f, rc2 = rc1 * rc1;
  long npair = 0;
  // npair is reset inside each call, so it counts one sweep. i runs from 1 to 9700 with 300
  // partners each, giving 2,910,000 pairs.
  const double tp = nsPerCall(5, [&] {
    float ev = 0.0f, ec = 0.0f;
    npair = 0;
    for (int i = 1; i + npart <= natom; ++i) {
      const float* xi = zx::at3(xyz.data(), i);
      // The i atom's force gathers in fi and is added once after the inner loop. Each j atom gets
      // the opposite force at once.
      float fi[4] = {0, 0, 0, 0};
      for (int j = i + 1; j <= i + npart; ++j) {
        const float* xj = zx::at3(xyz.data(), j);
        float rij[4], d2 = 0.0f;
        for (int k = 1; k <= 3; ++k) {
          rij[k] = xj[k] - xi[k];
          d2 += rij[k] * rij[k];
        }
        const float r = std::sqrt(d2);
        float ep, fv[4], fc[4];
        zx::vdwenforceijsc(d2, r, rij, 1.0e6f, 1.0e3f, 2.0f, ep, fv);
        ev += ep;
        zx::coulenforceij01sc(rc1, rc2, d2, r, rij, 0.3f, -0.4f, 2.0f, ep, fc);
        ec += ep;
        float* fj = zx::at3(f.data(), j);
        for (int k = 1; k <= 3; ++k) {
          fi[k] += fv[k] + fc[k];
          fj[k] -= fv[k] + fc[k];
        }
        ++npair;
      }
      for (int k = 1; k <= 3; ++k) zx::at3(f.data(), i)[k] += fi[k];
    }
    sink += ev + ec;
  });
  std::printf("pairs     %ld LJ + Coulomb model 1 (soft core) %6.2f ns/pair\n", npair,
              tp / double(npair));

  // Each protein is completed in a fresh scratch folder, and the previous folder is removed first.
  for (const char* pdb : {"1ubq.pdb", "2hhb.pdb"}) {
    if (!zxbench::completeMolecule(pdb, false)) {
      std::printf("%s: the run to complete the molecule failed\n", pdb);
      return 1;
    }
    proteinBondedTerms(pdb, sink);
  }
  zxbench::removeScratch();
  // Printing sink uses every accumulated energy as output.
  std::printf("(checksum %g)\n", double(sink));
  return 0;
}
