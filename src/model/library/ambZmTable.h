// The atom-name conversion table: "RESI" records rename residues, "ATOM" records rename
// atoms of a residue name and terminal tag. Keys compare exactly (case and blanks count);
// of several records with the same key the last one counts.
#pragma once
#include <string_view>

#include "records/record.h"
#include "text/hashdict.h"

namespace zx {

constexpr int ntbmax = 2047;  // records of each kind

struct AmbZmTable {
  int nResRec;
  Text<4> resOld[ntbmax + 1], resNew[ntbmax + 1];
  int nAtomRec;
  Text<4> atomOld[ntbmax + 1], atomTag[ntbmax + 1], atomRes[ntbmax + 1], atomNew[ntbmax + 1];
  // Hash dictionaries over the records, keyed as atom-record tables (RESI: old name; ATOM:
  // old name, tag, residue); the key columns a kind does not use stay blank.
  int resHead[nTabHash + 1], resNext[ntbmax + 1];
  int atomHead[nTabHash + 1], atomNext[ntbmax + 1];
  Text<4> blank4[ntbmax + 1];
  Text<1> blank1[ntbmax + 1];
};

// Reads the table file (unit 11) and lists its records on the run log. More than ntbmax
// records of a kind stop the run.
void readAmbZmTable(std::string_view tableFile, AmbZmTable& tab);

// The last RESI record for residue name r, 0 when none.
int findAmbZmResidue(const AmbZmTable& tab, const Text<4>& r);
// The last ATOM record for atom name a with terminal tag t in residue name r, 0 when none.
int findAmbZmAtom(const AmbZmTable& tab, const Text<4>& a, const Text<4>& t, const Text<4>& r);

}  // namespace zx
