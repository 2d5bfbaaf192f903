// The ligand orientation scan: the ligand placed with its centre at a point in 24
// orientations (six directions of its x axis times four quarter turns about z), the system
// annealed once per orientation by the protocol, and the ligand's energy terms and final pose
// of every orientation recorded. The main run does not call it.
#pragma once

namespace zx {

constexpr int nLigOrientMAX = 24;

// The angles tet[1..3] (radians) of orientation nOrient = 4·(i − 1) + k: pair i = 1..6 of
// (tet1, tet2) = (0, 0), (π/2, 0), (π/2, π/2), (π/2, π), (π/2, 3π/2), (π, 0), quarter turn
// k = 1..4 of tet3 = 0, π/2, π, 3π/2. The rotation Rz(tet3)·Rx(tet2)·Rz(tet1) of
// rotateMolZXZ turns the ligand's x axis into +x, +y, +z, −y, −z, −x for the six pairs.
void ligDockAngles(int nOrient, float* tet);

// The start pose (ligxyz.atomLigXYZ0c) turned by tet about its centre, the centre at
// ligPoint[1..3] (Å): into ligxyz.atomLigXYZ and the working coordinates pdbinfo4 of the
// ligand atoms; when the annealing goes on from the dynamics coordinates
// (option_par.OPT_doZOvu = 1), into mdatxyz as well, so that the pose enters the dynamics.
void placeLigandPose(const float* tet, const float* ligPoint);

// The scan with the ligand's centre at ligPoint[1..3] (Å). For each orientation 1..24 in turn:
// the pose placed (placeLigandPose, from the same start pose every time) and logged, the
// annealing protocol run (simAnnealing; more than nSAstepMAX stages stop the run), the pose
// file "voVOLigOr<nnnn>.pdb" written (wrLigEngXyz: the ligand energies of mdlig01 and the
// atoms of the ligand's residue name at mdatxyz), and a block of 15 records on the result
// file "voVOLigOrEng.res": "$ENELIG: nOrient:", the 13 ligand energies of the last output
// step of the last stage, "ENDLIG ". The result file stays open (unit 45) to the end of the
// run; it is flushed after every block.
//
// Set up before it:
// - the molecule, its topology, the moving atoms and the force field, as the main program
//   builds them up to the force-field parameters (initMolecTopSeq01, initLoopMoveAtList,
//   initMolecTopSeq02, initFFieldParam);
// - the ligand set (readLigInf, initLigAtList, initLigFlag1234) with option_par.OPT_LigRes = 1,
//   so that the dynamics' output steps run the ligand pass whose energies are recorded;
// - the annealing protocol in saprot (readSAprotocol, keyword "VOVO");
// - the dynamics records: the run parameters in mdrungv and the output names of filedat06
//   (inputMDSApar sets both), and the dynamics stages linked (linkSystemForceStages).
//   With option_par.OPT_doZOvu = 0 every orientation starts afresh at 50 K from pdbinfo4
//   (the annealing's fresh start, which also opens the trajectories; option_par.OPT_mdRestart
//   must be 0, or that start reads the restart file); with OPT_doZOvu = 1 a dynamics run
//   before (initMDStart, mdRun) with its trajectories open, and every orientation goes on
//   from the dynamics coordinates and velocities of the one before.
void runLigDock01(const float* ligPoint);

}  // namespace zx
