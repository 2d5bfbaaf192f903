// A stage the dynamics reach through a link set at run time: an unset link stops the run with
// "<routine>: ERROR! no <stage> linked to <target>" on the run log and an "Error:" record.
#pragma once

namespace zx {

[[noreturn]] void missingLinkedStage(const char* routine, const char* target, const char* stage);

// fn itself, or the stop when it is not linked.
template <class Fn>
Fn requiredStage(Fn fn, const char* routine, const char* target, const char* stage) {
  if (fn == nullptr) missingLinkedStage(routine, target, stage);
  return fn;
}

}  // namespace zx
