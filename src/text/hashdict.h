// Chained hash dictionaries over the data tables, and the key lookups with fallback keys.
//
// A dictionary over a table of n entries is two int arrays, indexed from 1:
//   head[1..nTab]  first entry of each bucket (0 = empty);
//   next[1..]      the entry after each entry in its bucket (0 = end); its extent must be at
//                  least max(n, nTab) + 1, since it is cleared up to nTab.
// Entries are inserted in table order, each at the front of its chain, so a chain runs from
// the highest table index to the lowest: a hashed lookup finds the LAST of equal keys, the
// linear find_match_word the FIRST.
//
// Atom-record tables (hydrogen table, atom-type table, solvation type table) are five text
// columns, indexed from 1: atnam_tb, term_tb, rnam_tb, rnumb_tb (4 characters) and chnam_tb
// (1). An entry's key is atnam//term//rnam//rnumb//chnam with its trailing blanks and
// asterisks removed (upper-cased in the hashed routines).
//
// Line tables (force-field sections) are 20-character lines, indexed from 1, whose first
// keyLen characters are the key.
//
// contr = 1 writes trace records on standard output (unit 6); 0 writes nothing.
#pragma once
#include <span>
#include <string_view>

#include "records/record.h"

namespace zx {

constexpr int nTabHash = 2047;  // bucket count of every dictionary of the program

// Upper-cases key(1:keyLen) in place, blanks the rest of key, and returns the bucket of
// key(1:keyLen) in 1..nTab. keyLen is taken as at most the width of key. Any key gives a
// bucket in range (the running value is kept in unsigned 32-bit arithmetic); nTab >= 1.
void hashcalculator(std::span<char> key, int keyLen, int nTab, int& bucket, int contr);
template <int N>
void hashcalculator(Text<N>& key, int keyLen, int nTab, int& bucket, int contr) {
  hashcalculator(std::span<char>(key.c, N), keyLen, nTab, bucket, contr);
}

// Builds the dictionary over an atom-record table of n entries.
void hash_dict_tabl(int n, const Text<4>* atnam_tb, const Text<4>* term_tb, const Text<4>* rnam_tb,
                    const Text<4>* rnumb_tb, const Text<1>* chnam_tb, std::span<int> head,
                    std::span<int> next, int nTab, int contr);

// Builds the dictionary over a line table of n entries keyed by their first keyLen
// characters (keyLen at most 20), as the force-field section readers do.
void hash_dict_lines(int n, const Text<20>* table, int keyLen, std::span<int> head,
                     std::span<int> next, int nTab, int contr);

// One candidate key (keyLen characters of key, blank-padded) against an atom-record table:
// the first entry of the key's chain whose key equals it. found = 1 and lineOut = its index,
// else both 0.
void find_match_hashtb1(std::string_view key, int keyLen, const Text<4>* atnam_tb,
                        const Text<4>* term_tb, const Text<4>* rnam_tb, const Text<4>* rnumb_tb,
                        const Text<1>* chnam_tb, std::span<const int> head,
                        std::span<const int> next, int nTab, int& lineOut, int contr, int& found);

// The atom record (atom, residue name in resNameEx 1-4 with its terminal tag in 5-8,
// left-justified residue-number text, chain) looked up with the six fallback keys in order:
//   1 atom, 4 blanks, residue, number, chain    2 atom, 4 blanks, residue, number
//   3 atom, tag, residue                        4 atom, 4 blanks, residue
//   5 atom, tag                                 6 atom
// The first key found decides (found, lineOut); none found: both 0.
void find_match_hashtb2(const Text<4>& atom, const Text<8>& resNameEx, const Text<4>& numbTxt,
                        const Text<1>& chain, int n, const Text<4>* atnam_tb,
                        const Text<4>* term_tb, const Text<4>* rnam_tb, const Text<4>* rnumb_tb,
                        const Text<1>* chnam_tb, std::span<const int> head,
                        std::span<const int> next, int nTab, int& lineOut, int contr, int& found);

// Linear twin of find_match_hashtb2: for each fallback key scans entries 1..n and takes the
// first equal one; keys are compared as stored, letter case distinguished.
void find_match_word(const Text<4>& atom, const Text<8>& resNameEx, const Text<4>& numbTxt,
                     const Text<1>& chain, int n, const Text<4>* atnam_tb, const Text<4>* term_tb,
                     const Text<4>* rnam_tb, const Text<4>* rnumb_tb, const Text<1>* chnam_tb,
                     int& lineOut, int contr, int& found);

// Line table: keyLen above 20 is lowered to 20 (in the caller's variable too); the first line
// of the key's chain whose first keyLen characters equal the key, both upper-cased.
void find_match_hashtb0(std::string_view key, int& keyLen, const Text<20>* table,
                        std::span<const int> head, std::span<const int> next, int nTab,
                        int& lineOut, int contr, int& found);

// As find_match_hashtb0, collecting every matching line of the chain, in chain order, into
// matchList[nMatch+1..] (nMatch grows; the caller resets it). found = 1 when any matched.
// A match past maxMatch writes "ERROR:find_match_hashtb01:nlinematch too large" on standard
// output and stops the run.
void find_match_hashtb01(std::string_view key, int& keyLen, const Text<20>* table,
                         std::span<const int> head, std::span<const int> next, int nTab,
                         int& nMatch, int maxMatch, std::span<int> matchList, int contr,
                         int& found);

// Letter-by-letter narrowing over the entries' trimmed keys cut to 13 characters; the key is
// atom, tag, residue, number, chain (mode 0) or atom, 4 blanks, residue, number, chain.
// lineOut = the highest table index noted as a match, unchanged when none.
void find_match_lett(int mode, const Text<4>& atom, const Text<8>& resNameEx,
                     const Text<4>& numbTxt, const Text<1>& chain, int n, const Text<4>* atnam_tb,
                     const Text<4>* term_tb, const Text<4>* rnam_tb, const Text<4>* rnumb_tb,
                     const Text<1>* chnam_tb, int& lineOut);

}  // namespace zx
