#include "records/record.h"

#include <cstdio>
#include <cstdlib>

namespace zx {
namespace {
constexpr int recordRegistryMAX = 1024;
struct Registry {
  int n = 0;
  ResetFn fn[recordRegistryMAX + 1];
};
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

bool registerRecord(const char* name, ResetFn fn) {
  Registry& r = registry();
  if (r.n >= recordRegistryMAX) {
    std::fprintf(stderr, "registerRecord: more than %d records (at %s): enlarge recordRegistryMAX\n",
                 recordRegistryMAX, name);
    std::abort();
  }
  r.fn[++r.n] = fn;
  return true;
}

void resetAllRecords() {
  Registry& r = registry();
  for (int k = 1; k <= r.n; ++k) r.fn[k]();
}

int registeredRecordCount() { return registry().n; }

}  // namespace zx
