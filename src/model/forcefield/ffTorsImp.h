// Torsion and improper parameters: the "$TORSPAR" and "$IMPROPER" sections of the
// force-field parameter file, their lookups by atom types and the assignment of every
// torsion and improper of the bonded lists.
#pragma once
#include "records/ffParam.h"
#include "records/pathName.h"

namespace zx {

constexpr int nTorsTermMAX = 4;  // Fourier terms of one torsion
// Default of an improper without parameters: a stiff planar centre.
constexpr float impKdefDefault = 40.0f, impA0Default = 0.0f;

// Reads "$TORSPAR" of the file into fftorstab (a record with nPass 0 is refused with a
// message, unless its key is blank: a blank line is a record that no lookup matches) and
// builds its dictionary.
void readTorsParSec(const PathName& file);
// Reads "$IMPROPER" of the file into ffimptab and builds its dictionary.
void readImpParSec(const PathName& file);

// The records of the torsion ta-tb-tc-td: the first of the keys ta-tb-tc-td, td-tc-tb-ta,
// X-tb-tc-X, X-tc-tb-X, X-tb-tc-td, X-tc-tb-ta, X-X-tc-td, X-X-tb-ta ("X " the wildcard)
// that has records decides; its records go to rec[1..n], the last of the file first.
// Returns n (0 when no key has a record); key1 is the first key (for the log).
int findTorsPar(const Text<2>& ta, const Text<2>& tb, const Text<2>& tc, const Text<2>& td,
                Text<11>& key1, int rec[nTorsTermMAX + 1]);
// The four values of the Fourier term of torsion record r: nPass, (Vt/2)/nPass,
// cos(delt), |nFi|.
void torsTermOf(int r, float term[4 + 1]);

// The record of the improper with partners pa, pc, pd around the centre pb (the partners
// in any order, the centre second), or 0; key1 is pa-pb-pc-pd (for the log).
int findImpPar(const Text<2>& pa, const Text<2>& pb, const Text<2>& pc, const Text<2>& pd,
               Text<11>& key1);

// Reads "$TORSPAR" and gives torsion k = 1..nQuar1234 (atoms quar1234List[4k-3..4k]) its
// Fourier terms: nTorsHarm[k] terms, term t at torsPar[16k-16 + 4(t-1) + 1..4] = (nPass,
// (Vt/2)/nPass, cos delt, |nFi|), the unused values 0. A torsion without a record gets no
// term and is warned of on the run log.
void getTorsPar(const PathName& file, int natom, const Text<8>* atomNameEx, const Text<4>* resName,
                const Text<1>* atomChain, const Text<2>* ffAtomName, const int* quar1234List,
                int nQuar1234, float* torsPar, int* nTorsHarm);
// Reads "$IMPROPER" and gives improper k = 1..nImp1234 (atoms quarImp1234L[4k-3..4k], centre
// second) its (Kdef, A0) at impPar[2k-1], [2k]; an improper without a record keeps (40, 0)
// and is warned of on the run log.
void getImpDefPar(const PathName& file, int natom, const Text<8>* atomNameEx,
                  const Text<4>* resName, const Text<1>* atomChain, const Text<2>* ffAtomName,
                  const int* quarImp1234L, int nImp1234, float* impPar);

}  // namespace zx
