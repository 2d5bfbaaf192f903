// Records of the ligand set.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nLigMAX = 1;           // ligand residue ranges
constexpr int nAtomInLigMAX = 2500;  // ligand atoms

struct Liginfo03 {
  int nAtomInLig;
  int atomInLigList[nAtomInLigMAX + 1];  // atom index of ligand atom k
};
ZX_RECORD(Liginfo03, liginfo03);

struct Ligflag01 {
  int ligSelFlag;  // 1 while the ligand-only terms are evaluated
};
ZX_RECORD(Ligflag01, ligflag01);

}  // namespace zx
