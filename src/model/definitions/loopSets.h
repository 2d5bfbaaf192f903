// The loops and the moving-atom set: reading the moving-residue file ("MOVRES" records),
// expanding the loops into atom lists, and building the moving atoms of the run.
#pragma once
#include <span>

#include "records/loopInfo.h"
#include "records/record.h"
#include "records/runOptions.h"

namespace zx {

// Reads the loops of the moving-residue file (its first 60 characters name it) on unit
// kanal01.kanalLoopInf: resEndLoop[2l-1], resEndLoop[2l] = first and last residue index of
// loop l, in record order. A missing file, more than nLoopCap records, a range outside
// 1..pdbinfo3b.nres or first after last, or a last residue that runs on into column 15 stops
// the run (naming the file and line); columns 7-14 that are not two integers are an
// I/O-layer error.
void readLoopInf(const Text<80>& file, int nLoopCap, int& nLoop, std::span<int> resEndLoop);

// Expands the residue ranges of loop.nLoop loops (loop.resEndLoop) into loop.atomInLoopList
// and the start/stop positions, over the residue table of pdbinfo3b; with anchorSwitch 1 the
// N, CA and C atoms of the residues before and after each loop join it and the anchor list.
// A range outside 1..nres or holding no atoms, or more than natomInLoopMAX - 6 entries,
// stops the run.
void inLoopAtomList(int anchorSwitch, Loopinfo& loop);

// Builds moveatom and moveatom2: every placed atom in full-protein mode, else the atoms of
// the loops moveLoopList[1..nMoveLoop] (loopinfo lists), loop after loop, each atom once.
void initLoopMoveAtList(int nMoveLoop, const int* moveLoopList, const OptionPar& opt);

}  // namespace zx
