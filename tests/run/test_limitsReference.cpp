// The limits table of README.md is written from the capacities of the code: its rows,
// rendered from the constants, must stand between the README's two marker lines exactly, so
// that a capacity changed in the code cannot leave the README behind. When a capacity
// changes, run this test with ZEPHALIX_UPDATE_README=1 in the environment: it then writes
// the rendered table into README.md (and still fails, so that the change is seen).
#include <gtest/gtest.h>

#include <string>

#include "../testutil/readmeBlock.h"
#include "../testutil/testState.h"
#include "dynamics/minimiser/flatcherOptim.h"
#include "dynamics/md/mdCapacity.h"
#include "records/engXYZtra.h"
#include "records/essMode.h"
#include "records/hbond128.h"
#include "records/ligInfo.h"
#include "records/loopInfo.h"
#include "records/mdDynamics.h"
#include "records/minimiser.h"
#include "records/pairLists.h"
#include "records/pathName.h"
#include "records/restrDistA2.h"
#include "records/rigidBody.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/solvShell.h"
#include "records/ssbond.h"
#include "records/waterBridges.h"
#include "records/xyzPDBsize.h"
#include "run/argLine.h"
#include "run/keyword.h"
#include "run/keywordTable.h"

namespace {

using namespace zx;

const char* const beginMark =
    "<!-- limits table: written from the capacities of the code by "
    "tests/run/test_limitsReference.cpp; do not edit -->\n";
const char* const endMark = "<!-- end of the limits table -->\n";

// 10000 as "10 000": the figures as the README writes them.
std::string figure(long long n) {
  std::string s = std::to_string(n), out;
  for (size_t k = 0; k < s.size(); ++k) {
    if (k > 0 && (s.size() - k) % 3 == 0 && s.size() > 4) out += ' ';
    out += s[k];
  }
  return out;
}

std::string range(const char* keyword) { return rangeText(keywordRow(keyword)); }

struct Limit {
  std::string what, limit, capacity, depends;
};

std::string renderedTable() {
  const Limit rows[] = {
      {"atoms", figure(atomMAX), "`atomMAX`",
       "the input structure completed with its hydrogens, then the ions and waters of the shells"},
      {"residues", figure(nresMAX), "`nresMAX`", "input residues, then one per ion and per water"},
      {"chains, molecules", figure(nresMAX), "`nresMAX`", "one more chain for each shell"},
      {"moving atoms", figure(atomMAX), "`atomMAX`",
       "minimiser variables: 3 per moving atom, " + figure(NMAX) + " (`NMAX`)"},
      {"1-2, 1-3, 1-4 partner entries", figure(np12MAX) + ", " + figure(np13MAX) + ", " + figure(np14MAX),
       "`np12MAX`, `np13MAX`, `np14MAX`", "two entries per bond, angle or torsion"},
      {"angles, torsions, impropers", figure(np123MAX / 3 - 1) + ", " + figure(np1234MAX / 4 - 1) + ", " +
                                          figure(nImp1234MAX / 4 - 1),
       "`np123MAX`, `np1234MAX`, `nImp1234MAX`", "the bonded lists of the molecule"},
      {"V pair list entries (zone R1)", figure(nnbpLVMAX), "`nnbpLVMAX`",
       "pairs of moving atoms closer than `$rcutV` + 1 A, each once: counted at set-up"},
      {"C pair list entries (zone R2)", figure(nnbpLCMAX), "`nnbpLCMAX`",
       "pairs between `$rcutV` - 1 and `$rcutC` + 1 A, each once: counted at set-up"},
      {"S pair list entries (Gaussian shell)", figure(nnbpLSMAX), "`nnbpLSMAX`",
       "neighbours closer than `$rcutV` + 1 A, both ways, with `$SolvGS`: counted at set-up"},
      {"ligand V, C, S entries", figure(nnbpLVLigMAX) + ", " + figure(nnbpLCLigMAX) + ", " + figure(nnbpLSLigMAX),
       "`nnbpLVLigMAX`, `nnbpLCLigMAX`, `nnbpLSLigMAX`", "the same ranges around the ligand atoms"},
      {"hb128 triplets", figure(nHb128TripMAX), "`nHb128TripMAX`", "donor-hydrogen-acceptor triplets within 3.5 A"},
      {"snapshots per dynamics call", figure(nstepTraMAX), "`nstepTraMAX`",
       "`$runMDnstep` / `$nwtra` + 1, per annealing stage alike: checked at set-up"},
      {"numbered snapshot files", figure(nNumberedFileMAX), "four digits", "all dynamics calls of a run"},
      {"annealing stages", figure(nSAstepMAX), "`nSAstepMAX`", "the stage count of the protocol file"},
      {"minimiser iterations", figure(optIterCap) + " per run", "`optIterCap`",
       "`$nOptStep` takes " + range("nOptStep") + ": above the cap a WARNING!, and a second run goes on from the energy file"},
      {"SHAKE bonds", figure(nShBondMX), "`nShBondMX`", "bonds with hydrogen (`$shake 1`) or all bonds (2)"},
      {"counter-ions", figure(nIonMAX), "`nIonMAX`", "the whole charges of a negative molecule"},
      {"water-shell thickness", range("SolvateExWat"), "`$SolvateExWat`", "the keyword's range"},
      {"tiled waters of the shell", figure(nWaterMolMAX - 1), "`nWaterMolMAX`",
       "the box over the bounding box enlarged by the thickness: about 0.0334 waters per A^3 of it"},
      {"solute heavy atoms and tiled waters", figure(natMOLandWatnoHMAX - 1), "`natMOLandWatnoHMAX`",
       "the water search"},
      {"bridging waters", figure(nWBrgMAX - 1), "`nWBrgMAX`", "surface dots of strong field"},
      {"surface dots", figure(ndotMAX), "`ndotMAX`", "4 dots per A^2 of surface"},
      {"mode-analysis atoms", figure(essModeAtMAX), "`essModeAtMAX`", "the CA (or backbone, PBB) atoms"},
      {"ligand atoms, ligand ranges", figure(nAtomInLigMAX) + ", " + figure(nLigMAX), "`nAtomInLigMAX`, `nLigMAX`",
       "the LIGRES range"},
      {"loops", figure(nLoopMAX), "`nLoopMAX`", "MOVRES records"},
      {"disulfide bonds", figure(nSSbondMAX), "`nSSbondMAX`", "SSBOND records and close CYS pairs"},
      {"restraint segments per file", figure(nRestrSegMAX), "`nRestrSegMAX`",
       "RESTAT, RESTML, RESTRS records (the water shell takes one RESTRS segment)"},
      {"distance restraints", figure(nRestrDistA2MX), "`nRestrDistA2MX`",
       "RESTA2 records and the rigid bodies' CA pairs together"},
      {"rigid bodies", figure(nRigBodyMAX), "`nRigBodyMAX`", "RIGB records"},
      {"file name in the parameter file", std::to_string(keywTextMAX) + " characters", "value field",
       "a longer name stops the run"},
      {"file name on the command line", std::to_string(argValueMAX) + " characters (-i " +
                                             std::to_string(parFileNameMAX) + ")",
       "`Text<80>`", "a longer name stops the run"},
      {"molecule name (-mn)", std::to_string(molNameMAX()) + " characters", "output names",
       "the longest output name it prefixes keeps its suffix"},
      {"data home (ZEPHALIXHOME) and data-file names", std::to_string(pathNameMAX) + " characters",
       "`pathNameMAX`", "the system's path limit"},
  };
  std::string t = "| what | limit | capacity | depends on |\n|---|---|---|---|\n";
  for (const Limit& r : rows) t += "| " + r.what + " | " + r.limit + " | " + r.capacity + " | " + r.depends + " |\n";
  return t;
}

TEST(LimitsReference, ReadmeTableIsTheCapacitiesOfTheCode) {
  zxtest::expectReadmeBlock(beginMark, endMark, renderedTable(), "limits table", "LimitsReference.*");
}

}  // namespace
