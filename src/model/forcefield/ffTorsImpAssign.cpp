// getTorsPar, getImpDefPar: the parameters of every torsion and improper of the bonded lists.
#include "model/forcefield/ffTorsImp.h"
#include "records/runControl.h"
#include "io/editfmt.h"

namespace zx {

namespace {

const char* const fmtTorsMissing = "(i4,1x,4x,1x,a11,1x,4(i4,1x),a40)";
const char* const fmtImpMissing = "(i6,1x,4i6,1x,a11,1x,a49)";

}  // namespace

// natom and the atom name arrays are not read; only ffAtomName feeds the lookups.
void getTorsPar(const PathName& file, int /*natom*/, const Text<8>* /*atomNameEx*/,
                const Text<4>* /*resName*/, const Text<1>* /*atomChain*/, const Text<2>* ffAtomName,
                const int* quar1234List, int nQuar1234, float* torsPar, int* nTorsHarm) {
  readTorsParSec(file);
  for (int k = 1; k <= nQuar1234; ++k) {
    // The lists are indexed from 1: for k = 2, at points to list[4], so at[1] is quar1234List[5].
    const int* at = quar1234List + 4 * k - 4;  // at[1..4]
    // Each torsion owns 16 values, room for nTorsTermMAX terms of 4 values each; term t = 2 starts
    // at par[5].
    float* par = torsPar + 16 * k - 16;         // term t at par[4(t-1) + 1..4]
    // Cleared first so that terms beyond n stay 0.
    for (int v = 1; v <= 16; ++v) par[v] = 0.0f;
    Text<11> key1;
    int rec[nTorsTermMAX + 1];
    const int n = findTorsPar(ffAtomName[at[1]], ffAtomName[at[2]], ffAtomName[at[3]],
                              ffAtomName[at[4]], key1, rec);
    nTorsHarm[k] = n;
    // rec is already ordered with the last record of the file first.
    for (int t = 1; t <= n; ++t) torsTermOf(rec[t], par + 4 * t - 4);
    if (n == 0)
      writeFmt(kanal00.kanalRunOut, fmtTorsMissing, k, key1, at[1], at[2], at[3], at[4],
               " WARNING!: par not found! eTors=0 ");
  }
}

void getImpDefPar(const PathName& file, int /*natom*/, const Text<8>* /*atomNameEx*/,
                  const Text<4>* /*resName*/, const Text<1>* /*atomChain*/,
                  const Text<2>* ffAtomName, const int* quarImp1234L, int nImp1234, float* impPar) {
  readImpParSec(file);
  const FFimpTab& t = ffimptab;
  for (int k = 1; k <= nImp1234; ++k) {
    const int* at = quarImp1234L + 4 * k - 4;  // at[2] the centre
    float& kdef = impPar[2 * k - 1];
    float& a0 = impPar[2 * k];
    // The defaults are written first and are replaced only when a record is found.
    kdef = impKdefDefault;
    a0 = impA0Default;
    Text<11> key1;
    const int r = findImpPar(ffAtomName[at[1]], ffAtomName[at[2]], ffAtomName[at[3]],
                             ffAtomName[at[4]], key1);
    if (r != 0) {
      kdef = t.Kdef[r];
      a0 = t.A0[r];
    } else {
      writeFmt(kanal00.kanalRunOut, fmtImpMissing, k, at[1], at[2], at[3], at[4], key1,
               "WARNING!:Imp are not found: deflt: KIm=40,planar");
    }
  }
}

}  // namespace zx
