// ZephALIX_main: the fixed run sequence of the program. Stages of the later subsystems are
// called here as they are built; the marked places name the routine that goes there.
#include "run/mainProgram.h"

#include "dynamics/minimiser/flatcherOptim.h"
#include "dynamics/analysis/freeEnergyTable.h"
#include "energy/engOptFunct.h"
#include "energy/forceReports.h"
#include "dynamics/md/initMDStart.h"
#include "dynamics/md/mdCapacity.h"
#include "dynamics/sampling/stageCapacities.h"
#include "pairlist/pairListCapacity.h"
#include "dynamics/md/mdOutputTail.h"
#include "dynamics/md/mdRun.h"
#include "dynamics/md/mdSystemStages.h"
#include "dynamics/analysis/modeAnalysis.h"
#include "dynamics/md/resultChecks.h"
#include "dynamics/sampling/simAnnealing.h"
#include "dynamics/integrator/rigidBody.h"
#include "math/molrotate.h"
#include "math/simdSet.h"
#include "model/topology/bondedLists.h"
#include "model/topology/initMolecTopSeq01.h"
#include "model/forcefield/initFFieldParam.h"
#include "model/definitions/ligandSet.h"
#include "model/definitions/loopSets.h"
#include "model/definitions/restraintDefs.h"
#include "records/energyTotals.h"
#include "records/mdDynamics.h"
#include "records/ligInfo.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/argLine.h"
#include "run/inputPar.h"
#include "run/program.h"
#include "run/restraintSetup.h"
#include "run/runFiles.h"
#include "run/runSummary.h"
#include "records/runClock.h"
#include "solvation/solvGSParam.h"
#include "solvation/bornRadius.h"
#include "solvation/bornSelfEnergy.h"
#include "solvation/ionShell.h"
#include "solvation/waterShell.h"
#include "solvation/writeDotSAS.h"
#include "solvation/hydrophobicSAS.h"
#include "solvation/writeWatBridges.h"
#include "energy/waterBridgeTerm.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// The output tail of the energy, minimisation and dynamics stages: the solvation files.
void outputTail() {
  if (option_par.OPT_SolvWbrg == 1) writewBrgWmoLXYZ();
  if (sasdat07.writeSASxyz != 0) writeDotSASXYZ(1);
}

}  // namespace

// Step 21 up to annealing: the dynamics start, one dynamics call with the run parameters,
// the output tail (the final structure into the working set, its H-bond table).
void runDynamicsStage() {
  if (option_par.OPT_mdRestart == 1) {
    const char* const stars = "********************************************";
    writeLog(stars);
    writeLog("MD RESTART: from ", filedat03.mdRestXYZVfile.trimmed(), " !");
    writeLog(stars);
  }
  linkDynamicsDefaults();
  initMDStart(enforceft.tempT0);
  writeStatus(status02.statusIncMD, " start molDyn run ...");
  if (option_par.OPT_RigidBodyMd == 1) initRigBodyMDStart();
  Mdrungv& g = mdrungv;
  mdRun(g.ntimeMX, g.nstepTotal, g.nstep, g.updateR1PL, g.updateR2PL, g.ntimeF1, g.ntimeF2,
        g.ntimeF3, g.mdTimeStep, enforceft.tempT0, g.bathMDTemp, g.bathMDTau, g.NTV,
        g.openTraFile, g.writeTraFile, g.nwtra, g.closeTraFile);
  mdOutputTail();
  outputTail();
  writeStatus(1, " eqvilibration zOvu is done ...");
}

