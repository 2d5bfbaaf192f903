// inputMDSApar: the keywords in the order of the keyword table (run/keywordTable), the values
// fixed between them, and the consistency rules.
#include "run/inputPar.h"

#include <cstdlib>
#include <iterator>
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
#include "run/keywordRead.h"
#include "run/keywordTable.h"
#include "run/parFileChecks.h"
#include "run/runFiles.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {
namespace {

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

// The data files named from the home directory unless a keyword names them, with the label
// of their name on the log.
struct HomeDataFile {
  const char* keyword;
  PathName& member;
  const char* tail;
  const char* label;
};

// The values no keyword sets, and the names and values the rows replace that are not a
// row's default (formed from the command line and the molecule name).
void setValuesBeforeTheRows() {
  OptionPar& o = option_par;
  pdbinfo1.pdbFile = filedat02.inPDB;
  filedat01.resSeqFile = "./resSeq.inp";
  ssbond03.optSSbonds = 1;
  ssbond02.ssAtName = "SG  ";
  ssbond01.ssBondDist2MX = 17.64f;
  ssbond02.ssResName = "CYX ";
  liginfo01.ligFile = "./ligRes.inp";
  liginfo02.ligLocPDBFile = "./molAtXYZintLig.pdb";
  sasdat00.dprobeSAS = 2.8f;
  sasdat00.dotden = 4.0f;
  solwbrg05.wBrgXYZFile = molPrefixedName<60>("./watBrgSolvXYZ.pdb", ".watBrgSolvXYZ.pdb");
  sasdat00.nSAScall = 0;
  sasdat07.dotSASXYZFile = molPrefixedName<60>("molSASXYZ.pdb", ".molSASXYZ.pdb");
  hb128_03.nHBbondHxYMAX = nHb128TripMAX;
  hb128_03.nHBbondHxY = 0;
  o.OPT_hBond128 = 1;
  enforcewf.fEngWF[10] = 1.0f;
  hb128_07.rcutHb128 = 3.5f;
  hm128_02b.hb128CosA0 = -1.0f;
  hm128_02b.hb128WidthA = 0.018f;
  restr1inf00.restr1File = filedat05.inRestrainA1.view();
  restr1hw01.size1HW = 4.0f;
  restr1hw00.harmMol1RsFile = "./restrMol1.inp";
  restr1rhw03.sizeRestr1RHW = 1.7f;
  restr1rhw00.harmRes1RsFile = "./restrRes1.inp";
  restrdista20.restrA2File = filedat05.inRestrainA2.view();
  compef01.del1 = 15.0f;
  compef01.bb = 1.0f;
  compef01.del2 = 2.0f;
  compef02.eCompcEng = 0.0f;
  shake01.shakeTol = 0.0001f;
  shake01.shakeIterMAX = 100;
  rigbodyd00.rgbFile = "./rigBody.inp";
  engopt1.optTol = 0.001f;
  pairlvdw.drV = 1.0f;
  pairls.drS = 1.0f;
  paircl.drC = 1.0f;
  vdwparsc.aSC0 = 0.65f;
  vdwparsc.aSC = vdwparsc.aSC0;  // the mix 1 of $aSoftCore
  coulpar01.epsIN = 6.0f;
  coulpar01.epsSOL = 80.0f;
  mdrungv.ntimeF1 = 1;
  mdrungv.bathMDTau = 0.1f;
  filedat03.mdRestXYZVfile = "./mdXYZVin.pdb";
  filedat06.xyzTraFile = molPrefixedName<80>("./xyzMd.tra", ".xyzMd.tra");
  filedat06.engTraFile = molPrefixedName<80>("./engMd.tra", ".engMd.tra");
  filedat06.pdbResFile = molPrefixedName<80>("./molMdRes.pdb", ".molMdRes.pdb");
  filedat06.pdbFinFile = molPrefixedName<80>("./molMdFin.pdb", ".mdXYZVfin.pdb");
  filedat06.pdbOptimFile = molPrefixedName<80>("./molEnOpt.pdb", ".molEnOpt.pdb");
  saprot.SAprotocolFile = filedat04.saProtocol.view();
  protbb00.essModeAtSet = 0;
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

  // The names the keywords replace, and the values no keyword sets.
  const HomeDataFile homeFiles[] = {
      {"ffAtype", filedat01.ffAtomTypeFile, "/dat/atmAAambff.dat", "ffAtomTypeFile :"},
      {"ffParFile", filedat01.ffParFile, "/dat/qzparBATV.dat", "ffParFile :"},
      {"solvAtmTypeFile", solvatgs02.solvAtmTypeFile, "/dat/solvGSPar_all_amb.dat",
       "solvAtmTypeFile : "},
      {"solvAtmDatFile", solvatgs02.solvAtmDatFile, "/dat/solvGSPar.dat", "solvAtmDatFile :"},
      {"pbdInAmbZmFile", filedat01.pdbAmbZmFile, "/dat/pdbAtName_ambZm.dat", "pdbAmbZmFile :"},
      {"hInfoFile", filedat01.hInfoFile, "/dat/h_add.dat", "hInfoFile:"},
  };
  std::string cutName[std::size(homeFiles)];
  for (size_t k = 0; k < std::size(homeFiles); ++k)
    cutName[k] = setHomeName(homeFiles[k].member, homeFiles[k].tail);
  setValuesBeforeTheRows();
  CutHomeNames cut;
  cut.watBox = setHomeName(filedat01.fileWATBOX0, "/dat/spc216.amb.dat");
  const Text<80> pdbResDefault = filedat06.pdbResFile;

  // Every keyword of the table, each into its members; first, a line that is none stops.
  refuseUnknownKeywordLines(par);
  setKeywordDefaults();
  readKeywordRows(par);

  // What the rows do not store: the values formed from several, the second file of one
  // keyword, and the log of the settings in force.
  writeLog("atomXYZ are taken : ", pdbinfo1.pdbFile);
  for (size_t k = 0; k < std::size(homeFiles); ++k) {
    if (keywordFound(homeFiles[k].keyword)) cutName[k].clear();
    writeLog(homeFiles[k].label, homeFiles[k].member.trimmed());
  }
  cut.ffPar = cutName[1];
  cut.solvType = cutName[2];
  cut.solvDat = cutName[3];
  cut.ambZm = cutName[4];
  cut.hInfo = cutName[5];
  option_par3.OPT_HreadCopy = o.OPT_Hread;
  writeLog("fileWATBOX0:", filedat01.fileWATBOX0.trimmed());
  option_par3.OPT_SolvateExWatCopy = o.OPT_SolvateExWat;
  o.OPT_pdbInp = o.OPT_resSeqInp == 1 ? 0 : 1;
  o.OPT_fullProtMD = o.OPT_LoopMD == 1 ? 0 : 1;
  o.OPT_LoopMDcopy = o.OPT_LoopMD;
  writeLog("inputMDSApar: OPT_WRmolAtIntLig:", logical(o.OPT_WRmolAtIntLig));
  o.OPT_SolvWbrgCopy = o.OPT_SolvWbrg;
  if (o.OPT_fullProtMD == 0) o.OPT_zeroRot = 0;
  enforcewf.fEngWF[11] = enforcewf.fEngWF[10];
  for (int k = 1; k <= nHb128TripMAX; ++k) {
    hb128_04.hB128WfList[k] = enforcewf.fEngWF[10] * hb128_04.hB128WfScaleALL;
    hb128_04.hb128TypeList[k] = 1;
  }
  // The water shell holds the residue wells on; they read their file from the keyword of
  // the group well's file.
  if (o.OPT_harmRes1PosRst == 0 && o.OPT_SolvateExWat == 1) {
    o.OPT_harmRes1PosRst = 1;
    restr1rhw03.restr1RHWConst = 0.5f;
  }
  if (o.OPT_harmRes1PosRst == 1) {
    const KeywordRow& row = keywordRow("harmRes1RsFile");
    if (const KeywordValue v = lookUpKeyword(par, row); v.found == 1)
      storeText(into(restr1rhw00.harmRes1RsFile), v.text);
    keywgiven.notRead[keywordRowNumber(row)] = 0;
  }
  writeLog("inputMDSApar:OPT_restrDistA2:", logical(o.OPT_restrDistA2));
  writeLog("inputMDSApar:restrA2File:", Text<60>(filedat05.inRestrainA2.view()));
  writeLog("inputMDSApar: restrA2File:", restrdista20.restrA2File);
  writeLog("inputMDSApar:OPT_CompactForce:", logical(o.OPT_CompactForce));
  if (o.OPT_CompactForce == 1)
    writeLog("compactGeoF Par: aa,del1,bb,del2:", compef01.aa, compef01.del1, compef01.bb,
             compef01.del2);
  shake01.shake = option_par2.OPT_shake;
  writeLog("inputMDSApar:OPT_RigidBodyMd:", logical(o.OPT_RigidBodyMd));
  writeLog("inputMDSApar: restrA2File:", restrdista20.restrA2File);
  writeLog("inputMDSApar:OPT_RigidBodyCADist:", logical(o.OPT_RigidBodyCADist), " cAcARigBodyHK:",
           rigbody011.cAcARigBodyHK);
  pairls.rcutS = pairlvdw.rcutV;
  solvatgs03.ihydrPhSolv = solvatgs03.atomHydPhSolv == 0.0f ? 0 : 1;
  writeLog("inputMDSApar: Mod:ihydrPhSolv:", solvatgs03.ihydrPhSolv);
  writeLog("inputMDSApar: atomHydPhSolv:", solvatgs03.atomHydPhSolv);
  if (o.OPT_doZOvu == 1 && mdrungv.ntimeMX == 0) {
    mdrungv.ntimeMX = 100;
    writeLog("WARNING! ntimeMX is not defined! is set =100 ");
  }
  if (!keywordFound("updateR2PL")) mdrungv.updateR2PL = mdrungv.updateR1PL;
  writeLog("inputMDSApar:pdbResFile : ", pdbResDefault);
  if (o.OPT_VOVO == 1) readSAprotocol();
  if (o.OPT_EssModeAnalys == 1) o.OPT_zeroRot = o.OPT_fullProtMD;

  refuseParValuesOutOfRange();
  warnStagesThatWillNotRun();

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
