// Torsion and improper parameters: the "$TORSPAR" and "$IMPROPER" sections of the
// force-field parameter file and their lookups by atom types.
#pragma once
#include "records/ffParam.h"

namespace zx {

constexpr int nTorsTermMAX = 4;  // Fourier terms of one torsion
// Default of an improper without parameters: a stiff planar centre.
constexpr float impKdefDefault = 40.0f, impA0Default = 0.0f;

// Reads "$TORSPAR" of the file into fftorstab (a record with nPass 0 is refused with a
// message) and builds its dictionary.
void readTorsParSec(const Text<80>& file);
// Reads "$IMPROPER" of the file into ffimptab and builds its dictionary.
void readImpParSec(const Text<80>& file);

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

}  // namespace zx
