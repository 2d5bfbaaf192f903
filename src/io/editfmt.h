// Fixed-column records in edit notation: layouts such as "(A6,1X,I4,2X,A4,A4,A1,I4,4X,3F8.3)"
// are parsed once, cached, and used as they stand. Descriptors: A, Aw, Iw, Fw.d, nX, /,
// repeat counts and parenthesised groups. More items than descriptors start a new record at
// the last top-level group; fewer items end the record before the first descriptor without one.
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.h"

namespace zx {

struct Logical {
  bool v;
};
inline Logical logical(int x) { return Logical{x != 0}; }

// One item to write.
struct WItem {
  enum Kind { Int, Real, Dbl, Txt, Log, IntArr, RealArr } kind;
  const void* p;
  long n;  // text length or array count
  int iv = 0;
  float fv = 0;
  double dv = 0;
  WItem(int v) : kind(Int), p(nullptr), n(1), iv(v) {}
  WItem(long v) : kind(Int), p(nullptr), n(1), iv(int(v)) {}
  WItem(float v) : kind(Real), p(nullptr), n(1), fv(v) {}
  WItem(double v) : kind(Dbl), p(nullptr), n(1), dv(v) {}
  WItem(Logical v) : kind(Log), p(nullptr), n(1), iv(v.v ? 1 : 0) {}
  WItem(const char* s) : kind(Txt), p(s), n(long(std::char_traits<char>::length(s))) {}
  WItem(std::string_view s) : kind(Txt), p(s.data()), n(long(s.size())) {}
  WItem(const std::string& s) : kind(Txt), p(s.data()), n(long(s.size())) {}
  template <int N>
  WItem(const Text<N>& t) : kind(Txt), p(t.c), n(N) {}
  WItem(std::span<const int> a) : kind(IntArr), p(a.data()), n(long(a.size())) {}
  WItem(std::span<const float> a) : kind(RealArr), p(a.data()), n(long(a.size())) {}
  WItem(std::span<int> a) : kind(IntArr), p(a.data()), n(long(a.size())) {}
  WItem(std::span<float> a) : kind(RealArr), p(a.data()), n(long(a.size())) {}
};

// One item to read into.
struct RItem {
  enum Kind { Int, Real, Dbl, Txt, Str, IntArr, RealArr } kind;
  void* p;
  long n;
  RItem(int& v) : kind(Int), p(&v), n(1) {}
  RItem(float& v) : kind(Real), p(&v), n(1) {}
  RItem(double& v) : kind(Dbl), p(&v), n(1) {}
  RItem(std::string& s) : kind(Str), p(&s), n(0) {}  // takes the field width
  template <int N>
  RItem(Text<N>& t) : kind(Txt), p(t.c), n(N) {}
  RItem(char* s, long len) : kind(Txt), p(s), n(len) {}
  RItem(std::span<int> a) : kind(IntArr), p(a.data()), n(long(a.size())) {}
  RItem(std::span<float> a) : kind(RealArr), p(a.data()), n(long(a.size())) {}
};

// Core entries: records are returned/consumed as lines without terminators.
void formatItems(std::string_view layout, std::span<const WItem> items, std::vector<std::string>& recs);
// Reads items from rec (and further lines of `unit` where the layout needs them; unit < 0:
// a single internal record). Errors name the unit, its file, the line and the field.
// Returns false when the unit reached its end before the first record.
bool readItems(int unit, const std::string* rec, std::string_view layout, std::span<const RItem> items);
void writeFreeItems(int unit, std::span<const WItem> items);
std::string freeItems(std::span<const WItem> items);
int readFreeItems(int unit, std::string_view rec, std::span<const RItem> items);

// Writes the records of `layout` with the items on `unit`.
template <class... A>
void writeFmt(int unit, std::string_view layout, const A&... a);
// The records as text, joined by '\n' (for internal writes and tests).
template <class... A>
std::string formatRec(std::string_view layout, const A&... a) {
  const WItem items[] = {WItem(a)..., WItem(0)};
  std::vector<std::string> recs;
  formatItems(layout, std::span<const WItem>(items, sizeof...(A)), recs);
  std::string out;
  for (size_t k = 0; k < recs.size(); ++k) {
    if (k) out += '\n';
    out += recs[k];
  }
  return out;
}
// Reads the next record(s) of `unit` with `layout`; false at the end of the file.
template <class... A>
bool readFmt(int unit, std::string_view layout, A&&... a) {
  if constexpr (sizeof...(A) == 0) {
    return readItems(unit, nullptr, layout, {});
  } else {
    const RItem items[] = {RItem(a)...};
    return readItems(unit, nullptr, layout, std::span<const RItem>(items, sizeof...(A)));
  }
}
// Reads one record already in memory (read from `unit`, named in errors; -1 for none).
template <class... A>
void readFmtRec(int unit, const std::string& rec, std::string_view layout, A&&... a) {
  if constexpr (sizeof...(A) == 0) {
    readItems(unit, &rec, layout, {});
  } else {
    const RItem items[] = {RItem(a)...};
    readItems(unit, &rec, layout, std::span<const RItem>(items, sizeof...(A)));
  }
}

// Free-form records: text items as they stand, each number preceded by one blank (integers
// in shortest form, reals in the shortest form that reads back to the same value), logicals
// as " T"/" F".
template <class... A>
void writeFree(int unit, const A&... a) {
  const WItem items[] = {WItem(a)..., WItem(0)};
  writeFreeItems(unit, std::span<const WItem>(items, sizeof...(A)));
}
template <class... A>
std::string freeRec(const A&... a) {
  const WItem items[] = {WItem(a)..., WItem(0)};
  return freeItems(std::span<const WItem>(items, sizeof...(A)));
}
// Free-form (list-directed) reading of one record: items separated by blanks or commas.
// Returns the number of items read; a field that is not a number is an I/O-layer error.
template <class... A>
int readFreeRec(int unit, std::string_view rec, A&&... a) {
  static_assert(sizeof...(A) > 0);
  const RItem items[] = {RItem(a)...};
  return readFreeItems(unit, rec, std::span<const RItem>(items, sizeof...(A)));
}

void writeRecords(int unit, const std::vector<std::string>& recs);

// v as an F field of `decimals` decimals without its leading blanks ("4.5" for 4.5f and 1),
// for numbers inside message texts.
std::string fixedText(float v, int decimals);
template <class... A>
void writeFmt(int unit, std::string_view layout, const A&... a) {
  const WItem items[] = {WItem(a)..., WItem(0)};
  thread_local std::vector<std::string> recs;
  recs.clear();
  formatItems(layout, std::span<const WItem>(items, sizeof...(A)), recs);
  writeRecords(unit, recs);
}

// Number texts of the layer, shared by the free-form writer.
std::string shortestReal(float v);
std::string shortestReal(double v);

}  // namespace zx
