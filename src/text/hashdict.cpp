/*
 * Builds chained hash dictionaries over 1-based tables and looks keys up in them. Keys live in a
 * 20-character blank-padded Key: atom-record entries put their five columns at offsets 0, 4, 8, 12
 * and 16 and are trimmed, while line-table entries take their first keyLen characters. Every build
 * and hashed lookup hashes through bucketOf, so the same upper-casing and hash place and find an
 * entry. A build must run before the lookups that share its head and next arrays; find_match_word
 * and find_match_lett scan the table directly.
 */
#include "text/hashdict.h"

#include <cstdint>
#include <cstring>

#include "io/editfmt.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

constexpr int atomKeyLen = 17;  // atnam(4) term(4) rnam(4) rnumb(4) chnam(1)
constexpr int lineKeyMAX = 20;  // width of a line-table entry
constexpr int lettCut = 13;     // the narrowing compares keys cut to this width

// Local stand-ins for the text utilities (upper-casing, right trim of blanks and asterisks).
char upperChar(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Drops trailing blanks and asterisks: "CA**" with len 4 gives 2, and an all-blank text gives 0.
int trimmedLen(const char* s, int len) {
  while (len > 0 && (s[len - 1] == ' ' || s[len - 1] == '*')) --len;
  return len;
}

// A key of at most 20 characters, blank-padded; len counts its significant characters.
struct Key {
  // Characters past len stay blank from the constructor; find_match_lett's prefix comparison
  // relies on that padding.
  char c[lineKeyMAX];
  int len = 0;
  Key() { std::memset(c, ' ', sizeof c); }
  std::string_view view() const { return std::string_view(c, size_t(len)); }
};

// There is no bounds check: pos + s.size() must not exceed 20.
void put(Key& k, int pos, std::string_view s) { std::memcpy(k.c + pos, s.data(), s.size()); }

// The key of entry i of an atom-record table, right-trimmed; upper-cased when asked.
Key entryKey(int i, const Text<4>* atnam_tb, const Text<4>* term_tb, const Text<4>* rnam_tb,
             const Text<4>* rnumb_tb, const Text<1>* chnam_tb, bool upper) {
  Key k;
  put(k, 0, atnam_tb[i].view());
  put(k, 4, term_tb[i].view());
  put(k, 8, rnam_tb[i].view());
  put(k, 12, rnumb_tb[i].view());
  put(k, 16, chnam_tb[i].view());
  // Only trailing columns are trimmed, so blank columns inside the key stay; atom "N" with every
  // other column blank gives len 1.
  k.len = trimmedLen(k.c, atomKeyLen);
  if (upper)
    for (int p = 0; p < k.len; ++p) k.c[p] = upperChar(k.c[p]);
  return k;
}

// Fallback key m (1..6) of an atom record, right-trimmed, letter case as given.
Key fallbackKey(int m, const Text<4>& atom, const Text<8>& resNameEx, const Text<4>& numbTxt,
                const Text<1>& chain) {
  // Columns 4–7 of the key stay blank unless mode 3 or 5 puts the tag there; any m outside 1..5
  // leaves the atom alone.
  const std::string_view res = resNameEx.view().substr(0, 4), tag = resNameEx.view().substr(4, 4);
  Key k;
  put(k, 0, atom.view());
  switch (m) {
    case 1: put(k, 8, res); put(k, 12, numbTxt.view()); put(k, 16, chain.view()); break;
    case 2: put(k, 8, res); put(k, 12, numbTxt.view()); break;
    case 3: put(k, 4, tag); put(k, 8, res); break;
    case 4: put(k, 8, res); break;
    case 5: put(k, 4, tag); break;
    default: break;
  }
  k.len = trimmedLen(k.c, atomKeyLen);
  return k;
}

// Equal as blank-padded texts.
bool samePadded(std::string_view a, std::string_view b) {
  // Reads a blank past the end of the shorter text, so "CA" equals "CA  " but not "CA*".
  const size_t n = a.size() > b.size() ? a.size() : b.size();
  for (size_t p = 0; p < n; ++p)
    if ((p < a.size() ? a[p] : ' ') != (p < b.size() ? b[p] : ' ')) return false;
  return true;
}

// key(1:keyLen), blank-padded, at most 20 characters, upper-cased.
Key upperKey(std::string_view key, int keyLen) {
  Key k;
  // If key is shorter than keyLen, len still counts the blank padding, and that padding enters the
  // hash.
  k.len = keyLen < 0 ? 0 : (keyLen > lineKeyMAX ? lineKeyMAX : keyLen);
  for (int p = 0; p < k.len && size_t(p) < key.size(); ++p) k.c[p] = upperChar(key[size_t(p)]);
  return k;
}

// Takes k by value because hashcalculator rewrites its buffer in place.
int bucketOf(Key k, int nTab, int contr) {
  int bucket = 0;
  hashcalculator(std::span<char>(k.c, lineKeyMAX), k.len, nTab, bucket, contr);
  return bucket;
}

void checkDictExtent(const char* who, int n, int nTab, std::span<int> head, std::span<int> next) {
  // head is indexed up to nTab and next up to max(n, nTab), so each needs one more element than
  // that index; otherwise the function logs, writes an error record and calls stopFatal.
  const long nNext = n > nTab ? n : nTab;
  if (long(head.size()) > nTab && long(next.size()) > nNext) return;
  writeLog(who, ": ERROR! dictionary arrays too small: nTab:", nTab, " entries:", n,
           " head size:", long(head.size()) - 1, " next size:", long(next.size()) - 1);
  writeErrorRecord(who, ": dictionary arrays too small");
  stopFatal();
}

void startDict(std::span<int> head, std::span<int> next, int nTab) {
  // Only 1..nTab is cleared; next[i] for any inserted i above nTab is set by insertEntry before a
  // chain can reach it.
  for (int h = 1; h <= nTab; ++h) {
    head[size_t(h)] = 0;
    next[size_t(h)] = 0;
  }
}

// Pushes entry i at the front of its chain, so an equal key inserted later is found before an
// earlier one.
void insertEntry(int i, int bucket, std::span<int> head, std::span<int> next) {
  next[size_t(i)] = head[size_t(bucket)];
  head[size_t(bucket)] = i;
}

// Walks the chain of key over a line table, calling take(i) for each line that matches
// until take returns false.
template <class Take>
void walkLineChain(std::string_view key, int& keyLen, const Text<20>* table,
                   std::span<const int> head, std::span<const int> next, int nTab, int contr,
                   Take take) {
  if (keyLen > lineKeyMAX) keyLen = lineKeyMAX;
  const Key k = upperKey(key, keyLen);
  for (int i = head[size_t(bucketOf(k, nTab, contr))]; i != 0; i = next[size_t(i)]) {
    bool same = true;
    // Only the first keyLen characters are compared, both sides upper-cased; lines that merely
    // share the bucket are skipped.
    for (int p = 0; p < k.len && same; ++p) same = upperChar(table[i].c[p]) == k.c[p];
    if (same && !take(i)) return;
  }
}

}  // namespace

