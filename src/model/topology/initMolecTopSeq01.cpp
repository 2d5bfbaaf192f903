/*
 * Runs the first topology pass in a fixed order. It stores the capacities, then reads the residue
 * sequence from resSeqFile and/or the input PDB; when both options are 1, the PDB branch
 * overwrites resListSeq and clears the loop flags the sequence set. getZMatrixREseq and readMolPDB
 * then build and place the atoms, and getSSbonds adds the disulfide bonds, which needs the
 * coordinates and the 1-2 lists those produce. Loops come only from the moving-residue file. The
 * charges are finally copied to atomCharge0 and, when requested, scaled on phosphate blocks.
 */
#include "model/topology/initMolecTopSeq01.h"

#include <span>

#include "model/input/chainGaps.h"
#include "model/completion/disulfideForm.h"
#include "model/library/getAmbZmAtomName.h"
#include "model/topology/getSSbonds.h"
#include "model/library/getZMatrixREseq.h"
#include "model/definitions/loopSets.h"
#include "model/completion/readMolPDB.h"
#include "model/input/readPDB05.h"
#include "model/input/readResSeq.h"
#include "model/completion/histidineForm.h"
#include "records/loopInfo.h"
#include "records/pair1234array.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

namespace {

const char* const starLine = "* * * * * * * * * * * * * * * * * * * * * * * ";
// One charge record: the "ATOM" tag, atom number, atom and residue names, chain letter, residue
// number, xyz, block name, current charge and library charge.
const char* const fmtChargeRec = "(A6,I5,2X,A4,A4,A1,I4,4X,3F8.3,1X,A4,1X,2F8.4)";

// These stored members are later clipped against the array sizes by listCapacities;
// initMolecTopSeq02 stores them again before building the bonded lists.
void storeCapacities() {
  pdbinfo3a.atomMX = atomMAX;
  pdbinfo3b.nresMX = nresMAX;
  pair1234.np12MAX = np12MAX;
  pair1234.np13MAX = np13MAX;
  pair1234.np14MAX = np14MAX;
  // defgeom123.np123MAX, defgeom1234.np1234MAX, defgeomimp1234.nImp1234MAX: stored with the
  // bonded-list records when they are built.
}

// Declared ahead because readSequence calls it before its definition.
void sequenceChains(const SeqBlocks& blocks);

void readSequence() {
  writeLog(starLine);
  writeLog("There Is Not a complelete PDB file of the XYZ", " and RES sequence !!");
  writeLog("Topology will be generated from resSeqFile:", filedat01.resSeqFile);
  writeLog(starLine);
  // the sequence reader holds loop l at [2l-2], [2l-1] of its span: loopinfo's [2l-1], [2l]
  thread_local SeqBlocks blocks;
  // Every span includes the unused slot 0 of the 1-based tables, hence the size nresMAX + 1.
  readResSeq(filedat01.resSeqFile.trimmed(), pdbinfo3b.nres,
             std::span<Text<6>>(pdbinfo2.resListSeq, nresMAX + 1), loopinfo.nLoop,
             std::span<int>(pdbinfo3c.resLoopFlag, nresMAX + 1),
             std::span<int>(loopinfo.resEndLoop + 1, 2 * nLoopMAX), &blocks);
  sequenceChains(blocks);
}

// The chains and molecules of a sequence, as the PDB reader makes them: each "$SEQ" block a
// chain, its residues typed by their place in it and tagged with its chain letter, each
// "$MOLEC" block a molecule.
void sequenceChains(const SeqBlocks& blocks) {
  Pdbinfo3e& e = pdbinfo3e;
  e.nCha = blocks.nChain;
  for (int c = 1; c <= e.nCha; ++c) {
    // Chain c starts right after the end of chain c - 1: with chainEnd[1] = 120 and chainEnd[2] =
    // 250, chain 2 covers residues 121..250.
    e.startResInCha[c] = c == 1 ? 1 : blocks.chainEnd[c - 1] + 1;
    e.stopResInCha[c] = blocks.chainEnd[c];
    typeChainByPosition(e.startResInCha[c], e.stopResInCha[c]);
    for (int r = e.startResInCha[c]; r <= e.stopResInCha[c]; ++r)
      pdbinfo2.resChain[r] = Text<1>(pdbinfo2.resListSeq[r].view().substr(5, 1));
  }
  // A start entry one past the last residue closes the chain table.
  e.startResInCha[e.nCha + 1] = pdbinfo3b.nres + 1;
  e.nMol = blocks.nMol;
  for (int m = 1; m <= e.nMol; ++m) {
    e.startResInMol[m] = m == 1 ? 1 : blocks.molEnd[m - 1] + 1;
    e.stopResInMol[m] = blocks.molEnd[m];
  }
  e.startResInMol[e.nMol + 1] = pdbinfo3b.nres + 1;
}

void readInputPdb(int hRead) {
  Pdbinfo2& n = pdbinfo2;
  readPDB05(pdbinfo1.pdbFile.trimmed(), atomMAX, nresMAX, hRead);
  // Histidine forms are chosen from the hydrogens, and only when hydrogens were read.
  if (hRead == 1) nameHistidinesByHydrogens();
  readPDB05_nh();
  writeLog("readMolPDB: end of readPDB05_nh");
  writeLog(starLine);
  writeLog("WARNING!: resListSeq : are taken from INpdbFile:", pdbinfo1.pdbFile);
  writeLog("It is assumed that INpdbFile is COMPLETE(NO LOOPS withoutXYZ)");
  writeLog(starLine);
  writeLog("initMolecTopSeq01: start: getAmbZmAtomNamef:");
  const int na = atomMAX + 1, nr = nresMAX + 1;
  getAmbZmAtomNameF(filedat01.pdbAmbZmFile.trimmed(), pdbinfo3a.natom,
                    std::span<Text<4>>(n.atomName, na), std::span<Text<8>>(n.atomNameEx, na),
                    std::span<Text<4>>(n.resName, na), std::span<Text<8>>(n.resNameEx, na),
                    std::span<const int>(pdbinfo3a.resNumb, na), pdbinfo3b.nres,
                    std::span<Text<4>>(n.resNameRes, nr));
  writeLog("initMolecTopSeq01: end of getAmbZmAtomNamef:");
  // This runs before the copy below, so resListSeq takes whatever resNameRes holds afterwards.
  nameBridgedCysteines();
  for (int r = 1; r <= pdbinfo3b.nres; ++r) {
    // The input is taken as complete, so each residue's name becomes its sequence entry and no
    // residue is flagged as a loop.
    n.resListSeq[r] = Text<6>(n.resNameRes[r].view());
    pdbinfo3c.resLoopFlag[r] = 0;
  }
}

void scalePhosphateCharges() {
  Pdbinfo3a& a = pdbinfo3a;
  writeLog("");
  writeLog("SCALE Q of NA Phosphate groups: qPhosphSc=", coulpar03.qPhosphSc);
  writeLog("");
  for (int i = 1; i <= a.natom; ++i) {
    // The scaled charge is always computed from the library charge, so repeating the call does not
    // compound it: atomCharge0 = -1.0 with qPhosphSc = 0.5 gives -0.5. Only blocks whose name
    // starts with 'P' are scaled, but every atom is logged.
    if (pdbinfo2.atomBlockName[i].at(1) == 'P') a.atomCharge[i] = a.atomCharge0[i] * coulpar03.qPhosphSc;
    const float* x = at3(pdbinfo4.atomXYZ, i);
    writeFmt(kanal00.kanalRunOut, fmtChargeRec, "ATOM", i, pdbinfo2.atomName[i], pdbinfo2.resName[i],
             pdbinfo2.atomChain[i], a.resNumb[i], x[1], x[2], x[3], pdbinfo2.atomBlockName[i],
             a.atomCharge[i], a.atomCharge0[i]);
  }
}

}  // namespace

