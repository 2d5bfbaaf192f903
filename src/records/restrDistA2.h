// Records of the restraint definitions: force constants, well sizes and counts.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nRestrDistA2MX = 40000;  // distance restraints
constexpr int nRestrSegMAX = 2000;     // segments per restraint file

struct Restr1inf01 {
  int nRestr1atom;
  float restr1AtConst;  // kcal/mol/Å²
};
ZX_RECORD(Restr1inf01, restr1inf01);

struct Restr1hw01 {
  int nRestr1HWatom;
  float restr1MHWConst;
  float size1HW;  // Å
};
ZX_RECORD(Restr1hw01, restr1hw01);

struct Restr1rhw02 {
  int nRestr1RHWSeg;
  int nRestr1RHWSegMAX;
};
ZX_RECORD(Restr1rhw02, restr1rhw02);

struct Restr1rhw03 {
  float restr1RHWConst;
  float sizeRestr1RHW;  // Å
};
ZX_RECORD(Restr1rhw03, restr1rhw03);

struct Restrdista21 {
  int nRestrDistA2;
};
ZX_RECORD(Restrdista21, restrdista21);

}  // namespace zx
