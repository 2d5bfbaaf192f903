// The fragment builder.
#include "model/library/getXYZaaSeqFiPsi.h"

#include "model/library/resLib.h"
#include "model/library/zmcoord01.h"
#include "io/status.h"

namespace zx {

namespace {

std::string_view name3(const Text<4>& name) { return name.view().substr(0, 3); }

// Torsions of the backbone atoms of residue r set from its phi and psi and the psi before it.
void setBackboneTorsions(int first, int last, int r, const float* fiPsi) {
  const float phi = fiPsi[2 * r + 1], psi = fiPsi[2 * r + 2], psiPrev = fiPsi[2 * r];
  for (int j = first; j <= last; ++j) {
    const std::string_view nm = name3(zmatrix01tmp.molZmatrx1Tmp[j][1]);
    float& torsion = zmatrix03tmp.molZmatrx3Tmp[j][3];
    if (nm == "C  ") torsion = phi;
    else if (nm == "HA ") torsion = phi + 120.0f;
    else if (nm == "CB ") torsion = phi - 120.0f;
    else if (nm == "O  ") torsion = psi + 180.0f;
    else if (nm == "N  ") torsion = psiPrev;
  }
}

// The capping residue first..last becomes three dummies carrying its N, CA and C; nat is the
// last atom before it and grows by those kept. The entry order N, H, CA, ..., C is assumed,
// so the bond reference of C (its CA) moves up one place once the H is dropped.
void cutCapToDummies(int first, int last, int& nat, float* charge, Text<2>* ffTypes) {
  ZmNames* zm1 = zmatrix01tmp.molZmatrx1Tmp;
  ZmNumbers* zm2 = zmatrxi02tmp.molZmatrx2Tmp;
  ZmGeometry* zm3 = zmatrix03tmp.molZmatrx3Tmp;
  nat = first - 1;
  for (int j = first; j <= last; ++j) {
    const std::string_view nm = name3(zm1[j][1]);
    if (nm != "N  " && nm != "CA " && nm != "C  ") continue;
    ++nat;  // nat <= j: rows move down or stay
    const Text<4> block = zm1[j][3];
    const int bondRef = zm2[j][2] - (nm == "C  " ? 1 : 0);
    const int angleRef = zm2[j][3], torsionRef = zm2[j][4];
    const float r = zm3[j][1], theta = zm3[j][2], phi = zm3[j][3];
    zm1[nat][1] = "DUMM";
    zm1[nat][2] = "DU  ";
    zm1[nat][3] = block;
    zm2[nat][1] = nat;
    zm2[nat][2] = bondRef;
    zm2[nat][3] = angleRef;
    zm2[nat][4] = torsionRef;
    zm3[nat][1] = r;
    zm3[nat][2] = theta;
    zm3[nat][3] = phi;
    charge[nat] = 0.0f;
    ffTypes[nat] = "DU";
  }
}

}  // namespace

void getXYZaaSeqFiPsi(int n, Text<4>* resNames, const float* fiPsi, int& nat,
                      float* xyz, float* charge, Text<4>* atNames, Text<2>* ffTypes, int* startAtInRes,
                      Conn5* conn) {
  writeLog("getXYZaaSeqFiPsi : read Files: ");
  openResLibFiles();
  resNames[n + 1] = "GLY ";
  nat = 0;
  zmatrix04.nAtPairCyc = 0;
  const ZmTarget zm{zmatrix01tmp.molZmatrx1Tmp, zmatrxi02tmp.molZmatrx2Tmp, zmatrix03tmp.molZmatrx3Tmp, charge,
                    ffTypes};
  for (int r = 1; r <= n + 1; ++r) {
    startAtInRes[r] = nat + 1;
    int added = 0;
    readResLibJV(resLibUnitInt, resNames[r], r == 1 ? 0 : 1, nat, added, zm, nAtPairCycMAX, zmatrix04.nAtPairCyc,
                 zmatrix04.atPairCycList);
    setBackboneTorsions(startAtInRes[r], nat, r, fiPsi);
  }
  cutCapToDummies(startAtInRes[n + 1], nat, nat, charge, ffTypes);
  closeResLibFiles();
  zmcoord01(nat, zmatrix01tmp.molZmatrx1Tmp, zmatrxi02tmp.molZmatrx2Tmp, zmatrix03tmp.molZmatrx3Tmp, xyz, conn,
            atNames);
}

}  // namespace zx