void hashcalculator(std::span<char> key, int keyLen, int nTab, int& bucket, int contr) {
  static constexpr std::string_view alphabet = " *0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Positions past len are blanked in the caller's buffer, so the call edits its argument.
  const int len = keyLen < 0 ? 0 : (size_t(keyLen) > key.size() ? int(key.size()) : keyLen);
  for (size_t p = 0; p < key.size(); ++p) key[p] = int(p) < len ? upperChar(key[p]) : ' ';
  // h = |p + 3h| in 32-bit two's complement: the unsigned negation gives the magnitude, and
  // 2^31 stays 2^31, so every key hashes without overflow.
  std::uint32_t h = 1;
  for (int p = 0; p < len; ++p) {
    // Each character counts its place in alphabet plus one (blank 1, '*' 2, '0' 3, 'A' 13); lower
    // case was removed above, and any other character counts 0.
    const size_t at = alphabet.find(key[size_t(p)]);
    const std::uint32_t pos = at == std::string_view::npos ? 0u : std::uint32_t(at + 1);
    std::uint32_t t = pos + 3u * h;
    if (t & 0x80000000u) t = 0u - t;
    h = t;
  }
  // With nTab 2047, key "CA" gives h = 15 + 3·1 = 18, then 13 + 3·18 = 67, so the bucket is 68; an
  // empty key leaves h = 1 and gives bucket 2.
  bucket = int(h % std::uint32_t(nTab)) + 1;
  if (contr == 1)
    writeFree(stdOutUnit, "hashcalculator: key:", std::string_view(key.data(), size_t(len)),
              " bucket:", bucket);
}

