// Control values and result of the energy minimisation stage.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

struct Engopt1 {
  float optTol;          // tolerance handed to the minimiser (it does not read it)
  float engPotMin;       // potential energy at the minimum found, kcal/mol
  int nOptIterMax = 100; // iteration limit asked for (the minimiser caps it at 100)
};
ZX_RECORD(Engopt1, engopt1);

struct Engopt2 {
  int nOptXYZ;  // number of minimised variables, 3 per moving atom
  float optXYZ[3 * atomMAX + 1];  // the minimised moving-atom coordinates (not read again)
};
ZX_RECORD(Engopt2, engopt2);

}  // namespace zx
