// distAtKtoLigAt and wrAtXYZinLigLoc: the distance of an atom to the ligand and the file of
// the residues near the ligand.
#include <cmath>

#include "model/input/defFile.h"
#include "model/definitions/ligandSet.h"
#include "model/input/pdbAtomName.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {
namespace {

// In the columns of the structure files: names in 13-16, the element in 77-78.
const char* const fmtNearAtom = "(A6,I5,1X,A4,1X,A4,A1,I4,4X,3F8.3,7X,F8.5,7X,A2)";
constexpr int nearFileUnit = 32;
const float noLigandDist2 = 1.0e10f;  // Å², the start of the search: 1.0e5 Å without a ligand

}  // namespace

void distAtKtoLigAt(int k, float& dist, int& nearest) {
  const float* xk = at3(pdbinfo4.atomXYZ, k);
  float d2min = noLigandDist2;
  nearest = 1;
  for (int i = 1; i <= liginfo03.nAtomInLig; ++i) {
    const float* xi = at3(pdbinfo4.atomXYZ, liginfo03.atomInLigList[i]);
    float d2 = 0.0f;
    for (int c = 1; c <= 3; ++c) d2 += (xk[c] - xi[c]) * (xk[c] - xi[c]);
    if (d2 < d2min) {
      nearest = i;
      d2min = d2;
    }
  }
  dist = std::sqrt(d2min);
}

void wrAtXYZinLigLoc() {
  const float rLigLoc = liginfo02.rLigLoc;
  writeLog("writeAtXYZinLigLoc: rLigLoc: ", rLigLoc);
  const int unit = nearFileUnit;
  openUnit(unit, defFileName(liginfo02.ligLocPDBFile.view()), "replace");
  writeFmt(unit, "(a32,f8.2)", "REMARK: AtXYZinLigLoc: rLigLoc: ", rLigLoc);

  int nNear = 0;
  int nearRes[nresMAX + 1];
  bool listed[nresMAX + 1] = {};
  const Pdbinfo3e& ch = pdbinfo3e;
  for (int c = 1; c <= ch.nCha; ++c)
    for (int k = ch.startAtInCha[c]; k <= ch.stopAtInCha[c]; ++k) {
      float d = 0.0f;
      int nearest = 0;
      distAtKtoLigAt(k, d, nearest);
      const int r = pdbinfo3a.resNumb[k];
      if (d > rLigLoc || listed[r]) continue;
      listed[r] = true;
      nearRes[++nNear] = r;
    }

  for (int n = 1; n <= nNear; ++n) {
    const int r = nearRes[n];
    for (int i = pdbinfo3b.startAtInRes[r]; i <= pdbinfo3b.stopAtInRes[r]; ++i) {
      const float* x = at3(pdbinfo4.atomXYZ, i);
      writeFmt(unit, fmtNearAtom, "ATOM  ", pdbinfo3a.atomNumb[i], pdbNameColumns(pdbinfo2.atomName[i]),
               pdbinfo2.resName[i], pdbinfo2.atomChain[i], pdbinfo3a.resNumb[i], x[1], x[2],
               x[3], pdbinfo3a.atomCharge0[i], pdbElementSymbol(pdbinfo2.atomName[i], pdbinfo2.resName[i]));
    }
  }
  if (nNear > 0) writeLine(unit, "END   ");
  closeUnit(unit);
}

}  // namespace zx
