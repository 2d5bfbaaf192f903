// Simulated annealing: one dynamics call per protocol stage, each with its own step count,
// end temperature, softness of the van der Waals and Coulomb kernels and hb128 class weights;
// the target temperature of a stage moves linearly from the end temperature of the stage
// before. After every stage the plain averages of its stored snapshots go to the run log.
#pragma once
#include "records/runOptions.h"

namespace zx {

constexpr float saStartTemp = 50.0f;  // K: fresh start velocities when no dynamics ran before

// Soft-core parameter of a stage of softness value v: v limited to 0..1, then
// aSC = v·0.65 + (1 − v)·0.975. The pair kernels' cores begin at aSC times the van der Waals
// minimum distance: v = 1 gives the usual cores, smaller v softer kernels, v = 0 cores that
// reach almost to the minimum.
float saSoftCore(float v);

// Runs the stages 1..nStage of table (table[s][1..nPar]: ntimeMX, tempTg, vwwSC, wfHbBB,
// wfHbSS; saprot.SAprotcol). Before: the molecule, its force field and the dynamics stages
// linked (MdStartStages, MdRunStages), the run parameters in mdrungv. With
// option_par.OPT_doZOvu on, stage 1 continues from the plain dynamics run (mdatxyz, mdatvel,
// its trajectory units still open, its bath temperature as the ramp's start); off, stage 1
// starts from pdbinfo4 with fresh velocities at 50 K and opens the trajectory units.
// After: mdatxyz, mdatvel and the snapshot store describe the last stage, mdrungv.bathMDTemp
// holds its end temperature, vdwparsc.aSC and fEngWF(10), (11) its values; engtra03 holds
// the plain means of its snapshots (spreads 0). The trajectory units stay open.
// More protocol stages (saprot.nSAstep) than nSAstepMAX stop the run: "ERROR!!: nSAstep .gt.
// nSAstepMAX!!" on the run log, a status and an "Error:" record.
void checkSAstageCount();

void simAnnealing(int nStage, int nPar, const float (*table)[nSAparMX + 1]);

}  // namespace zx
