#include "records/record.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The whole pages are mapped afresh as private anonymous memory, which reads as zero whatever
// backed them before (the zero-filled area of the program image, or pages the run wrote).
void zeroRecordStorage(void* p, size_t n) {
  static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
  const uintptr_t b = reinterpret_cast<uintptr_t>(p), e = b + n;
  const uintptr_t pb = (b + page - 1) / page * page, pe = e / page * page;
  if (pe <= pb) {
    std::memset(p, 0, n);
    return;
  }
  std::memset(p, 0, pb - b);
  std::memset(reinterpret_cast<void*>(pe), 0, e - pe);
  void* q = ::mmap(reinterpret_cast<void*>(pb), pe - pb, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  if (q == MAP_FAILED) {
    std::perror("zeroRecordStorage: mmap");
    std::abort();
  }
}

}  // namespace zx
