// The formatted reader and writer (both walk the layout through walkLayout) and the
// free-form records.
#include "io/editfmt.h"

#include <algorithm>
#include <cstring>

#include "io/editfmtFields.h"
#include "io/editfmtLayout.h"
#include "io/units.h"

namespace zx {
namespace {

// Writer side of the walk: builds the records of one layout.
struct RecordWriter {
  explicit RecordWriter(std::vector<std::string>& r) : recs(r) {}
  std::vector<std::string>& recs;
  std::string rec;
  size_t col = 0;
  // Pads with blanks up to col when a skip has moved past the record's end, then appends. For
  // example, "AB", then skip(3), then place("C") gives "AB   C". A trailing skip adds nothing,
  // because padding happens only when something follows.
  void place(const std::string& t) {
    if (rec.size() < col) rec.resize(col, ' ');
    rec.append(t);
    col = rec.size();
  }
  void data(const Node& nd, const WItem& it, long e) { place(formatField(nd, it, e)); }
  void skip(size_t n) { col += n; }
  void literal(const std::string& t) { place(t); }
  void newRecord() {
    // The current record is pushed even when it is empty, so consecutive record breaks yield blank
    // records.
    recs.push_back(rec);
    rec.clear();
    col = 0;
  }
  // The last record is always pushed, even when it is empty.
  void end() { recs.push_back(rec); }
};

// Reader side of the walk: takes the fields of a record (and of the next lines of the unit
// where the layout goes on past the record).
struct RecordReader {
  // rec starts at the given record; when that is null, readItems must fetch the first line with
  // nextLine.
  RecordReader(int u, const std::string* g, std::string_view l) : unit(u), given(g), layout(l), rec(g) {}
  int unit;
  const std::string* given;  // an internal record, or null
  std::string_view layout;
  std::string own;
  const std::string* rec = nullptr;
  size_t col = 0;
  int field = 0;
  bool nextLine() {
    // A negative unit has no file to continue from.
    if (unit < 0) return false;
    if (!readLine(unit, own, 0)) return false;
    rec = &own;
    return true;
  }
  void data(const Node& nd, const RItem& it, long e) {
    size_t w = size_t(nd.w);
    // Width 0 means a bare A. A string then takes the rest of the record (for example, 15
    // characters from col 5 of a 20-character record), and other items take n.
    if (w == 0) w = it.kind == RItem::Str ? (rec->size() > col ? rec->size() - col : 0) : size_t(it.n);
    // A field past the record's end reads as blanks, and a short field is padded with blanks to
    // width w.
    std::string f = col < rec->size() ? rec->substr(col, w) : std::string();
    f.resize(w, ' ');
    // The columns are 1-based and inclusive: col 4 and w 3 give columns 5..7.
    const int first = int(col) + 1, last = int(col + w);  // the field's columns
    col += w;
    ++field;
    if (nd.t == 'A') {
      if (it.kind != RItem::Txt && it.kind != RItem::Str)
        fieldError(unit, field, f, "text field read into a number", first, last);
      storeText(it, f);
    } else {
      if (it.kind == RItem::Txt || it.kind == RItem::Str)
        fieldError(unit, field, f, "numeric field read into a text", first, last);
      storeNumber(unit, field, nd, it, e, f, first);
    }
  }
  void skip(size_t n) { col += n; }
  // Reading does not check the literal's characters; it only steps over its width.
  void literal(const std::string& t) { col += t.size(); }
  void newRecord() {
    static const std::string empty;
    col = 0;
    if (given != nullptr) {  // an internal record has no next line: blanks follow
      rec = &empty;
      return;
    }
    // Unlike a missing first record, running out of lines partway through the layout is an error,
    // not a false return.
    if (!nextLine()) ioError(unit, "end of file inside a record of layout " + std::string(layout));
  }
  void end() {}
};

}  // namespace

// Records are appended to recs, which is not cleared here.
void formatItems(std::string_view layout, std::span<const WItem> items, std::vector<std::string>& recs) {
  RecordWriter w(recs);
  walkLayout(layoutOf(layout), items, w);
}

void writeRecords(int unit, const std::vector<std::string>& recs) {
  for (const std::string& r : recs) writeLine(unit, r);
}

bool readItems(int unit, const std::string* given, std::string_view layout, std::span<const RItem> items) {
  const Layout& L = layoutOf(layout);
  RecordReader r(unit, given, layout);
  // Only a missing first line returns false; a given record makes rec non-null, so no line is
  // fetched.
  if (r.rec == nullptr && !r.nextLine()) return false;
  walkLayout(L, items, r);
  return true;
}

// Texts are appended with no separator, and each number or array element gets one leading blank,
// so ("E=", 3) gives "E= 3".
std::string freeItems(std::span<const WItem> items) {
  std::string out;
  for (const WItem& it : items) {
    switch (it.kind) {
      case WItem::Txt: out.append(static_cast<const char*>(it.p), size_t(it.n)); break;
      case WItem::IntArr:
      case WItem::RealArr:
        for (long e = 0; e < it.n; ++e) {
          out += ' ';
          out += itemText(it, e);
        }
        break;
      default:
        out += ' ';
        out += itemText(it, 0);
    }
  }
  return out;
}

void writeFreeItems(int unit, std::span<const WItem> items) { writeLine(unit, freeItems(items)); }

int readFreeItems(int unit, std::string_view rec, std::span<const RItem> items) {
  size_t k = 0;
  int nread = 0;
  int field = 0;
  auto token = [&](std::string& t) -> bool {
    while (k < rec.size() && (rec[k] == ' ' || rec[k] == ',' || rec[k] == '\t')) ++k;
    if (k >= rec.size()) return false;
    t.clear();
    // A quoted token runs to the matching quote and may hold blanks or commas; the closing quote
    // is dropped if present.
    if (rec[k] == '\'' || rec[k] == '"') {
      const char q = rec[k++];
      while (k < rec.size() && rec[k] != q) t.push_back(rec[k++]);
      if (k < rec.size()) ++k;
      return true;
    }
    while (k < rec.size() && rec[k] != ' ' && rec[k] != ',' && rec[k] != '\t') t.push_back(rec[k++]);
    return true;
  };
  std::string t;
  for (const RItem& it : items) {
    const bool arr = it.kind == RItem::IntArr || it.kind == RItem::RealArr;
    const long n = arr ? it.n : 1;
    for (long e = 0; e < n; ++e) {
      // Stops at the first missing token and returns how many scalars or array elements were read
      // so far.
      if (!token(t)) return nread;
      ++field;
      if (it.kind == RItem::Txt || it.kind == RItem::Str) {
        if (it.kind == RItem::Str) {
          *static_cast<std::string*>(it.p) = t;
        } else {
          char* dst = static_cast<char*>(it.p);
          // The text is cut to the item's length n and padded with blanks.
          const size_t m = std::min(t.size(), size_t(it.n));
          std::memcpy(dst, t.data(), m);
          std::memset(dst + m, ' ', size_t(it.n) - m);
        }
      } else if (it.kind == RItem::Int || it.kind == RItem::IntArr) {
        long v;
        if (!parseIntField(t, v)) fieldError(unit, field, t, "not an integer");
        if (arr) static_cast<int*>(it.p)[e] = int(v);
        else *static_cast<int*>(it.p) = int(v);
      } else {
        double dv;
        float fv;
        if (!parseRealField(t, 0, dv, fv)) fieldError(unit, field, t, "not a number");
        if (it.kind == RItem::Dbl) *static_cast<double*>(it.p) = dv;
        else if (arr) static_cast<float*>(it.p)[e] = fv;
        else *static_cast<float*>(it.p) = fv;
      }
      ++nread;
    }
  }
  return nread;
}

// Formats as F24 with `decimals` decimals; for example, 3.0f and 2 give "3.00".
std::string fixedText(float v, int decimals) {
  const std::string f = formatRec("(F24." + std::to_string(decimals) + ")", v);
  return f.substr(f.find_first_not_of(' '));
}

}  // namespace zx
