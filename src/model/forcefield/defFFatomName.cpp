/*
 * Loads the atom-type table (atom name, residue name, terminal tag, chain, force-field type,
 * charge) from a fixed-format file and assigns type and charge to atoms of the molecule.
 * readFFatomTypeFile fills ffatomtypetab and hashes its keys; defFFatomName calls it, then looks
 * up each atom and overwrites its type and charge only when the lookup reports found = 1.
 */
#include "model/forcefield/defFFatomName.h"

#include <string>
#include <string_view>

#include "model/forcefield/ffParSection.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"
#include "text/hashdict.h"

namespace zx {

namespace {

const char* const fmtAtomType = "(a4,2x,a4,a4,1x,a1,2x,a2,2x,f8.5)";
const Text<4> anyResNumb("7777");  // matches no record: the records leave the number blank

}  // namespace

void readFFatomTypeFile(const PathName& file) {
  FFatomTypeTab& t = ffatomtypetab;
  openUnit(ffParUnit, file.trimmed(), "old");
  writeLog("In defFFatomName:");
  writeLog("ffAtomTypeFile : ", file.trimmed());
  t.nRec = 0;
  std::string line;
  while (readLine(ffParUnit, line, 80)) {
    if (line[0] == '!' || line[0] == '#') continue;
    if (line.compare(0, 3, "end") == 0 || line.compare(0, 3, "END") == 0) break;
    // The test precedes the increment, so the table holds at most nFFatomTypeMAX records.
    if (t.nRec == nFFatomTypeMAX) {
      writeLog("ERROR!in ffAtomTypeFile: ", " ntbmax (param) is SMALL ");
      stopFatal();
    }
    const int r = ++t.nRec;
    readFmtRec(ffParUnit, line, fmtAtomType, t.atnam_tb[r], t.rnam_tb[r], t.term_tb[r],
               t.chnam_tb[r], t.ffType[r], t.charge[r]);
    // The file carries no residue number, so it is blanked for the dictionary key.
    t.rnumb_tb[r].blank();
  }
  closeUnit(ffParUnit);
  hash_dict_tabl(t.nRec, t.atnam_tb, t.term_tb, t.rnam_tb, t.rnumb_tb, t.chnam_tb, t.head,
                 t.next, nFFhashTab, 0);
}

void defFFatomName(const PathName& file, int natom, const Text<8>* atomNameEx,
                   const Text<4>* resName, const Text<1>* atomChain, Text<2>* ffAtomName,
                   float* atomCharge) {
  readFFatomTypeFile(file);
  const FFatomTypeTab& t = ffatomtypetab;
  for (int i = 1; i <= natom; ++i) {
    const std::string_view ex = atomNameEx[i].view();
    const Text<4> atom(ex.substr(0, 4));
    // The second key is the residue name followed by characters 5-8 of atomNameEx.
    const Text<8> resNameEx(std::string(resName[i].view()) + std::string(ex.substr(4, 4)));
    int r = 0, found = 0;
    find_match_hashtb2(atom, resNameEx, anyResNumb, atomChain[i], t.nRec, t.atnam_tb, t.term_tb,
                       t.rnam_tb, t.rnumb_tb, t.chnam_tb, t.head, t.next, nFFhashTab, r, 0,
                       found);
    if (found == 1) {
      ffAtomName[i] = t.ffType[r];
      atomCharge[i] = t.charge[r];
    }
    // The logged record number is 0 for an atom left unchanged.
    writeLog("defFFatomName:", i, " ", atomNameEx[i], " ", resName[i], " ", atomChain[i],
             " record:", found == 1 ? r : 0, " ", ffAtomName[i], atomCharge[i]);
  }
  writeLog("End of defFFatomName:");
}

}  // namespace zx
