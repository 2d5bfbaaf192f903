// Masses and van der Waals types: the "$ATOMMASS" and "$VDWPAR" sections of the
// force-field parameter file, the per-atom assignment and the Lennard-Jones pair table.
#pragma once
#include "records/ffParam.h"
#include "records/pathName.h"

namespace zx {

constexpr float atomMassDefault = 99.9f;  // amu, an atom whose type has no mass record

// Reads "$ATOMMASS" into ffmasstab, rewinds, reads "$VDWPAR" into ffvdwtab, sets
// vdwpar12ab.nVDWtype (a type number below 1 or above nVDWtypeMX stops the run) and
// builds both dictionaries.
void readMassVdwSec(const PathName& file);
// The record of a force-field type, or 0.
int findMassPar(const Text<2>& type);
int findVdwPar(const Text<2>& type);

// Column of the type pair (t1, t2) in the packed upper triangle of n types.
int vdw12TablePos(int n, int t1, int t2);
// Combining rule: rm12 = Ri + Rj, ev12 = sqrt(epsi epsj), A = ev12 rm12^12, B = 2 ev12 rm12^6.
void vdw12Par(float Ri, float epsi, float Rj, float epsj, float& rm12, float& ev12, float& A,
              float& B);
// Fills vdwpar12ab.vdwPar12 from every pair of "$VDWPAR" records (later pairs of a shared
// type number overwrite earlier ones; unused columns are 0) and logs each pair.
void buildVdwPairTable();

// Reads both sections and gives atoms 1..natom (arrays indexed from 1) their mass and VDW
// type, then builds the pair table. An atom whose type has no "$VDWPAR" record, or no
// "$ATOMMASS" record (a warning for each, then the stop after the VDW types), stops the run
// with a message naming the atom, its residue and type (and the file). Records with a blank
// or unreadable number stop the reading (checkFFnumbers); a mass must be above 0.
void getVDWatMass(const PathName& file, int natom, const Text<8>* atomNameEx,
                  const Text<4>* resName, const Text<1>* atomChain, const Text<2>* ffAtomName,
                  int& nVDWtype, int* VDWtype, float* atomMass);

}  // namespace zx
