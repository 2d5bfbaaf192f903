#include "io/editfmt.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// One descriptor of a parsed layout. Groups are '(' ... ')' with their repeat count; the
// outermost parentheses are node 0 and the last node.
struct Node {
  char t;       // 'A','I','F','L','X','/','S' (literal), '(' or ')'
  int rep = 1;  // repeat count
  int w = 0;    // width (0: A without width)
  int d = 0;    // decimals of F
  int match = 0;  // index of the matching parenthesis
  std::string lit;
};

struct Layout {
  std::vector<Node> nodes;
  int revert = 0;  // '(' of the last top-level group, or 0
  int dataCount = 0;
};

[[noreturn]] void layoutError(std::string_view layout, const char* what) {
  std::fprintf(stderr, "zephalix: invalid record layout \"%.*s\": %s\n", int(layout.size()),
               layout.data(), what);
  throw RunStop{exitIoError};
}

Layout parseLayout(std::string_view s) {
  Layout L;
  std::vector<int> open;
  size_t k = 0;
  auto skip = [&] {
    while (k < s.size() && (s[k] == ' ' || s[k] == ',')) ++k;
  };
  auto number = [&](int& v) {
    if (k >= s.size() || !std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    v = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) v = v * 10 + (s[k++] - '0');
    return true;
  };
  skip();
  if (k >= s.size() || s[k] != '(') layoutError(s, "must start with '('");
  while (true) {
    skip();
    if (k >= s.size()) break;
    int rep = 1;
    const bool hasRep = number(rep);
    skip();
    if (k >= s.size()) layoutError(s, "ends after a number");
    char c = char(std::toupper(static_cast<unsigned char>(s[k++])));
    Node nd;
    nd.t = c;
    nd.rep = rep;
    switch (c) {
      case '(':
        open.push_back(int(L.nodes.size()));
        if (open.size() == 2) L.revert = int(L.nodes.size());
        break;
      case ')':
        if (open.empty()) layoutError(s, "unbalanced ')'");
        nd.match = open.back();
        L.nodes[size_t(open.back())].match = int(L.nodes.size());
        open.pop_back();
        break;
      case 'X':
        if (!hasRep) nd.rep = 1;
        break;
      case '/':
        break;
      case 'A':
        number(nd.w);
        ++L.dataCount;
        break;
      case 'I':
      case 'L':
        if (!number(nd.w)) layoutError(s, "I and L need a width");
        if (k < s.size() && s[k] == '.') { ++k; int m; number(m); }
        ++L.dataCount;
        break;
      case 'F':
        if (!number(nd.w)) layoutError(s, "F needs a width");
        if (k >= s.size() || s[k] != '.') layoutError(s, "F needs decimals (Fw.d)");
        ++k;
        if (!number(nd.d)) layoutError(s, "F needs decimals (Fw.d)");
        ++L.dataCount;
        break;
      case '\'':
      case '"': {
        const size_t e = s.find(c, k);
        if (e == std::string_view::npos) layoutError(s, "unterminated literal");
        nd.t = 'S';
        nd.lit = std::string(s.substr(k, e - k));
        k = e + 1;
        break;
      }
      default:
        layoutError(s, "unknown descriptor");
    }
    L.nodes.push_back(nd);
    if (c == ')' && open.empty()) break;
  }
  if (!open.empty()) layoutError(s, "unbalanced '('");
  skip();
  if (k != s.size()) layoutError(s, "text after the closing ')'");
  return L;
}

const Layout& layoutOf(std::string_view s) {
  static std::map<std::string, Layout, std::less<>> cache;
  auto it = cache.find(s);
  if (it != cache.end()) return it->second;
  return cache.emplace(std::string(s), parseLayout(s)).first->second;
}

// Walks the scalar values of a list of items (arrays expanded).
template <class Item>
struct Cursor {
  std::span<const Item> items;
  size_t i = 0;
  long e = 0;
  bool done() const { return i >= items.size(); }
  void next() {
    if (++e >= items[i].n || !(items[i].kind == Item::IntArr || items[i].kind == Item::RealArr)) {
      ++i;
      e = 0;
    }
  }
  void skipEmpty() {
    while (i < items.size() && (items[i].kind == Item::IntArr || items[i].kind == Item::RealArr) &&
           items[i].n == 0)
      ++i;
  }
};

