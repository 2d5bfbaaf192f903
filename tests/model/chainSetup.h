// Test helpers: a residue sequence laid out as the input readers leave it (names, BEG/INT/FIN
// types, chain and molecule residue ranges), and the 1-2 partners of an atom.
#pragma once
#include <string>
#include <vector>

#include "records/pair1234array.h"
#include "records/xyzPDBinfo.h"

namespace zxtest {

// chains: residue names per chain; every chain belongs to one molecule. The first residue of a
// chain is typed BEG, the last FIN, the others INT; a chain of one residue is BEG.
inline void setSequence(const std::vector<std::vector<std::string>>& chains) {
  int ir = 0;
  zx::pdbinfo3e.nCha = 0;
  for (const auto& chain : chains) {
    const int c = ++zx::pdbinfo3e.nCha;
    zx::pdbinfo3e.startResInCha[c] = ir + 1;
    for (size_t k = 0; k < chain.size(); ++k) {
      ++ir;
      zx::pdbinfo2.resListSeq[ir] = zx::Text<6>(chain[k]);
      const char* type = k == 0 ? "BEG" : k + 1 == chain.size() ? "FIN" : "INT";
      zx::pdbinfo3b.resTypeREseq[ir] = type;
    }
    zx::pdbinfo3e.stopResInCha[c] = ir;
  }
  zx::pdbinfo3b.nres = ir;
  zx::pdbinfo3e.nMol = 1;
  zx::pdbinfo3e.startResInMol[1] = 1;
  zx::pdbinfo3e.stopResInMol[1] = ir;
}

inline std::vector<int> partners12(int j) {
  std::vector<int> p;
  for (int k = 0; k < zx::pair1234.nPairL12[j]; ++k) p.push_back(zx::pair1234.pair12List[zx::pair1234.startPairL12[j] + k]);
  return p;
}

}  // namespace zxtest
