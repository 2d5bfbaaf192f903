/*
 * Keeps the keys of one force-field parameter section in an FFsecTable and finds their records
 * through a chained hash dictionary. Keys are appended with addFFsecKey; buildFFsecDict then links
 * each record in front of its bucket's chain in head and next, with 0 ending a chain, so the
 * dictionary must be rebuilt after keys are added. Lookups hash the upper-cased query and compare
 * case-blind, meeting the last matching record of the file first.
 */
#include "model/ffParSection.h"

#include <cstdint>
#include <cstring>

#include "run/status.h"
#include "run/stop.h"
#include "text/upcase.h"

namespace zx {

namespace {

// A character's code is its position here plus 1; characters not found, such as '-', count 0.
constexpr std::string_view hashAlphabet = " *0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The upper-cased first keyLen characters of key (blank-padded to 20).
Text<20> upperKey(std::string_view key, int keyLen) {
  if (keyLen > 20) keyLen = 20;
  Text<20> k(key.substr(0, size_t(keyLen) < key.size() ? size_t(keyLen) : key.size()));
  upcase(k, keyLen);
  return k;
}

// h = |p + 3h| over the characters (32-bit, wrapping); bucket = h mod nTab + 1.
int hashBucket(const Text<20>& key, int keyLen) {
  // Example over "CA": C counts 15 and A 13, so h = 15 + 3*1 = 18, then 13 + 3*18 = 67, and the
  // bucket is 67 mod nFFhashTab + 1.
  uint32_t h = 1;
  for (int k = 1; k <= keyLen; ++k) {
    const size_t p = hashAlphabet.find(key.at(k));
    const uint32_t pos = p == std::string_view::npos ? 0u : uint32_t(p + 1);
    h = pos + 3u * h;
    if (int32_t(h) < 0) h = 0u - h;  // |h|; -2^31 stays as it is
  }
  const int32_t hs = int32_t(h);
  // The bucket is in 1..nFFhashTab; a value left negative is taken as unsigned before the modulus.
  const int32_t r = hs < 0 ? int32_t(uint32_t(hs) % uint32_t(nFFhashTab)) : hs % nFFhashTab;
  return int(r) + 1;
}

int keyLenOf(std::string_view key) { return key.size() > 20 ? 20 : int(key.size()); }

bool sameKey(const FFsecTable& t, int r, const Text<20>& key, int keyLen) {
  Text<20> line = t.keyLine[r];
  upcase(line, keyLen);
  return std::memcmp(line.c, key.c, size_t(keyLen)) == 0;
}

}  // namespace

void openFFparFile(const Text<80>& file) { openUnit(ffParUnit, file.trimmed(), "old"); }

void stopFFsecFull(void (*onFull)()) {
  onFull();
  stopFatal();
}

void clearFFsecTable(FFsecTable& t) {
  t.nRec = 0;
  for (int k = 0; k <= nFFhashTab; ++k) t.head[k] = 0;
  for (int k = 0; k <= nFFsecRecMAX; ++k) t.next[k] = 0;
}

// Returns the index the next addFFsecKey fills, or 0 once nFFsecRecMAX records are held.
int nextFFsecSlot(FFsecTable& t) { return t.nRec < nFFsecRecMAX ? t.nRec + 1 : 0; }

void addFFsecKey(FFsecTable& t, std::string_view key) {
  t.nRec += 1;
  t.keyLine[t.nRec] = Text<20>(key);
}

void buildFFsecDict(FFsecTable& t, int keyLen) {
  for (int k = 0; k <= nFFhashTab; ++k) t.head[k] = 0;
  for (int r = 1; r <= t.nRec; ++r) {
    const int b = hashBucket(upperKey(t.keyLine[r].view(), keyLen), keyLen);
    t.next[r] = t.head[b];
    t.head[b] = r;
  }
}

int findFFsecKey(const FFsecTable& t, std::string_view key) {
  const int n = keyLenOf(key);
  // The query's bucket uses its own length, so it meets the keys hashed by buildFFsecDict only
  // when that length equals the keyLen they were built with.
  const Text<20> k = upperKey(key, n);
  for (int r = t.head[hashBucket(k, n)]; r != 0; r = t.next[r])
    if (sameKey(t, r, k, n)) return r;
  return 0;
}

int findFFsecKeyAll(const FFsecTable& t, std::string_view key, int nMatch, int maxMatch, int* list) {
  const int n = keyLenOf(key);
  const Text<20> k = upperKey(key, n);
  for (int r = t.head[hashBucket(k, n)]; r != 0; r = t.next[r]) {
    if (!sameKey(t, r, k, n)) continue;
    if (nMatch + 1 > maxMatch) {
      writeFree(kanal00.kanalStdOut, "ERROR:find_match_hashtb01:nlinematch too large");
      stopFatal();
    }
    // Matches are appended after the nMatch already in list, the last record of the file first.
    list[++nMatch] = r;
  }
  return nMatch;
}

Text<5> ffKey2(const Text<2>& a, const Text<2>& b) {
  return Text<5>(std::string(a.view()) + "-" + std::string(b.view()));
}

Text<8> ffKey3(const Text<2>& a, const Text<2>& b, const Text<2>& c) {
  return Text<8>(std::string(a.view()) + "-" + std::string(b.view()) + "-" + std::string(c.view()));
}

Text<11> ffKey4(const Text<2>& a, const Text<2>& b, const Text<2>& c, const Text<2>& d) {
  return Text<11>(std::string(a.view()) + "-" + std::string(b.view()) + "-" +
                  std::string(c.view()) + "-" + std::string(d.view()));
}

void refuseFFrecord(std::string_view who, std::string_view why, const std::string& line) {
  ffparstat.nRefused += 1;
  writeLog(who, why);
  // The line is logged without trailing blanks; an all-blank line logs empty, as npos + 1 wraps to
  // 0.
  writeLog(std::string_view(line).substr(0, line.find_last_not_of(' ') + 1));
}

}  // namespace zx
