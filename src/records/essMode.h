// Records of the essential-mode analysis: the mode atoms, the average structure and the
// snapshot RMSDs, the positional covariance matrix, its eigenpairs (the modes, largest
// first) and the quasi-harmonic frequencies and entropy. The matrices are column-major with
// the leading dimension essModeNMAX: element (i, j) at (j − 1)·essModeNMAX + i; row 3(k−1)+c
// belongs to mode atom k, component c.
#pragma once
#include "records/engXYZtra.h"
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int essModeAtMAX = 550;               // mode atoms (natomExListMX)
constexpr int essModeNMAX = 3 * essModeAtMAX;  // matrix order and leading dimension

struct Modexyz00 {
  float atomXYZtraAve[3 * atomMAX + 1];      // average coordinates over the snapshots, Å
  float atomXYZRmsdTra[nstepTraMAX + 1];     // RMSD of each snapshot from the average, Å
};
ZX_RECORD(Modexyz00, modexyz00);

struct Modexyz01 {
  Text<4> protBBatName[4 + 1] = {"", "CA  ", "N   ", "C   ", "O   "};  // never changed
  int atomNumbMPFList[essModeAtMAX + 1];  // the mode atoms, in atom order
};
ZX_RECORD(Modexyz01, modexyz01);

struct Modexyz02 {
  float atomXiXjAve[essModeNMAX * essModeNMAX + 1];  // covariance of the mode atoms, Å²
};
ZX_RECORD(Modexyz02, modexyz02);

struct Modexyz03 {
  float lambda[essModeNMAX + 1];       // eigenvalues, Å², descending; negative ones set to 0
  float essModeRMSD[essModeNMAX + 1];  // amplitude per atom sqrt(λ/m), Å; 0 below the threshold
  float essModeFreq[essModeNMAX + 1];  // ħω/kT; 1.0e10 below the threshold
  float essModeEntropyT;               // T·S of the modes, scaled to the molecule, kcal/mol
  int nModeComp;                       // modes computed (3m); 0 when the analysis was skipped
};
ZX_RECORD(Modexyz03, modexyz03);

struct Modexyz04 {
  float eigVect[essModeNMAX * essModeNMAX + 1];  // column j: the unit eigenvector of mode j
};
ZX_RECORD(Modexyz04, modexyz04);

}  // namespace zx
