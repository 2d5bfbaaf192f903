// Hydrogen placement on the completion work set: the table link of every atom (assign_htg),
// the reference atoms of a table record (def_atmJKLxyz) and the completed list in which every
// atom is followed by its hydrogens (add_hatom).
#pragma once
#include <string>

#include "records/assignHtg.h"
#include "records/pathName.h"
#include "records/record.h"

namespace zx {

constexpr int hTableUnit = 11;

// Views of one atom list, arrays indexed from 1; counts by reference.
struct AtomListView {
  int* natm;
  Text<6>* head;
  Text<4>* atName;
  Text<4>* resName;
  int* resNumb;
  Text<1>* chain;
  double* xyz;  // at3(xyz, i)[1..3]
  int* nres;
  int* startA;  // first atom of each residue, (1..nres+1)
  int* stopA;
  Text<4>* resNameRes;
  int capacity;  // atoms the arrays hold
};
// The work set (addh01..addh03) and the completed list (addhat01).
AtomListView workSetView();
AtomListView completedListView();

// Reads the hydrogen table (htg_tbl1, htg_tbl2; at most nhtmax records) and links every atom
// i = 1..natm to its record by the hashed fallback keys: htg_atmlink.nlineHtag_tb(i), 0 when
// none. A missing table file stops the run.
void assign_htg(const PathName& fileName, int natm, const Text<4>* atName, const Text<8>* resNameEx,
                const int* resNumb, const Text<1>* chain);

// The line of the hydrogen table file that holds record rec of the table last read (0 for a
// record number it does not hold).
long htgRecordLine(int rec);
// The name of that table file as it was opened.
std::string htgTableFile();

// Reference coordinates of atom i (residue list.resNumb(i)) for the three reference names
// refNames[1..3]: blank names are skipped; "C-1 " is atom "C   " of the previous residue (of
// the atom's own residue when it is the first). nJKL = matches; refFound[k] = 1 when reference
// k was found (a later match replaces an earlier one).
void def_atmJKLxyz(int i, int rec, const AtomListView& list, const Text<4>* refNames, int& nJKL,
                   double refXYZ[3 + 1][3 + 1], int refFound[3 + 1]);

// Builds `out` from `in`: every atom copied in order, followed by the hydrogens of its table
// record (with keepInputHydrogens, an atom's hydrogens are placed only when its residue in `in`
// holds none of their names). An atom whose record needs a reference atom that is not there gets no
// hydrogens (warning on the run log). out must have room for every atom: atomMAX is checked
// before every store. Returns the number of hydrogens placed.
int add_hatom(const AtomListView& in, const AtomListView& out, bool keepInputHydrogens = false);

}  // namespace zx
