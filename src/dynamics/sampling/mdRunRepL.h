// The replica-exchange dynamics driver: one dynamics segment of one replica, on the step loop
// of mdRun with the replica's slow level (Gaussian shell and compactness wall only), its
// energy totals (the torsions apart from eGeoDef, engPOTENT1 = ePOTENT − eGeoDef), its own
// energy trajectory and in-memory result stores: a replica energy record per snapshot (see
// records/replicaEx.h), the snapshot coordinates and velocities, the run's averages and the
// lowest-energy state met during the run. Only replica 1 (first = 1) writes a final file.
#pragma once
#include "records/record.h"

namespace zx {

// A place in a store of replicaEx: this run writes store[place], store[place + 1], ... and
// no further than store[size].
struct RepLStore {
  float* store = nullptr;  // the store, 1-based: store[1..size]
  int size = 0;
  int place = 1;
  const char* name = "";  // the store's name for the messages
  float* at() const { return store + place - 1; }  // at()[1] is store[place]
};

// Arguments 18 to 33 of the driver: the replica's counters, the places of its results, its
// names and unit (the replica cycle passes those of repl010, repl031, repl040, repl042,
// repl044 and repl000 for replica r).
struct MdRunRepLArgs {
  int& nRecPdbRepL;   // the replica's snapshot counter, raised by 1 per output step
  int& nStepTraRepL;  // its stored-snapshot count, raised by 1 per output step
  RepLStore engTra;   // the run's snapshot records (mdEngRepLtra), 9 per snapshot
  float* engAv;       // the run's averaged record (mdEngRepLav), engAv[1..9]
  RepLStore eng1Tra;  // the same as engTra for replica 1 (mdEngRepL1tra), only with first = 1
  float* eng1Av;      // the same as engAv for replica 1 (mdEngRepL1av), only with first = 1
  int first;          // 1 for replica 1, else 0
  RepLStore xyzSnap;  // snapshot coordinates (xyzRepLsnap), 3N per snapshot
  RepLStore velSnap;  // snapshot full-step velocities (velRepLsnap), 3N per snapshot
  RepLStore engSnap;  // snapshot records (mdEngRepLsnap), 9 per snapshot
  float* xyzMin;      // coordinates of the lowest-energy state, xyzMin[1..3N] (xyzRepLmin)
  float* velMin;      // its full-step velocities, velMin[1..3N] (velRepLmin)
  float* engMin;      // its replica energy record, engMin[1..9] (mdEngRepLmin)
  const Text<60>& pdbHead;     // head of the replica's file names (mMdRepLPDBf)
  const Text<60>& engTraFile;  // the replica's energy-trajectory file (mdEngRepLtraf)
  int engTraUnit;              // its unit (kanalmdEngRepLtraf); kanal05.kanalEngtra is set to it
};

// One replica segment with the seventeen arguments of mdRun (nwtra is repl002.nwtraRepL in the
// replica cycle) and a. Before the first step a run whose output steps would not fit one of
// its stores from its place is refused (the run stops, naming the store). With openTraFile = 1
// the replica's energy trajectory is opened, or continued when its unit is still open on it;
// reopened after the last MD cycle (repl002.nMdCycleLast) closed it, it is appended to with a
// "WARNING!". closeTraFile = 1 closes it. Replica 1 writes its final file, the trimmed
// filedat06.pdbFinFile less its last four characters + ".0001." + the four digits of
// nRecPdbRepL + ".pdb", on unit 43 (kanal05.kanalPDBfin), a restart file like mdRun's (the
// half-step velocities atomVelm); a pdbFinFile shorter than four characters stops the run.
void mdRunRepL(int& ntimeMX, int& nstepTotal, int& nstep, int& updateR1PL, int& updateR2PL,
               int& ntimeF1, int& ntimeF2, int& ntimeF3, float& mdTimeStep, float& tempStart,
               float& tempEnd, float& bathMDTau, int& NTV, int& openTraFile, int& writeTraFile,
               int& nwtra, int& closeTraFile, MdRunRepLArgs& a);

}  // namespace zx
