/*
 * Turns single values into the text of A, I, F and L fields, and turns field text back into stored
 * values. On output, formatField picks by descriptor letter and widens numeric items to double
 * through itemNumber; fmtReal rounds through fixedDecimals, with snprintf as fallback, and a
 * result wider than its field becomes stars. On input, the parse functions strip blanks, and
 * storeNumber dispatches by descriptor and then by item kind. Every input failure goes to
 * fieldError, which does not return.
 */
#include "io/editfmtFields.h"

#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "io/units.h"

namespace zx {
namespace {

std::string stars(int w) { return std::string(size_t(w), '*'); }

std::string rjust(const std::string& t, int w) {
  // A text longer than the field is replaced by w stars, never cut: "12345" in width 3 gives
  // "***".
  if (int(t.size()) > w) return stars(w);
  return std::string(size_t(w) - t.size(), ' ') + t;
}

// v with d decimals as "%.*f" writes it (the exact binary value rounded to nearest, a tie to
// even digit), for |v| < 1e9 and d <= 9: v = m·2^−k, and v·10^d = m·10^d / 2^k in integers.
// False outside that range.
bool fixedDecimals(double v, int d, char* buf) {
  if (d < 0 || d > 9 || !(std::fabs(v) < 1.0e9)) return false;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  const int bexp = int((bits >> 52) & 0x7ff);
  std::uint64_t scale = 1;
  // scale = 10^d is at most 10^9, so n below stays under 2^83 (a 53-bit significand times less
  // than 2^30).
  for (int k = 0; k < d; ++k) scale *= 10;
  std::uint64_t q = 0;  // the rounded v·10^d
  if (bexp != 0) {  // a subnormal rounds to 0 at any d <= 9
    const unsigned __int128 n = (unsigned __int128)((bits & ((std::uint64_t(1) << 52) - 1)) |
                                                    (std::uint64_t(1) << 52)) * scale;
    const int k = 1075 - bexp;  // >= 23 below 1e9
    if (k < 100) {  // else n < 2^83 is below half a unit: 0
      const unsigned __int128 r = n & (((unsigned __int128)1 << k) - 1), half = (unsigned __int128)1 << (k - 1);
      q = std::uint64_t(n >> k);
      // Rounds half to even. For 0.125 at d = 2, bexp is 1020, k is 55 and n / 2^55 = 12.5; the
      // remainder equals half and q = 12 is even, so the text is "0.12".
      if (r > half || (r == half && (q & 1) != 0)) ++q;
    }
  }
  char* p = buf;
  // The sign comes from the sign bit, so -0.0 and negatives that round to zero write "-0...",
  // which fmtReal strips.
  if (std::signbit(v)) *p++ = '-';
  p = std::to_chars(p, buf + 40, q / scale).ptr;
  if (d > 0) {
    *p++ = '.';
    std::uint64_t frac = q % scale;
    // Fraction digits are filled right to left, which keeps leading zeros: frac 5 at d = 3 gives
    // "005".
    for (int k = d - 1; k >= 0; --k, frac /= 10) p[k] = char('0' + frac % 10);
    p += d;
  }
  *p = '\0';
  return true;
}

std::string fmtReal(double v, int w, int d) {
  if (std::isnan(v)) return rjust("NaN", w);
  if (std::isinf(v)) return rjust(v > 0 ? "Inf" : "-Inf", w);
  char buf[512];
  // snprintf covers what fixedDecimals refuses: magnitudes from 1e9 up and d above 9.
  if (!fixedDecimals(v, d, buf)) std::snprintf(buf, sizeof buf, "%.*f", d, v);
  std::string t = buf;
  if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);  // no "-0.000"
  if (d == 0) t += '.';  // Fw.0 keeps its decimal point: "123."
  // 0.5 in F4.3 writes "0.500", five characters, so the zero goes and ".500" fits; -0.5 in F3.1
  // becomes "-.5" the same way.
  if (int(t.size()) > w) {  // drop the optional leading zero
    if (t.rfind("0.", 0) == 0) t.erase(0, 1);
    else if (t.rfind("-0.", 0) == 0) t.erase(1, 1);
  }
  return rjust(t, w);
}

std::string fmtInt(long v, int w) { return rjust(std::to_string(v), w); }

// A logical item gives its integer value; a text item sets isNumber false and gives 0. e is used
// only for the array kinds.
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

}  // namespace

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

