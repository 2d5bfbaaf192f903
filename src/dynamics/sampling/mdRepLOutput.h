// Records and files of replica-exchange dynamics: the energy record of a replica trajectory,
// the final file of replica 1 (readable as a restart file) and the start file of a replica.
#pragma once
#include <string>

#include "dynamics/md/mdOutput.h"

namespace zx {

// The energy record of an output step on unit: "$ENERGY:", the step line, 21 energy lines
// (eSolvGS as the solvation energy), "$END".
void writeRepLEngRecord(int unit, int nstepGlobal, const MdOutValues& v);

// The name of replica 1's final file for snapshot number nRec: the trimmed
// filedat06.pdbFinFile less its last four characters, ".0001.", four digits, ".pdb" (at most
// 60 characters). A pdbFinFile shorter than four characters is refused: routine's log and
// "Error:" records, then the run stops.
std::string repLFinalFileName(int nRec, const char* routine);

// Replica 1's final file: its header (nstepTotal and the snapshot number nRec), 20 energy
// lines, the averages over the nSnap snapshots of the call, the ligand block with
// v.ligSelFlag, the atoms with their half-step velocities atomVelm, as in the final file of
// mdRun, so that a restart from it continues the replica's run.
void writeRepLFinalFile(int ntimeMX, int nstep, int nstepTotal, int nRec, int nSnap,
                        const MdOutValues& v);

// The start file of a replica (name as given) on kanal05.kanalPDBtra: the time and steps of
// the last dynamics call (mdrungv), its bath temperature, 19 energy lines, the ligand block
// when ligflag01.ligSelFlag is 1, the atoms at atomXYZmd with their charges.
void writeRepLStartFile(const std::string& name);

}  // namespace zx
