// Building blocks of the named global records: fixed-width texts, the 3-vector view of
// (3, n) arrays, and the registry that resets every record to its start state.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace zx {

// A fixed-width, blank-padded text field (no terminator), as the records hold them.
template <int N>
struct Text {
  char c[N];
  Text() { std::memset(c, ' ', N); }
  Text(std::string_view s) { set(s); }  // NOLINT: implicit from literals on purpose
  Text(const char* s) { set(s); }       // NOLINT
  // A shorter text widens without loss: blank-padded.
  template <int M>
    requires(M < N)
  Text(const Text<M>& t) {  // NOLINT: implicit on purpose
    set(t.view());
  }
  // A text is set in place: GCC 12 at -O3 can drop stores into a wide temporary that is
  // then copied (the rep-movs copy of a field of thousands of characters).
  Text& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  Text& operator=(const char* s) {
    set(s);
    return *this;
  }
  void set(std::string_view s) {
    const size_t n = s.size() < size_t(N) ? s.size() : size_t(N);
    // memmove: a text set from its own view (or a part of it) overlaps; an empty view may
    // have no data
    if (n > 0) std::memmove(c, s.data(), n);
    std::memset(c + n, ' ', N - n);
  }
  void blank() { std::memset(c, ' ', N); }
  static constexpr int size() { return N; }
  std::string_view view() const { return std::string_view(c, N); }
  // The text without its trailing blanks.
  std::string_view trimmed() const {
    int n = N;
    while (n > 0 && (c[n - 1] == ' ' || c[n - 1] == '\0')) --n;
    return std::string_view(c, size_t(n));
  }
  std::string str() const { return std::string(trimmed()); }
  // Position k counted from 1.
  char& at(int k) { return c[k - 1]; }
  char at(int k) const { return c[k - 1]; }
  bool isBlank() const { return trimmed().empty(); }
  bool operator==(const Text& o) const { return std::memcmp(c, o.c, N) == 0; }
  // Compared as Fortran compares texts: the shorter is padded with blanks.
  bool operator==(std::string_view s) const {
    if (s.size() > size_t(N)) return false;
    if (!s.empty() && std::memcmp(c, s.data(), s.size()) != 0) return false;  // empty: no data
    for (size_t k = s.size(); k < size_t(N); ++k)
      if (c[k] != ' ') return false;
    return true;
  }
  bool operator==(const char* s) const { return *this == std::string_view(s); }
};

// A (3, n) array is stored flat and 1-based (slot 0 unused): x, y, z of atom i are at
// 3i-2..3i. The view keeps the 3-vector 1-based too: at3(a,i)[1..3].
inline float* at3(float* a, int i) { return a + 3 * i - 3; }
inline const float* at3(const float* a, int i) { return a + 3 * i - 3; }
inline double* at3(double* a, int i) { return a + 3 * i - 3; }
inline const double* at3(const double* a, int i) { return a + 3 * i - 3; }

// Reset registry: every global record registers itself once, so that tests can bring the
// whole program back to its start state and run it twice in one process.
using ResetFn = void (*)();
bool registerRecord(const char* name, ResetFn fn);
void resetAllRecords();
int registeredRecordCount();

// Records without member defaults of at least this size are reset through
// zeroRecordStorage.
constexpr size_t recordZeroPagesMin = size_t(64) * 1024;

// Makes the n bytes at p zero: the whole pages among them are handed back for fresh zero
// pages (nothing is written, and a page the run never touched costs nothing), the bytes
// before the first and after the last whole page are cleared.
void zeroRecordStorage(void* p, size_t n);

// Brings a record back to its start state: every member zero, then its default, if it has
// one. A record is a plain struct: its bytes may be written as a whole, and a zero byte
// pattern is the value 0 of every member. A record with member defaults (or texts, which
// start blank) is value-initialised: zero-filled as part of its initialisation, then given
// its defaults. A large record without any is not ended and begun again: the bytes of the
// live record become zero, most of its capacity handed back as fresh zero pages, so that the
// cost is the pages the run touched. Neither way leans on storage written before an object's
// lifetime starts, which a compiler may take as dead.
template <class T>
void resetRecord(T& r) {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "a record is a plain struct");
  if constexpr (std::is_trivially_default_constructible_v<T> && sizeof(T) >= recordZeroPagesMin) {
    zeroRecordStorage(&r, sizeof(T));
  } else {
    std::destroy_at(&r);
    std::construct_at(&r);  // value-initialised: zero-filled, then the member defaults
  }
}

}  // namespace zx

// Defines the one global instance of a record type and registers its reset.
#define ZX_RECORD(Type, name)                                   \
  inline Type name;                                             \
  inline const bool name##_registered_ =                        \
      ::zx::registerRecord(#name, [] { ::zx::resetRecord(name); })
