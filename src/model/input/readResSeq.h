// Residue sequence input: "$MOLEC"/"$SEQ" blocks of residue names, loop residues marked "*".
#pragma once
#include <span>
#include <string_view>

#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

// The chains ("$SEQ" blocks) and molecules ("$MOLEC" blocks) of a sequence file that hold
// residues, each by its last residue.
struct SeqBlocks {
  int nChain = 0, nMol = 0;
  int chainEnd[nresMAX + 1];
  int molEnd[nresMAX + 1];
};

// Reads the sequence file (unit 11). resListSeq and resLoopFlag are 1-based (slot 0 unused);
// the smaller of their sizes less one is the residue capacity. resEndLoop holds the first and
// last residue of loop l at [2l-2] and [2l-1]; its size / 2 is the loop capacity. Exceeding
// either capacity stops the run with a message naming it. With `blocks`, the chains and
// molecules are recorded there.
void readResSeq(std::string_view seqFile, int& nres, std::span<Text<6>> resListSeq, int& nLoop,
                std::span<int> resLoopFlag, std::span<int> resEndLoop, SeqBlocks* blocks = nullptr);

// Lists entries first..last of a 1-based residue list on the run log, perLine (<= 13) per line.
void printSeq(int first, int last, int perLine, std::span<const Text<6>> list);

}  // namespace zx
