// Names of the files the run opens under the data home: the home directory (ZEPHALIXHOME)
// and every data-file name built from it are held whole, up to the longest name the system
// opens.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int pathNameMAX = 4095;  // characters: Linux's PATH_MAX less its terminating zero
using PathName = Text<pathNameMAX>;

}  // namespace zx
