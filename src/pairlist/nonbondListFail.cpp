/*
 * Reports pair-list build failures on the run log, then ends the run through stopFatal. The
 * unstable-coordinates report also dumps every atom's coordinates and writes an error record. The
 * capacity report names the full list, the entry count it would reach and both cut-offs, and tells
 * the user which cut-off setting to lower.
 */
#include "pairlist/nonbondListFail.h"

#include <string>

#include "records/pairLists.h"
#include "records/record.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

void pairListAtomDump(const float* xyz, int natom) {
  for (int a = 1; a <= natom; ++a) {
    // at3 gives atom a's three coordinates, read at indices 1..3 and written as fixed-width ATOM
    // records.
    const float* xa = at3(xyz, a);
    writeFmt(kanal00.kanalRunOut, "(a6,i5,6x,3f8.3)", "ATOM  ", a, xa[1], xa[2], xa[3]);
  }
}

void pairListAtomsStop() {
  writeLog("ERROR!:nonbondListVCS:natomLMAX is low!!");
  stopFatal();
}

void pairListUnstableStop(const float* xyz, int natom, int badAtom) {
  writeLog("ERROR1:nonbondListVCS: in atomXYZ !! ");
  // A badAtom of zero or less only skips this line; the dump and the error record still follow.
  if (badAtom > 0) writeLog("nonbondListVCS: coordinates not finite: atom:", badAtom);
  pairListAtomDump(xyz, natom);
  writeErrorRecord(" molecule XYZ box is too large ... ", " molecule is unstable ...");
  stopFatal();
}

void pairListCellStop() {
  writeLog("ERROR2!:nonbondList: ncell3MAX is low !!", "... increase ncell3MAX in nonbondListVCS_QZ");
  stopFatal();
}

void pairListCapacityStop(PairListKind kind, int reached) {
  const char* list = "";
  // The S and V lists point the user to $rcutV; only the C case switches this to $rcutC.
  const char* setting = "$rcutV";
  switch (kind) {
    case PairListKind::S:
      writeLog("ERROR:nonbondListCVS: nnbpLSMAX is low!!");
      writeLog("increase param: nnbpLSMAX:", reached);
      list = "the S pair list (nnbpLSMAX)";
      break;
    case PairListKind::V:
      writeLog("ERROR:nonbondListVCS: nnbpLVMAX is low!!");
      writeLog("increase param: nnbpLVMAX:", reached);
      list = "the V pair list (nnbpLVMAX)";
      break;
    case PairListKind::C:
      writeLog("ERROR:nonbondListVCS: nnbpLCMAX is low!!");
      writeLog("increase param: nnbpLCMAX:", reached);
      list = "the C pair list (nnbpLCMAX)";
      setting = "$rcutC";
      break;
  }
  // In a run, met only when the molecule has packed closer since the lists were counted at
  // set-up (checkPairListCapacities).
  writeErrorRecord(std::string(" nonbondListVCS: ") + list + " passed its capacity with " + std::to_string(reached) +
                   " entries at $rcutV " + fixedText(pairlvdw.rcutV, 1) + " $rcutC " + fixedText(paircl.rcutC, 1) +
                   ": lower " + setting);
  stopFatal();
}

}  // namespace zx
