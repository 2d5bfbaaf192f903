// readPDB05_nh: the structure as read, copied into the completion work set.
#include "model/input/readPDB05.h"
#include "records/runControl.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {
namespace {
// Each atom prints as one log record: its index, the "ATOM  " tag, serial, atom name, residue
// name, chain, residue number, three coordinates with three decimals, then the two extended names.
const char* const fmtNhAtomList = "(I5,1X,A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3,2X,A8,1X,A8)";
const char* const fmtNhResList = "(i6,a6,a4,i5,1x,i5,1x,i5)";
// This is the residue row without the name, chain and heavy-atom count, used when a residue's
// start atom is below 1.
const char* const fmtNhResListEmpty = "(i6,a6,a4,i5,1x,i5)";
}  // namespace

void readPDB05_nh() {
  const Pdbinfo2& n = pdbinfo2;
  const Pdbinfo3a& a = pdbinfo3a;
  const Pdbinfo3b& b = pdbinfo3b;
  Addh01& w1 = addh01;
  Addh02& w2 = addh02;
  // Copying the counts first sets the limits of the 1-based loops below, so index 0 of each table
  // is never written.
  w2.natom_nh = a.natom;
  for (int i = 1; i <= a.natom; ++i) {
    w2.atomNumb_nh[i] = a.atomNumb[i];
    w1.atomName_nh[i] = n.atomName[i];
    w1.resName_nh[i] = n.resName[i];
    w1.atomChain_nh[i] = n.atomChain[i];
    w2.resNumb_nh[i] = a.resNumb[i];
    w1.atomNameEx_nh[i] = n.atomNameEx[i];
    w1.resNameEx_nh[i] = n.resNameEx[i];
    w2.realAtomFlag_nh[i] = pdbinfo3c.realAtomFlag[i];
    // at3 addresses atom i's x, y, z as components 1 to 3, and each one is widened to double as it
    // is copied.
    for (int k = 1; k <= 3; ++k) at3(addh03.atomXYZ_nh, i)[k] = double(at3(pdbinfo4.atomXYZ, i)[k]);
  }
  w2.nres_nh = b.nres;
  // Residue tables are indexed by residue number, not by atom.
  for (int r = 1; r <= b.nres; ++r) {
    w1.resNameRes_nh[r] = n.resNameRes[r];
    w1.resChain_nh[r] = n.resChain[r];
    w2.startAtInRes_nh[r] = b.startAtInRes[r];
    w2.stopAtInRes_nh[r] = b.stopAtInRes[r];
    w2.atHvyNbInRes_nh[r] = b.atHvyNbInRes[r];
  }

  const int log = kanal00.kanalRunOut;
  writeLog("PDBread05_nh:pdbXYZInPut: Natom:", w2.natom_nh);
  for (int i = 1; i <= w2.natom_nh; ++i) {
    const double* xyz = at3(addh03.atomXYZ_nh, i);
    writeFmt(log, fmtNhAtomList, i, "ATOM  ", w2.atomNumb_nh[i], w1.atomName_nh[i], w1.resName_nh[i],
             w1.atomChain_nh[i], w2.resNumb_nh[i], xyz[1], xyz[2], xyz[3], w1.atomNameEx_nh[i], w1.resNameEx_nh[i]);
  }
  writeLog("pdbRead05_nh:strtAtInRes(k) stpAtInRes(k) resTyp atHvyNbInRes");
  for (int k = 1; k <= w2.nres_nh; ++k) {
    // A start atom below 1 prints blanks for the residue name and chain and leaves out the
    // heavy-atom count.
    if (w2.startAtInRes_nh[k] < 1)
      writeFmt(log, fmtNhResListEmpty, k, "      ", "    ", w2.startAtInRes_nh[k], w2.stopAtInRes_nh[k]);
    else
      writeFmt(log, fmtNhResList, k, w1.resNameRes_nh[k], w1.resChain_nh[k], w2.startAtInRes_nh[k],
               w2.stopAtInRes_nh[k], w2.atHvyNbInRes_nh[k]);
  }
}

}  // namespace zx
