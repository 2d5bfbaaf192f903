// Readers of the internal-coordinate residue library. An entry ("$MTRES", a header, one line
// per atom with names, reference numbers and geometry, then ring-closure pairs) is appended to
// a z-matrix, its atom references renumbered into the numbering of the atoms built so far and
// its first references linked to the previous residue.
#pragma once
#include <string>

#include "records/record.h"
#include "records/zmatrix.h"

namespace zx {

// Library files, each under the data home, and the fixed units they are read on.
constexpr int resLibUnitInt = 21;  // inner residues (INT)
constexpr int resLibUnitBeg = 22;  // first residue of a chain or a residue alone (BEG, ISO)
constexpr int resLibUnitFin = 23;  // last residue of a chain (FIN)
inline constexpr const char* resLibFileInt = "/dat/qz_int_all94.dat";
inline constexpr const char* resLibFileBeg = "/dat/qz_one_all94.dat";
inline constexpr const char* resLibFileFin = "/dat/qz_fin_all94.dat";

// The arrays a reader appends rows to: the molecule's z-matrix records, or the fragment twins.
struct ZmTarget {
  ZmNames* names;
  ZmNumbers* numbers;
  ZmGeometry* geometry;
  float* charge;
  Text<2>* ffType;  // first two characters of the type field
};
// The molecule's records: zmatrix01..03, pdbinfo3a.atomCharge, pdbinfo2.ffAtomName.
ZmTarget moleculeZmTarget();

// Appends the entry named by the first four characters of resName, read from the open library
// file on `unit`, as residue ir. dummySwitch 1: the entry's three dummy lines are not stored.
// natom: atoms before the residue, updated; nAtAdded: atoms appended; nHvyAt: appended atoms
// named neither "DU.." nor "H...". resTypeREseq(ir) takes the entry's type. Ring-closure pairs
// are appended to atPairCycList (capacity nAtPairCycMX). Returns false when the file holds no
// entry of that name (the residue then has no atoms).
bool readResLibQZmc(int unit, int ir, const Text<6>& resName, Text<9>* resTypeREseq, int dummySwitch,
                    int& natom, int& nAtAdded, int& nHvyAt, const ZmTarget& zm, int nAtPairCycMX,
                    int& nAtPairCyc, AtomPair* atPairCycList);

// The atoms that readResLibQZmc would append for the entry named by the first four characters
// of resName (its atom lines, less the three dummies with dummySwitch 1); 0 when there is none.
int resLibEntryAtoms(int unit, const Text<6>& resName, int dummySwitch);

// The older reader of the fragment builder: 7-character type, no charge column; only amino-acid
// entries link to the atoms before (N, CA, C); renumbering depends on whether atoms precede.
void readResLibJV(int unit, const Text<4>& resName, int dummySwitch, int& natom, int& nAtAdded,
                  const ZmTarget& zm, int nAtPairCycMX, int& nAtPairCyc, AtomPair* atPairCycList);

// Opens the three library files of the data home (units 21, 22, 23; they must exist) and writes
// their names on the run log; closes them.
void openResLibFiles();
void closeResLibFiles();

// Shared steps of the two readers.
namespace reslib {
// Layouts of the atom and ring-pair lines, common to both entry formats.
inline constexpr const char* fmtAtomNumbers = "(i4,16x,i4,i4,i4)";
inline constexpr const char* fmtAtomGeometry = "(36x,4f9.4)";
inline constexpr const char* fmtLoop = "(4x,i4)";
inline constexpr const char* fmtRingPair = "(2x,2i4)";
bool startsWith(const std::string& line, const char* tag);
// Next line that is not a comment ('!' or '#' first), taken as `width` characters.
bool readDataLine(int unit, std::string& line, int width);
// X[1..3] = the highest-numbered atom in lo..hi carrying names[k] (0 when absent).
void findLinkAtoms(const ZmNames* zm, int lo, int hi, const Text<4>* names, int* X);
// Stops the run when atom natom+1 would not fit the atom tables.
void checkAtomRoom(int natom, const char* who);
// Faults of an entry of the library file open on unit, each a stop naming the file, the line
// of the record last read and the field: the atom count natl of the header (columns
// first..last) must lie in nMin..nMax; atom line l of an entry must carry the number l, its
// three references (as read, before renumbering) atoms before it (1..l-1; l-3..l-1 on the
// first three lines, which start the chain of references), a bond length above 0 and at
// most 5 A (from line 2), an angle above 0 and at most 180 degrees (from line 3), a torsion
// of -360 to 360 degrees and a charge of -9.9999 to 9.9999 e, none of them blank and each
// real with its decimal point; a ring pair joins two different atoms of the entry's natl.
void checkEntryAtomCount(int unit, const std::string& line, int first, int last, int natl,
                         int nMin, int nMax);
void checkAtomLine(int unit, const std::string& line, int l, const ZmNumbers& v,
                   const ZmGeometry& g, float q);
void checkRingPair(int unit, const std::string& line, int natl, int i, int j);
// Appends the ring-closure pair (i, j) after testing the capacity.
void appendRingPair(int i, int j, int nAtPairCycMX, int& nAtPairCyc, AtomPair* list, bool fullMessage);
}  // namespace reslib

}  // namespace zx
