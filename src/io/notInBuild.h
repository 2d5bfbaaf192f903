// The stop of a run that asks for something this version does not compute: the log record
// "<routine>: ERROR! not available in this build: <what>", an "Error:" record
// " <kind>: not available in this build: <what>", then the fatal stop.
#pragma once

namespace zx {

[[noreturn]] void stopNotInBuild(const char* routine, const char* kind, const char* what);

}  // namespace zx
