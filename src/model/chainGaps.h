// Chain breaks in the input structure: residues missing inside a chain (not in the file, or
// written as HETATM records) leave two residues that the file lists one after the other but
// that are not bonded. Where the C of a residue and the N of the next residue of its chain lie
// more than maxPeptideBond apart, the chain ends there: the two sides become chains of their
// own, typed by position (first BEG, last FIN, alone ISO), so that each takes its terminal
// library forms. A residue without its C or N is left to the completion, which stops on it.
#pragma once
#include <string>

#include "records/record.h"

namespace zx {

constexpr float maxPeptideBond = 2.0f;  // Å: a longer C-N link is a chain break

// Splits the chains of pdbinfo3e (residue ranges and residue types of pdbinfo3b) at every
// break, before the chain atom ranges and terminal tags are derived; one WARNING line per
// break on the run log naming both residues (resId: columns 22-27 of each residue as read)
// and the distance. Stops the run when the chains would exceed nresCap.
void splitChainsAtGaps(const Text<6>* resId, int nresCap);

// Types residues first..last of one chain by their place in it: first BEG, last FIN, inner
// INT, a residue alone ISO (pdbinfo3b.resTypeREseq).
void typeChainByPosition(int first, int last);

// "LYS 29 of chain A" from a residue name and the residue identity of columns 22-27.
std::string pdbResidueLabel(const Text<4>& resName, const Text<6>& resId);

}  // namespace zx
