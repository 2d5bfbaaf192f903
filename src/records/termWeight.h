// The place of each energy term's weight in enforcewf.fEngWF (records/runOptions.h).
#pragma once

namespace zx {

enum TermWeight {
  wBond = 1,
  wAngle,
  wImproper,
  wTorsion,
  wVdw,        // van der Waals R1
  wCoulR1,     // Coulomb within R1
  wCoulR2,     // Coulomb R1 to R2
  wRestraint,  // the four restraint terms
  wSolv,       // the solvation terms and the compactness wall
  wHb128Back,  // hb128 triplets of class 1 (backbone)
  wHb128Side,  // hb128 triplets of class 2
};

}  // namespace zx
