// The replica-exchange driver and its MD cycle: every replica runs one segment at its own
// temperature from its stored state, then continues from its lowest-energy snapshot.
#include <algorithm>

#include "dynamics/sampling/mdRunRepL.h"
#include "dynamics/sampling/repLControl.h"
#include "dynamics/sampling/replicaExchange.h"
#include "records/mdDynamics.h"
#include "records/replicaEx.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

// The limits of the stores before a replica run of S snapshots in MD cycle c, eShift its place
// in mdEngRepLtra.
void checkCycleLimits(long n3, long S, int c, long eShift) {
  // The first coordinate index past the snapshots of c cycles of S snapshots each, because n3*S +
  // n3*S*(c-1) = n3*S*c. For example, n3 = 300, S = 10 and c = 3 give 9001. The run stops once
  // this passes the fixed limit.
  const long tx = n3 * S + n3 * S * (c - 1) + 1;
  if (tx > 150000000L) {
    writeLog("doMdRepLCycle:txShift Too LARGE!!", tx);
    stopFatal();
  }
  // The run writes nRepLEng*S energy values starting at eShift. The last of them must still lie
  // inside mdEngRepLtra.
  if (nRepLEng * S + eShift > nRepLtraMX) {
    writeLog("doMdRepLCycle: eShift too LARGE!:", nRepLEng * S + eShift);
    stopFatal();
  }
  if (S * c > nMDsnapRepLMAX - 1) {
    writeLog("ERROR! doMdRepLCycle: nSnapMixMdRun*nMdCycle > nMDsnapRepLMAX");
    writeLog("ERROR!: modify replicaEx !!");
    stopFatal();
  }
}

// Once replica 1 of the first cycle has fixed the snapshot count S of a run: the nRepLica
// runs of a cycle must fit the snapshot stores of repl042.
void checkSnapshotStores(long n3, long S) {
  const long nRepL = repl012.nRepLica;
  const long nEng = nRepLEng * S * nRepL, nXYZ = n3 * S * nRepL;
  // Returns when both stores fit. When both overflow, only the energy store is named in the
  // report.
  if (nEng <= nRepLsnapEngMX && nXYZ <= nRepLsnapXYZMX) return;
  const bool eng = nEng > nRepLsnapEngMX;
  const char* const store = eng ? "mdEngRepLsnap" : "xyzRepLsnap, velRepLsnap";
  const long need = eng ? nEng : nXYZ;
  const long cap = eng ? nRepLsnapEngMX : nRepLsnapXYZMX;
  writeLog("doMdRepLCycle: ERROR! snapshot store ", store, " holds", int(cap),
           " values (replicaEx); nRepLica", int(nRepL), " runs of nSnapMixMdRun", int(S),
           " snapshots need", int(need));
  writeErrorRecord(" doMdRepLCycle: snapshot store ", store, " capacity", int(cap),
                   " exceeded:", int(need), " values for", int(nRepL), " replicas of", int(S),
                   " snapshots");
  stopFatal();
}

}  // namespace

// nMdCycPerExch is fixed at 1, so each exchange cycle runs exactly one MD cycle before its
// exchange step. nMDsimCycle counts the MD cycles over the whole run.
void runMdRepLExcOpt(int& nExchCycle) {
  Repl002& c = repl002;
  c.nMdMCexCycle = 0;
  c.nMDsimCycle = 0;
  c.nMdCycPerExch = 1;
  checkRepLicaControl("runMdRepLExchOpt", nExchCycle * c.nMdCycPerExch);
  for (c.nMdMCexCycle = 1; c.nMdMCexCycle <= nExchCycle; ++c.nMdMCexCycle) {
    writeLog("* * * * * * * * * * * * * * * * * * * * ");
    writeLog("runMdRepLExchOpt: nMdMCexCycle=", c.nMdMCexCycle);
    for (int m = 1; m <= c.nMdCycPerExch; ++m) {
      c.nMDsimCycle += 1;
      doMdRepLCycle(c.nMDsimCycle);
    }
    doRepLMCexch(c.nMdMCexCycle);
  }
}

