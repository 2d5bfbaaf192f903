// Chain breaks in the input structure: residues missing inside a chain (not in the file, or
// written as HETATM records) leave two residues that the file lists one after the other but
// that are not bonded. Where the C of a residue and the N of the next residue of its chain lie
// more than maxPeptideBond apart, the chain ends there: the two sides become chains of their
// own, typed by position (first BEG, last FIN, alone ISO), so that each takes its terminal
// library forms. A residue without its C or N is left to the completion, which stops on it.
#pragma once
#include <string>
#include <string_view>

#include "records/record.h"

namespace zx {

constexpr float maxPeptideBond = 2.0f;  // Å: a longer C-N link is a chain break

// Splits the chains of pdbinfo3e (residue ranges and residue types of pdbinfo3b) at every
// break, before the chain atom ranges and terminal tags are derived; one WARNING line per
// break on the run log naming both residues (resId: columns 22-27 of each residue as read)
// and the distance. Stops the run when the chains would exceed nresCap. Returns the number of
// breaks.
int splitChainsAtGaps(const Text<6>* resId, int nresCap);

// Types residues first..last of one chain by their place in it: first BEG, last FIN, inner
// INT, a residue alone ISO (pdbinfo3b.resTypeREseq).
void typeChainByPosition(int first, int last);

// HETATM residues other than waters, as the reader meets them (it reads only ATOM records):
// clearHetatmLinks before reading, noteHetatmAtom for each HETATM line (the C and N of each
// residue are kept, for at most nresMAX residues).
void clearHetatmLinks();
void noteHetatmAtom(std::string_view line);
// A HETATM residue bonded to a chain end (a cap such as ACE or NH2, a modified residue such as
// MSE): its C within maxPeptideBond of the N of a chain's first residue, or its N that close to
// the C of a chain's last residue. One WARNING per such residue on the run log, naming it and
// the residue it binds: it is dropped, and the chain ends without it. resId as above. Returns
// the line for standard output that names them (empty when there is none).
std::string warnHetatmAtChainEnds(const Text<6>* resId);

// |xyz(i) - xyz(j)| of two atoms of the molecule tables, in Å; a length as "4.06" (two decimals).
float atomDistance(int i, int j);
std::string lengthText(float d);

// "LYS 29 of chain A" from a residue name and the residue identity of columns 22-27.
std::string pdbResidueLabel(const Text<4>& resName, const Text<6>& resId);

}  // namespace zx
