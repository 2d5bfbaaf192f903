// Records of replica-exchange dynamics (capacity group replicaEx): the temperature ladder and
// the run control, the replica names, units, counters and states, the snapshot stores of an
// MD cycle, the lowest-energy states, the exchange log and the generator state of the
// exchange step. No keyword sets the control values (repl012, repl002): a caller sets them.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nRepLicaMAX = 8;       // replicas
constexpr int nMdCycleMAX = 100;     // MD cycles and exchange cycles
constexpr int nMDsnapRepLMAX = 5000;  // snapshot records per replica over all MD cycles
constexpr int nRepLEng = 9;          // values of a replica energy record
constexpr int nRepLsnapXYZMX = 2400000;  // snapshot coordinates (and velocities) of one cycle
constexpr int nRepLsnapEngMX = 728;      // snapshot record values of one cycle: 80 records of 9
constexpr int nRepLstateMX = 3 * atomMAX * nRepLicaMAX;           // values of the replica states
constexpr int nRepLtraMX = nRepLEng * nRepLicaMAX * nMDsnapRepLMAX;  // mdEngRepLtra
constexpr int nRepLexchMX = 2 * nRepLicaMAX * nMdCycleMAX;        // exchange-log entries

// The replica energy record, values [1..9] at the places repLCol; energies in kcal/mol.
namespace repLCol {
enum : int {
  ePOTENT = 1,
  engPOTENT1,    // the potential energy less the deformation terms
  eGeoDef,       // bond, angle, improper
  engVDWR1,
  engHb128,
  eCOUL,
  eSolvGS,
  restraintSum,  // unweighted
  tempT0,        // temperature, K
};
}  // namespace repLCol

// Replica count and temperature ladder (K):
// tempRepL[i] = tempRepL0·(1 + dTempRepL/tempRepL0)^(i−1).
struct Repl012 {
  int nRepLica;
  float tempRepL0;
  float dTempRepL;
  float tempRepL[nRepLicaMAX + 1];
};
ZX_RECORD(Repl012, repl012);

// Run control of replica exchange (steps, cycles, counters).
struct Repl002 {
  int ntimeRepLinit;  // MD steps of the set-up run of each replica
  int ntimeRepLcyc;   // MD steps of a replica run in one MD cycle
  int nMdCycleLast;   // the MD cycle whose replica runs close the energy trajectories
  int nMdMCexCycle;   // exchange-cycle counter
  int nMDsimCycle;    // MD-cycle counter
  int nMdCycPerExch;  // MD cycles between two exchange steps
  int nSnapMixMdRun;  // snapshots of a replica run (fixed by replica 1 of the first cycle)
  int nwtraRepL;      // snapshot interval (steps) of the replica runs
};
ZX_RECORD(Repl002, repl002);

// Per replica: energy-trajectory name "eMdRepLrrrr.tra", head of the PDB names "mMdRepLrrrr",
// energy-trajectory unit 50 + r.
struct Repl000 {
  Text<60> mdEngRepLtraf[nRepLicaMAX + 1];
  Text<60> mMdRepLPDBf[nRepLicaMAX + 1];
  int kanalmdEngRepLtraf[nRepLicaMAX + 1];
};
ZX_RECORD(Repl000, repl000);

// Per replica: number of its last snapshot, snapshots stored, MD steps of its last run (the
// step offset of its next run).
struct Repl010 {
  int nRecPdbRepL[nRepLicaMAX + 1];
  int nStepTraRepL[nRepLicaMAX + 1];
  int nTimeStepRepL[nRepLicaMAX + 1];
};
ZX_RECORD(Repl010, repl010);

// Replica states: replica r holds the 3N values from (r−1)·3N + 1 (N = pdbinfo3a.natom),
// coordinates in Å, velocities in Å/ps. repl021 holds the states that an exchange step builds.
struct Repl020 {
  float xyzRepL[nRepLstateMX + 1];
  float velRepL[nRepLstateMX + 1];
};
ZX_RECORD(Repl020, repl020);

struct Repl021 {
  float xyzRepLnew[nRepLstateMX + 1];
  float velRepLnew[nRepLstateMX + 1];
};
ZX_RECORD(Repl021, repl021);

// Exchange log: for exchange cycle c and the pair whose upper replica is i, with
// base = 2·nRepLica·(c−1): base + 2i − 1 the move of the upper configuration down, base + 2i
// the move of the lower one up; the probability and the accept flag (1 = move done).
struct Repl030 {
  float expDeltaExch[nRepLexchMX + 1];
  int doRepLexch[nRepLexchMX + 1];
};
ZX_RECORD(Repl030, repl030);

// The uniform generator as the exchange step calls it: the last number and the state.
struct Randg01 {
  float randNumb;
  int randSeed;
};
ZX_RECORD(Randg01, randg01);

// Replica energy records of every snapshot of every replica run (by cycle, replica, snapshot)
// and the averaged record of each replica run (by cycle, replica), flat and 1-based.
struct Repl031 {
  float mdEngRepLtra[nRepLtraMX + 1];
  float mdEngRepLav[nRepLEng * nRepLicaMAX * nMdCycleMAX + 1];
};
ZX_RECORD(Repl031, repl031);

// Replica 1's averaged record per cycle and its snapshot records over all cycles.
struct Repl040 {
  float mdEngRepL1av[nRepLEng * nMdCycleMAX + 1];
  float mdEngRepL1tra[nRepLEng * nMDsnapRepLMAX + 1];
};
ZX_RECORD(Repl040, repl040);

// The snapshots of the current MD cycle, replica after replica: coordinates and full-step
// velocities (3N values each) and their replica energy records (9 values each).
struct Repl042 {
  float xyzRepLsnap[nRepLsnapXYZMX + 1];
  float velRepLsnap[nRepLsnapXYZMX + 1];
  float mdEngRepLsnap[nRepLsnapEngMX + 1];
};
ZX_RECORD(Repl042, repl042);

// Per replica r and term t: the minimum of term t over the replica's snapshots of the cycle
// and the snapshot number holding it (0: none).
struct Repl043 {
  float mdEngRepL0MixMin[nRepLicaMAX + 1][nRepLEng + 1];
  int iSnapMinRepLEngEterm[nRepLicaMAX + 1][nRepLEng + 1];
};
ZX_RECORD(Repl043, repl043);

// The lowest-energy state of each replica's last run: coordinates, velocities (laid out like
// repl020) and its replica energy record mdEngRepLmin[r][1..9].
struct Repl044 {
  float xyzRepLmin[nRepLstateMX + 1];
  float velRepLmin[nRepLstateMX + 1];
  float mdEngRepLmin[nRepLicaMAX + 1][nRepLEng + 1];
};
ZX_RECORD(Repl044, repl044);

// First positions of replica r's snapshots of the current cycle in xyzRepLsnap, velRepLsnap
// (txShiftRepL) and in mdEngRepLsnap (eTxShiftRepL).
struct Repl050 {
  int txShiftRepL[nRepLicaMAX + 1];
  int eTxShiftRepL[nRepLicaMAX + 1];
};
ZX_RECORD(Repl050, repl050);

}  // namespace zx
