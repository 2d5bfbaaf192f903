// initRigBodyShake: the bonds that SHAKE holds, and the atoms it may move, while rigid bodies
// move. A body moves only as a body: its own bonds are rigid with it, and a bond from a body
// atom to a free atom is held by moving the free atom alone.
#include "dynamics/integrator/rigidBody.h"
#include "records/rigidBody.h"
#include "records/xyzPDBinfo.h"

namespace zx {

int initRigBodyShake(int mode, const ShakeBondSet& bonds, const int* mvFlag) {
  Rigbodyd05& s = rigbodyd05;
  const int* body = rigbodyd010.rgbFlag;
  const int natom = pdbinfo3a.natom;
  for (int i = 1; i <= natom; ++i) s.shakeMvFlag[i] = mvFlag[i] == 1 && body[i] == 0 ? 1 : 0;
  s.nShBondRgb = 0;
  if (mode <= 0) return 0;
  const int first = mode == 1 ? bonds.nbondNoH + 1 : 1;
  auto held = [&](int b) {
    return s.shakeMvFlag[bonds.pairs[2 * b - 1]] == 1 || s.shakeMvFlag[bonds.pairs[2 * b]] == 1;
  };
  int n = 0;
  for (int b = first; b <= bonds.nbond; ++b) n += held(b) ? 1 : 0;
  checkShakeCapacity(n);
  for (int b = first; b <= bonds.nbond; ++b) {
    if (!held(b)) continue;
    const int k = ++s.nShBondRgb;
    s.shBondList[2 * k - 1] = bonds.pairs[2 * b - 1];
    s.shBondList[2 * k] = bonds.pairs[2 * b];
    s.shBondPar[2 * k - 1] = bonds.bondPar[2 * b - 1];
    s.shBondPar[2 * k] = bonds.bondPar[2 * b];
  }
  return s.nShBondRgb;
}

}  // namespace zx
