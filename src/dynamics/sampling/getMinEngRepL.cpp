// The state each replica continues from after an MD cycle: its snapshot of lowest
// engPOTENT1 (getMinEngRepLTra) or the lowest-energy state of its run (getMinEngRepLtStep),
// written to a PDB file per replica and cycle.
#include <algorithm>
#include <span>
#include <string>

#include "dynamics/md/mdOutput.h"
#include "dynamics/sampling/repLControl.h"
#include "dynamics/sampling/replicaExchange.h"
#include "records/replicaEx.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"
#include "text/numbText.h"

namespace zx {
namespace {

// This unit is opened and closed again for each file.
const int minEngUnit = 61;
// The starting value of each minimum. A term with no value below it keeps snapshot index 0.
const float noMinimum = 1.0e10f;

// The file of replica r for MD cycle cccc: the remark, the energy lines of the replica energy
// record rec[1..9], the atoms at xyz (a (3, atomMAX) view) with their charges.
void writeMinEngFile(int r, int nMdCycle, const Text<4>& cccc, const char* remark,
                     const char* termLabel, const float* rec, const float* xyz) {
  // The replica's PDB base name, then ".eMin.", the four cycle characters and ".pdb".
  const std::string name =
      std::string(repl000.mMdRepLPDBf[r].trimmed()) + ".eMin." + std::string(cccc.view()) + ".pdb";
  writeLog("getMinEngRepLTra: wrFile:", name);
  const int u = minEngUnit;
  openUnit(u, name, "unknown");
  writeFmt(u, "(a33,i6,a10,i6)", remark, r, " nMDcylce:", nMdCycle);
  writeFmt(u, "(a8,2x,a6)", "$ENERGY: ", " :Kcal");
  writeFmt(u, "(a23,2x,i4)", termLabel, 2);
  const char* const f10 = "(a10,f14.5)";
  namespace c = repLCol;
  writeFmt(u, f10, "eGeoDef  :", rec[c::eGeoDef]);
  writeFmt(u, f10, "engVDWR1 :", rec[c::engVDWR1]);
  writeFmt(u, "(a12,f14.5)", "hBHxYeng128:", rec[c::engHb128]);
  const EngLine lines[] = {{"engCOULR1:", rec[c::eCOUL]},      {"restrEng :", rec[c::restraintSum]},
                           {"engSolv  :", rec[c::eSolvGS]},    {"engPOTENT:", rec[c::ePOTENT]},
                           {"engPOTENT1:", rec[c::engPOTENT1]}, {"Temp(K)  :", rec[c::tempT0]}};
  writeEngLines(u, f10, lines);
  writeFmt(u, "(a12)", "REMARK: PDB: ");
  writePdbChains(u, xyz);
  closeUnit(u);
}

Text<4> cycleDigits(int nMdCycle) {
  Text<4> cccc;
  conv_numb_to_char00n(nMdCycle, cccc);
  return cccc;
}

}  // namespace

void getMinEngRepLTra(int& nMdCycle) {
  const Text<4> cccc = cycleDigits(nMdCycle);
  const int n3 = 3 * pdbinfo3a.natom;
  const int nSnap = repl002.nSnapMixMdRun;
  for (int r = 1; r <= repl012.nRepLica; ++r) {
    float* mn = repl043.mdEngRepL0MixMin[r];
    int* at = repl043.iSnapMinRepLEngEterm[r];
    // The minimum of each of the nRepLEng terms is taken separately, each with the snapshot it
    // came from. Because the test is a strict <, the earliest snapshot wins among equal values.
    std::fill(mn + 1, mn + 1 + nRepLEng, noMinimum);
    std::fill(at + 1, at + 1 + nRepLEng, 0);
    // Snapshot s occupies recs[nRepLEng*(s-1)+1 .. nRepLEng*s].
    const float* recs = repl042.mdEngRepLsnap + repl050.eTxShiftRepL[r] - 1;  // recs[1]: first
    for (int s = 1; s <= nSnap; ++s)
      for (int t = 1; t <= nRepLEng; ++t) {
        const float v = recs[nRepLEng * (s - 1) + t];
        if (v < mn[t]) {
          mn[t] = v;
          at[t] = s;
        }
      }
    writeLog("getMinEngRepLTra: MinEngSnap: nRpL:", r);
    writeLog("nSnapMixMdRun: ", nSnap);
    writeFmt(kanal00.kanalRunOut, "(a30,10i4)", "iSnapMinRepLEngEterm(*,nRpL):",
             std::span<const int>(at + 1, nRepLEng));
    writeFmt(kanal00.kanalRunOut, "(a25,10f8.2)", "mdEngRepL0MixMin(*,nRpL):",
             std::span<const float>(mn + 1, nRepLEng));
    const int s = at[repLCol::engPOTENT1];  // the snapshot of lowest engPOTENT1
    // This happens when the run stored no snapshot (nSnap is 0) or when no engPOTENT1 fell below
    // noMinimum.
    if (s == 0) {
      writeLog("getMinEngRepLTra: WARNING! replica", r, " stored no snapshot in MD cycle",
               nMdCycle, ": it keeps its state, no file is written");
      continue;
    }
    // Shifted down by one so that xyz[1] is the first coordinate of snapshot s. For example, a
    // start of 6001, n3 = 300 and s = 2 give from = 6300, so xyz[1] is store element 6301.
    const int from = repl050.txShiftRepL[r] + n3 * (s - 1) - 1;  // view: [1] is the first value
    const float* xyz = repl042.xyzRepLsnap + from;
    writeMinEngFile(r, nMdCycle, cccc, "REMARK: MdMinEngSnap xyzRepL: ",
                    "$nRerEngTern: engPOTENT1:", recs + nRepLEng * (s - 1), xyz);
    // Velocities are stored at the same offsets as coordinates, so the same index picks up the
    // snapshot's velocities.
    setRepLState(r, xyz, repl042.velRepLsnap + from);
  }
}

void getMinEngRepLtStep(int& nMdCycle) {
  const Text<4> cccc = cycleDigits(nMdCycle);
  const int n3 = 3 * pdbinfo3a.natom;
  for (int r = 1; r <= repl012.nRepLica; ++r) {
    const float* rec = repl044.mdEngRepLmin[r];
    // The run's lowest-energy record replaces the cycle minima that the exchange step compares.
    // Unlike getMinEngRepLTra, this function has no empty case and writes a file for every
    // replica.
    std::copy(rec + 1, rec + 1 + nRepLEng, repl043.mdEngRepL0MixMin[r] + 1);
    const float* xyz = repl044.xyzRepLmin + n3 * (r - 1);
    writeMinEngFile(r, nMdCycle, cccc, "$REMARK: MdMinEngTstep xyzRepL:   ",
                    "$nRepEngTern: engPOTENT1:", rec, xyz);
    setRepLState(r, xyz, repl044.velRepLmin + n3 * (r - 1));
  }
}

}  // namespace zx