std::string stars(int w) { return std::string(size_t(w), '*'); }

std::string rjust(const std::string& t, int w) {
  if (int(t.size()) > w) return stars(w);
  return std::string(size_t(w) - t.size(), ' ') + t;
}

std::string fmtReal(double v, int w, int d) {
  if (std::isnan(v)) return rjust("NaN", w);
  if (std::isinf(v)) return rjust(v > 0 ? "Inf" : "-Inf", w);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, v);
  std::string t = buf;
  if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);  // no "-0.000"
  if (d == 0) t += '.';  // Fw.0 keeps its decimal point: "123."
  if (int(t.size()) > w) {  // drop the optional leading zero
    if (t.rfind("0.", 0) == 0) t.erase(0, 1);
    else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  }
  return rjust(t, w);
}

std::string fmtInt(long v, int w) { return rjust(std::to_string(v), w); }

std::string itemText(const WItem& it, long e) {
  switch (it.kind) {
    case WItem::Int: return std::to_string(it.iv);
    case WItem::Real: return shortestReal(it.fv);
    case WItem::Dbl: return shortestReal(it.dv);
    case WItem::Log: return it.iv ? "T" : "F";
    case WItem::Txt: return std::string(static_cast<const char*>(it.p), size_t(it.n));
    case WItem::IntArr: return std::to_string(static_cast<const int*>(it.p)[e]);
    case WItem::RealArr: return shortestReal(static_cast<const float*>(it.p)[e]);
  }
  return "";
}

double itemNumber(const WItem& it, long e, bool& isNumber) {
  isNumber = true;
  switch (it.kind) {
    case WItem::Int: return it.iv;
    case WItem::Real: return double(it.fv);
    case WItem::Dbl: return it.dv;
    case WItem::Log: return it.iv;
    case WItem::IntArr: return static_cast<const int*>(it.p)[e];
    case WItem::RealArr: return double(static_cast<const float*>(it.p)[e]);
    case WItem::Txt: break;
  }
  isNumber = false;
  return 0;
}

std::string formatOne(const Node& nd, const WItem& it, long e) {
  bool num;
  switch (nd.t) {
    case 'A': {
      std::string t = itemText(it, e);
      if (nd.w == 0) return t;
      if (int(t.size()) >= nd.w) return t.substr(0, size_t(nd.w));
      return std::string(size_t(nd.w) - t.size(), ' ') + t;
    }
    case 'I': {
      double v = itemNumber(it, e, num);
      if (!num) return stars(nd.w);
      if (it.kind == WItem::Int || it.kind == WItem::IntArr) return fmtInt(long(v), nd.w);
      if (!std::isfinite(v) || std::fabs(v) > 9e18) return stars(nd.w);
      return fmtInt(long(v), nd.w);
    }
    case 'F': {
      double v = itemNumber(it, e, num);
      if (!num) return stars(nd.w);
      return fmtReal(v, nd.w, nd.d);
    }
    case 'L': {
      double v = itemNumber(it, e, num);
      return rjust(v != 0 ? "T" : "F", nd.w);
    }
  }
  return "";
}


// Numeric fields: blanks are ignored, an all-blank field reads 0.
bool parseIntField(std::string_view f, long& v) {
  std::string s;
  for (char c : f)
    if (c != ' ') s.push_back(c);
  v = 0;
  if (s.empty()) return true;
  size_t k = 0;
  bool neg = false;
  if (s[k] == '+' || s[k] == '-') neg = s[k++] == '-';
  if (k >= s.size()) return false;
  for (; k < s.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    v = v * 10 + (s[k] - '0');
    if (v > 2147483648L) return false;
  }
  if (neg) v = -v;
  return v >= -2147483648L && v <= 2147483647L;
}

