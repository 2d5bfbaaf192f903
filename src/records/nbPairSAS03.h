// Records of the full neighbour list of the dot surface: every neighbour of every atom within
// the surface cut-off, both directions, each atom's run sorted by increasing distance, with
// the squared distances beside the partners.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Group nbPairSAS03: entries of the surface neighbour list.
constexpr int nnbpLMAX = 4000000;

struct Nbpsas0301 {
  int nnbPairLSAS03[atomMAX + 1];      // neighbours of each atom
  int startnbPairLSAS03[atomMAX + 1];  // position of its first neighbour
};
ZX_RECORD(Nbpsas0301, nbpsas0301);

struct Nbpsas0302 {
  int nbPairListSAS03[nnbpLMAX + 1];  // one run per atom in atom order, nearest first
};
ZX_RECORD(Nbpsas0302, nbpsas0302);

// The squared distance of every entry of nbPairListSAS03, Å², and the entries of the last
// build.
struct Nbpsas0303 {
  float nbPairD2SAS03[nnbpLMAX + 1];
  int nnbPsSAS03;
};
ZX_RECORD(Nbpsas0303, nbpsas0303);

}  // namespace zx
