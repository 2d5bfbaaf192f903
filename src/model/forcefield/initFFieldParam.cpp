// initFFieldParam: the force-field set-up of the molecule.
#include "model/forcefield/initFFieldParam.h"

#include "model/forcefield/hb128Par.h"
#include "model/forcefield/defFFatomName.h"
#include "model/forcefield/ffBondAngle.h"
#include "model/forcefield/ffMassVdw.h"
#include "model/forcefield/ffTorsImp.h"
#include "records/defgeom.h"
#include "records/pairLists.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"

namespace zx {

namespace {

// Atom types and charges come from the residue library; the atom-type file stays unread.
constexpr bool readFFatomTypes = false;

}  // namespace

// Runs the force-field set-up in a fixed order. Each parameter getter opens and closes the
// parameter file itself, and any of them may stop the run.
void initFFieldParam() {
  // Stores the compile-time capacities in the pair-list records before anything else runs.
  pairlvdw.nnbpLVMAX = nnbpLVMAX;
  paircl.nnbpLCMAX = nnbpLCMAX;
  pairls.nnbpLSMAX = nnbpLSMAX;
  const PathName& file = filedat01.ffParFile;
  const int natom = pdbinfo3a.natom;
  // The compiler drops this call while readFFatomTypes is false, so ffAtomName and atomCharge must
  // already be filled when the getters below read them.
  if constexpr (readFFatomTypes) {
    defFFatomName(filedat01.ffAtomTypeFile, natom, pdbinfo2.atomNameEx, pdbinfo2.resName,
                  pdbinfo2.atomChain, pdbinfo2.ffAtomName, pdbinfo3a.atomCharge);
  }
  const Pdbinfo2& a = pdbinfo2;
  getBondDefPar(file, natom, a.atomNameEx, a.resName, a.atomChain, a.ffAtomName,
                defgeom12.bond12List12, defgeom12.nbond12, defgeom12.bPar);
  getVangDefPar(file, natom, a.atomNameEx, a.resName, a.atomChain, a.ffAtomName,
                defgeom123.trip123List, defgeom123.nTrip123, defgeom123.angPar);
  getImpDefPar(file, natom, a.atomNameEx, a.resName, a.atomChain, a.ffAtomName,
               defgeomimp1234.quarImp1234L, defgeomimp1234.nImp1234, defgeomimp1234.impPar);
  getTorsPar(file, natom, a.atomNameEx, a.resName, a.atomChain, a.ffAtomName,
             defgeom1234.quar1234List, defgeom1234.nQuar1234, defgeom1234.torsPar,
             defgeom1234.nTorsHarm);
  // Sets vdwpar12ab.nVDWtype and builds the pair table, as well as each atom's VDW type and mass.
  getVDWatMass(file, natom, a.atomNameEx, a.resName, a.atomChain, a.ffAtomName,
               vdwpar12ab.nVDWtype, pdbinfo3a.VDWtype, pdbinfo3a.atomMass);
  getHbond128Par(file);
  // Needs the code lists that getHbond128Par has just read.
  getHb128AtType();
  writeLog("initFFieldParam : DONE!");
}

}  // namespace zx
