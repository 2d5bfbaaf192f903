// Records of the trajectory analyses: the snapshots that a dynamics call stores for them,
// their energies and the running means and spreads of the call.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nstepTraMAX = 1000;  // stored snapshots per dynamics call
constexpr int nEngTraCol = 16;     // energies per stored snapshot

// Atom sets of the essential-mode analysis: the set asked for by the parameter file and the
// backbone list (atoms named CA, N, C or O, in atom order).
struct Protbb00 {
  int essModeAtSet;  // 1 CA atoms, 2 backbone atoms
  int nModeAtName;   // names of modexyz01.protBBatName that select the mode atoms: 1 or 4
  int nBBatName;     // names that select the backbone list (4), the group size in CA mode
  int nProtBB;
  int atomNumbProtBBList[atomMAX + 1];
};
ZX_RECORD(Protbb00, protbb00);

struct Engtra01 {
  int nSnap;  // snapshots stored by the last dynamics call
};
ZX_RECORD(Engtra01, engtra01);

// engTra[s][c]: energy c of snapshot s, c one of engTraCol (column 13 is unused).
namespace engTraCol {
enum : int {
  eVbondDef = 1,
  eVangDef,
  eImpDef,
  eTorsDef,
  engVDWR1,
  engCOULR1,
  eRstH1At,
  eRstHW1ML,
  eGeoDef,
  eCOUL,
  ePOTENT,
  kinEng,
  tempT0 = 14,  // temperature, K
  solvSum,      // the unweighted solvation sum (solvationSum)
  engHb128,
};
}  // namespace engTraCol
struct Engtra02 {
  float engTra[nstepTraMAX + 1][nEngTraCol + 1];
};
ZX_RECORD(Engtra02, engtra02);

// Means (Av) and spreads (Sd) over the snapshots of the last call, and the results of the
// mode analysis, the free-energy table and the replica driver.
struct Engtra03 {
  float eVDWR1TraAv, eVDWR1TraSd;
  float eGeoDefTraAv;
  float eCOULTraAv, eCOULTraSd;
  float engPOTTraAv, engPOTTraSd;
  float eSolvTotAv, eSolvTotSd;
  float tempT0traAv, tempT0traSd;
  float eHBHxY128TraAv, eHBHxY128TraSd;
  float eGeoDefTraSd, eGeoRstSnap, eGeoRstTraAv, eGeoRstTraSd;
  float essEntropyTS, mdTraFreeEng;
};
ZX_RECORD(Engtra03, engtra03);

// Coordinates of the stored snapshots, 3·natom values each, packed: snapshot s starts at
// 3·natom·(s−1)+1.
struct Xyztra04 {
  float snapXYZ[3 * atomMAX * nstepTraMAX + 1];
};
ZX_RECORD(Xyztra04, xyztra04);

}  // namespace zx
