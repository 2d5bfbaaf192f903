// getBondDefPar, getVangDefPar: the parameters of every bond and angle of the bonded lists.
#include "model/forcefield/ffBondAngle.h"

#include <string>

#include "records/runControl.h"
#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

namespace {

// A found bond logs its index, atoms, both keys, the converted (kb, b0) and the file's (Kb, b0).
const char* const fmtBondFound = "(3i6,1x,a5,1x,a5,1x,2(f8.2,f8.5))";
const char* const fmtBondMissing = "(3i6,1x,a5,1x,a5,1x,a40)";
const char* const fmtAnglMissing = "(4i6,1x,a8,1x,a8,1x,a45)";

// A bond or angle without parameters would hold its atoms with no force: after every
// missing one is listed on the run log, the stop names the file, the count and the first.
void stopMissingTerms(const char* routine, const PathName& file, const char* section, int n,
                      const char* terms, const std::string& first, const std::string& warning) {
  writeLog("ERROR!", routine, ": ", n, " ", terms, " without a ", section, " record");
  writeErrorRecord(" ", routine, ": ", file.trimmed(), " has no ", section, " record for ",
                   std::to_string(n) + " " + terms, " (the first: ", first, "); they are listed as \"", warning,
                   "\" lines on the run log");
  stopFatal();
}

// Describes an atom for the stop message, such as "atom 12 CA of GLY", from the first four
// characters of its extended name.
std::string atomWords(int i, const Text<8>* atomNameEx, const Text<4>* resName) {
  return "atom " + std::to_string(i) + " " + std::string(Text<4>(atomNameEx[i].view().substr(0, 4)).trimmed()) +
         " of " + std::string(resName[i].trimmed());
}

}  // namespace

void getBondDefPar(const PathName& file, int /*natom*/, const Text<8>* atomNameEx,
                   const Text<4>* resName, const Text<1>* /*atomChain*/,
                   const Text<2>* ffAtomName, const int* bond12List12, int nbond12, float* bPar) {
  readBondParSec(file);
  const FFbondTab& t = ffbondtab;
  int nMissing = 0;
  std::string first;
  for (int k = 1; k <= nbond12; ++k) {
    const int i = bond12List12[2 * k - 1], j = bond12List12[2 * k];
    // par is shifted so that par[1], par[2] are bPar[2k-1], bPar[2k]: for k = 3, bPar[5] and
    // bPar[6].
    float* par = bPar + 2 * k - 2;  // par[1] = kb, par[2] = b0
    // Defaults are set first, so a bond without a record keeps them.
    par[1] = bondKbDefault;
    par[2] = bondB0Default;
    Text<5> key1, key2;
    // The lookup uses only the force-field types of the two atoms; atom names and residues serve
    // only the messages.
    const int r = findBondPar(ffAtomName[i], ffAtomName[j], key1, key2);
    if (r != 0) {
      par[1] = getInternalKb(t.Kb[r], t.b0[r]);
      par[2] = t.b0[r];
      writeFmt(kanal00.kanalRunOut, fmtBondFound, k, i, j, key1, key2, par[1], par[2], t.Kb[r], t.b0[r]);
    } else {
      writeFmt(kanal00.kanalRunOut, fmtBondMissing, k, i, j, key1, key2,
               "WARNING! bondPar is not found: Kb = 0 !");
      // The post-increment keeps only the first missing bond's description.
      if (nMissing++ == 0)
        first = std::string(key1.view()) + " of " + atomWords(i, atomNameEx, resName) + " and " +
                atomWords(j, atomNameEx, resName);
    }
  }
  // All bonds are assigned and logged before the stop, so the log lists every missing one.
  if (nMissing > 0)
    stopMissingTerms("defBondPar", file, "$BONDPAR", nMissing, "bonds", first,
                     "WARNING! bondPar is not found");
}

void getVangDefPar(const PathName& file, int /*natom*/, const Text<8>* atomNameEx,
                   const Text<4>* resName, const Text<1>* /*atomChain*/,
                   const Text<2>* ffAtomName, const int* trip123List, int nTrip123, float* angPar) {
  readAnglParSec(file);
  const FFanglTab& t = ffangltab;
  int nMissing = 0;
  std::string first;
  for (int k = 1; k <= nTrip123; ++k) {
    // Angle k takes atoms 3k-2, 3k-1, 3k: k = 2 reads trip123List[4..6], with ja the vertex.
    const int ia = trip123List[3 * k - 2], ja = trip123List[3 * k - 1], ka = trip123List[3 * k];
    float& kgrom = angPar[2 * k - 1];
    float& cosA0 = angPar[2 * k];
    kgrom = angKgromDefault;
    cosA0 = angCosA0Default;
    Text<8> key1, key2;
    const int r = findAnglPar(ffAtomName[ia], ffAtomName[ja], ffAtomName[ka], key1, key2);
    if (r != 0) {
      // Found angles write nothing to the run log; only missing ones are listed.
      getInternalAngPar(t.Kang[r], t.A0[r], kgrom, cosA0);
      continue;
    }
    writeFmt(kanal00.kanalRunOut, fmtAnglMissing, k, ia, ja, ka, key1, key2,
             "WARNING! AnglDefPar are not found: KangDef=0 ");
    // The first missing angle is described by its key and its vertex atom.
    if (nMissing++ == 0)
      first = std::string(key1.view()) + " at " + atomWords(ja, atomNameEx, resName);
  }
  // As for bonds, the run stops only after every angle has been tried.
  if (nMissing > 0)
    stopMissingTerms("getVangDefPar", file, "$ANGLPAR", nMissing, "angles", first,
                     "WARNING! AnglDefPar are not found");
}

}  // namespace zx
