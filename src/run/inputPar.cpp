// inputMDSApar: the keyword table, in its lookup order, and the consistency rules.
#include "run/inputPar.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/ssbond.h"
#include "run/argLine.h"
#include "run/keyword.h"
#include "run/status.h"

namespace zx {
namespace {

struct Keyw {
  int found = 0, flag = 0, iv = 0;
  float rv = 0.0f;
  Text<60> tv;
};

// Looks up one keyword; keyLen 0 takes the length of the keyword.
Keyw keyw(const Text<60>& parFile, std::string_view key, int type, int keyLen = 0) {
  Keyw r;
  read_keyw(parFile, Text<20>(key), type, keyLen > 0 ? keyLen : int(key.size()), r.found, r.flag,
            r.iv, r.rv, r.tv);
  return r;
}

// A data-file name in the home directory: home + tail ("/dat/...").
Text<80> homeName(std::string_view tail) {
  std::string s(filedat00.HOMEQZ_dir.view().substr(0, size_t(filedat00.ndirlett)));
  s += tail;
  return Text<80>(s);
}

void readDataHome() {
  const char* home = std::getenv("ZEPHALIXHOME");
  filedat00.HOMEQZ_dir = home != nullptr ? home : "";
  filedat00.ndirlett = lettersBeforeBlank(filedat00.HOMEQZ_dir);
}

}  // namespace

void inputMDSApar() {
  writeLog("inputMDSApar:  ");
  writeLog("");
  readDataHome();
  writeLog("HOMEQZ_dir = ", filedat00.HOMEQZ_dir.view().substr(0, size_t(filedat00.ndirlett)),
           " ndirlett=", filedat00.ndirlett);
  for (int k = 1; k <= 11; ++k) enforcewf.fEngWF[k] = 1.0f;
  const Text<60> par(filedat04.inProtcol.view());
  writeLog("ZovuPar inputFile:", par);
  OptionPar& o = option_par;
  Keyw r;

  // 1-8: input and data files.
  pdbinfo1.pdbFile = filedat02.inPDB;
  if ((r = keyw(par, "molecFile", keywText)).found) pdbinfo1.pdbFile = r.tv.view();
  writeLog("atomXYZ are taken : ", pdbinfo1.pdbFile);
  filedat01.resSeqFile = "./resSeq.inp";
  if ((r = keyw(par, "resSeqFile", keywText)).found) filedat01.resSeqFile = r.tv.view();
  filedat01.ffAtomTypeFile = homeName("/dat/atmAAambff.dat");
  if ((r = keyw(par, "ffAtype", keywText)).found) filedat01.ffAtomTypeFile = r.tv.view();
  writeLog("ffAtomTypeFile :", filedat01.ffAtomTypeFile);
  filedat01.ffParFile = homeName("/dat/qzparBATV.dat");
  if ((r = keyw(par, "ffParFile", keywText)).found) filedat01.ffParFile = r.tv.view();
  writeLog("ffParFile :", filedat01.ffParFile);
  solvatgs02.solvAtmTypeFile = homeName("/dat/solvGSPar_all_amb.dat").view();
  if ((r = keyw(par, "solvAtmTypeFile", keywText)).found) solvatgs02.solvAtmTypeFile = r.tv;
  writeLog("solvAtmTypeFile : ", solvatgs02.solvAtmTypeFile);
  solvatgs02.solvAtmDatFile = homeName("/dat/solvGSPar.dat").view();
  if ((r = keyw(par, "solvAtmDatFile", keywText)).found) solvatgs02.solvAtmDatFile = r.tv;
  writeLog("solvAtmDatFile :", solvatgs02.solvAtmDatFile);
  filedat01.pdbAmbZmFile = homeName("/dat/pdbAtName_ambZm.dat");
  if ((r = keyw(par, "pbdInAmbZmFile", keywText)).found) filedat01.pdbAmbZmFile = r.tv.view();
  writeLog("pdbAmbZmFile :", filedat01.pdbAmbZmFile);
  filedat01.hInfoFile = homeName("/dat/h_add.dat");
  if ((r = keyw(par, "hInfoFile", keywText)).found) filedat01.hInfoFile = r.tv.view();
  writeLog("hInfoFile:", filedat01.hInfoFile);

  // 9-10: hydrogens, disulfides, water box.
  o.OPT_Hread = keyw(par, "Hread", keywFlag).flag;
  option_par3.OPT_HreadCopy = o.OPT_Hread;
  ssbond03.optSSbonds = 1;
  ssbond02.ssAtName = "SG  ";
  ssbond01.ssBondDist2MX = 17.64f;
  ssbond02.ssResName = "CYX ";
  if ((r = keyw(par, "SSBonds", keywText)).found) {
    const Text<4> name(r.tv.view());
    if (!(name == ssbond02.ssResName)) ssbond02.ssResName = name;
  }
  filedat01.fileWATBOX0 = homeName("/dat/spc216.amb.dat");
  writeLog("fileWATBOX0:", filedat01.fileWATBOX0);

  // 11-17: solvent shells, input mode, moving segments.
  o.OPT_SolvateExWat = 0;
  option_par3.OPT_SolvateExWatCopy = 0;
  solvbox01.dSHELL = 4.5f;
  if ((r = keyw(par, "SolvateExWat", keywReal)).found) {
    o.OPT_SolvateExWat = 1;
    option_par3.OPT_SolvateExWatCopy = 1;
    solvbox01.dSHELL = r.rv;
  }
  o.OPT_coIonShell = keyw(par, "coIonShell", keywFlag).flag;
  o.OPT_resSeqInp = keyw(par, "resSeqInp", keywFlag).flag;
  o.OPT_pdbInp = o.OPT_resSeqInp == 1 ? 0 : 1;
  o.OPT_AddLoop = keyw(par, "AddLoop", keywFlag).flag;
  o.OPT_fullProtMD = 1;
  if (keyw(par, "fullProtMD", keywFlag).flag) o.OPT_fullProtMD = 1;
  o.OPT_LoopMD = keyw(par, "MovingRes", keywFlag).flag;
  if (keyw(par, "MoveRes", keywFlag).flag) o.OPT_LoopMD = 1;
  o.OPT_fullProtMD = o.OPT_LoopMD == 1 ? 0 : 1;
  o.OPT_LoopMDcopy = o.OPT_LoopMD;

  // 18-20: ligand.
  liginfo01.ligFile = "./ligRes.inp";
  o.OPT_LigRes = keyw(par, "LigRes", keywFlag).flag;
  liginfo02.ligLocPDBFile = "./molAtXYZintLig.pdb";
  o.OPT_WRmolAtIntLig = 0;
  liginfo02.rLigLoc = 4.5f;
  if ((r = keyw(par, "molAtIntLig", keywReal)).found) {
    o.OPT_WRmolAtIntLig = 1;
    liginfo02.rLigLoc = r.rv;
  }
  writeLog("inputMDSApar: OPT_WRmolAtIntLig:", logical(o.OPT_WRmolAtIntLig));
  if (liginfo02.rLigLoc < 3.0f) liginfo02.rLigLoc = 3.0f;
  option_par2.doLigDock = keyw(par, "doLigDock", keywInt).iv;

  // 21-28: annealing, solvation models, surface.
  o.OPT_VOVO = keyw(par, "VOVO", keywFlag).flag;
  o.OPT_SolvGS = keyw(par, "SolvGS", keywFlag).flag;
  sasdat00.dprobeSAS = 2.8f;
  sasdat00.dotden = 4.0f;
  solwbrg05.wBrgXYZFile = molPrefixedName<60>("./watBrgSolvXYZ.pdb", ".watBrgSolvXYZ.pdb");
  o.OPT_SolvWbrg = keyw(par, "SolvEFS", keywFlag).flag;
  if (keyw(par, "SolvWbrg", keywFlag).flag) o.OPT_SolvWbrg = 1;
  o.OPT_SolvWbrgCopy = o.OPT_SolvWbrg;
  sasdat00.nSAScall = 0;
  o.OPT_SolvSAShp = keyw(par, "SolvSAShp", keywFlag).flag;
  sasdat07.dotSASXYZFile = molPrefixedName<60>("molSASXYZ.pdb", ".molSASXYZ.pdb");
  sasdat07.writeSASxyz = keyw(par, "writeSASxyz", keywFlag).flag;
  o.OPT_SolvGBorn = keyw(par, "SolvGBorn", keywFlag).flag;
  o.OPT_zeroRot = keyw(par, "zeroRot", keywFlag).flag;
  if (o.OPT_fullProtMD == 0) o.OPT_zeroRot = 0;
  if (o.OPT_LoopMD == 1 && (r = keyw(par, "moveResFile", keywText)).found)
    filedat04.moveRes = r.tv.view();

  // 30: the hb128 term, always on.
  hb128_03.nHBbondHxYMAX = nHb128TripMAX;
  hb128_03.nHBbondHxY = 0;
  o.OPT_hBond128 = 1;
  enforcewf.fEngWF[10] = 1.0f;
  hb128_07.rcutHb128 = 3.5f;
  hb128_04.hB128WfScaleALL = 1.5f;
  if ((r = keyw(par, "hBond128", keywReal)).found) {
    hb128_04.hB128WfScaleALL = r.rv;
    o.OPT_hBond128 = 1;
    enforcewf.fEngWF[10] = 1.0f;
    hb128_07.rcutHb128 = 3.5f;
  }
  hm128_02b.hb128CosA0 = -1.0f;
  hm128_02b.hb128WidthA = 0.018f;
  enforcewf.fEngWF[11] = enforcewf.fEngWF[10];
  for (int k = 1; k <= nHb128TripMAX; ++k) {
    hb128_04.hB128WfList[k] = enforcewf.fEngWF[10] * hb128_04.hB128WfScaleALL;
    hb128_04.hb128TypeList[k] = 1;
  }

  // 31-38: restraints.
  o.OPT_harmAt1PosRst = 0;
  restr1inf01.restr1AtConst = 0.0f;
  if ((r = keyw(par, "harmAt1PosRst", keywReal)).found) {
    o.OPT_harmAt1PosRst = 1;
    restr1inf01.restr1AtConst = r.rv;
  }
  restr1inf00.restr1File = filedat05.inRestrainA1.view();
  if (o.OPT_harmAt1PosRst == 1 && (r = keyw(par, "restr1File", keywText)).found)
    restr1inf00.restr1File = r.tv;
  restr1hw01.size1HW = 4.0f;
  o.OPT_HW1MolPosRst = 0;
  restr1hw01.restr1MHWConst = 0.0f;
  if ((r = keyw(par, "harmMol1PosRst", keywReal)).found) {
    o.OPT_HW1MolPosRst = 1;
    restr1hw01.restr1MHWConst = r.rv;
  }
  restr1hw00.harmMol1RsFile = "./restrMol1.inp";
  // The group-well file takes the keyword of the residue-well file.
  if (o.OPT_HW1MolPosRst == 1 && (r = keyw(par, "harmRes1RsFile", keywText)).found)
    restr1hw00.harmMol1RsFile = r.tv;
  restr1rhw03.sizeRestr1RHW = 1.7f;
  o.OPT_harmRes1PosRst = 0;
  restr1rhw03.restr1RHWConst = 0.0f;
  if ((r = keyw(par, "harmRes1PosRst", keywReal)).found) {
    o.OPT_harmRes1PosRst = 1;
    restr1rhw03.restr1RHWConst = r.rv;
  } else if (o.OPT_SolvateExWat == 1) {
    o.OPT_harmRes1PosRst = 1;
    restr1rhw03.restr1RHWConst = 0.5f;
  }
  restr1rhw00.harmRes1RsFile = "./restrRes1.inp";
  if (o.OPT_harmRes1PosRst == 1 && (r = keyw(par, "harmRes1RsFile", keywText)).found)
    restr1rhw00.harmRes1RsFile = r.tv;
  o.OPT_restrDistA2 = keyw(par, "distRestrA2", keywFlag).flag;
  writeLog("inputMDSApar:OPT_restrDistA2:", logical(o.OPT_restrDistA2));
  restrdista20.restrA2File = filedat05.inRestrainA2.view();
  writeLog("inputMDSApar:restrA2File:", restrdista20.restrA2File);
  if (o.OPT_restrDistA2 == 1 && (r = keyw(par, "distRestrA2File", keywText)).found)
    restrdista20.restrA2File = r.tv;
  writeLog("inputMDSApar: restrA2File:", restrdista20.restrA2File);

  // 39-43: compactness, SHAKE, rigid bodies.
  compef01.del1 = 15.0f;
  compef01.bb = 1.0f;
  compef01.del2 = 2.0f;
  compef02.eCompcEng = 0.0f;
  o.OPT_CompactForce = 0;
  compef01.aa = 1.0f;
  if ((r = keyw(par, "compactForce", keywReal)).found) {
    o.OPT_CompactForce = 1;
    compef01.aa = r.rv;
  }
  writeLog("inputMDSApar:OPT_CompactForce:", logical(o.OPT_CompactForce));
  if (o.OPT_CompactForce == 1)
    writeLog("compactGeoF Par: aa,del1,bb,del2:", compef01.aa, compef01.del1, compef01.bb,
             compef01.del2);
  option_par2.OPT_shake = keyw(par, "shake", keywInt).iv;
  shake01.shake = option_par2.OPT_shake;
  shake01.shakeTol = 0.0001f;
  shake01.shakeIterMAX = 100;
  rigbodyd00.rgbFile = "./rigBody.inp";
  o.OPT_RigidBodyMd = keyw(par, "rigidBodyMd", keywFlag).flag;
  writeLog("inputMDSApar:OPT_RigidBodyMd:", logical(o.OPT_RigidBodyMd));
  if (o.OPT_RigidBodyMd == 1 && (r = keyw(par, "rigBodyFile", keywText)).found)
    rigbodyd00.rgbFile = r.tv.view();
  writeLog("inputMDSApar: restrA2File:", restrdista20.restrA2File);
  o.OPT_RigidBodyCADist = 0;
  rigbody011.cAcARigBodyHK = 0.0f;
  if ((r = keyw(par, "rigBodyCAdist", keywReal)).found) {
    o.OPT_RigidBodyCADist = 1;
    rigbody011.cAcARigBodyHK = r.rv;
  }
  writeLog("inputMDSApar:OPT_RigidBodyCADist:", logical(o.OPT_RigidBodyCADist), " cAcARigBodyHK:",
           rigbody011.cAcARigBodyHK);

  // 44-53: electrostatics, minimiser, cut-offs, soft core, solvation constants.
  coulpar01.epsConstR = 3.33f;
  coulpar01.coulEnVar = 2;
  if ((r = keyw(par, "coulEnVar", keywInt)).found) coulpar01.coulEnVar = r.iv;
  if (coulpar01.coulEnVar == 2 && (r = keyw(par, "epsConstR", keywReal)).found)
    coulpar01.epsConstR = r.rv;
  o.OPT_engCalc = keyw(par, "engCalc", keywFlag).flag;
  engopt1.optTol = 0.001f;
  o.OPT_engOptim = keyw(par, "engOptim", keywFlag).flag;
  engopt1.nOptIterMax = 100;
  if ((r = keyw(par, "nOptStep", keywInt)).found) engopt1.nOptIterMax = r.iv;
  pairlvdw.rcutV = 8.0f;
  pairlvdw.drV = 1.0f;
  pairls.drS = 1.0f;
  paircl.drC = 1.0f;
  if ((r = keyw(par, "rcutV ", keywReal, 6)).found) pairlvdw.rcutV = r.rv;
  pairls.rcutS = pairlvdw.rcutV;
  paircl.rcutC = 14.0f;
  if ((r = keyw(par, "rcutC ", keywReal, 6)).found) paircl.rcutC = r.rv;
  vdwparsc.aSC0 = 0.65f;
  vdwparsc.aSC = 0.65f;
  if ((r = keyw(par, "aSoftCore", keywReal)).found)
    vdwparsc.aSC = vdwparsc.aSC0 * r.rv + 0.975f * (1.0f - r.rv);
  coulpar01.epsIN = 6.0f;
  coulpar01.epsSOL = 80.0f;
  sasdat00.dprobeSAS = 2.8f;
  coulpar03.qPhosphSc = 1.0f;
  coulpar03.OPT_qPhosphSc = 0;
  if ((r = keyw(par, "qPhosphSc", keywReal)).found) {
    coulpar03.qPhosphSc = r.rv;
    coulpar03.OPT_qPhosphSc = 1;
  }
  solvatgs03.atomHydPhSolv = 0.45f;
  solvatgs03.ihydrPhSolv = 1;
  if ((r = keyw(par, "hydrPHsolv", keywReal)).found) {
    solvatgs03.atomHydPhSolv = r.rv;
    if (r.rv == 0.0f) solvatgs03.ihydrPhSolv = 0;
  }
  writeLog("inputMDSApar: Mod:ihydrPhSolv:", solvatgs03.ihydrPhSolv);
  writeLog("inputMDSApar: atomHydPhSolv:", solvatgs03.atomHydPhSolv);

  // 54-70: dynamics and its output files.
  enforceft.tempT0 = 50.0f;
  if ((r = keyw(par, "initMDTemp", keywReal)).found) enforceft.tempT0 = r.rv;
  mdrungv.bathMDTemp = 50.0f;
  if ((r = keyw(par, "bathMDTemp", keywReal)).found) mdrungv.bathMDTemp = r.rv;
  mdrungv.mdTimeStep = 0.001f;
  if ((r = keyw(par, "mdTimeStep", keywReal)).found) mdrungv.mdTimeStep = r.rv;
  o.OPT_doZOvu = 0;
  mdrungv.ntimeMX = 0;
  if ((r = keyw(par, "runMDnstep", keywInt)).found) mdrungv.ntimeMX = r.iv;
  if (keyw(par, "doZOvu", keywInt).found) o.OPT_doZOvu = 1;
  if (o.OPT_doZOvu == 1 && mdrungv.ntimeMX == 0) {
    mdrungv.ntimeMX = 100;
    writeLog("WARNING! ntimeMX is not defined! is set =100 ");
  }
  o.OPT_mdRestart = 0;
  filedat03.mdRestXYZVfile = "./mdXYZVin.pdb";
  if ((r = keyw(par, "mdRestart", keywText)).found) {
    o.OPT_mdRestart = 1;
    if (r.tv.view().substr(0, 2) != "  ") filedat03.mdRestXYZVfile = r.tv.view();
  }
  mdrungv.updateR1PL = 20;
  if ((r = keyw(par, "updateR1PL", keywInt)).found) mdrungv.updateR1PL = r.iv;
  mdrungv.updateR2PL = mdrungv.updateR1PL;
  if ((r = keyw(par, "updateR2PL", keywInt)).found) mdrungv.updateR2PL = r.iv;
  mdrungv.ntimeF1 = 1;
  mdrungv.ntimeF2 = mdrungv.ntimeF1;
  if ((r = keyw(par, "multStepF2", keywInt)).found) mdrungv.ntimeF2 = r.iv;
  mdrungv.ntimeF3 = mdrungv.ntimeF1;
  if ((r = keyw(par, "multStepF3", keywInt)).found) mdrungv.ntimeF3 = r.iv;
  mdrungv.NTV = 1;
  if ((r = keyw(par, "NTV", keywInt)).found) mdrungv.NTV = r.iv;
  mdrungv.bathMDTau = 0.1f;
  mdrungv.nwtra = 100;
  if ((r = keyw(par, "nwtra", keywInt)).found) mdrungv.nwtra = r.iv;
  o.OPT_mdXYZtra = 0;
  filedat06.xyzTraFile = molPrefixedName<80>("./xyzMd.tra", ".xyzMd.tra");
  if ((r = keyw(par, "mdXYZtra", keywText)).found) {
    o.OPT_mdXYZtra = 1;
    if (r.tv.view().substr(0, 2) != "  ") filedat06.xyzTraFile = r.tv.view();
  }
  filedat06.engTraFile = molPrefixedName<80>("./engMd.tra", ".engMd.tra");
  if ((r = keyw(par, "engMdTra", keywText)).found) filedat06.engTraFile = r.tv.view();
  filedat06.pdbResFile = molPrefixedName<80>("./molMdRes.pdb", ".molMdRes.pdb");
  writeLog("inputMDSApar:pdbResFile : ", filedat06.pdbResFile);
  if ((r = keyw(par, "pdbMdTra", keywText)).found) filedat06.pdbResFile = r.tv.view();
  filedat06.pdbFinFile = molPrefixedName<80>("./molMdFin.pdb", ".mdXYZVfin.pdb");
  if ((r = keyw(par, "pdbMdFin", keywText)).found) filedat06.pdbFinFile = r.tv.view();
  filedat06.pdbOptimFile = molPrefixedName<80>("./molEnOpt.pdb", ".molEnOpt.pdb");
  if ((r = keyw(par, "pdbOptim", keywText)).found) filedat06.pdbOptimFile = r.tv.view();

  // 71-73: annealing protocol and the analyses that need it.
  saprot.SAprotocolFile = filedat04.saProtocol.view();
  if (o.OPT_VOVO == 1) {
    if ((r = keyw(par, "fileSAProt", keywText)).found) saprot.SAprotocolFile = r.tv;
    readSAprotocol();
  }
  o.OPT_EssModeAnalys = 0;
  protbb00.essModeAtSet = 0;
  if (o.OPT_VOVO == 1 && (r = keyw(par, "EssModeAnalys", keywText)).found) {
    o.OPT_EssModeAnalys = 1;
    protbb00.essModeAtSet = r.tv.view().substr(0, 3) == "PBB" ? 2 : 1;
    o.OPT_zeroRot = o.OPT_fullProtMD;
  }
  o.OPT_FreeEnergy = 0;
  if (o.OPT_EssModeAnalys == 1 && keyw(par, "FreeEnergy", keywText).found) o.OPT_FreeEnergy = 1;

  // Consistency rules.
  if (coulpar01.coulEnVar == 3) coulpar01.coulEnVar = 2;
  if (o.OPT_SolvGBorn == 1) {
    o.OPT_SolvGS = 0;
    o.OPT_SolvSAShp = 1;
    coulpar01.coulEnVar = 4;
  }
  if (o.OPT_SolvGS == 1) {
    o.OPT_SolvGBorn = 0;
    o.OPT_SolvSAShp = 0;
  }
  writeRunSummary();
}

}  // namespace zx
