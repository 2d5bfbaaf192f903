// runLigDock01: the ligand orientation scan, its orientations and the placed pose.
#include "dynamics/sampling/ligDock.h"

#include "dynamics/md/mdOutput.h"
#include "dynamics/sampling/simAnnealing.h"
#include "math/molrotate.h"
#include "records/ligInfo.h"
#include "records/mdDynamics.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/units.h"

namespace zx {
namespace {

const float pi = 3.1415927f;
const float pairTet[6][2] = {{0.0f, 0.0f},      {pi / 2.0f, 0.0f},        {pi / 2.0f, pi / 2.0f},
                             {pi / 2.0f, pi},   {pi / 2.0f, 3.0f * pi / 2.0f}, {pi, 0.0f}};
const float turnTet[4] = {0.0f, pi / 2.0f, pi, 3.0f * pi / 2.0f};

// The result file is opened once with "replace" and stays open across all 24 orientations.
const char* const resultFile = "voVOLigOrEng.res";
const char* const poseBaseName = "voVOLigOr.pdb";
constexpr int resultUnit = 45;
// Each atom record holds the serial, the name, residue, chain, residue number, x, y, z with three
// decimals, and the charge.
const char* const fmtPoseAtom = "(A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3,7X,F8.5)";

// Writes the pose to the run output, mapping each ligand index m to its global atom a through
// atomInLigList for names and numbers.
void logPose(int nOrient, int i, int k, const float* tet) {
  writeLog("runLigDock01: ligStartXYZ: nOrient:", nOrient);
  writeLog("              ixz,iz2:", i, k, " tet(1,2,3):", tet[1], tet[2], tet[3]);
  for (int m = 1; m <= liginfo03.nAtomInLig; ++m) {
    const int a = liginfo03.atomInLigList[m];
    const float* x = at3(ligxyz.atomLigXYZ, m);
    writeFmt(kanal00.kanalRunOut, fmtPoseAtom, "ATOM  ", pdbinfo3a.atomNumb[a],
             pdbinfo2.atomName[a], pdbinfo2.resName[a], pdbinfo2.atomChain[a],
             pdbinfo3a.resNumb[a], x[1], x[2], x[3], pdbinfo3a.atomCharge[a]);
  }
}

// Each block is flushed, so the results of finished orientations are already on file if a later
// orientation stops the run.
void writeResultBlock(int nOrient) {
  writeFmt(resultUnit, "(a22,i4)", "$ENELIG: nOrient:", nOrient);
  writeLigLines(resultUnit, false);
  writeFmt(resultUnit, "(a7)", "ENDLIG ");
  flushUnit(resultUnit);
}

}  // namespace

void ligDockAngles(int nOrient, float* tet) {
  // nOrient must be 1..24. For example, nOrient = 7 gives i = 1 and k = 2, so tet = (π/2, 0, π).
  const int i = (nOrient - 1) / 4, k = (nOrient - 1) % 4;
  tet[1] = pairTet[i][0];
  tet[2] = pairTet[i][1];
  tet[3] = turnTet[k];
}

void placeLigandPose(const float* tet, const float* ligPoint) {
  const int n = liginfo03.nAtomInLig;
  // The rotation always starts from atomLigXYZ0c, so poses never build on one another.
  rotateMolZXZ(n, ligxyz.atomLigXYZ0c, tet, ligPoint, ligxyz.atomLigXYZ);
  const bool dynamicsGoOn = option_par.OPT_doZOvu == 1;
  for (int m = 1; m <= n; ++m) {
    const int a = liginfo03.atomInLigList[m];
    for (int c = 1; c <= 3; ++c) {
      // The working coordinates pdbinfo4 always receive the pose; mdatxyz receives it only when
      // the dynamics go on.
      at3(pdbinfo4.atomXYZ, a)[c] = at3(ligxyz.atomLigXYZ, m)[c];
      if (dynamicsGoOn) at3(mdatxyz.atomXYZmd, a)[c] = at3(ligxyz.atomLigXYZ, m)[c];
    }
  }
}

void runLigDock01(const float* ligPoint) {
  openUnit(resultUnit, resultFile, "replace");
  int nOrient = 0;
  // i and k are passed only to the log; the angles come from nOrient = 4(i − 1) + k.
  for (int i = 1; i <= 6; ++i)
    for (int k = 1; k <= 4; ++k) {
      ++nOrient;
      float tet[4];
      ligDockAngles(nOrient, tet);
      placeLigandPose(tet, ligPoint);
      logPose(nOrient, i, k, tet);
      // The stage count is checked before every annealing, so a protocol with too many stages
      // stops the run at the first orientation.
      checkSAstageCount();
      simAnnealing(saprot.nSAstep, saprot.nSAparMX, saprot.SAprotcol);
      Text<60> name = poseBaseName;
      // wrLigEngXyz adds the orientation number to the base name.
      wrLigEngXyz(name, nOrient);
      writeResultBlock(nOrient);
    }
}

}  // namespace zx
