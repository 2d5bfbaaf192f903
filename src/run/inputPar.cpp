// inputMDSApar: the keywords in the order of the keyword table (run/keywordTable), the values
// fixed between them, and the consistency rules.
#include "run/inputPar.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/keywordGiven.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/ssbond.h"
#include "model/library/resLib.h"
#include "run/argLine.h"
#include "run/keyword.h"
#include "run/keywordTable.h"
#include "run/parFileChecks.h"
#include "run/runFiles.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

struct Keyw {
  int found = 0, flag = 0, iv = 0;
  float rv = 0.0f;
  Text<60> tv;
};

// Looks up one keyword by its row of the keyword table; a number found is noted for the
// range checks.
Keyw keyw(const Text<60>& parFile, std::string_view key) {
  const KeywordRow& row = keywordRow(key);
  Keyw r;
  read_keyw(parFile, Text<20>(row.name), int(row.type), matchLength(row), r.found, r.flag, r.iv,
            r.rv, r.tv);
  if (r.found == 1 && isNumber(row)) {
    const int k = keywordRowNumber(row);
    keywgiven.given[k] = 1;
    keywgiven.intValue[k] = r.iv;
    keywgiven.realValue[k] = r.rv;
  }
  return r;
}

// A file-name keyword: the member takes the value when the line is found.
template <int N>
void textKeyw(const Text<60>& parFile, std::string_view key, Text<N>& member) {
  const Keyw r = keyw(parFile, key);
  if (r.found == 1) member = r.tv.view();
}

// A number keyword: the member takes the value when the line is found, else `dflt`.
void numKeyw(const Text<60>& parFile, std::string_view key, int& member, int dflt) {
  const Keyw r = keyw(parFile, key);
  member = r.found == 1 ? r.iv : dflt;
}
void numKeyw(const Text<60>& parFile, std::string_view key, float& member, float dflt) {
  const Keyw r = keyw(parFile, key);
  member = r.found == 1 ? r.rv : dflt;
}
// The same with the default of the keyword's row.
template <class V>
void numKeyw(const Text<60>& parFile, std::string_view key, V& member) {
  numKeyw(parFile, key, member, static_cast<V>(keywordRow(key).dflt));
}

// A real keyword that switches an option on: found, the switch is 1 and the member takes the
// value; else the switch is 0 and the member keeps the row's default.
void switchReal(const Text<60>& parFile, std::string_view key, int& sw, float& member) {
  const Keyw r = keyw(parFile, key);
  sw = r.found;
  member = r.found == 1 ? r.rv : static_cast<float>(keywordRow(key).dflt);
}

// A data-file name from the home directory that the system could not open (or its record
// would cut, naming another file): the run stops, naming the variable.
[[noreturn]] void refuseLongHome(const std::string& why) {
  writeLog("inputMDSApar: ERROR! ", why);
  writeErrorRecord(" inputMDSApar: ", why);
  stopFatal();
}
[[noreturn]] void refuseLongHomeName(const std::string& name) {
  refuseLongHome("ZEPHALIXHOME gives the data-file name " + name + " of " +
                 std::to_string(name.size()) + " characters, more than the " +
                 std::to_string(pathNameMAX) + " a file name holds: install the data in a "
                 "shorter path");
}

// The name in the home directory into member; returns the whole name when it is too long
// (blank when it fits), so that a file the run uses can be refused.
std::string setHomeName(PathName& member, std::string_view tail) {
  const std::string name = homeFileName(tail);
  member = std::string_view(name);
  return name.size() > size_t(pathNameMAX) ? name : std::string();
}

// A data-file keyword: the default is the file in the home directory, a keyword value
// replaces the whole name; the name in force goes on the log after `label`. Returns the
// whole default name when it is too long.
std::string dataFileKeyw(const Text<60>& parFile, std::string_view key, PathName& member,
                         std::string_view tail, std::string_view label) {
  const Keyw r = keyw(parFile, key);
  std::string cut;
  if (r.found == 1) member = r.tv.view();
  else cut = setHomeName(member, tail);
  writeLog(label, member.trimmed());
  return cut;
}

