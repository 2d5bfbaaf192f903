#include "pairlist/nonbondListFail.h"

#include "records/record.h"
#include "io/status.h"
#include "io/stop.h"

namespace zx {

void pairListAtomDump(const float* xyz, int natom) {
  for (int a = 1; a <= natom; ++a) {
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
  if (badAtom > 0) writeLog("nonbondListVCS: coordinates not finite: atom:", badAtom);
  pairListAtomDump(xyz, natom);
  writeErrorRecord(" molecule XYZ box is too large ... ", " molecule is unstable ...");
  stopFatal();
}

void pairListBoxStop(const float* hi, const float* lo) {
  writeLog("ERROR! nonbondList:ncellMAX is low !!");
  writeLog("nonbondListVCS:W3: xMAX:", hi[1], hi[2], hi[3]);
  writeLog("nonbondListVCS:W3: xMIN:", lo[1], lo[2], lo[3]);
  writeLog("moleculeSize is too large to be in the BOX!", " increase ncellMAX in the nonbondListVCS_QZ !");
  writeErrorRecord(" moleculeSize is too large to be in the BOX!", "increase ncellMAX in the nonbondListVCS_QZ !");
  stopFatal();
}

void pairListCellStop() {
  writeLog("ERROR2!:nonbondList: ncell3MAX is low !!", "... increase ncell3MAX in nonbondListVCS_QZ");
  stopFatal();
}

void pairListCapacityStop(PairListKind kind, int reached) {
  switch (kind) {
    case PairListKind::S:
      writeLog("ERROR:nonbondListCVS: nnbpLSMAX is low!!");
      writeLog("increase param: nnbpLSMAX:", reached);
      break;
    case PairListKind::V:
      writeLog("ERROR:nonbondListVCS: nnbpLVMAX is low!!");
      writeLog("increase param: nnbpLVMAX:", reached);
      break;
    case PairListKind::C:
      writeLog("ERROR:nonbondListVCS: nnbpLCMAX is low!!");
      writeLog("increase param: nnbpLCMAX:", reached);
      break;
  }
  stopFatal();
}

}  // namespace zx