void hash_dict_tabl(int n, const Text<4>* atnam_tb, const Text<4>* term_tb, const Text<4>* rnam_tb,
                    const Text<4>* rnumb_tb, const Text<1>* chnam_tb, std::span<int> head,
                    std::span<int> next, int nTab, int contr) {
  checkDictExtent("hash_dict_tabl", n, nTab, head, next);
  startDict(head, next, nTab);
  for (int i = 1; i <= n; ++i) {
    const Key k = entryKey(i, atnam_tb, term_tb, rnam_tb, rnumb_tb, chnam_tb, true);
    insertEntry(i, bucketOf(k, nTab, contr), head, next);
  }
}

void hash_dict_lines(int n, const Text<20>* table, int keyLen, std::span<int> head,
                     std::span<int> next, int nTab, int contr) {
  checkDictExtent("hash_dict_lines", n, nTab, head, next);
  startDict(head, next, nTab);
  // Keys are not trimmed here, so trailing blanks within keyLen take part in the hash.
  for (int i = 1; i <= n; ++i)
    insertEntry(i, bucketOf(upperKey(table[i].view(), keyLen), nTab, contr), head, next);
}

void find_match_hashtb1(std::string_view key, int keyLen, const Text<4>* atnam_tb,
                        const Text<4>* term_tb, const Text<4>* rnam_tb, const Text<4>* rnumb_tb,
                        const Text<1>* chnam_tb, std::span<const int> head,
                        std::span<const int> next, int nTab, int& lineOut, int contr, int& found) {
  found = 0;
  lineOut = 0;
  // The bucket hashes all keyLen characters, trailing blanks included, while entries were hashed
  // at their trimmed length, so keyLen must be the trimmed length for the entry to lie on this
  // chain.
  const Key k = upperKey(key, keyLen);
  for (int i = head[size_t(bucketOf(k, nTab, contr))]; i != 0; i = next[size_t(i)]) {
    // samePadded lets the trimmed entry key equal a lookup key with extra trailing blanks; the
    // first hit on the chain is the highest-indexed equal entry.
    if (samePadded(entryKey(i, atnam_tb, term_tb, rnam_tb, rnumb_tb, chnam_tb, true).view(),
                   k.view())) {
      lineOut = i;
      found = 1;
      break;
    }
  }
  if (contr == 1)
    writeFree(stdOutUnit, "find_match_hashtb1: key:", k.view(), " found:", found,
              " line:", lineOut);
}

void find_match_hashtb2(const Text<4>& atom, const Text<8>& resNameEx, const Text<4>& numbTxt,
                        const Text<1>& chain, int /*n*/, const Text<4>* atnam_tb,
                        const Text<4>* term_tb, const Text<4>* rnam_tb, const Text<4>* rnumb_tb,
                        const Text<1>* chnam_tb, std::span<const int> head,
                        std::span<const int> next, int nTab, int& lineOut, int contr, int& found) {
  // Each find_match_hashtb1 call resets found and lineOut, so when all six keys miss, both end at
  // 0.
  for (int m = 1; m <= 6; ++m) {
    const Key k = fallbackKey(m, atom, resNameEx, numbTxt, chain);
    find_match_hashtb1(k.view(), k.len, atnam_tb, term_tb, rnam_tb, rnumb_tb, chnam_tb, head,
                       next, nTab, lineOut, contr, found);
    if (found == 1) return;
  }
}

void find_match_word(const Text<4>& atom, const Text<8>& resNameEx, const Text<4>& numbTxt,
                     const Text<1>& chain, int n, const Text<4>* atnam_tb, const Text<4>* term_tb,
                     const Text<4>* rnam_tb, const Text<4>* rnumb_tb, const Text<1>* chnam_tb,
                     int& lineOut, int contr, int& found) {
  found = 0;
  lineOut = 0;
  // The scan stops at the lowest-indexed equal entry; neither side is upper-cased.
  for (int m = 1; m <= 6 && found == 0; ++m) {
    const Key k = fallbackKey(m, atom, resNameEx, numbTxt, chain);
    for (int i = 1; i <= n; ++i) {
      if (samePadded(entryKey(i, atnam_tb, term_tb, rnam_tb, rnumb_tb, chnam_tb, false).view(),
                     k.view())) {
        lineOut = i;
        found = 1;
        break;
      }
    }
    if (contr == 1)
      writeFree(stdOutUnit, "find_match_word: key:", k.view(), " found:", found, " line:", lineOut);
  }
}

