// Results a run could not compute: a number that is not finite, or too large for the field the
// output files write it in. Each check stops the run (exit 1) with a log and an "Error:" record
// that name the stage, the step and the value; the files written before stay as they are.
#pragma once

#include "dynamics/md/mdOutput.h"

namespace zx {

constexpr float energyFieldMAX = 1.0e7f;  // |E| and T below it fit the (f14.5) energy fields
constexpr float xyzFieldMIN = -999.999f;  // coordinates and velocities in (f8.3)
constexpr float xyzFieldMAX = 9999.999f;

// The energy lines of the last evaluation (those of the energy trajectory, v giving the
// driver's own values).
void checkEnergyTerms(const char* stage, int step, const MdOutValues& v = {});

// One value, named what.
void checkResult(const char* stage, int step, const char* what, float value);

// The vectors of atoms 1..natom of a (3, atomMAX) array: what names one value ("coordinate").
void checkAtomVectors(const char* stage, int step, const char* what, const float* a, int natom);

}  // namespace zx