// Data-file names from the home directory that are too long, of the files the run reads
// (the residue library always): the first stops the run.
struct CutHomeNames {
  std::string ffPar, solvType, solvDat, ambZm, hInfo, watBox;
  void refuseUsed(const OptionPar& o) const {
    for (const char* lib : {resLibFileInt, resLibFileBeg, resLibFileFin})
      if (const std::string n = homeFileName(lib); n.size() > size_t(pathNameMAX))
        refuseLongHomeName(n);
    for (const std::string* n : {&ffPar, &ambZm, &hInfo})
      if (!n->empty()) refuseLongHomeName(*n);
    if (o.OPT_SolvGS == 1 && !solvType.empty()) refuseLongHomeName(solvType);
    if (o.OPT_SolvGS == 1 && !solvDat.empty()) refuseLongHomeName(solvDat);
    if (o.OPT_SolvateExWat == 1 && !watBox.empty()) refuseLongHomeName(watBox);
  }
};

void readDataHome() {
  const char* home = std::getenv("ZEPHALIXHOME");
  if (home == nullptr || *home == '\0')
    writeLog("WARNING! inputMDSApar: ZEPHALIXHOME is ", home == nullptr ? "not set" : "empty",
             ": the data files are looked for in /dat/");
  else if (const size_t n = std::string_view(home).size(); n > size_t(pathNameMAX))
    refuseLongHome("ZEPHALIXHOME is " + std::to_string(n) + " characters long, more than the " +
                   std::to_string(pathNameMAX) + " a file name holds: install the data in a "
                   "shorter path");
  filedat00.HOMEQZ_dir = home != nullptr ? home : "";
  filedat00.ndirlett = int(filedat00.HOMEQZ_dir.trimmed().size());  // whole, blanks inside kept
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
  textKeyw(par, "molecFile", pdbinfo1.pdbFile);
  writeLog("atomXYZ are taken : ", pdbinfo1.pdbFile);
  filedat01.resSeqFile = "./resSeq.inp";
  textKeyw(par, "resSeqFile", filedat01.resSeqFile);
  CutHomeNames cut;
  dataFileKeyw(par, "ffAtype", filedat01.ffAtomTypeFile, "/dat/atmAAambff.dat", "ffAtomTypeFile :");
  cut.ffPar = dataFileKeyw(par, "ffParFile", filedat01.ffParFile, "/dat/qzparBATV.dat",
                           "ffParFile :");
  cut.solvType = dataFileKeyw(par, "solvAtmTypeFile", solvatgs02.solvAtmTypeFile,
                              "/dat/solvGSPar_all_amb.dat", "solvAtmTypeFile : ");
  cut.solvDat = dataFileKeyw(par, "solvAtmDatFile", solvatgs02.solvAtmDatFile,
                             "/dat/solvGSPar.dat", "solvAtmDatFile :");
  cut.ambZm = dataFileKeyw(par, "pbdInAmbZmFile", filedat01.pdbAmbZmFile,
                           "/dat/pdbAtName_ambZm.dat", "pdbAmbZmFile :");
  cut.hInfo = dataFileKeyw(par, "hInfoFile", filedat01.hInfoFile, "/dat/h_add.dat", "hInfoFile:");

  // 9-10: hydrogens, disulfides, water box.
  o.OPT_Hread = keyw(par, "Hread").flag;
  option_par3.OPT_HreadCopy = o.OPT_Hread;
  ssbond03.optSSbonds = 1;
  ssbond02.ssAtName = "SG  ";
  ssbond01.ssBondDist2MX = 17.64f;
  ssbond02.ssResName = "CYX ";
  if ((r = keyw(par, "SSBonds")).found) {
    const Text<4> name(r.tv.view());
    if (!(name == ssbond02.ssResName)) ssbond02.ssResName = name;
  }
  cut.watBox = setHomeName(filedat01.fileWATBOX0, "/dat/spc216.amb.dat");
  writeLog("fileWATBOX0:", filedat01.fileWATBOX0.trimmed());

  // 11-17: solvent shells, input mode, moving segments.
  switchReal(par, "SolvateExWat", o.OPT_SolvateExWat, solvbox01.dSHELL);
  option_par3.OPT_SolvateExWatCopy = o.OPT_SolvateExWat;
  o.OPT_coIonShell = keyw(par, "coIonShell").flag;
  o.OPT_resSeqInp = keyw(par, "resSeqInp").flag;
  o.OPT_pdbInp = o.OPT_resSeqInp == 1 ? 0 : 1;
  o.OPT_AddLoop = keyw(par, "AddLoop").flag;
  o.OPT_fullProtMD = 1;
  if (keyw(par, "fullProtMD").flag) o.OPT_fullProtMD = 1;
  o.OPT_LoopMD = keyw(par, "MovingRes").flag;
  if (keyw(par, "MoveRes").flag) o.OPT_LoopMD = 1;
  o.OPT_fullProtMD = o.OPT_LoopMD == 1 ? 0 : 1;
  o.OPT_LoopMDcopy = o.OPT_LoopMD;

  // 18-20: ligand.
  liginfo01.ligFile = "./ligRes.inp";
  o.OPT_LigRes = keyw(par, "LigRes").flag;
  liginfo02.ligLocPDBFile = "./molAtXYZintLig.pdb";
  switchReal(par, "molAtIntLig", o.OPT_WRmolAtIntLig, liginfo02.rLigLoc);
  writeLog("inputMDSApar: OPT_WRmolAtIntLig:", logical(o.OPT_WRmolAtIntLig));
  numKeyw(par, "doLigDock", option_par2.doLigDock);

  // 21-28: annealing, solvation models, surface.
  o.OPT_VOVO = keyw(par, "VOVO").flag;
  o.OPT_SolvGS = keyw(par, "SolvGS").flag;
  sasdat00.dprobeSAS = 2.8f;
  sasdat00.dotden = 4.0f;
  solwbrg05.wBrgXYZFile = molPrefixedName<60>("./watBrgSolvXYZ.pdb", ".watBrgSolvXYZ.pdb");
  o.OPT_SolvWbrg = keyw(par, "SolvEFS").flag;
  if (keyw(par, "SolvWbrg").flag) o.OPT_SolvWbrg = 1;
  o.OPT_SolvWbrgCopy = o.OPT_SolvWbrg;
  sasdat00.nSAScall = 0;
  o.OPT_SolvSAShp = keyw(par, "SolvSAShp").flag;
  sasdat07.dotSASXYZFile = molPrefixedName<60>("molSASXYZ.pdb", ".molSASXYZ.pdb");
  sasdat07.writeSASxyz = keyw(par, "writeSASxyz").flag;
  o.OPT_SolvGBorn = keyw(par, "SolvGBorn").flag;
  o.OPT_zeroRot = keyw(par, "zeroRot").flag;
  if (o.OPT_fullProtMD == 0) o.OPT_zeroRot = 0;
  if (o.OPT_LoopMD == 1) textKeyw(par, "moveResFile", filedat04.moveRes);

  // 30: the hb128 term, always on.
  hb128_03.nHBbondHxYMAX = nHb128TripMAX;
  hb128_03.nHBbondHxY = 0;
  o.OPT_hBond128 = 1;
  enforcewf.fEngWF[10] = 1.0f;
  hb128_07.rcutHb128 = 3.5f;
  numKeyw(par, "hBond128", hb128_04.hB128WfScaleALL);  // found, the term stays as it is
  hm128_02b.hb128CosA0 = -1.0f;
  hm128_02b.hb128WidthA = 0.018f;
  enforcewf.fEngWF[11] = enforcewf.fEngWF[10];
  for (int k = 1; k <= nHb128TripMAX; ++k) {
    hb128_04.hB128WfList[k] = enforcewf.fEngWF[10] * hb128_04.hB128WfScaleALL;
    hb128_04.hb128TypeList[k] = 1;
  }

  // 31-38: restraints.
  switchReal(par, "harmAt1PosRst", o.OPT_harmAt1PosRst, restr1inf01.restr1AtConst);
  restr1inf00.restr1File = filedat05.inRestrainA1.view();
  if (o.OPT_harmAt1PosRst == 1) textKeyw(par, "restr1File", restr1inf00.restr1File);
  restr1hw01.size1HW = 4.0f;
  switchReal(par, "harmMol1PosRst", o.OPT_HW1MolPosRst, restr1hw01.restr1MHWConst);
  restr1hw00.harmMol1RsFile = "./restrMol1.inp";
  // The group-well file takes the keyword of the residue-well file.
  if (o.OPT_HW1MolPosRst == 1) textKeyw(par, "harmRes1RsFile", restr1hw00.harmMol1RsFile);
  restr1rhw03.sizeRestr1RHW = 1.7f;
  switchReal(par, "harmRes1PosRst", o.OPT_harmRes1PosRst, restr1rhw03.restr1RHWConst);
  if (o.OPT_harmRes1PosRst == 0 && o.OPT_SolvateExWat == 1) {
    o.OPT_harmRes1PosRst = 1;
    restr1rhw03.restr1RHWConst = 0.5f;
  }
  restr1rhw00.harmRes1RsFile = "./restrRes1.inp";
  if (o.OPT_harmRes1PosRst == 1) textKeyw(par, "harmRes1RsFile", restr1rhw00.harmRes1RsFile);
  o.OPT_restrDistA2 = keyw(par, "distRestrA2").flag;
  writeLog("inputMDSApar:OPT_restrDistA2:", logical(o.OPT_restrDistA2));
  restrdista20.restrA2File = filedat05.inRestrainA2.view();
  writeLog("inputMDSApar:restrA2File:", restrdista20.restrA2File);
  if (o.OPT_restrDistA2 == 1) textKeyw(par, "distRestrA2File", restrdista20.restrA2File);
  writeLog("inputMDSApar: restrA2File:", restrdista20.restrA2File);

  // 39-43: compactness, SHAKE, rigid bodies.
  compef01.del1 = 15.0f;
  compef01.bb = 1.0f;
  compef01.del2 = 2.0f;
  compef02.eCompcEng = 0.0f;
  switchReal(par, "compactForce", o.OPT_CompactForce, compef01.aa);
  writeLog("inputMDSApar:OPT_CompactForce:", logical(o.OPT_CompactForce));
  if (o.OPT_CompactForce == 1)
    writeLog("compactGeoF Par: aa,del1,bb,del2:", compef01.aa, compef01.del1, compef01.bb,
             compef01.del2);
  numKeyw(par, "shake", option_par2.OPT_shake);
  shake01.shake = option_par2.OPT_shake;
  shake01.shakeTol = 0.0001f;
  shake01.shakeIterMAX = 100;
  rigbodyd00.rgbFile = "./rigBody.inp";
  o.OPT_RigidBodyMd = keyw(par, "rigidBodyMd").flag;
  writeLog("inputMDSApar:OPT_RigidBodyMd:", logical(o.OPT_RigidBodyMd));
  if (o.OPT_RigidBodyMd == 1) textKeyw(par, "rigBodyFile", rigbodyd00.rgbFile);
  writeLog("inputMDSApar: restrA2File:", restrdista20.restrA2File);
  switchReal(par, "rigBodyCAdist", o.OPT_RigidBodyCADist, rigbody011.cAcARigBodyHK);
  writeLog("inputMDSApar:OPT_RigidBodyCADist:", logical(o.OPT_RigidBodyCADist), " cAcARigBodyHK:",
           rigbody011.cAcARigBodyHK);

  // 44-53: electrostatics, minimiser, cut-offs, soft core, solvation constants.
  coulpar01.epsConstR = float(keywordRow("epsConstR").dflt);
  numKeyw(par, "coulEnVar", coulpar01.coulEnVar);
  if (coulpar01.coulEnVar == 2 && (r = keyw(par, "epsConstR")).found)
    coulpar01.epsConstR = r.rv;
  o.OPT_engCalc = keyw(par, "engCalc").flag;
  engopt1.optTol = 0.001f;
  o.OPT_engOptim = keyw(par, "engOptim").flag;
  numKeyw(par, "nOptStep", engopt1.nOptIterMax);
  pairlvdw.drV = 1.0f;
  pairls.drS = 1.0f;
  paircl.drC = 1.0f;
  numKeyw(par, "rcutV", pairlvdw.rcutV);
  pairls.rcutS = pairlvdw.rcutV;
  numKeyw(par, "rcutC", paircl.rcutC);
  vdwparsc.aSC0 = 0.65f;
  float mix;  // 1 gives aSC0, 0 gives 0.975
  numKeyw(par, "aSoftCore", mix);
  vdwparsc.aSC = vdwparsc.aSC0 * mix + 0.975f * (1.0f - mix);
  coulpar01.epsIN = 6.0f;
  coulpar01.epsSOL = 80.0f;
  sasdat00.dprobeSAS = 2.8f;
  switchReal(par, "qPhosphSc", coulpar03.OPT_qPhosphSc, coulpar03.qPhosphSc);
  numKeyw(par, "hydrPHsolv", solvatgs03.atomHydPhSolv);
  solvatgs03.ihydrPhSolv = solvatgs03.atomHydPhSolv == 0.0f ? 0 : 1;
  writeLog("inputMDSApar: Mod:ihydrPhSolv:", solvatgs03.ihydrPhSolv);
  writeLog("inputMDSApar: atomHydPhSolv:", solvatgs03.atomHydPhSolv);

  // 54-70: dynamics and its output files.
  numKeyw(par, "initMDTemp", enforceft.tempT0);
  numKeyw(par, "bathMDTemp", mdrungv.bathMDTemp);
  numKeyw(par, "mdTimeStep", mdrungv.mdTimeStep);
  o.OPT_doZOvu = 0;
  numKeyw(par, "runMDnstep", mdrungv.ntimeMX);
  if (keyw(par, "doZOvu").found) o.OPT_doZOvu = 1;
  if (o.OPT_doZOvu == 1 && mdrungv.ntimeMX == 0) {
    mdrungv.ntimeMX = 100;
    writeLog("WARNING! ntimeMX is not defined! is set =100 ");
  }
  o.OPT_mdRestart = 0;
  filedat03.mdRestXYZVfile = "./mdXYZVin.pdb";
  if ((r = keyw(par, "mdRestart")).found) {
    o.OPT_mdRestart = 1;
    if (r.tv.view().substr(0, 2) != "  ") filedat03.mdRestXYZVfile = r.tv.view();
  }
  numKeyw(par, "updateR1PL", mdrungv.updateR1PL);
  numKeyw(par, "updateR2PL", mdrungv.updateR2PL, mdrungv.updateR1PL);
  mdrungv.ntimeF1 = 1;
  numKeyw(par, "multStepF2", mdrungv.ntimeF2, mdrungv.ntimeF1);
  numKeyw(par, "multStepF3", mdrungv.ntimeF3, mdrungv.ntimeF1);
  numKeyw(par, "NTV", mdrungv.NTV);
  mdrungv.bathMDTau = 0.1f;
  numKeyw(par, "nwtra", mdrungv.nwtra);
  o.OPT_mdXYZtra = 0;
  filedat06.xyzTraFile = molPrefixedName<80>("./xyzMd.tra", ".xyzMd.tra");
  if ((r = keyw(par, "mdXYZtra")).found) {
    o.OPT_mdXYZtra = 1;
    if (r.tv.view().substr(0, 2) != "  ") filedat06.xyzTraFile = r.tv.view();
  }
  filedat06.engTraFile = molPrefixedName<80>("./engMd.tra", ".engMd.tra");
  textKeyw(par, "engMdTra", filedat06.engTraFile);
  filedat06.pdbResFile = molPrefixedName<80>("./molMdRes.pdb", ".molMdRes.pdb");
  writeLog("inputMDSApar:pdbResFile : ", filedat06.pdbResFile);
  textKeyw(par, "pdbMdTra", filedat06.pdbResFile);
  filedat06.pdbFinFile = molPrefixedName<80>("./molMdFin.pdb", ".mdXYZVfin.pdb");
  textKeyw(par, "pdbMdFin", filedat06.pdbFinFile);
  filedat06.pdbOptimFile = molPrefixedName<80>("./molEnOpt.pdb", ".molEnOpt.pdb");
  textKeyw(par, "pdbOptim", filedat06.pdbOptimFile);

  // 71-73: annealing protocol and the analyses that need it.
  saprot.SAprotocolFile = filedat04.saProtocol.view();
  if (o.OPT_VOVO == 1) {
    textKeyw(par, "fileSAProt", saprot.SAprotocolFile);
    readSAprotocol();
  }
  o.OPT_EssModeAnalys = 0;
  protbb00.essModeAtSet = 0;
  if (o.OPT_VOVO == 1 && (r = keyw(par, "EssModeAnalys")).found) {
    o.OPT_EssModeAnalys = 1;
    protbb00.essModeAtSet = r.tv.view().substr(0, 3) == "PBB" ? 2 : 1;
    o.OPT_zeroRot = o.OPT_fullProtMD;
  }
  o.OPT_FreeEnergy = 0;
  if (o.OPT_EssModeAnalys == 1 && keyw(par, "FreeEnergy").found) o.OPT_FreeEnergy = 1;

  warnUnmatchedKeywordLines(par);
  refuseParValuesOutOfRange();
  warnStagesThatWillNotRun(par);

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
  cut.refuseUsed(o);
  refuseOutputsOnInputs();
  writeRunSummary();
}

}  // namespace zx