void initMolecTopSeq01() {
  const OptionPar& o = option_par;
  storeCapacities();
  writeLog("initMolecTopSeq01: START: ******************* ");
  writeLog("");
  writeLog("PDBfile InPut: ", pdbinfo1.pdbFile);
  // Any OPT_Hread value other than 1 means hydrogens are not read.
  const int hRead = o.OPT_Hread == 1 ? 1 : 0;
  if (o.OPT_resSeqInp == 1) readSequence();
  if (o.OPT_pdbInp == 1) readInputPdb(hRead);
  getZMatrixREseq();
  readMolPDB();
  getSSbonds();
  // only the moving-residue file defines loops: those of a sequence file are dropped
  Loopinfo& l = loopinfo;
  l.nLoop = 0;
  // Loops exist only with OPT_LoopMD 1, and every loop read is listed as moving, in file order.
  if (o.OPT_LoopMD == 1) {
    readLoopInf(filedat04.moveRes, nLoopMAX, l.nLoop, std::span<int>(l.resEndLoop));
    l.nMoveLoop = l.nLoop;
    for (int k = 1; k <= l.nLoop; ++k) l.moveLoopList[k] = k;
  }
  // This is called even when nLoop is 0.
  inLoopAtomList(0, l);
  // The library charges are saved before any scaling; scalePhosphateCharges relies on this copy.
  for (int i = 1; i <= pdbinfo3a.natom; ++i) pdbinfo3a.atomCharge0[i] = pdbinfo3a.atomCharge[i];
  if (coulpar03.OPT_qPhosphSc == 1) scalePhosphateCharges();
  writeLog("initMolecTopSeq01: FINISH: successfully !!! ");
  writeLog("");
}

}  // namespace zx
