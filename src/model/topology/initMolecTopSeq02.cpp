// initMolecTopSeq02: the bonded lists of the (possibly solvated) molecule, the SHAKE count
// and the degrees of freedom.
#include "model/topology/bondedLists.h"
#include "records/defgeom.h"
#include "records/pair1234array.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

void initMolecTopSeq02() {
  pdbinfo3a.atomMX = atomMAX;
  pdbinfo3b.nresMX = nresMAX;
  pair1234.np12MAX = ::zx::np12MAX;
  pair1234.np13MAX = ::zx::np13MAX;
  pair1234.np14MAX = ::zx::np14MAX;
  defgeom123.np123MAX = ::zx::np123MAX;
  defgeom1234.np1234MAX = ::zx::np1234MAX;
  defgeomimp1234.nImp1234MAX = ::zx::nImp1234MAX;

  vbondListAAseq(option_par.OPT_LoopMD != 0 ? 1 : 0);

  const int mode = shake01.shake;
  shake01.nShBond = 0;
  if (mode == 1) shake01.nShBond = defgeom12.nbond12 - defgeom12.nbond12nH;
  if (mode > 1) shake01.nShBond = defgeom12.nbond12;
  moveatom.nAtFreedomDg = 3 * moveatom.nmoveatom - shake01.nShBond;
  writeLog("initMolecTopSeq02: nAtFreedomDg:", moveatom.nAtFreedomDg);
}

}  // namespace zx
