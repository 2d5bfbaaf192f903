// Records of the run configuration: option switches, file names and run parameters, set from
// the command line and the keyword parameter file, and the annealing protocol.
#pragma once
#include "records/engopt.h"  // engopt1, engopt2: the minimiser controls set here
#include "records/pathName.h"
#include "records/record.h"

namespace zx {

constexpr int nSAstepMAX = 50;  // annealing stages
constexpr int nSAparMX = 5;     // values per annealing stage

// Run switches: 1 on, 0 off.
struct OptionPar {
  int OPT_LoopMD, OPT_LoopMDcopy, OPT_SolvGS, OPT_VOVO, OPT_AddLoop, OPT_fullProtMD, OPT_Hread,
      OPT_engOptim, OPT_resSeqInp, OPT_pdbInp, OPT_harmAt1PosRst, OPT_HW1MolPosRst,
      OPT_harmRes1PosRst, OPT_engCalc, OPT_doZOvu, OPT_LigRes, OPT_restrDistA2, OPT_CompactForce,
      OPT_WRmolAtIntLig, OPT_mdRestart, OPT_mdXYZtra, OPT_hBond128, OPT_RigidBodyMd,
      OPT_RigidBodyCADist, OPT_SolvateExWat, OPT_coIonShell, OPT_SolvWbrg, OPT_zeroRot,
      OPT_SolvGBorn, OPT_SolvSAShp, OPT_SolvWbrgCopy, OPT_targAtPos, OPT_EssModeAnalys,
      OPT_FreeEnergy;
};
ZX_RECORD(OptionPar, option_par);

struct OptionPar2 {
  int OPT_shake;  // 0 none, 1 bonds with hydrogen, larger all bonds
  int doLigDock;
};
ZX_RECORD(OptionPar2, option_par2);

struct OptionPar3 {
  int OPT_HreadCopy;
  int OPT_SolvateExWatCopy;
};
ZX_RECORD(OptionPar3, option_par3);

// Data home directory: the value of ZEPHALIXHOME and its length before the first blank.
struct Filedat00 {
  PathName HOMEQZ_dir;
  int ndirlett;
};
ZX_RECORD(Filedat00, filedat00);

// The data files, named from the home directory unless a keyword names them; the
// residue-sequence file is the user's.
struct Filedat01 {
  PathName ffAtomTypeFile, ffParFile;
  Text<80> resSeqFile;
  PathName pdbAmbZmFile, hInfoFile, fileWATBOX0;
};
ZX_RECORD(Filedat01, filedat01);

struct Filedat02 {
  Text<80> inPDB;
};
ZX_RECORD(Filedat02, filedat02);

struct Filedat03 {
  Text<80> mdRestXYZVfile;
};
ZX_RECORD(Filedat03, filedat03);

struct Filedat04 {
  Text<80> inProtcol, moveRes, saProtocol;
};
ZX_RECORD(Filedat04, filedat04);

struct Filedat05 {
  Text<80> inRestrainA1, inRestrainA2;
};
ZX_RECORD(Filedat05, filedat05);

struct Filedat06 {
  Text<80> xyzTraFile, engTraFile, pdbResFile, pdbFinFile, pdbOptimFile;
};
ZX_RECORD(Filedat06, filedat06);

// Molecule name, the prefix of output file names, and its length before the first blank.
struct Filedat08 {
  Text<80> molName;
  int nMolNameLett;
};
ZX_RECORD(Filedat08, filedat08);

// The solvent-shell files and the free-energy table, named by their writers.
struct Filedat09 {
  Text<60> watShellPDBFile, coIonShellPDBFile, engTableFile;
};
ZX_RECORD(Filedat09, filedat09);

struct Filedat10 {
  int nRecPdb;  // number of the last numbered snapshot file written
};
ZX_RECORD(Filedat10, filedat10);

struct Outfile01 {
  Text<80> runOutFile, errorFile;
};
ZX_RECORD(Outfile01, outfile01);

struct Pdbinfo1 {
  Text<80> pdbFile;
};
ZX_RECORD(Pdbinfo1, pdbinfo1);

struct Liginfo01 {
  Text<60> ligFile;
};
ZX_RECORD(Liginfo01, liginfo01);

struct Liginfo02 {
  float rLigLoc;  // Å
  Text<60> ligLocPDBFile;
};
ZX_RECORD(Liginfo02, liginfo02);

struct Restr1inf00 {
  Text<60> restr1File;
};
ZX_RECORD(Restr1inf00, restr1inf00);

struct Restr1hw00 {
  Text<60> harmMol1RsFile;
};
ZX_RECORD(Restr1hw00, restr1hw00);

struct Restr1rhw00 {
  Text<60> harmRes1RsFile;
};
ZX_RECORD(Restr1rhw00, restr1rhw00);

struct Restrdista20 {
  Text<60> restrA2File;
};
ZX_RECORD(Restrdista20, restrdista20);

struct Rigbodyd00 {
  Text<80> rgbFile;
};
ZX_RECORD(Rigbodyd00, rigbodyd00);

struct Rigbody011 {
  float cAcARigBodyHK;
};
ZX_RECORD(Rigbody011, rigbody011);

struct Solvbox01 {
  float dSHELL;  // water-shell thickness, Å
};
ZX_RECORD(Solvbox01, solvbox01);

struct Solvatgs02 {
  PathName solvAtmTypeFile, solvAtmDatFile;
};
ZX_RECORD(Solvatgs02, solvatgs02);

struct Solvatgs03 {
  float atomHydPhSolv;
  int ihydrPhSolv;
};
ZX_RECORD(Solvatgs03, solvatgs03);

struct Sasdat07 {
  Text<60> dotSASXYZFile;
  int writeSASxyz;
};
ZX_RECORD(Sasdat07, sasdat07);

struct Solwbrg05 {
  Text<60> wBrgXYZFile;
};
ZX_RECORD(Solwbrg05, solwbrg05);

struct Mdrungv {
  float bathMDTau;   // ps
  float bathMDTemp;  // K
  int nstep, nstepTotal, ntimeMX, updateR1PL, updateR2PL, ntimeF1, ntimeF2, ntimeF3;
  float mdTimeStep;  // ps
  int NTV, openTraFile, writeTraFile, closeTraFile, nwtra;
};
ZX_RECORD(Mdrungv, mdrungv);

// Compactness restraint parameters.
struct Compef01 {
  float aa, del1, bb, del2;
};
ZX_RECORD(Compef01, compef01);

struct Coulpar01 {
  float epsConstR;
  int coulEnVar;  // electrostatics model
  float epsIN, epsSOL;
};
ZX_RECORD(Coulpar01, coulpar01);

struct Coulpar03 {
  float qPhosphSc;
  int OPT_qPhosphSc;
};
ZX_RECORD(Coulpar03, coulpar03);

struct Vdwparsc {
  float aSC, aSC0;
};
ZX_RECORD(Vdwparsc, vdwparsc);

struct Shake01 {
  int shake, nShBond, shakeIterMAX;
  float shakeTol;
  int shakeOK;
};
ZX_RECORD(Shake01, shake01);

// Energy-term weights fEngWF(1..11) and the force drivers' call counter.
struct Enforcewf {
  float fEngWF[11 + 1];
  int fcall;
};
ZX_RECORD(Enforcewf, enforcewf);

// Annealing protocol: per stage ntimeMX, tempTg, vwwSC, wfHbBB, wfHbSS in SAprotcol[stage][1..5].
struct Saprot {
  int nSAstep;
  float SAprotcol[nSAstepMAX + 1][zx::nSAparMX + 1];
  Text<60> SAprotocolFile;
  int nSAparMX;
  int nSAstepRead;  // stage lines read (at most nSAstep), listed in the logs
};
ZX_RECORD(Saprot, saprot);

}  // namespace zx
