// The bonded term lists built from the 1-2 partner lists (capacities of the pair1234array
// group, records/xyzPDBsize.h): bonds, angles, proper torsions and impropers, each as a flat
// 1-based list, with the parameter arrays that the force-field set-up fills.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// Bonds 1..nbond12nH have no hydrogen; the hydrogen bonds follow.
struct Defgeom12 {
  int nbond12;
  int nbond12nH;
  int bond12List12[2 * ::zx::np12MAX + 1];  // bond b: [2b-1] the moving atom it was found from, [2b] its partner
  float bPar[2 * ::zx::np12MAX + 1];        // bond b: (K, b0) at [2b-1], [2b]
};
ZX_RECORD(Defgeom12, defgeom12);

struct Defgeom123 {
  int np123MAX;  // capacity of trip123List in integers, stored at run time
  int nTrip123;
  int trip123List[::zx::np123MAX + 1];  // angle a: [3a-2..3a] = (ia, ja, ka), vertex ja
  float angPar[::zx::np123MAX + 1];     // angle a: two values at [2a-1], [2a]
};
ZX_RECORD(Defgeom123, defgeom123);

struct Defgeom1234 {
  int np1234MAX;  // capacity of quar1234List in integers, stored at run time
  int nQuar1234;
  int quar1234List[::zx::np1234MAX + 1];     // torsion t: [4t-3..4t], a chain of three bonds
  float torsPar[16 * ::zx::np1234MAX + 1];  // torsion t: its Fourier terms at [16t-15..16t]
  int nTorsHarm[::zx::np1234MAX + 1];
};
ZX_RECORD(Defgeom1234, defgeom1234);

struct Defgeomimp1234 {
  int nImp1234MAX;  // capacity of quarImp1234L in integers, stored at run time
  int nImp1234;
  int quarImp1234L[4 * ::zx::nImp1234MAX + 1];  // improper m: [4m-3..4m], centre atom second
  float impPar[2 * ::zx::nImp1234MAX + 1];      // improper m: (K, xi0) at [2m-1], [2m]
};
ZX_RECORD(Defgeomimp1234, defgeomimp1234);

}  // namespace zx