void ZephALIX_main() {
  const OptionPar& o = option_par;

  // 1-3: units, the kernels' instruction set, command line and run log, status records,
  // parameter file.
  startRunClock();
  setFatalStopReport(nullptr);  // the outputs are known once the parameter file is read
  initUnitTable();
  checkSimdRequest();
  getArgLine();
  initStatusRecords();
  writeStatusFirst();
  writeLog("ZephALIX (by Qorvandelmire): START: ");
  writeLog("");
  inputMDSApar();
  setFatalStopReport(reportOutputsAtFatalStop);

  // 4-7: molecule, first topology, moving atoms.
  initMolecTopSeq01();
  writeStatus(status02.statusIncTopo, " made molec topology ...");
  initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, pdbinfo5.atomXYZstart);
  initLoopMoveAtList(loopinfo.nMoveLoop, loopinfo.moveLoopList, option_par);
  restr1rhw02.nRestr1RHWSegMAX = nRestrSegMAX;
  readRestr1ResHW(0, restr1rhw00.harmRes1RsFile, restr1rhw02.nRestr1RHWSegMAX,
                  restr1rhw02.nRestr1RHWSeg, restr1rhw01.resEndRestr1RHW);

  // 8-12: solvent shells, bonded lists, bridging waters, generalized Born.
  if (o.OPT_coIonShell == 1) {
    writeStatus(1, " made Ion solvation shell ..");
    ionShellSAS03(pdbinfo4.atomXYZ);
  }
  if (o.OPT_SolvateExWat == 1) {
    writeLog("DO solvateMoL01 :");
    writeStatus(1, " start Water solvation shell ..");
    solvateMoL01();
    writeStatus(status02.statusIncSolv - 1, " Water solvation shell is done ...");
  }
  initMolecTopSeq02();
  writeStatus(status02.statusIncTopo, " made solvated molec topology ..");
  if (o.OPT_SolvWbrg == 1) {
    writeLog("DO solvateMoL03 :");
    placeWatBridges(pdbinfo4.atomXYZ, enforcefwbrg01.eSolvWbr, enforcefwbrg01.watBrgForce);
    writeLog("DONE solvateMoL03 :");
    getHPolvForceSAS03(pdbinfo4.atomXYZ, enforcehpsol01.eSolvCav, enforcehpsol01.hpSoLEForce);
    writewBrgWmoLXYZ();
    if (sasdat07.writeSASxyz != 0) writeDotSASXYZ(0);
    writeStatus(status02.statusIncSolv, " WatBridges is done ...");
  }
  if (o.OPT_SolvGBorn == 1) {
    initBornRadSAS(pdbinfo4.atomXYZ);
    getBornPolzEforce(pdbinfo4.atomXYZ, enforcegb01.eSolvGBp, enforcegb01.eSolvGBpAt,
                      enforcegb01.bornPolzForceAt);
    writeStatus(status02.statusIncSolv, " init GenBorn solvation model ..");
  }

  // 13-14: ligand, force-field parameters.
  liginfo03.nAtomInLig = 0;
  lignbondvl.ncallNBPLLig = 0;
  if (o.OPT_LigRes == 1) {
    readLigInf(liginfo01.ligFile, nLigMAX, liginfo03.nLig, liginfo03.resEndLig);
    initLigAtList();
    initLigFlag1234();
    if (o.OPT_WRmolAtIntLig == 1) wrAtXYZinLigLoc();
  }
  initFFieldParam();
  writeStatus(status02.statusIncFF, " init ForceField parameters ..");
  pairlvdw.vListHb128Pairs = 1;  // the hb128 triplet search is this run's one reader of the V list

  // 15: restraint definitions.
  defineRestraints();

  // 16-17: rigid bodies, Gaussian-shell solvation.
  defineRigidBodies();
  if (o.OPT_SolvGS == 1) {
    initSolvatGSmod();
    writeStatus(status02.statusIncSolv, " init Gauss Shell solvation model ..");
  }

  // Every capacity the molecule and the settings decide for the later stages, checked before
  // the first energy evaluation rather than after hours of dynamics.
  checkPairListCapacities();
  checkDynamicsCapacities();

  // 18: single energy of the start structure.
  if (o.OPT_engCalc == 1 && o.OPT_mdRestart == 0) {
    enforcewf.fcall = 0;
    pairlvdw.ncallNBPL = 0;
    initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, pdbinfoopt.atomXYZopt);
    writeLog("engCalculation: OPT_engCalc: Starts:");
    float fStart = 0.0f;  // the objective, ePOTENT + eGeoRst; ePOTENT keeps its own terms
    engOptFunct(moveatom2.moveAtomXYZ, fStart, enforceft.atomForceTot, 1, 1);
    checkEnergyTerms("energy of the start structure", 0);
    runclock01.singleDone = 1;
    runclock01.eSingle = enforceft.ePOTENT;
    writeStatus(1, " initialXYZ energy calculation done ...");
    initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, mdatxyz.atomXYZmd);
    printHb128EngForces();
    outputTail();
  }

  // 19: minimisation.
  if (o.OPT_engOptim == 1 && o.OPT_mdRestart == 0) {
    enforcewf.fcall = 0;
    pairlvdw.ncallNBPL = 0;
    initSwap01(pdbinfo3a.natom, pdbinfo4.atomXYZ, pdbinfoopt.atomXYZopt);
    writeLog("flatcher_Optim: Starts: nOptIterMax:", engopt1.nOptIterMax);
    writeStatus(1, " start energyOptimization ...");
    engopt2.nOptXYZ = 3 * moveatom.nmoveatom;
    // The minimiser applies no constraints, so every bond keeps its term here whatever SHAKE
    // mode the dynamics uses: without it the hydrogens would fall onto their heavy atoms.
    const int shakeOfDynamics = shake01.shake;
    shake01.shake = 0;
    flatcher_Optim(engopt2.nOptXYZ, moveatom2.moveAtomXYZ, engopt1.optTol, engopt1.nOptIterMax,
                   engopt1.engPotMin);
    shake01.shake = shakeOfDynamics;
    runclock01.optimDone = 1;
    runclock01.eOptim = enforceft.ePOTENT;  // of the last evaluation, at the minimum
    initSwap01(moveatom.nmoveatom, moveatom2.moveAtomXYZ, engopt2.optXYZ);
    initSwap01(pdbinfo3a.natom, pdbinfoopt.atomXYZopt, pdbinfo4.atomXYZ);
    initSwap01(pdbinfo3a.natom, pdbinfoopt.atomXYZopt, mdatxyz.atomXYZmd);
    printHb128EngForces();
    writeStatus(1, " energyOpimization is done ...");
    outputTail();
    writeLog("engOptimization Final: engPotMin:", engopt1.engPotMin);
  }

  // 20: dynamics call flags.
  filedat10.nRecPdb = 0;
  mdrungv.nstepTotal = 0;
  mdrungv.nstep = 0;
  mdrungv.openTraFile = 1;
  mdrungv.writeTraFile = 1;
  mdrungv.closeTraFile = 0;

  // 21: dynamics, then annealing.
  if (o.OPT_doZOvu == 1) {
    linkSystemForceStages();
    runDynamicsStage();
    if (o.OPT_VOVO == 1) {
      checkSAstageCount();
      simAnnealing(saprot.nSAstep, saprot.nSAparMX, saprot.SAprotcol);
      writeStatus(1, " simulated annealing is done ...");
    }
    mdOutputTail();
    outputTail();
  }

  // 22: essential-mode analysis and free-energy table.
  if (o.OPT_EssModeAnalys == 1) {
    writeLog("start Essential mdModeAnalys01");
    mdModeAnalys01();
    writeLog("END mdModeAnalys01");
    if (o.OPT_FreeEnergy == 1) mdFreeEnergy01();
  }

  // 23: the end of the run.
  // What the run did on standard output, the closing status record, then the count of the
  // warnings, which went to the run log only.
  writeLog(" zephALIX is successivelly finished !");
  writeClosingSummary();
  writeStatus(1, " zephALIX is successivelly finished !");
  writeWarningCount();
  stopRun();
}

}  // namespace zx
