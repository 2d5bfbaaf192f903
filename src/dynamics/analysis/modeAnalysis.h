// Essential-mode analysis of the snapshots that the last dynamics call stored: the average
// structure and the RMSD of every snapshot from it, the positional covariance of the mode
// atoms (CA atoms or backbone N, CA, C, O), its eigenpairs (the modes, largest first), a
// quasi-harmonic frequency per mode and the entropy term T·S scaled to the molecule; the
// average-structure file, the mode table and the backbone displaced along the first modes.
#pragma once
#include <string_view>

#include "records/record.h"

namespace zx {

// The analysis on engtra01.nSnap snapshots of xyztra04 with protbb00.essModeAtSet (1 CA,
// 2 backbone) and the mean temperature engtra03.tempT0traAv; results in protbb00,
// modexyz00..04, files as named by filedat08. With no snapshot or no mode atom it is
// skipped with a "WARNING!" record (modexyz03.nModeComp = 0).
void mdModeAnalys01();

// The RMSD of each of the nSnap snapshots of xyztra04 (natom atoms) from the average
// structure modexyz00.atomXYZtraAve, over all atoms: sqrt(Σ (x − x̄)² / natom) into
// modexyz00.atomXYZRmsdTra; on the run log the heading and one record per snapshot.
void snapshotRmsd(int natom, int nSnap, std::string_view heading);

// list[1..nFound]: the atoms 1..nAtom whose name equals one of nameList[1..nName] (all four
// characters), in atom order. More than capacity matches stop the run before the store,
// naming the capacity and the number of matches.
void getAtomListByName(int nAtom, const Text<4>* atomName, int nName, const Text<4>* nameList,
                       int& nFound, int capacity, int* list);

// The mode atoms of the molecule (CA, or N, CA, C, O with protbb00.essModeAtSet = 2) against
// essModeAtMAX, as getAtomListByName takes them: more stop the run with its message.
void checkModeAtomCapacity();

// The eigenpairs of the covariance matrix modexyz02 of order n: eigenvalues into
// modexyz03.lambda, descending (among equal values the last first), unit eigenvectors into
// the columns of modexyz04.eigVect, each with its largest component positive
// (fixEigenvectorSign). Householder and QL in double precision; the matrix is kept.
void essModeEigen(int n);

// Step 13-14: amplitude and frequency of modes 1..n (modexyz03) of an analysis over m mode
// atoms of natom at mean temperature T (K), their records on the run log and on unit
// tableUnit, and the entropy term T·S (kcal/mol) with the atom-set factor w, into
// modexyz03.essModeEntropyT.
void essModeEntropy(int n, int m, int natom, float T, float w, int tableUnit);

// The backbone list displaced by −1 and +1 amplitude along modes 1..nMode, one file per mode
// and sign ("mdEssModeXYZ.jj.ii.pdb", prefixed by the molecule name). A mode above 99 or
// above the modes computed (modexyz03.nModeComp) stops the run.
void getModeXYZ(int essModeAtSet, int nMode);

// Centre (the mean) of n points xyz (3, n) and the radius sqrt(1.6667·Σ|x − c|²/n) of the
// uniform sphere with their mean square distance from it. Called by no stage of the run.
void initMolGenPar(int n, const float* xyz, float& radius, float* centre);

}  // namespace zx
