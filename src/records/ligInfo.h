// Records of the ligand set.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nLigMAX = 1;  // ligand residue ranges

struct Liginfo03 {
  int nAtomInLig;
};
ZX_RECORD(Liginfo03, liginfo03);

}  // namespace zx