// Reals: a field without a decimal point is scaled by 10^-d; an exponent is accepted
// (E, D or a sign after the digits).
bool parseRealField(std::string_view f, int d, double& dv, float& fv) {
  std::string s;
  for (char c : f)
    if (c != ' ') s.push_back(c);
  dv = 0;
  fv = 0;
  if (s.empty()) return true;
  size_t k = 0;
  std::string mant;
  if (s[k] == '+' || s[k] == '-') {
    if (s[k] == '-') mant.push_back('-');
    ++k;
  }
  int digits = 0;
  bool point = false;
  for (; k < s.size(); ++k) {
    char c = s[k];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      mant.push_back(c);
      ++digits;
    } else if (c == '.' && !point) {
      point = true;
      mant.push_back(c);
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  long ex = 0;
  if (k < s.size()) {
    char c = char(std::toupper(static_cast<unsigned char>(s[k])));
    if (c == 'E' || c == 'D' || c == 'Q') ++k;
    else if (c != '+' && c != '-') return false;
    if (k >= s.size()) return false;
    if (!parseIntField(s.substr(k), ex)) return false;
    if (s[k] != '+' && s[k] != '-' && !std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  }
  if (!point) ex -= d;
  const std::string full = mant + "e" + std::to_string(ex);
  dv = std::strtod(full.c_str(), nullptr);
  fv = std::strtof(full.c_str(), nullptr);
  return true;
}

[[noreturn]] void fieldError(int unit, int field, std::string_view text, const char* what) {
  std::string msg = "line " + std::to_string(unit >= 0 ? unitLineNumber(unit) : 0) + ", field " +
                    std::to_string(field) + " \"" + std::string(text) + "\": " + what;
  if (unit < 0) ioErrorFile(unit, "(internal record)", msg);
  ioError(unit, msg);
}

void storeText(const RItem& it, long e, std::string_view field) {
  (void)e;
  if (it.kind == RItem::Str) {
    *static_cast<std::string*>(it.p) = std::string(field);
    return;
  }
  char* dst = static_cast<char*>(it.p);
  const long len = it.n;
  const long w = long(field.size());
  if (w >= len) {
    std::memcpy(dst, field.data() + (w - len), size_t(len));  // the rightmost len characters
  } else {
    std::memcpy(dst, field.data(), size_t(w));
    std::memset(dst + w, ' ', size_t(len - w));
  }
}

void storeNumber(int unit, int field, const Node& nd, const RItem& it, long e, std::string_view f) {
  long iv = 0;
  double dv = 0;
  float fv = 0;
  bool ok;
  const bool intTarget = it.kind == RItem::Int || it.kind == RItem::IntArr;
  if (nd.t == 'I' || (nd.t == 'L')) {
    if (nd.t == 'L') {
      std::string s;
      for (char c : f)
        if (c != ' ' && c != '.') s.push_back(char(std::toupper(static_cast<unsigned char>(c))));
      if (!s.empty() && s[0] != 'T' && s[0] != 'F') fieldError(unit, field, f, "not a logical value");
      iv = !s.empty() && s[0] == 'T';
      ok = true;
    } else {
      ok = parseIntField(f, iv);
    }
    dv = double(iv);
    fv = float(iv);
  } else {
    ok = parseRealField(f, nd.d, dv, fv);
    if (ok && intTarget) {
      if (!(dv >= double(INT_MIN) && dv <= double(INT_MAX)))
        fieldError(unit, field, f, "outside the range of an integer");
      iv = long(dv);
    }
  }
  if (!ok) fieldError(unit, field, f, "not a number");
  switch (it.kind) {
    case RItem::Int: *static_cast<int*>(it.p) = int(iv); break;
    case RItem::IntArr: static_cast<int*>(it.p)[e] = int(iv); break;
    case RItem::Real: *static_cast<float*>(it.p) = fv; break;
    case RItem::RealArr: static_cast<float*>(it.p)[e] = fv; break;
    case RItem::Dbl: *static_cast<double*>(it.p) = dv; break;
    default: break;
  }
}

}  // namespace

std::string shortestReal(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

std::string shortestReal(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

void formatItems(std::string_view layout, std::span<const WItem> items, std::vector<std::string>& recs) {
  const Layout& L = layoutOf(layout);
  Cursor<WItem> cur{items};
  cur.skipEmpty();
  std::string rec;
  size_t col = 0;
  std::vector<std::pair<int, int>> stack;  // open index, repeats left
  int pc = 0;
  const int last = int(L.nodes.size()) - 1;
  bool consumed = false;
  auto place = [&](const std::string& t) {
    if (rec.size() < col) rec.resize(col, ' ');
    rec.append(t);
    col = rec.size();
  };
  while (true) {
    ++pc;
    const Node& nd = L.nodes[size_t(pc)];
    if (nd.t == '(') {
      stack.push_back({pc, nd.rep});
    } else if (nd.t == ')') {
      if (pc == last) {
        recs.push_back(rec);
        if (cur.done() || !consumed) return;
        rec.clear();
        col = 0;
        consumed = false;
        pc = L.revert;
        if (pc != 0) stack.push_back({pc, L.nodes[size_t(pc)].rep});
      } else if (--stack.back().second > 0) {
        pc = stack.back().first;
      } else {
        stack.pop_back();
      }
    } else if (nd.t == 'X') {
      col += size_t(nd.rep);
    } else if (nd.t == '/') {
      for (int r = 0; r < nd.rep; ++r) {
        recs.push_back(rec);
        rec.clear();
        col = 0;
      }
    } else if (nd.t == 'S') {
      place(nd.lit);
    } else {
      for (int r = 0; r < nd.rep; ++r) {
        if (cur.done()) {
          recs.push_back(rec);
          return;
        }
        place(formatOne(nd, cur.items[cur.i], cur.e));
        cur.next();
        cur.skipEmpty();
        consumed = true;
      }
    }
  }
}

void writeRecords(int unit, const std::vector<std::string>& recs) {
  for (const std::string& r : recs) writeLine(unit, r);
}

bool readItems(int unit, const std::string* given, std::string_view layout, std::span<const RItem> items) {
  const Layout& L = layoutOf(layout);
  std::string own;
  const std::string* rec = given;
  auto nextRecord = [&]() -> bool {
    if (unit < 0) return false;
    if (!readLine(unit, own, 0)) return false;
    rec = &own;
    return true;
  };
  if (rec == nullptr) {
    if (!nextRecord()) return false;
  }
  Cursor<RItem> cur{items};
  cur.skipEmpty();
  size_t col = 0;
  int field = 0;
  std::vector<std::pair<int, int>> stack;
  int pc = 0;
  const int last = int(L.nodes.size()) - 1;
  static const std::string empty;
  auto advanceRecord = [&]() {
    col = 0;
    if (given != nullptr) {  // an internal record has no next line: blanks follow
      rec = &empty;
      return;
    }
    if (!nextRecord()) ioError(unit, "end of file inside a record of layout " + std::string(layout));
  };
  bool consumed = false;
  while (true) {
    ++pc;
    const Node& nd = L.nodes[size_t(pc)];
    if (nd.t == '(') {
      stack.push_back({pc, nd.rep});
    } else if (nd.t == ')') {
      if (pc == last) {
        if (cur.done() || !consumed) return true;
        advanceRecord();
        consumed = false;
        pc = L.revert;
        if (pc != 0) stack.push_back({pc, L.nodes[size_t(pc)].rep});
      } else if (--stack.back().second > 0) {
        pc = stack.back().first;
      } else {
        stack.pop_back();
      }
    } else if (nd.t == 'X') {
      col += size_t(nd.rep);
    } else if (nd.t == '/') {
      for (int r = 0; r < nd.rep; ++r) advanceRecord();
    } else if (nd.t == 'S') {
      col += nd.lit.size();
    } else {
      for (int r = 0; r < nd.rep; ++r) {
        if (cur.done()) return true;
        const RItem& it = cur.items[cur.i];
        size_t w = size_t(nd.w);
        if (w == 0) w = it.kind == RItem::Str ? (rec->size() > col ? rec->size() - col : 0) : size_t(it.n);
        std::string f = col < rec->size() ? rec->substr(col, w) : std::string();
        f.resize(w, ' ');
        col += w;
        ++field;
        if (nd.t == 'A') {
          if (it.kind != RItem::Txt && it.kind != RItem::Str) fieldError(unit, field, f, "text field read into a number");
          storeText(it, cur.e, f);
        } else {
          if (it.kind == RItem::Txt || it.kind == RItem::Str) fieldError(unit, field, f, "numeric field read into a text");
          storeNumber(unit, field, nd, it, cur.e, f);
        }
        cur.next();
        cur.skipEmpty();
        consumed = true;
      }
    }
  }
}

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
      if (!token(t)) return nread;
      ++field;
      if (it.kind == RItem::Txt || it.kind == RItem::Str) {
        if (it.kind == RItem::Str) {
          *static_cast<std::string*>(it.p) = t;
        } else {
          char* dst = static_cast<char*>(it.p);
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

}  // namespace zx
