// Records of the non-bonded pair lists of the moving atoms: the V list (van der Waals and
// Coulomb zone R1, each pair once), the C list (Coulomb zone R2, each pair once) and the
// S list (all neighbours, both directions), with their cut-offs, buffers, rebuild flags and
// build counters. The partners of atom i form one contiguous run:
// list(start(i)) .. list(start(i) + count(i) - 1); start 0 for an atom without a run.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nnbpLVMAX = 3000000;  // V pair-list entries
constexpr int nnbpLCMAX = 4000000;  // C pair-list entries
constexpr int nnbpLSMAX = 3000000;  // S pair-list entries

struct Pairlvdw {
  int nnbpLVMAX;  // capacity of nbpairListV, stored at run time
  int nbpairListV[::zx::nnbpLVMAX + 1];
  int startnbPairLV[atomMAX + 1];
  int nnbPairLV[atomMAX + 1];
  float rcutV, drV;  // Å
  int makeVdW;       // rebuild flag; also the gate of every rebuild
  int nnbPsV;        // entries in nbpairListV
  int ncallNBPL;
};
ZX_RECORD(Pairlvdw, pairlvdw);

struct Paircl {
  int nnbpLCMAX;
  int nbpairListC[::zx::nnbpLCMAX + 1];
  int startnbPairLC[atomMAX + 1];
  int nnbPairLC[atomMAX + 1];
  float rcutC, drC;  // Å
  int makeCL;
  int nnbPsC;
};
ZX_RECORD(Paircl, paircl);

struct Pairls {
  int nnbpLSMAX;
  int nbpairListS[::zx::nnbpLSMAX + 1];
  int startnbPairLS[atomMAX + 1];
  int nnbPairLS[atomMAX + 1];
  float rcutS, drS;  // Å
  int makeSL;
  int nnbPsS;
};
ZX_RECORD(Pairls, pairls);

struct Lignbondvl {
  int ncallNBPLLig;
};
ZX_RECORD(Lignbondvl, lignbondvl);

}  // namespace zx
