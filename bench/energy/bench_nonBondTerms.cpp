// Timings of the short- and long-range non-bonded terms on a synthetic box: 4000 atoms on a
// jittered grid 2.0 Å apart (about protein density), charges and five VDW types, a V list
// of the pairs below 9 Å and a C list of the pairs between 7 and 15 Å (each pair once).
#include <cmath>
#include <cstdio>
#include <vector>

#include "../cpuTime.h"
#include "energy/nonBondTerms.h"
#include "model/forcefield/ffMassVdw.h"
#include "records/ffParam.h"
#include "records/pair1234array.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"

int main() {
  using namespace zx;
  // With 16 atoms per edge the box holds 16³ = 4096 atoms; at 2.0 Å spacing it spans about 30 Å
  // per side.
  const int side = 16, natom = side * side * side;  // 4096
  // Every array is indexed from 1, as at3(xyz, a)[1..3] and q[a] show, so each vector is one slot
  // longer than 3·natom or natom.
  std::vector<float> xyz(3 * natom + 1), fV(xyz.size()), fC(xyz.size()), fH(xyz.size());
  std::vector<float> q(natom + 1);
  std::vector<int> type(natom + 1), res(natom + 1), moving(natom + 1);
  std::vector<Text<4>> block(natom + 1, Text<4>("SIDE"));
  int a = 0;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int k = 0; k < side; ++k) {
        // The counter a runs from 1 to 4096 in i, j, k order, so atom a sits at grid point (2i,
        // 2j, 2k) Å moved by at most 0.3 Å on each axis.
        ++a;
        at3(xyz.data(), a)[1] = 2.0f * float(i) + 0.3f * std::sin(1.1f * float(a));
        at3(xyz.data(), a)[2] = 2.0f * float(j) + 0.3f * std::sin(2.3f * float(a));
        at3(xyz.data(), a)[3] = 2.0f * float(k) + 0.3f * std::sin(3.7f * float(a));
        q[a] = 0.5f * std::sin(0.7f * float(a));
        // Atoms 1, 2, 3, 4, 5 get types 2, 3, 4, 5, 1, so every type stays within the five filled
        // below.
        type[a] = 1 + a % 5;
        // Atoms 1–9 fall in residue 1, atoms 10–19 in residue 2, and so on.
        res[a] = 1 + a / 10;
        moving[a] = a;
      }
  vdwpar12ab.nVDWtype = 5;
  // Only the pairs with t2 ≥ t1 are filled, one table entry for each unordered type pair.
  for (int t1 = 1; t1 <= 5; ++t1)
    for (int t2 = t1; t2 <= 5; ++t2) {
      float* col = vdwpar12ab.vdwPar12[vdw12TablePos(5, t1, t2)];
      vdw12Par(1.5f + 0.1f * float(t1), 0.1f, 1.5f + 0.1f * float(t2), 0.1f, col[3], col[4],
               col[1], col[2]);
    }
  // The lists are built by brute force over every pair with j > i, so each pair is stored once
  // under its lower index. Atom i's entries begin at 1-based position start[i] and number nnb[i].
  int nV = 0, nC = 0;
  for (int i = 1; i <= natom; ++i) {
    pairlvdw.startnbPairLV[i] = nV + 1;
    paircl.startnbPairLC[i] = nC + 1;
    for (int j = i + 1; j <= natom; ++j) {
      float d2 = 0.0f;
      for (int c = 1; c <= 3; ++c) {
        const float d = at3(xyz.data(), j)[c] - at3(xyz.data(), i)[c];
        d2 += d * d;
      }
      // The squared bounds are 81 = 9², 49 = 7² and 225 = 15². A pair between 7 and 9 Å apart
      // therefore lands in both the V and the C list.
      if (d2 < 81.0f) pairlvdw.nbpairListV[++nV] = j, ++pairlvdw.nnbPairLV[i];
      if (d2 > 49.0f && d2 < 225.0f) paircl.nbpairListC[++nC] = j, ++paircl.nnbPairLC[i];
    }
  }
  coulpar01.epsConstR = 3.33f;
  // One untimed call, then the mean of 20 timed calls in nanoseconds.
  const auto time = [](auto f) {
    f();
    const int reps = 20;
    const zxbench::CpuTimer timer;
    for (int r = 0; r < reps; ++r) f();
    return timer.ns() / reps;
  };
  // Each Coulomb model is timed on the same coordinates and lists; epsIN and epsSOL are reset
  // before every model.
  for (int model : {0, 1, 2, 4}) {
    coulpar01.coulEnVar = model;
    coulpar01.epsIN = 6.0f, coulpar01.epsSOL = 80.0f;
    float eV, eC, eH;
    const double tR1 = time([&] {
      allAtVdwEForceR1sc(xyz.data(), q.data(), natom, natom, moving.data(), res.data(),
                         block.data(), pairlvdw.nbpairListV, pairlvdw.startnbPairLV,
                         pairlvdw.nnbPairLV, pair1234.pair14VList, pair1234.startPairL14V,
                         pair1234.nPairL14V, 5, type.data(), vdwpar12ab.vdwPar12, 0.65f, 8.0f,
                         14.0f, eV, fV.data(), eC, fC.data(), eH, fH.data());
    });
    const double tR2 = time([&] {
      allAtVdwEForceR2(xyz.data(), q.data(), natom, natom, moving.data(), paircl.nbpairListC,
                       paircl.startnbPairLC, paircl.nnbPairLC, 8.0f, 14.0f, eC, fC.data());
    });
    // The times are in ns, so 1e-6 turns them into ms. The per-entry figure divides by the list
    // length; for example, 2e6 ns over 1e6 entries is 2 ns.
    std::printf("model %d: R1sc %8.3f ms (%d V entries, %.2f ns/entry)  R2 %8.3f ms (%d C entries, %.2f ns/entry)\n",
                model, tR1 * 1e-6, nV, tR1 / nV, tR2 * 1e-6, nC, tR2 / nC);
  }
  return 0;
}
