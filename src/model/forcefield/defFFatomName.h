// The force-field atom-type file: force-field types and charges by atom name, terminal tag,
// residue name and chain. The force-field set-up does not read it (types and charges come
// from the residue library); the reader is kept for files that give them per atom.
#pragma once
#include "records/ffParam.h"
#include "records/pathName.h"

namespace zx {

// Reads the records "(a4,2x,a4,a4,1x,a1,2x,a2,2x,f8.5)" (atom name, residue name, terminal
// tag, chain, force-field type, charge) of the file into ffatomtypetab, up to the end of the
// file or a line beginning "end"/"END" ("!" and "#" lines are comments), and builds their
// dictionary. The record past nFFatomTypeMAX stops the run.
void readFFatomTypeFile(const PathName& file);

// Reads the file and gives each atom 1..natom found in it (atom name and terminal tag from
// atomNameEx, residue name, residue number "7777", chain; the fallback keys of the hashed
// atom-record lookup) the record's type in ffAtomName and charge in atomCharge; atoms not
// found keep theirs. One log line per atom.
void defFFatomName(const PathName& file, int natom, const Text<8>* atomNameEx,
                   const Text<4>* resName, const Text<1>* atomChain, Text<2>* ffAtomName,
                   float* atomCharge);

}  // namespace zx
