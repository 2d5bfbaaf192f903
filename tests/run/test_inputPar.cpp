/*
 * Tests of inputMDSApar, which reads the keyword parameter file into the shared records once
 * getArgLine has set the file names and opened the run log. The fixture's readPar writes the
 * parameter text to ZovuPar.inp, runs both steps with the run log on log.txt, and returns the log
 * lines, so each case can check the records it reads back directly as well as what was logged. The
 * cases cover the defaults of an empty file, how keywords switch one another on or off, inputs
 * that stop the run (misspelt keywords, reals without a point, data-file names that are too long,
 * unreadable values), the data-home rule for data-file names, and the molecule-name prefix of
 * output names.
 */
#include "run/inputPar.h"

#include <functional>

#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/ssbond.h"
#include "run/argLine.h"
#include "run/program.h"
#include "runFixture.h"

namespace {

using namespace zx;
using Log = std::vector<std::string>;

// Adds readPar to the run-control fixture; the InputPar tests share it.
class InputPar : public zxtest::RunControlTest {
 protected:
  // Runs getArgLine (the run log on log.txt) and inputMDSApar on a parameter file with the
  // given lines; returns the run log.
  Log readPar(const std::string& par, std::vector<std::string> extraWords = {}) {
    // Resets records and units, and removes the old log, so the log lines returned belong only to
    // this call.
    resetAllRecords();
    initUnitTable();
    std::filesystem::remove("log.txt");
    // The run log goes to log.txt; extra words follow it, so a test can add -mn or another flag.
    std::vector<std::string> words = {"-o", "log.txt"};
    words.insert(words.end(), extraWords.begin(), extraWords.end());
    setCommandLineWords(words);
    zxtest::put("ZovuPar.inp", par);
    // getArgLine must run first: it sets the names inputMDSApar uses, such as the parameter file
    // and the molecule-name prefix.
    getArgLine();
    inputMDSApar();
    return logLines();
  }
};

// With an empty file every record keeps its default; the data-file names start at /dat/, which is
// the form they take when ZEPHALIXHOME is unset in the DataHomeRule test.
TEST_F(InputPar, EmptyFileGivesTheDefaults) {
  readPar("");
  const OptionPar& o = option_par;
  // Every switch off except these three.
  EXPECT_EQ(o.OPT_fullProtMD, 1);
  EXPECT_EQ(o.OPT_pdbInp, 1);
  EXPECT_EQ(o.OPT_hBond128, 1);
  // Walks OptionPar as an array of ints starting at OPT_LoopMD. The count is right only while the
  // struct holds nothing but int switches with OPT_LoopMD first. A sum of 3 with the three
  // switches above at 1 leaves all the others summing to 0.
  const int* sw = &o.OPT_LoopMD;
  int on = 0;
  for (size_t k = 0; k < sizeof(OptionPar) / sizeof(int); ++k) on += sw[k];
  EXPECT_EQ(on, 3);
  EXPECT_EQ(pdbinfo1.pdbFile.str(), "./molec.pdb");
  EXPECT_EQ(filedat01.resSeqFile.str(), "./resSeq.inp");
  EXPECT_EQ(filedat01.ffParFile.str(), "/dat/qzparBATV.dat");
  EXPECT_EQ(filedat01.ffAtomTypeFile.str(), "/dat/atmAAambff.dat");
  EXPECT_EQ(filedat01.hInfoFile.str(), "/dat/h_add.dat");
  EXPECT_EQ(filedat01.pdbAmbZmFile.str(), "/dat/pdbAtName_ambZm.dat");
  EXPECT_EQ(filedat01.fileWATBOX0.str(), "/dat/spc216.amb.dat");
  EXPECT_EQ(solvatgs02.solvAtmTypeFile.str(), "/dat/solvGSPar_all_amb.dat");
  EXPECT_EQ(solvatgs02.solvAtmDatFile.str(), "/dat/solvGSPar.dat");
  EXPECT_EQ(ssbond02.ssResName, "CYX");
  EXPECT_EQ(ssbond02.ssAtName, "SG");
  EXPECT_EQ(ssbond03.optSSbonds, 1);
  EXPECT_FLOAT_EQ(ssbond01.ssBondDist2MX, 17.64f);
  EXPECT_FLOAT_EQ(solvbox01.dSHELL, 4.5f);
  EXPECT_EQ(liginfo01.ligFile.str(), "./ligRes.inp");
  EXPECT_EQ(liginfo02.ligLocPDBFile.str(), "./molAtXYZintLig.pdb");
  EXPECT_FLOAT_EQ(liginfo02.rLigLoc, 4.5f);
  EXPECT_FLOAT_EQ(sasdat00.dprobeSAS, 2.8f);
  EXPECT_FLOAT_EQ(sasdat00.dotden, 4.0f);
  EXPECT_EQ(solwbrg05.wBrgXYZFile.str(), "./watBrgSolvXYZ.pdb");
  EXPECT_EQ(sasdat07.dotSASXYZFile.str(), "molSASXYZ.pdb");
  EXPECT_EQ(hb128_03.nHBbondHxYMAX, 8000);
  EXPECT_FLOAT_EQ(hb128_07.rcutHb128, 3.5f);
  EXPECT_FLOAT_EQ(hm128_02b.hb128CosA0, -1.0f);
  EXPECT_FLOAT_EQ(hm128_02b.hb128WidthA, 0.018f);
  EXPECT_FLOAT_EQ(hb128_04.hB128WfScaleALL, 1.5f);
  EXPECT_FLOAT_EQ(hb128_04.hB128WfList[1], 1.5f);
  // The weight list is indexed from 1 to nHb128TripMAX; checking both ends shows the whole list
  // was filled.
  EXPECT_FLOAT_EQ(hb128_04.hB128WfList[nHb128TripMAX], 1.5f);
  EXPECT_EQ(hb128_04.hb128TypeList[nHb128TripMAX], 1);
  // The 11 energy weights, indexed 1 to 11, all default to 1.
  for (int k = 1; k <= 11; ++k) EXPECT_FLOAT_EQ(enforcewf.fEngWF[k], 1.0f) << k;
  EXPECT_EQ(restr1inf00.restr1File.str(), "./restrAt1.inp");
  EXPECT_EQ(restr1hw00.harmMol1RsFile.str(), "./restrMol1.inp");
  EXPECT_EQ(restr1rhw00.harmRes1RsFile.str(), "./restrRes1.inp");
  EXPECT_EQ(restrdista20.restrA2File.str(), "./distRestrA2.inp");
  EXPECT_FLOAT_EQ(restr1hw01.size1HW, 4.0f);
  EXPECT_FLOAT_EQ(restr1rhw03.sizeRestr1RHW, 1.7f);
  // These four defaults are the last three numbers of the compactGeoF log line in the compactness
  // case below.
  EXPECT_FLOAT_EQ(compef01.aa, 1.0f);
  EXPECT_FLOAT_EQ(compef01.del1, 15.0f);
  EXPECT_FLOAT_EQ(compef01.bb, 1.0f);
  EXPECT_FLOAT_EQ(compef01.del2, 2.0f);
  EXPECT_EQ(shake01.shakeIterMAX, 100);
  EXPECT_FLOAT_EQ(shake01.shakeTol, 0.0001f);
  EXPECT_EQ(rigbodyd00.rgbFile.str(), "./rigBody.inp");
  EXPECT_EQ(coulpar01.coulEnVar, 2);
  EXPECT_FLOAT_EQ(coulpar01.epsConstR, 3.33f);
  EXPECT_FLOAT_EQ(coulpar01.epsIN, 6.0f);
  EXPECT_FLOAT_EQ(coulpar01.epsSOL, 80.0f);
  EXPECT_FLOAT_EQ(coulpar03.qPhosphSc, 1.0f);
  EXPECT_FLOAT_EQ(engopt1.optTol, 0.001f);
  EXPECT_EQ(engopt1.nOptIterMax, 100);
  EXPECT_FLOAT_EQ(pairlvdw.rcutV, 8.0f);
  EXPECT_FLOAT_EQ(pairlvdw.drV, 1.0f);
  EXPECT_FLOAT_EQ(pairls.rcutS, 8.0f);
  EXPECT_FLOAT_EQ(pairls.drS, 1.0f);
  EXPECT_FLOAT_EQ(paircl.rcutC, 14.0f);
  EXPECT_FLOAT_EQ(paircl.drC, 1.0f);
  EXPECT_FLOAT_EQ(vdwparsc.aSC, 0.65f);
  EXPECT_FLOAT_EQ(vdwparsc.aSC0, 0.65f);
  EXPECT_FLOAT_EQ(solvatgs03.atomHydPhSolv, 0.45f);
  EXPECT_EQ(solvatgs03.ihydrPhSolv, 1);
  EXPECT_FLOAT_EQ(enforceft.tempT0, 50.0f);
  // The bath temperature starts equal to the default starting temperature of 50 K.
  EXPECT_FLOAT_EQ(mdrungv.bathMDTemp, 50.0f);
  EXPECT_FLOAT_EQ(mdrungv.mdTimeStep, 0.001f);
  EXPECT_FLOAT_EQ(mdrungv.bathMDTau, 0.1f);
  // No dynamics steps unless given; $doZOvu without a step count sets 100, as a case below shows.
  EXPECT_EQ(mdrungv.ntimeMX, 0);
  EXPECT_EQ(mdrungv.updateR1PL, 20);
  EXPECT_EQ(mdrungv.updateR2PL, 20);
  EXPECT_EQ(mdrungv.ntimeF1, 1);
  EXPECT_EQ(mdrungv.ntimeF2, 1);
  EXPECT_EQ(mdrungv.ntimeF3, 1);
  EXPECT_EQ(mdrungv.NTV, 1);
  EXPECT_EQ(mdrungv.nwtra, 100);
  EXPECT_EQ(filedat03.mdRestXYZVfile.str(), "./mdXYZVin.pdb");
  EXPECT_EQ(filedat06.xyzTraFile.str(), "./xyzMd.tra");
  EXPECT_EQ(filedat06.engTraFile.str(), "./engMd.tra");
  EXPECT_EQ(filedat06.pdbResFile.str(), "./molMdRes.pdb");
  EXPECT_EQ(filedat06.pdbFinFile.str(), "./molMdFin.pdb");
  EXPECT_EQ(filedat06.pdbOptimFile.str(), "./molEnOpt.pdb");
  EXPECT_EQ(saprot.SAprotocolFile.str(), "./SAprotocol.inp");
  EXPECT_EQ(protbb00.essModeAtSet, 0);
}

// One keyword case: a name for the trace, the parameter-file text, and the checks run on the
// records and the returned log.
struct ParCase {
  const char* name;
  std::string par;
  std::function<void(const Log&)> check;
};

// The annealing protocol under its default name is written once before the cases, for those that
// switch annealing on.
TEST_F(InputPar, KeywordsAndConsistencyRules) {
  zxtest::put("SAprotocol.inp", "1\n   100.   300.0    1.0    1.0    1.0\n");
  const OptionPar& o = option_par;
  const std::vector<ParCase> cases = {
      {"water shell: its thickness, residue wells on", "$SolvateExWat 3.3\n",
       [&](const Log&) {
         // A shell thickness switches the shell and its copy on, and also switches on the residue
         // wells with constant 0.5 when no constant is given.
         EXPECT_EQ(o.OPT_SolvateExWat, 1);
         EXPECT_EQ(option_par3.OPT_SolvateExWatCopy, 1);
         EXPECT_FLOAT_EQ(solvbox01.dSHELL, 3.3f);
         EXPECT_EQ(o.OPT_harmRes1PosRst, 1);
         EXPECT_FLOAT_EQ(restr1rhw03.restr1RHWConst, 0.5f);
       }},
      {"water shell: the keyword alone, or a thinner shell, gives the thinnest",
       "$SolvateExWat\n$compactForce\n", [&](const Log& log) {
         EXPECT_EQ(o.OPT_SolvateExWat, 1);
         EXPECT_FLOAT_EQ(solvbox01.dSHELL, 0.0f);  // the shell routine makes it 3.3 A
         // The bare keyword reads as 0 and stays 0 in the record; the warning says the thinnest
         // shell is used. $compactForce without a value likewise gets strength 0 and its own
         // warning.
         EXPECT_TRUE(zxtest::hasLine(log, "WARNING! inputMDSApar: $SolvateExWat 0 is thinner "
                                          "than the thinnest shell: the shell is 3.3 A thick"));
         EXPECT_EQ(o.OPT_CompactForce, 1);
         EXPECT_TRUE(zxtest::hasLine(log, "WARNING! inputMDSApar: $compactForce of strength 0 "
                                          "(the keyword without a value) adds no wall: give its "
                                          "strength, as $compactForce 1.0"));
       }},
      {"water shell with given residue wells keeps their constant",
       "$SolvateExWat 6.0\n$harmRes1PosRst 2.0\n$harmRes1RsFile r.inp\n", [&](const Log&) {
         // Here the residue wells were given, so their constant 2.0 and file name replace the 0.5
         // default.
         EXPECT_FLOAT_EQ(solvbox01.dSHELL, 6.0f);
         EXPECT_FLOAT_EQ(restr1rhw03.restr1RHWConst, 2.0f);
         EXPECT_EQ(restr1rhw00.harmRes1RsFile.str(), "r.inp");
       }},
      {"hBond128 without a value: scale 0", "$hBond128\n",
       [&](const Log&) {
         // The bare keyword sets scale 0, unlike the 1.5 kept when the keyword is absent.
         EXPECT_FLOAT_EQ(hb128_04.hB128WfScaleALL, 0.0f);
         EXPECT_FLOAT_EQ(hb128_04.hB128WfList[1], 0.0f);
         EXPECT_EQ(o.OPT_hBond128, 1);
       }},
      {"hBond128 scale fills every triplet weight", "$hBond128 2.5\n",
       [&](const Log&) { EXPECT_FLOAT_EQ(hb128_04.hB128WfList[nHb128TripMAX], 2.5f); }},
      {"molAtIntLig at its minimum", "$molAtIntLig 3.0\n",
       [&](const Log& log) {
         // 3.0 is accepted as given and the switch is logged as T.
         EXPECT_EQ(o.OPT_WRmolAtIntLig, 1);
         EXPECT_FLOAT_EQ(liginfo02.rLigLoc, 3.0f);
         EXPECT_TRUE(zxtest::hasLine(log, "inputMDSApar: OPT_WRmolAtIntLig: T"));
       }},
      {"NTV alone: constant energy", "$NTV\n",
       [&](const Log& log) {
         // A bare $NTV gives NTV 0, a constant-energy ensemble, so no bath-temperature line is
         // logged.
         EXPECT_EQ(mdrungv.NTV, 0);
         EXPECT_TRUE(zxtest::hasLine(log, "MD enesemble            :NEV: const Energy"));
         EXPECT_FALSE(zxtest::hasLine(log, "MD bathTemperature(K)   : 50"));
       }},
      {"nOptStep alone: 0 iterations", "$nOptStep\n",
       [&](const Log&) { EXPECT_EQ(engopt1.nOptIterMax, 0); }},
      {"doZOvu alone: dynamics on with 100 steps", "$doZOvu\n",
       [&](const Log& log) {
         EXPECT_EQ(o.OPT_doZOvu, 1);
         // Without $runMDnstep, the dynamics switch sets 100 steps and warns; the next case shows
         // a given count of 500 is kept.
         EXPECT_EQ(mdrungv.ntimeMX, 100);
         EXPECT_TRUE(zxtest::hasLine(log, "WARNING! ntimeMX is not defined! is set =100"));
       }},
      {"doZOvu keeps a given step count", "$runMDnstep 500\n$doZOvu 1\n",
       [&](const Log&) { EXPECT_EQ(mdrungv.ntimeMX, 500); }},
      {"real with its point, and its file", "$harmAt1PosRst 0.015\n$restr1File at.inp\n",
       [&](const Log&) {
         // 0.015 is written with its point, so it is read as it stands, unlike the 15 that the
         // stopping test refuses.
         EXPECT_EQ(o.OPT_harmAt1PosRst, 1);
         EXPECT_FLOAT_EQ(restr1inf01.restr1AtConst, 0.015f);
         EXPECT_EQ(restr1inf00.restr1File.str(), "at.inp");
       }},
      {"restraint file names need their switch", "$restr1File at.inp\n$rigBodyFile rb.inp\n",
       [&](const Log&) {
         // Without their switches both file keywords are ignored and the default names stay.
         EXPECT_EQ(restr1inf00.restr1File.str(), "./restrAt1.inp");
         EXPECT_EQ(rigbodyd00.rgbFile.str(), "./rigBody.inp");
       }},
      {"group well takes the residue-well file keyword",
       "$harmMol1PosRst 3.0\n$harmRes1RsFile g.inp\n", [&](const Log&) {
         // With the group well on, $harmRes1RsFile names the group-well file; the residue wells
         // stay off and keep their default file.
         EXPECT_EQ(o.OPT_HW1MolPosRst, 1);
         EXPECT_FLOAT_EQ(restr1hw01.restr1MHWConst, 3.0f);
         EXPECT_EQ(restr1hw00.harmMol1RsFile.str(), "g.inp");
         EXPECT_EQ(o.OPT_harmRes1PosRst, 0);
         EXPECT_EQ(restr1rhw00.harmRes1RsFile.str(), "./restrRes1.inp");
       }},
      {"distRestrA2File alone switches distance restraints on", "$distRestrA2File d.inp\n",
       [&](const Log& log) {
         // Unlike $restr1File, this file keyword also switches its restraints on and logs the
         // name.
         EXPECT_EQ(o.OPT_restrDistA2, 1);
         EXPECT_EQ(restrdista20.restrA2File.str(), "d.inp");
         EXPECT_TRUE(zxtest::hasLine(log, "inputMDSApar: restrA2File:d.inp"));
       }},
      {"coulEnVar 3 gives model 2 with the default dielectric", "$coulEnVar 3\n$epsConstR 5.0\n",
       [&](const Log&) {
         // $coulEnVar 3 ends as model 2, and the given $epsConstR 5.0 is not used here: the factor
         // stays 3.33. The next case shows 5.0 is read when only $epsConstR is given.
         EXPECT_EQ(coulpar01.coulEnVar, 2);
         EXPECT_FLOAT_EQ(coulpar01.epsConstR, 3.33f);
       }},
      {"epsConstR read with model 2", "$epsConstR 5.0\n",
       [&](const Log&) { EXPECT_FLOAT_EQ(coulpar01.epsConstR, 5.0f); }},
      {"generalized Born wins over the Gaussian shell", "$SolvGBorn\n$SolvGS\n",
       [&](const Log&) {
         // With both solvation keywords, generalized Born is kept and the Gaussian shell is
         // switched off; the surface term is on and the Coulomb model becomes 4.
         EXPECT_EQ(o.OPT_SolvGBorn, 1);
         EXPECT_EQ(o.OPT_SolvGS, 0);
         EXPECT_EQ(o.OPT_SolvSAShp, 1);
         EXPECT_EQ(coulpar01.coulEnVar, 4);
       }},
      {"Gaussian shell switches the surface term off", "$SolvGS\n$SolvSAShp\n",
       [&](const Log&) {
         // The Gaussian shell turns the surface term off even when it is asked for; the next case
         // shows the bridging waters leave it on.
         EXPECT_EQ(o.OPT_SolvGS, 1);
         EXPECT_EQ(o.OPT_SolvSAShp, 0);
       }},
      {"surface term stays on with the bridging waters", "$SolvWbrg\n$SolvSAShp\n",
       [&](const Log&) { EXPECT_EQ(o.OPT_SolvSAShp, 1); }},
      {"either water-bridge keyword", "$SolvEFS\n",
       [&](const Log&) { EXPECT_EQ(o.OPT_SolvWbrgCopy, 1); }},
      {"mode analysis without annealing", "$EssModeAnalys PBB\n$FreeEnergy\n",
       [&](const Log&) {
         // Without $VOVO, the mode analysis and free energy are both dropped, and no atom set is
         // chosen.
         EXPECT_EQ(o.OPT_EssModeAnalys, 0);
         EXPECT_EQ(o.OPT_FreeEnergy, 0);
         EXPECT_EQ(protbb00.essModeAtSet, 0);
       }},
      {"mode analysis on backbone atoms, free energy", "$VOVO\n$EssModeAnalys PBB\n$FreeEnergy\n",
       [&](const Log& log) {
         EXPECT_EQ(o.OPT_EssModeAnalys, 1);
         // PBB chooses atom set 2 and also switches on zeroRot; the bare keyword in the next case
         // chooses set 1, and free energy stays off when not given.
         EXPECT_EQ(protbb00.essModeAtSet, 2);
         EXPECT_EQ(o.OPT_FreeEnergy, 1);
         EXPECT_EQ(o.OPT_zeroRot, 1);
         EXPECT_TRUE(zxtest::hasLine(log, "Do EssModeAnalysis on:Prot BackBone Atoms"));
       }},
      {"mode analysis on CA atoms, no free energy", "$VOVO\n$EssModeAnalys\n",
       [&](const Log&) {
         EXPECT_EQ(protbb00.essModeAtSet, 1);
         EXPECT_EQ(o.OPT_FreeEnergy, 0);
       }},
      {"moving segments", "$MoveRes\n$zeroRot\n$moveResFile mv.inp\n",
       [&](const Log& log) {
         // Moving segments switch full-protein dynamics off and clear zeroRot, even when it is
         // given; their file name is taken and logged.
         EXPECT_EQ(o.OPT_LoopMD, 1);
         EXPECT_EQ(o.OPT_LoopMDcopy, 1);
         EXPECT_EQ(o.OPT_fullProtMD, 0);
         EXPECT_EQ(o.OPT_zeroRot, 0);
         EXPECT_EQ(filedat04.moveRes.str(), "mv.inp");
         EXPECT_TRUE(zxtest::hasLine(log, "LoopStartEndFile        :mv.inp"));
       }},
      {"moveResFile needs moving segments", "$moveResFile mv.inp\n$zeroRot\n",
       [&](const Log&) {
         // Without $MoveRes the file keyword is ignored and zeroRot stays on.
         EXPECT_EQ(filedat04.moveRes.str(), "./moveRes.inp");
         EXPECT_EQ(o.OPT_zeroRot, 1);
       }},
      {"residue sequence input", "$resSeqInp\n$Hread\n",
       [&](const Log&) {
         // Sequence input switches PDB input off; $Hread is kept in its copy switch.
         EXPECT_EQ(o.OPT_resSeqInp, 1);
         EXPECT_EQ(o.OPT_pdbInp, 0);
         EXPECT_EQ(option_par3.OPT_HreadCopy, 1);
       }},
      {"soft core 0 and cut-offs", "$aSoftCore 0.0\n$rcutV  9.0\n$rcutC  12.0\n",
       [&](const Log&) {
         // A soft-core 0.0 ends as 0.975. The S cut-off follows the V cut-off to 9.0, while the C
         // cut-off takes its own 12.0.
         EXPECT_FLOAT_EQ(vdwparsc.aSC, 0.975f);
         EXPECT_FLOAT_EQ(pairlvdw.rcutV, 9.0f);
         EXPECT_FLOAT_EQ(pairls.rcutS, 9.0f);
         EXPECT_FLOAT_EQ(paircl.rcutC, 12.0f);
       }},
      {"hydrophobic term off at exactly 0", "$hydrPHsolv 0.0\n$qPhosphSc 0.5\n",
       [&](const Log& log) {
         // Exactly 0 switches the hydrophobic term off and logs the 0; a phosphate scale also
         // switches its own flag on.
         EXPECT_EQ(solvatgs03.ihydrPhSolv, 0);
         EXPECT_EQ(coulpar03.OPT_qPhosphSc, 1);
         EXPECT_FLOAT_EQ(coulpar03.qPhosphSc, 0.5f);
         EXPECT_TRUE(zxtest::hasLine(log, "inputMDSApar: Mod:ihydrPhSolv: 0"));
       }},
      {"restart with and without a name", "$mdRestart\n",
       [&](const Log&) {
         // The bare restart keyword keeps the default restart file name.
         EXPECT_EQ(o.OPT_mdRestart, 1);
         EXPECT_EQ(filedat03.mdRestXYZVfile.str(), "./mdXYZVin.pdb");
       }},
      {"restart file named", "$mdRestart r.pdb\n$mdXYZtra t.tra\n",
       [&](const Log&) {
         EXPECT_EQ(filedat03.mdRestXYZVfile.str(), "r.pdb");
         EXPECT_EQ(o.OPT_mdXYZtra, 1);
         EXPECT_EQ(filedat06.xyzTraFile.str(), "t.tra");
       }},
      {"multiple time steps", "$updateR1PL 10\n$multStepF2 2\n$multStepF3 4\n$shake 2\n",
       [&](const Log&) {
         // $updateR1PL 10 also sets updateR2PL to 10, whose default is 20; the two multiple-step
         // factors go to ntimeF2 and ntimeF3.
         EXPECT_EQ(mdrungv.updateR2PL, 10);
         EXPECT_EQ(mdrungv.ntimeF2, 2);
         EXPECT_EQ(mdrungv.ntimeF3, 4);
         EXPECT_EQ(shake01.shake, 2);
       }},
      {"disulfide residue name", "$SSBonds CYS\n",
       [&](const Log&) { EXPECT_EQ(ssbond02.ssResName, "CYS"); }},
      {"compactness and rigid bodies logged", "$compactForce 2.0\n$rigBodyCAdist 1.5\n",
       [&](const Log& log) {
         EXPECT_EQ(o.OPT_CompactForce, 1);
         EXPECT_FLOAT_EQ(compef01.aa, 2.0f);
         // The compactness values are logged with no trailing zeros: "2 15 1 2".
         EXPECT_TRUE(zxtest::hasLine(log, "compactGeoF Par: aa,del1,bb,del2: 2 15 1 2"));
         EXPECT_TRUE(zxtest::hasLine(
             log, "inputMDSApar:OPT_RigidBodyCADist: T cAcARigBodyHK: 1.5"));
       }},
      {"a cut text that is not a file name is reported", "$SSBonds CYS1234567\n",
       [&](const Log& log) {
         // The residue-name record keeps 4 characters ("CYS1"), while the warning shows the value
         // cut to 8 ("CYS12345").
         EXPECT_EQ(ssbond02.ssResName, "CYS1");
         EXPECT_TRUE(zxtest::hasLine(
             log, "WARNING! read_keyw: value of SSBonds is cut to 8 characters: CYS12345"));
       }},
      {"keywords given twice are reported, comments and longer words pass",
       "! a comment\n$nwtraX 10\n$NTV 0\n$distRestrA2File d.inp\n$NTV 1\n",
       [&](const Log& log) {
         EXPECT_EQ(mdrungv.NTV, 0);
         EXPECT_EQ(mdrungv.nwtra, 10);
         EXPECT_EQ(restrdista20.restrA2File.str(), "d.inp");
         const Log want = {
             "WARNING! inputMDSApar: $NTV is given again on line 5 of ./ZovuPar.inp: the first, "
             "on line 3, is used"};
         // Only warnings starting "line" or "$" are collected, so exactly the one duplicate
         // warning must show.
         Log got;
         for (const std::string& l : log)
           if (l.rfind("WARNING! inputMDSApar: line", 0) == 0 ||
               l.rfind("WARNING! inputMDSApar: $", 0) == 0)
             got.push_back(l);
         EXPECT_EQ(got, want);
       }},
  };
  for (const ParCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(readPar(c.par));
  }
}

// A "$" line that no keyword matches, and a real written without its decimal point (read in
// thousandths), stop the run at reading, naming what was meant; a real 0 needs no point.
TEST_F(InputPar, MisspeltKeywordAndRealWithoutItsPointStop) {
  // The parameter text, and the message expected on standard output, if the run stops.
  struct Case {
    std::string par, message;  // message empty: the run goes on
  };
  const std::vector<Case> cases = {
      {"! notes\n$nwtar 10\n", "inputMDSApar: line 2 of ./ZovuPar.inp matches no keyword: $nwtar 10 (nearest: $nwtra)"},
      {"$SolvGB\n", "inputMDSApar: line 1 of ./ZovuPar.inp matches no keyword: $SolvGB (nearest: $SolvGBorn, $SolvGS)"},
      {"$engoptim\n", "inputMDSApar: line 1 of ./ZovuPar.inp matches no keyword: $engoptim (nearest: $engOptim)"},
      {"$rcutV9.0\n", "inputMDSApar: line 1 of ./ZovuPar.inp matches no keyword: $rcutV9.0 (nearest: $rcutV)"},
      {"$NTV 1\n$\n", "inputMDSApar: line 2 of ./ZovuPar.inp matches no keyword: $ (no keyword after the $)"},
      {"$initMDTemp 300\n",
       "inputMDSApar: $initMDTemp 300 reads as 0.3 K: write 300.0 (a real without a decimal "
       "point is read in thousandths)"},
      {"$harmAt1PosRst 15\n", "inputMDSApar: $harmAt1PosRst 15 reads as 0.015 kcal/(mol*A^2): write 15.0"},
      {"$hBond128 -2\n", "inputMDSApar: $hBond128 -2 reads as -0.002: write -2.0"},
      {"$SolvateExWat 0\n$initMDTemp 300.\n", ""},
  };
  // Each case stops with exitFatal and prints its message, except the last, which returns (-1).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.par);
    testing::internal::CaptureStdout();
    const int status = stopStatusOf([&] { readPar(c.par); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.message.empty() ? -1 : exitFatal);
    if (!c.message.empty()) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
  // The last case left 300.0: "300." with a trailing point reads as a whole real, and
  // "$SolvateExWat 0" needs no point.
  EXPECT_FLOAT_EQ(enforceft.tempT0, 300.0f);
}

// A setting that counts only with another that is not given is said on standard output as
// well as on the run log: the run goes on without what it asked for.
TEST_F(InputPar, SettingThatNeedsAnotherIsSaidOnStandardOutput) {
  // The parameter text and the warning that must appear on both standard output and the run log.
  struct Case {
    std::string par, notice;
  };
  const std::string w = "WARNING! inputMDSApar: ";
  const std::vector<Case> cases = {
      {"$EssModeAnalys PBB\n", w + "$EssModeAnalys counts only with annealing ($VOVO): no mode analysis is done"},
      {"$VOVO\n$EssModeAnalys\n$FreeEnergy\n", w + "$VOVO counts only with dynamics ($doZOvu): no annealing is done"},
      {"$restr1File at.inp\n", w + "$restr1File counts only with $harmAt1PosRst: the file is not read"},
      {"$coulEnVar 1\n$epsConstR 5.0\n", w + "$epsConstR counts only with $coulEnVar 2: the factor 3.33 is used"},
  };
  zxtest::put("SAprotocol.inp", "1\n   100.   300.0    1.0    1.0    1.0\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.par);
    testing::internal::CaptureStdout();
    const Log log = readPar(c.par);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(zxtest::hasLine(log, c.notice));
    EXPECT_NE(out.find(c.notice), std::string::npos) << out;
  }
  // In the last case $coulEnVar 1 was given, so $epsConstR 5.0 was ignored and 3.33 remains.
  EXPECT_FLOAT_EQ(coulpar01.epsConstR, 3.33f);
}

// ndirlett is the full length of ZEPHALIXHOME: "/opt/zx" gives 7, "/opt/z x" gives 8 with its
// blank, and longHome gives 1101. The data-file names are the home plus "/dat/" plus the base, and
// a keyword replaces the whole formed name.
TEST_F(InputPar, DataHomeRule) {
  const std::string longHome = "/" + std::string(1100, 'h');
  struct HomeCase {
    const char* name;
    std::optional<std::string> home;
    std::string par;
    int ndirlett;
    std::string ffParFile, solvAtmTypeFile;
  };
  const std::vector<HomeCase> cases = {
      {"unset", std::nullopt, "", 0, "/dat/qzparBATV.dat", "/dat/solvGSPar_all_amb.dat"},
      {"set", "/opt/zx", "", 7, "/opt/zx/dat/qzparBATV.dat", "/opt/zx/dat/solvGSPar_all_amb.dat"},
      {"blank inside: used whole", "/opt/z x", "", 8, "/opt/z x/dat/qzparBATV.dat",
       "/opt/z x/dat/solvGSPar_all_amb.dat"},
      {"a keyword replaces the whole name", "/opt/zx", "$ffParFile ./ff.dat\n", 7, "./ff.dat",
       "/opt/zx/dat/solvGSPar_all_amb.dat"},
      {"a long home is kept whole", longHome, "", int(longHome.size()),
       longHome + "/dat/qzparBATV.dat", longHome + "/dat/solvGSPar_all_amb.dat"},
  };
  for (const HomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::EnvVar home("ZEPHALIXHOME", c.home);
    const Log log = readPar(c.par);
    EXPECT_EQ(filedat00.ndirlett, c.ndirlett);
    EXPECT_EQ(filedat01.ffParFile.str(), c.ffParFile);
    EXPECT_EQ(solvatgs02.solvAtmTypeFile.str(), c.solvAtmTypeFile);
    // The logged home is the first ndirlett characters of the variable, or empty when it is unset.
    EXPECT_TRUE(zxtest::hasLine(log, "HOMEQZ_dir = " + c.home.value_or("").substr(0, size_t(c.ndirlett)) +
                                         " ndirlett= " + std::to_string(c.ndirlett)));
    // The not-set warning appears only when the variable is absent.
    EXPECT_EQ(zxtest::hasLine(log, "WARNING! inputMDSApar: ZEPHALIXHOME is not set: the data "
                                   "files are looked for in /dat/"),
              !c.home.has_value());
  }
}

// A home directory that makes the name of a data file the run reads longer than the system
// opens stops the run, named; a keyword that names the file keeps it from being formed. The
// residue library is always read.
TEST_F(InputPar, DataHomeTooLongForTheNamesStops) {
  // Gives a path of exactly n characters: "/" then n-1 'h'.
  const auto homeOf = [](int n) { return "/" + std::string(size_t(n - 1), 'h'); };
  const int solvTail = 26, libTail = 21;  // "/dat/solvGSPar_all_amb.dat", "/dat/qz_int_all94.dat"
  struct Case {
    const char* name;
    std::string home, par, message;  // message empty: the run goes on
  };
  // The home is sized so that home plus tail comes to pathNameMAX+1 characters, the 4096 against a
  // limit of 4095 in the messages. The homes are sized per tail, so only the data file that is
  // actually formed can overflow.
  const std::string solvHome = homeOf(pathNameMAX + 1 - solvTail);
  const std::string libHome = homeOf(pathNameMAX + 1 - libTail);
  const std::string solvName = solvHome + "/dat/solvGSPar_all_amb.dat";
  const std::string libName = libHome + "/dat/qz_int_all94.dat";
  // The home alone is one character too long, which stops the run before any name is formed.
  const std::string tooLong = homeOf(pathNameMAX + 1);
  // The solvation table is formed only with $SolvGS and no naming keyword. A home of
  // pathNameMAX-26 characters gives a name of exactly pathNameMAX, which passes. The residue
  // library is formed even from empty text.
  const std::vector<Case> cases = {
      {"the solvation table one too long", solvHome, "$SolvGS\n",
       "inputMDSApar: ZEPHALIXHOME gives the data-file name " + solvName + " of 4096 characters, "
       "more than the 4095 a file name holds"},
      {"the table is not read", solvHome, "", ""},
      {"a keyword names the table", solvHome, "$SolvGS\n$solvAtmTypeFile t.dat\n", ""},
      {"the longest home for every file", homeOf(pathNameMAX - solvTail), "$SolvGS\n", ""},
      {"the library one too long", libHome, "",
       "ZEPHALIXHOME gives the data-file name " + libName + " of 4096 characters"},
      {"the home itself too long", tooLong, "",
       "inputMDSApar: ZEPHALIXHOME is 4096 characters long, more than the 4095 a file name holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zxtest::EnvVar env("ZEPHALIXHOME", c.home);
    testing::internal::CaptureStdout();
    const int status = stopStatusOf([&] { readPar(c.par); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.message.empty() ? -1 : exitFatal);
    if (!c.message.empty()) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out.substr(0, 300);
    }
  }
}

TEST_F(InputPar, MoleculeNamePrefixesTheOutputNames) {
  // -mn abc prefixes each output name with "abc."; the $pdbMdFin keyword replaces the formed name,
  // and input names keep their defaults.
  readPar("$pdbMdFin fin.pdb\n", {"-mn", "abc"});
  EXPECT_EQ(filedat06.xyzTraFile.str(), "abc.xyzMd.tra");
  EXPECT_EQ(filedat06.engTraFile.str(), "abc.engMd.tra");
  EXPECT_EQ(filedat06.pdbResFile.str(), "abc.molMdRes.pdb");
  EXPECT_EQ(filedat06.pdbFinFile.str(), "fin.pdb");  // a keyword replaces the formed name
  EXPECT_EQ(filedat06.pdbOptimFile.str(), "abc.molEnOpt.pdb");
  EXPECT_EQ(solwbrg05.wBrgXYZFile.str(), "abc.watBrgSolvXYZ.pdb");
  EXPECT_EQ(sasdat07.dotSASXYZFile.str(), "abc.molSASXYZ.pdb");
  EXPECT_EQ(pdbinfo1.pdbFile.str(), "./molec.pdb");  // input names keep their defaults
  readPar("", {"-mn", "abc"});
  // Without the keyword the final-structure name is formed from mdXYZVfin.pdb, not from the
  // molMdFin.pdb of the unprefixed default.
  EXPECT_EQ(filedat06.pdbFinFile.str(), "abc.mdXYZVfin.pdb");
}

// The parameter file is read on unit 15. A file that does not exist, and a value that cannot be
// read as a number ("yes"), both stop with exitIoError, and standard error names the unit and the
// file.
TEST_F(InputPar, UnreadableValueOrMissingFileStopsWithIoError) {
  resetAllRecords();
  initUnitTable();
  // Here -i points the parameter file at a name that is never written, so getArgLine and
  // inputMDSApar are called directly.
  setCommandLineWords({"-o", "log.txt", "-i", "none.inp"});
  getArgLine();
  testing::internal::CaptureStderr();
  EXPECT_EQ(stopStatusOf([] { inputMDSApar(); }), exitIoError);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("unit 15"), std::string::npos) << err;
  EXPECT_NE(err.find("none.inp"), std::string::npos) << err;
  testing::internal::CaptureStderr();
  EXPECT_EQ(stopStatusOf([&] { readPar("$doZOvu yes\n"); }), exitIoError);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("unit 15"), std::string::npos) << err;
  EXPECT_NE(err.find("ZovuPar.inp"), std::string::npos) << err;
}

}  // namespace