void doMdRepLCycle(int& nMdCycle) {
  requireRepLCycle("doMdRepLCycle", "MD cycle", nMdCycle);
  Repl002& c = repl002;
  Mdrungv& g = mdrungv;
  g.ntimeMX = c.ntimeRepLcyc;
  // In cycle 1, replica 1 runs with S = 0. Every offset below multiplies S by (r-1) or
  // (nMdCycle-1), and both are 0 here, so its blocks still start at index 1.
  if (nMdCycle == 1) c.nSnapMixMdRun = 0;
  g.NTV = 1;
  g.writeTraFile = 1;
  g.openTraFile = 1;
  // The trajectory file closes only after the last MD cycle.
  g.closeTraFile = nMdCycle == c.nMdCycleLast ? 1 : 0;
  const int n3 = 3 * pdbinfo3a.natom;
  const int nRepL = repl012.nRepLica;
  Repl010& cnt = repl010;
  for (int r = 1; r <= nRepL; ++r) {
    // S is read for each replica because it is set after the run of replica 1 in cycle 1.
    const int S = c.nSnapMixMdRun;
    g.nstepTotal = cnt.nTimeStepRepL[r];
    float tStart = repl012.tempRepL[r], tEnd = repl012.tempRepL[r];
    const int at = n3 * (r - 1);
    // Slot r of the stored states is copied into the 1-based MD arrays: its positions, and its
    // velocities into all three velocity arrays.
    std::copy(repl020.xyzRepL + at + 1, repl020.xyzRepL + at + 1 + n3, mdatxyz.atomXYZmd + 1);
    for (float* v : {mdatvel.atomVel, mdatvel.atomVelm, mdatvel.atomVelp})
      std::copy(repl020.velRepL + at + 1, repl020.velRepL + at + 1 + n3, v + 1);

    // The 1-based start of this replica's S snapshots in the shared snapshot stores. For example,
    // n3 = 300, S = 10 and r = 3 give 6001.
    repl050.txShiftRepL[r] = n3 * S * (r - 1) + 1;
    repl050.eTxShiftRepL[r] = nRepLEng * S * (r - 1) + 1;
    // mdEngRepLtra holds one block of nRepLEng*S*nRepL values for each cycle, and within it one
    // block of nRepLEng*S for each replica.
    const int eShift = nRepLEng * S * nRepL * (nMdCycle - 1) + nRepLEng * S * (r - 1) + 1;
    checkCycleLimits(n3, S, nMdCycle, eShift);
    // Each replica has nRepLEng average values for each cycle.
    const int avShift = nRepLEng * nRepL * (nMdCycle - 1) + nRepLEng * (r - 1);
    // Each braced group gives a store, the bound it is written against, the start of this run's
    // block and the store's name.
    MdRunRepLArgs a{
        cnt.nRecPdbRepL[r],
        cnt.nStepTraRepL[r],
        {repl031.mdEngRepLtra, nRepLtraMX, eShift, "mdEngRepLtra"},
        repl031.mdEngRepLav + avShift,
        {repl040.mdEngRepL1tra, nRepLEng * nMDsnapRepLMAX, nRepLEng * S * (nMdCycle - 1) + 1,
         "mdEngRepL1tra"},
        repl040.mdEngRepL1av + nRepLEng * (nMdCycle - 1),
        r == 1 ? 1 : 0,
        {repl042.xyzRepLsnap, nRepLsnapXYZMX, repl050.txShiftRepL[r], "xyzRepLsnap"},
        {repl042.velRepLsnap, nRepLsnapXYZMX, repl050.txShiftRepL[r], "velRepLsnap"},
        {repl042.mdEngRepLsnap, nRepLsnapEngMX, repl050.eTxShiftRepL[r], "mdEngRepLsnap"},
        repl044.xyzRepLmin + at,
        repl044.velRepLmin + at,
        repl044.mdEngRepLmin[r],
        repl000.mMdRepLPDBf[r],
        repl000.mdEngRepLtraf[r],
        repl000.kanalmdEngRepLtraf[r]};
    // tStart and tEnd are both the replica's own temperature, so the segment runs at a constant
    // temperature.
    mdRunRepL(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1,
              g.ntimeF2, g.ntimeF3, g.mdTimeStep, tStart, tEnd, g.bathMDTau, g.NTV,
              g.openTraFile, g.writeTraFile, c.nwtraRepL, g.closeTraFile, a);
    if (nMdCycle == 1) {
      // Every replica of cycle 1 assigns the snapshot count of replica 1, so S stays the same for
      // all later runs and cycles.
      c.nSnapMixMdRun = cnt.nStepTraRepL[1];
      if (r == 1) checkSnapshotStores(n3, c.nSnapMixMdRun);
    }
    // The state at the end of the run becomes the replica's state. getMinEngRepLTra then replaces
    // it with the lowest-energy snapshot wherever one exists.
    setRepLState(r, mdatxyz.atomXYZmd, mdatvel.atomVel);
    g.bathMDTemp = repl012.tempRepL[r];
    cnt.nTimeStepRepL[r] = g.nstep;
  }
  getMinEngRepLTra(nMdCycle);
}

}  // namespace zx
