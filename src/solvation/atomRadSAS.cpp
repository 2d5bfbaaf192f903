/*
 * Gives each atom a surface radius from the first character of its name; the NA+ test follows the
 * switch, so it overrides the 'N' radius.
 */
#include "solvation/atomRadSAS.h"

namespace zx {

void getAtomRadSAS03(int natom, const Text<4>* atomName, float* rad) {
  for (int i = 1; i <= natom; ++i) {
    float r = 1.9f;
    switch (atomName[i].at(1)) {
      case 'H': r = 0.75f; break;
      case 'C': r = 2.05f; break;
      case 'N': r = 1.65f; break;
      case 'O': r = 1.65f; break;
      case 'P': r = 2.0f; break;
      case 'S': r = 2.0f; break;
      default: break;
    }
    if (atomName[i].view().substr(0, 3) == "NA+") r = 3.5f;
    rad[i] = r;
  }
}

}  // namespace zx
