// getAmbZmAtomNameF: residue and atom renaming by the conversion table.
#include "model/library/getAmbZmAtomName.h"

#include "model/library/ambZmTable.h"
#include "records/runControl.h"
#include "io/status.h"

namespace zx {
namespace {

// Kept at namespace scope and refilled by every call, so it holds the last table read.
const char* const fmtRenamed = "(a6,i5,2x,a8,a4,a8,a1,i4)";

AmbZmTable ambZmTab;  // the table as last read

void setFirstFour(Text<8>& ex, const Text<4>& name) {
  for (int k = 1; k <= 4; ++k) ex.at(k) = name.at(k);
}

// Characters 5-8 of the extended atom name, the terminal tag that ATOM records are keyed on.
Text<4> tagOf(const Text<8>& ex) {
  Text<4> t;
  for (int k = 1; k <= 4; ++k) t.at(k) = ex.at(4 + k);
  return t;
}

}  // namespace

void getAmbZmAtomNameF(std::string_view tableFile, int natom, std::span<Text<4>> atomName,
                       std::span<Text<8>> atomNameEx, std::span<Text<4>> resName, std::span<Text<8>> resNameEx,
                       std::span<const int> resNumb, int nres, std::span<Text<4>> resNameRes) {
  writeLog("In getAmbZmAtomName:");
  writeLog("pdbAmbZmFile:", tableFile);
  AmbZmTable& tab = ambZmTab;
  readAmbZmTable(tableFile, tab);
  for (int i = 1; i <= natom; ++i) {
    const size_t a = size_t(i);
    // Both lookups run before anything is renamed, so the ATOM search keys on the residue's old
    // name.
    const int kr = findAmbZmResidue(tab, resName[a]);
    const int ka = findAmbZmAtom(tab, atomName[a], tagOf(atomNameEx[a]), resName[a]);
    if (kr > 0) {
      resName[a] = tab.resNew[kr];
      setFirstFour(resNameEx[a], tab.resNew[kr]);
      // A residue number outside 1..nres leaves the per-residue list as it is; every atom of a
      // renamed residue writes the same new name again.
      if (resNumb[a] >= 1 && resNumb[a] <= nres) resNameRes[size_t(resNumb[a])] = tab.resNew[kr];
    }
    if (ka > 0) {
      atomName[a] = tab.atomNew[ka];
      setFirstFour(atomNameEx[a], tab.atomNew[ka]);
    }
    // Only atoms that some record changed are logged.
    if (kr > 0 || ka > 0) {
      writeLog("Result: of  getAmbZmAtomName:");
      writeFmt(kanal00.kanalRunOut, fmtRenamed, "ATOM  ", i, atomNameEx[a], resName[a], resNameEx[a], " ", resNumb[a]);
    }
  }
  writeLog("End of  getAmbZmAtomName:");
}

}  // namespace zx
