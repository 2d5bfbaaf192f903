// Bond and angle parameters: the "$BONDPAR" and "$ANGLPAR" sections of the force-field
// parameter file, their lookups by atom types, the conversions to the forms of the bond and
// angle kernels and the assignment of every bond and angle of the bonded lists.
#pragma once
#include "records/ffParam.h"
#include "records/pathName.h"

namespace zx {

// Defaults of a bond and an angle without parameters: no force.
constexpr float bondKbDefault = 0.0f, bondB0Default = 1.3f;
constexpr float angKgromDefault = 0.0f, angCosA0Default = -0.334f;

// Reads "$BONDPAR" of the file into ffbondtab and builds its dictionary.
void readBondParSec(const PathName& file);
// Reads "$ANGLPAR" of the file into ffangltab and builds its dictionary.
void readAnglParSec(const PathName& file);

// The record of the bond ti-tj (key ti-tj, else tj-ti), or 0; key1 and key2 are the two
// keys tried (for the log).
int findBondPar(const Text<2>& ti, const Text<2>& tj, Text<5>& key1, Text<5>& key2);
// The record of the angle ti-tj-tk with vertex tj (key ti-tj-tk, else tk-tj-ti), or 0.
int findAnglPar(const Text<2>& ti, const Text<2>& tj, const Text<2>& tk, Text<8>& key1,
                Text<8>& key2);

// kb of E = kb/4 (r^2 - b0^2)^2 from Kb of E = Kb (r - b0)^2: kb = Kb / b0^2.
float getInternalKb(float Kb, float b0);
// Cosine-harmonic constant Kgrom of E = Kgrom/2 (cos - cosA0)^2 fitted at 300 K to
// E = Kang (theta - A0)^2 (A0 in degrees), and cosA0 = cos A0.
void getInternalAngPar(float Kang, float A0, float& Kgrom, float& cosA0);

// Reads "$BONDPAR" and gives bond k = 1..nbond12 (atoms bond12List12[2k-1], [2k]) its
// (kb, b0) at bPar[2k-1], [2k]; a bond without a record keeps (0, 1.3) and is warned of on
// the run log, and after the last bond such bonds stop the run (their atoms would be held by
// no force), naming the file, their count and the first. Atom arrays indexed from 1.
void getBondDefPar(const PathName& file, int natom, const Text<8>* atomNameEx,
                   const Text<4>* resName, const Text<1>* atomChain, const Text<2>* ffAtomName,
                   const int* bond12List12, int nbond12, float* bPar);
// Reads "$ANGLPAR" and gives angle k = 1..nTrip123 (atoms trip123List[3k-2..3k], vertex in
// the middle) its (Kgrom, cosA0) at angPar[2k-1], [2k]; an angle without a record keeps
// (0, -0.334) and is warned of on the run log; such angles then stop the run as the bonds do.
void getVangDefPar(const PathName& file, int natom, const Text<8>* atomNameEx,
                   const Text<4>* resName, const Text<1>* atomChain, const Text<2>* ffAtomName,
                   const int* trip123List, int nTrip123, float* angPar);

}  // namespace zx