std::string formatField(const Node& nd, const WItem& it, long e) {
  bool num;
  switch (nd.t) {
    case 'A': {
      std::string t = itemText(it, e);
      if (nd.w == 0) return t;
      // Unlike a numeric field, a long text is cut to its leftmost w characters instead of
      // starred; a short one is right-justified.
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
      // Any nonzero value prints T; a text item reads as 0 and prints F.
      return rjust(v != 0 ? "T" : "F", nd.w);
    }
  }
  return "";
}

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
    // Stopping once the magnitude passes 2^31 keeps v from overflowing on long digit strings;
    // 2147483648 passes so that -2147483648 is accepted below.
    if (v > 2147483648L) return false;
  }
  if (neg) v = -v;
  return v >= -2147483648L && v <= 2147483647L;
}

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
  // mant collects the sign, the digits and at most one point; the first other character ends the
  // mantissa and must start an exponent.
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
    // The exponent letter is E, D or Q in either case, or a bare sign starts the exponent, as in
    // "1.5+3".
    if (c == 'E' || c == 'D' || c == 'Q') ++k;
    else if (c != '+' && c != '-') return false;
    if (k >= s.size()) return false;
    if (!parseIntField(s.substr(k), ex)) return false;
    if (s[k] != '+' && s[k] != '-' && !std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  }
  // Without a point the digits are scaled by 10^-d: "1234" with d = 2 becomes "1234e-2", which is
  // 12.34. A point present overrides d.
  if (!point) ex -= d;
  const std::string full = mant + "e" + std::to_string(ex);
  dv = std::strtod(full.c_str(), nullptr);
  // The float is parsed from the same decimal text, not narrowed from dv, so it is rounded only
  // once.
  fv = std::strtof(full.c_str(), nullptr);
  return true;
}

[[noreturn]] void fieldError(int unit, int field, std::string_view text, const char* what,
                             int firstCol, int lastCol) {
  std::string msg = "line " + std::to_string(unit >= 0 ? unitLineNumber(unit) : 0) + ", field " +
                    std::to_string(field);
  if (firstCol > 0)
    msg += " (columns " + std::to_string(firstCol) + "-" + std::to_string(lastCol) + ")";
  msg += " \"" + std::string(text) + "\": " + what;
  if (firstCol > 0)
    msg += "; each value of this record must stand within the columns of its field";
  // An internal record is reported through ioErrorFile under the name "(internal record)".
  if (unit < 0) ioErrorFile(unit, "(internal record)", msg);
  ioError(unit, msg);
}

void storeText(const RItem& it, std::string_view field) {
  if (it.kind == RItem::Str) {
    *static_cast<std::string*>(it.p) = std::string(field);
    return;
  }
  char* dst = static_cast<char*>(it.p);
  const long len = it.n;
  const long w = long(field.size());
  // A fixed text of n characters takes the rightmost n of a longer field ("ABCDE" into 3 gives
  // "CDE"), or takes a shorter field blank-padded on the right; no terminator is written.
  if (w >= len) {
    std::memcpy(dst, field.data() + (w - len), size_t(len));  // the rightmost len characters
  } else {
    std::memcpy(dst, field.data(), size_t(w));
    std::memset(dst + w, ' ', size_t(len - w));
  }
}

void storeNumber(int unit, int field, const Node& nd, const RItem& it, long e, std::string_view f,
                 int firstCol) {
  const int lastCol = firstCol + int(f.size()) - 1;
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
      if (!s.empty() && s[0] != 'T' && s[0] != 'F')
        fieldError(unit, field, f, "not a logical value", firstCol, lastCol);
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
      // A real field bound for an integer must lie within int range, written so that a NaN fails
      // too; it is then truncated toward zero.
      if (!(dv >= double(INT_MIN) && dv <= double(INT_MAX)))
        fieldError(unit, field, f, "outside the range of an integer", firstCol, lastCol);
      iv = long(dv);
    }
  }
  if (!ok) fieldError(unit, field, f, "not a number", firstCol, lastCol);
  switch (it.kind) {
    case RItem::Int: *static_cast<int*>(it.p) = int(iv); break;
    case RItem::IntArr: static_cast<int*>(it.p)[e] = int(iv); break;
    case RItem::Real: *static_cast<float*>(it.p) = fv; break;
    case RItem::RealArr: static_cast<float*>(it.p)[e] = fv; break;
    case RItem::Dbl: *static_cast<double*>(it.p) = dv; break;
    default: break;
  }
}

namespace {

template <class Real>
std::string shortestText(Real v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Inf" : "-Inf";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// The float overload gives the shortest float digits, so 0.1f prints "0.1" instead of its double
// expansion.
std::string shortestReal(float v) { return shortestText(v); }
std::string shortestReal(double v) { return shortestText(v); }

}  // namespace zx
