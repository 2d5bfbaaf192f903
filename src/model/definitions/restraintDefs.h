// The restraint definitions: the four restraint files ("RESTAT" atom positions, "RESTML" the
// group well, "RESTRS" the residue wells, "RESTA2" atom-pair distances), the atom
// selections of the atom-restraint segments, and the atom lists with their reference
// positions, mass weights and constants that the restraint energies read.
//
// The files follow the rules of the definition files (model/input/defFile.h); residue numbers are
// residue indices 1..pdbinfo3b.nres. The lists take their reference positions from the
// working coordinates pdbinfo4 and their masses from pdbinfo3a.atomMass, so they are built
// after the force-field set-up. A fault of a file (a range outside 1..nres or first after
// last, a distance restraint on atoms outside 1..natom or on one atom twice, a selection
// text of no known form, more records than the capacity, a number that runs past its columns,
// a distance or constant out of range) stops the run with a message naming the file and the
// line.
#pragma once
#include <string>

#include "model/input/defFile.h"
#include "records/record.h"
#include "records/restrDistA2.h"

namespace zx {

// The selection of a "RESTAT" segment, from its text (blank-separated words):
//   empty or "ALL"   every atom;
//   "PBB"            the backbone: names beginning "CA", "C ", "O " or "N ";
//   "NAB"            every atom except those whose third name character is "'", "T" or "P"
//                    and those whose name begins with "P";
//   "PBB" + names    exactly the atoms whose name without blanks is one of the names.
struct AtomSelection {
  enum Mode { Invalid, Every, Backbone, NoNucleicBackbone, Named } mode = Invalid;
  static constexpr int nameMAX = restrSelTextLen / 2;
  int nName = 0;
  std::string names[nameMAX + 1];
};

// The selection of a text; mode Invalid when the text has none of the forms above (an atom
// name has at most 4 characters).
AtomSelection parseAtomSelection(const Text<restrSelTextLen>& text);
bool atomSelected(const AtomSelection& sel, const Text<4>& atomName);

// "RESTAT" segments of the atom positional restraints (layout "(6x,2i4,a40)": first and
// last residue, selection text) into seg and selText[1..]; at most cap segments. A missing
// file gives one segment over the whole molecule with the text "PBB" and a warning on the
// run log and on standard output.
void readRestr1AtInf(const Text<60>& file, int cap, RestrSegTable& seg,
                     Text<restrSelTextLen>* selText);
// The atom restraints of the segments: every selected atom of each segment, in atom order,
// segment after segment (an atom of two segments is listed twice), at its working position,
// with restr1AtConst or, for a hydrogen (name beginning "H"), 0. No segment: no restraint.
void initRestr1AtList(const RestrSegTable& seg, const Text<restrSelTextLen>* selText,
                      Restr1inf01& r);

// "RESTML" segments of the group well ("(6x,2i4)"); at most cap segments.
void readRestr1MolHW(const Text<60>& file, int cap, RestrSegTable& seg);
// The group: every atom of the segments, its weight m/M, and the mass-weighted centre at
// the working coordinates as the reference. A group of total mass 0 is left empty with a
// warning on the run log.
void initRestr1MHWAtList(const RestrSegTable& seg, Restr1hw01& r);

// flag 0: clears the residue-well segments (nSeg = 0, the first cap ranges 0); nothing is
// written. flag 1: appends the "RESTRS" segments of the file ("(6x,2i4)") after those
// present (the water shell's segment stays first); a record whose residue numbers are not
// both positive is not counted. A missing file leaves the segments as they are, with a
// warning. At most cap segments in all.
void readRestr1ResHW(int flag, const Text<60>& file, int cap, int& nSeg, int* resEnd);
// One well per residue of the segments (a residue of two segments gets two): its atoms,
// its mass and its mass-weighted centre at the working coordinates. A residue of mass 0 is
// skipped with a warning on the run log.
void initRestr1RHWAtList(int nSeg, const int* resEnd, Restr1rhw03& r);

// "RESTA2" distance restraints ("(A6,I6,I6,1X,F6.2,1X,F6.2)": atoms i, j, d0 in Å, the
// constant K) into r, read on unit 27; at most cap restraints. d0 must be above 0 and K at
// least 0, both at most 999.99 and neither blank (one without a decimal point, read in
// hundredths, gets a WARNING record); a character in a skipped column (19, 26) stops the run
// as a value read without its first character.
void readRestrDistA2(const Text<60>& file, int cap, Restrdista21& r);

}  // namespace zx
