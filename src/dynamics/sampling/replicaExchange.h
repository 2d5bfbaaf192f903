// Replica-exchange dynamics, as entry points of the library: the program's run sequence calls
// none of them and no keyword of the parameter file sets their control values.
//
// A replica-exchange job, in this order:
//  1. The set-up of a dynamics run: the molecule, its topology and force field, the moving
//     atoms, the run parameters of mdrungv (time step, levels, pair-list intervals, bathMDTau)
//     and the output names of filedat06, as the program's run sequence leaves them before its
//     dynamics stage; the run log open on kanal00.kanalRunOut; the force stages of dynamics
//     linked (linkSystemForceStages).
//  2. The dynamics start: initMDStart(T) (or a restart from a final file).
//  3. The control values, set by the caller:
//       repl012.nRepLica       replicas, 1 to 8;
//       repl012.tempRepL0      lowest temperature of the ladder (K), > 0;
//       repl012.dTempRepL      temperature increment (K), > 0: the ladder is
//                              tempRepL[i] = tempRepL0·(1 + dTempRepL/tempRepL0)^(i−1);
//       repl002.ntimeRepLinit  MD steps of the set-up run of each replica;
//       repl002.ntimeRepLcyc   MD steps of a replica run in each MD cycle;
//       repl002.nMdCycleLast   the MD cycle whose runs close the energy trajectories;
//       repl002.nwtraRepL      snapshot interval (steps) of the replica runs.
//  4. initRepLicaSet(): the ladder, one set-up run per replica, the replica states and files.
//  5. runMdRepLExcOpt(nExchCycle): nExchCycle exchange cycles, each one MD cycle
//     (doMdRepLCycle) and one exchange step (doRepLMCexch).
//
// Files, in the working folder: per replica r (rrrr its four digits) the start file
// mMdRepLrrrr.0000.pdb, the energy trajectory eMdRepLrrrr.tra (unit 50 + r) and per MD cycle c
// the lowest-energy snapshot mMdRepLrrrr.eMin.cccc.pdb (unit 61); for replica 1 per MD cycle
// the final file with velocities, readable as a restart file: filedat06.pdbFinFile less its
// last four characters + ".0001." + the replica's last snapshot number + ".pdb" (unit 43).
// The exchange log is repl030; the run log traces every step.
//
// The exchange rule: the pairs of neighbouring slots, from the top of the ladder down, each
// make two separate Metropolis moves, a copy of the upper configuration down and one of the
// lower up, on the lowest engPOTENT1 of each replica's snapshots of the cycle, corrected by
// 0.00075 kcal/(mol·K) per atom for the temperature difference; an accepted move copies the
// configuration with its velocities scaled to the new temperature. Both moves accepted is a
// swap; one accepted leaves the configuration in both slots. This is not textbook replica
// exchange: it does not sample the canonical ensembles of the ladder.
#pragma once

namespace zx {

// The check at the start of the set-up and of the exchange driver (routine names the caller
// in the messages): 1 <= nRepLica <= 8, tempRepL0 > 0, dTempRepL > 0 (a negative increment
// inverts the acceptance), at most 100 MD cycles (nMdCycles), rigid bodies off (the replica
// runs make no rigid-body step) and a final-file name filedat06.pdbFinFile of at least four
// characters. A failure writes the log and "Error:"
// records naming the value and its limit, then the run stops.
void checkRepLicaControl(const char* routine, int nMdCycles);

// The seed of the exchange step's generator: the product ntimeRepLinit·3·natom·nRepLica made
// in 64 bits and brought into the generator's range, |p| mod 10^8. (The generator reads only
// the seed of its first call of the run: after a start with velocities it keeps 1007's.)
int repLicaSeed(int ntimeRepLinit, int natom, int nRepLica);

// The replica set-up, after the dynamics start: the ladder (all eight slots), the counters
// and exchange log cleared, the generator of the exchange step seeded (repLicaSeed), then
// per replica one mdRun call of ntimeRepLinit steps at tempRepL[r] from the state the previous
// call left (no trajectory records), its state into repl020, its names and unit into repl000
// and its start file.
void initRepLicaSet();

// The replica-exchange driver: checkRepLicaControl, then nExchCycle exchange cycles of one MD
// cycle and one exchange step (counters repl002.nMdMCexCycle, nMDsimCycle).
void runMdRepLExcOpt(int& nExchCycle);

// MD cycle nMdCycle (1..100): every replica runs ntimeRepLcyc steps at its temperature from
// its stored state (mdRunRepL), its final state is stored, then getMinEngRepLTra. After
// replica 1 of the first cycle has fixed the snapshot count S of a run, nRepLica runs of S
// snapshots must fit the snapshot stores of a cycle (728 record values, 2 400 000 coordinate
// values), else the run stops naming the capacity.
void doMdRepLCycle(int& nMdCycle);

// Exchange step of exchange cycle nMCexCycle (1..100) on the states of repl020 and the
// cycle's minima of repl043 (the rule above); the probabilities and decisions into repl030.
// Draws one uniform number (randg01) for each move whose probability is below 1.
void doRepLMCexch(int& nMCexCycle);

// After an MD cycle: per replica the minimum of each term of the replica energy record over
// its snapshots of the cycle (repl043); the snapshot of lowest engPOTENT1 is written to
// mMdRepLrrrr.eMin.cccc.pdb and becomes the replica's state. A replica with no snapshot keeps
// its state ("WARNING!" on the run log, no file).
void getMinEngRepLTra(int& nMdCycle);

// The same from the lowest-energy state of each replica's last run (repl044).
void getMinEngRepLtStep(int& nMdCycle);

}  // namespace zx
