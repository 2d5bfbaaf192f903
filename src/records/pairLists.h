// Records of the non-bonded pair lists: cut-offs, buffers and build counters.
#pragma once
#include "records/record.h"

namespace zx {

struct Pairlvdw {
  float rcutV, drV;  // Å
  int ncallNBPL;
};
ZX_RECORD(Pairlvdw, pairlvdw);

struct Paircl {
  float rcutC, drC;  // Å
};
ZX_RECORD(Paircl, paircl);

struct Pairls {
  float rcutS, drS;  // Å
};
ZX_RECORD(Pairls, pairls);

struct Lignbondvl {
  int ncallNBPLLig;
};
ZX_RECORD(Lignbondvl, lignbondvl);

}  // namespace zx
