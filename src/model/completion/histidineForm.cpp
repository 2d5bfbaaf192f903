/*
 * Scans each residue named HIS over its atom range for HD1 and HE2, then rewrites the residue name
 * and each atom's names in place; it depends on startAtInRes and stopAtInRes bounding every
 * residue's atoms.
 */
#include "model/completion/histidineForm.h"

#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

void nameHistidinesByHydrogens() {
  Pdbinfo2& n = pdbinfo2;
  const Pdbinfo3b& b = pdbinfo3b;
  for (int r = 1; r <= b.nres; ++r) {
    if (!(n.resNameRes[r] == "HIS")) continue;
    bool hd1 = false, he2 = false;
    for (int i = b.startAtInRes[r]; i <= b.stopAtInRes[r]; ++i) {
      hd1 = hd1 || n.atomName[i] == "HD1";
      he2 = he2 || n.atomName[i] == "HE2";
    }
    if (!hd1 && !he2) continue;
    const Text<4> form = hd1 && he2 ? "HIP" : hd1 ? "HID" : "HIE";
    n.resNameRes[r] = form;
    for (int i = b.startAtInRes[r]; i <= b.stopAtInRes[r]; ++i) {
      n.resName[i] = form;
      // Only the first four characters change; the rest of resNameEx stays as read.
      for (int k = 1; k <= 4; ++k) n.resNameEx[i].at(k) = form.at(k);
    }
    writeLog("nameHistidines: residue", r, " HIS read with", hd1 ? " HD1" : "", he2 ? " HE2" : "",
             ": taken as ", form);
  }
}

}  // namespace zx
