/*
 * Parses a layout in edit notation into a flat list of nodes, with each parenthesis kept as a
 * node, and records where reversion starts. An error prints the layout and the reason to standard
 * error and throws RunStop with the I/O exit status. layoutOf keeps each parsed layout in a map
 * keyed by its text, so a text is parsed once and the returned reference stays valid after later
 * insertions.
 */
#include "io/editfmtLayout.h"

#include <cctype>
#include <cstdio>
#include <map>

#include "io/stop.h"

namespace zx {
namespace {

[[noreturn]] void layoutError(std::string_view layout, const char* what) {
  std::fprintf(stderr, "zephalix: invalid record layout \"%.*s\": %s\n", int(layout.size()),
               layout.data(), what);
  throw RunStop{exitIoError};
}

Layout parseLayout(std::string_view s) {
  Layout L;
  std::vector<int> open;
  size_t k = 0;
  // Blanks and commas both separate descriptors.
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
    // A leading count repeats the next descriptor or group, as in "3I5" or "2(I3)".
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
        // Each group opened at depth two moves revert to itself, so it ends on the last top-level
        // group.
        if (open.size() == 2) L.revert = int(L.nodes.size());
        break;
      case ')':
        if (open.empty()) layoutError(s, "unbalanced ')'");
        open.pop_back();
        break;
      case 'X':
        if (!hasRep) nd.rep = 1;
        break;
      case '/':
        break;
      case 'A':
        number(nd.w);
        break;
      case 'I':
      case 'L':
        if (!number(nd.w)) layoutError(s, "I and L need a width");
        // The m of Iw.m is read and dropped.
        if (k < s.size() && s[k] == '.') { ++k; int m; number(m); }
        break;
      case 'F':
        if (!number(nd.w)) layoutError(s, "F needs a width");
        if (k >= s.size() || s[k] != '.') layoutError(s, "F needs decimals (Fw.d)");
        ++k;
        if (!number(nd.d)) layoutError(s, "F needs decimals (Fw.d)");
        break;
      case '\'':
      case '"': {
        // A literal runs to the next matching quote; there is no escape for the quote itself.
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
    // The ')' closing the outermost group ends parsing; only blanks and commas may follow it.
    if (c == ')' && open.empty()) break;
  }
  if (!open.empty()) layoutError(s, "unbalanced '('");
  skip();
  if (k != s.size()) layoutError(s, "text after the closing ')'");
  return L;
}

}  // namespace

const Layout& layoutOf(std::string_view s) {
  static std::map<std::string, Layout, std::less<>> cache;
  auto it = cache.find(s);
  if (it != cache.end()) return it->second;
  return cache.emplace(std::string(s), parseLayout(s)).first->second;
}

}  // namespace zx