void find_match_hashtb0(std::string_view key, int& keyLen, const Text<20>* table,
                        std::span<const int> head, std::span<const int> next, int nTab,
                        int& lineOut, int contr, int& found) {
  found = 0;
  lineOut = 0;
  // Returning false stops the walk at the first match, which is the highest-indexed matching line.
  walkLineChain(key, keyLen, table, head, next, nTab, contr, [&](int i) {
    lineOut = i;
    found = 1;
    return false;
  });
  if (contr == 1)
    writeFree(stdOutUnit, "find_match_hashtb0: key:", upperKey(key, keyLen).view(),
              " found:", found, " line:", lineOut);
}

void find_match_hashtb01(std::string_view key, int& keyLen, const Text<20>* table,
                         std::span<const int> head, std::span<const int> next, int nTab,
                         int& nMatch, int maxMatch, std::span<int> matchList, int contr,
                         int& found) {
  found = 0;
  walkLineChain(key, keyLen, table, head, next, nTab, contr, [&](int i) {
    // matchList is filled from index 1, so nMatch + 1 must stay within both maxMatch and the span.
    if (nMatch + 1 > maxMatch || size_t(nMatch + 1) >= matchList.size()) {
      writeFree(stdOutUnit, "ERROR:find_match_hashtb01:nlinematch too large");
      stopFatal();
    }
    matchList[size_t(++nMatch)] = i;
    found = 1;
    return true;
  });
  if (contr == 1)
    writeFree(stdOutUnit, "find_match_hashtb01: key:", upperKey(key, keyLen).view(),
              " found:", found, " nMatch:", nMatch);
}

void find_match_lett(int mode, const Text<4>& atom, const Text<8>& resNameEx,
                     const Text<4>& numbTxt, const Text<1>& chain, int n, const Text<4>* atnam_tb,
                     const Text<4>* term_tb, const Text<4>* rnam_tb, const Text<4>* rnumb_tb,
                     const Text<1>* chnam_tb, int& lineOut) {
  // Mode 0 fills columns 4–7 with the tag, so the key is trimmed again.
  Key key = fallbackKey(1, atom, resNameEx, numbTxt, chain);
  if (mode == 0) put(key, 4, resNameEx.view().substr(4, 4));
  key.len = trimmedLen(key.c, atomKeyLen);
  // A candidate stays through step i while its first i characters equal the key's; step i
  // notes the last one kept when it has exactly i characters. The steps end when none stays,
  // or after the full width of the keys.
  int best = 0;
  for (int step = 1; step <= lineKeyMAX; ++step) {
    int last = 0, lastLen = 0;
    // Scanning down from n, the first matching entry is the highest-indexed one, and the scan
    // stops there.
    for (int j = n; j >= 1 && last == 0; --j) {
      Key c = entryKey(j, atnam_tb, term_tb, rnam_tb, rnumb_tb, chnam_tb, false);
      // A cut entry keeps atom, term, residue and the first number column; the lookup key is not
      // cut, so steps past 13 match only where the key is blank too.
      if (c.len > lettCut) c.len = lettCut;
      for (int p = c.len; p < lineKeyMAX; ++p) c.c[p] = ' ';
      if (std::memcmp(c.c, key.c, size_t(step)) == 0) {
        last = j;
        lastLen = c.len;
      }
    }
    if (last == 0) break;
    // For entries 1 "CA" and 2 "CB" and key atom "CA" with residue "ALA" and no tag, step 1 notes
    // entry 2. Step 2 notes entry 1, whose length is 2, so best = 1. Steps 3–8 match entry 1
    // through the blank columns, and step 9 finds none.
    if (lastLen == step && last > best) best = last;
  }
  if (best > 0) lineOut = best;
}

}  // namespace zx
