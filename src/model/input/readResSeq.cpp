// readResSeq, printSeq: the residue sequence file and its listing.
//
// A chain is a "$SEQ" block inside a "$MOLEC" block: its tag and residue count, then the
// names 13 per line (comment lines between them skipped), closed by "$ENDSEQ". Residues whose
// name has "*" in its fourth or fifth character form the loops: maximal runs of such residues.
#include "model/input/readResSeq.h"

#include <algorithm>
#include <string>
#include <vector>

#include "records/runControl.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

constexpr int unitSeq = 11;
constexpr int namesPerLine = 13;
const char* const fmtSeqMolec = "(7x,a20)";
const char* const fmtSeqChain = "(5x,a1,1x,i5)";
const char* const fmtSeqNames = "(13(a5))";
const char* const fmtSeqLoopFlags = "(13(i3,4x))";
const char* const fmtSeqHeader = "(a26,2i6)";
const char* const fmtSeqList = "(13(a6,1x))";

bool isComment(const std::string& line) { return line[0] == '!' || line[0] == '#'; }

// Next line that is not a comment; false at the end of the file.
bool readDataLine(std::string& line) {
  while (readLine(unitSeq, line, 80))
    if (!isComment(line)) return true;
  return false;
}

thread_local std::string seqFileName;

// More residues or loops than the program holds: the count the file asks for and the capacity.
[[noreturn]] void stopSeqCapacity(const std::string& what, int count, int cap, std::string_view capName) {
  writeLog("ERROR!:readResSeq: ", capName, " is low: ", what, " ", count, " > ", cap);
  writeErrorRecord(" (resSeq file) ", seqFileName, ": ", what, " " + std::to_string(count) + ", more than the " +
                                                              std::to_string(cap) + " that this program holds");
  stopFatal();
}

// A sequence file that does not hold what it says: the file, the line and what is wrong.
[[noreturn]] void stopSeqFile(long lineNo, const std::string& what) {
  const std::string where = seqFileName + (lineNo > 0 ? " line " + std::to_string(lineNo) : std::string(" at its end"));
  writeLog("ERROR!: readResSeq: ", where, ": ", what);
  writeErrorRecord(" (resSeq file) ", where, ": ", what);
  stopFatal();
}

// The names on a name line: the non-blank fields of five columns (also past the 13th, for the
// message).
int namesOnLine(const std::string& line) {
  int n = 0;
  for (size_t k = 0; 5 * k < line.size(); ++k)
    if (line.substr(5 * k, 5).find_first_not_of(' ') != std::string::npos) ++n;
  return n;
}

// The n names of one chain into list(nres+1 .. nres+n), five characters and a blank; the
// block's name lines must hold exactly n names. block: "$SEQ A (line 3)", for the messages.
void readChainNames(int n, int nres, std::span<Text<6>> list, const std::string& block) {
  Text<5> name[namesPerLine];
  std::string line;
  for (int done = 0; done < n;) {
    const int take = std::min(namesPerLine, n - done);
    if (!readDataLine(line))
      stopSeqFile(0, block + " counts " + std::to_string(n) + " residues, the file ends after " + std::to_string(done) +
                         " names");
    const long lineNo = unitLineNumber(unitSeq);
    if (line[0] == '$')
      stopSeqFile(lineNo, line.substr(0, line.find(' ')) + " where " + block + " expects more names: it counts " +
                              std::to_string(n) + " residues, its name lines hold " + std::to_string(done));
    const int here = namesOnLine(line);
    if (here > namesPerLine)
      stopSeqFile(lineNo, "this name line of " + block + " holds " + std::to_string(here) +
                              " names: a line holds at most 13 (five columns each, columns 1-65)");
    if (here != take)
      stopSeqFile(lineNo, block + " counts " + std::to_string(n) + " residues: this name line should hold " +
                              std::to_string(take) + " names, it holds " + std::to_string(here));
    readFmtRec(unitSeq, line, fmtSeqNames, name[0], name[1], name[2], name[3], name[4], name[5], name[6],
               name[7], name[8], name[9], name[10], name[11], name[12]);
    for (int k = 0; k < take; ++k) list[size_t(nres + done + k + 1)].set(name[k].view());
    done += take;
  }
  if (!readDataLine(line)) stopSeqFile(0, block + " is not closed by $ENDSEQ");
  if (line.compare(0, 7, "$ENDSEQ") != 0)
    stopSeqFile(unitLineNumber(unitSeq), block + " counts " + std::to_string(n) + " residues and holds their names, " +
                                             "but this line is not $ENDSEQ (more names than the count, or a block not "
                                             "closed)");
}

bool isLoopResidue(const Text<6>& name) { return name.at(4) == '*' || name.at(5) == '*'; }

}  // namespace

void readResSeq(std::string_view seqFile, int& nres, std::span<Text<6>> resListSeq, int& nLoop,
                std::span<int> resLoopFlag, std::span<int> resEndLoop, SeqBlocks* blocks) {
  const int nresCap = int(std::min(resListSeq.size(), resLoopFlag.size())) - 1;
  const int nLoopCap = int(resEndLoop.size() / 2);
  writeLog("Start readResSeq:");
  openUnit(unitSeq, seqFile, "old");
  nres = 0;
  nLoop = 0;
  bool molOpen = false;
  int n = 0;
  SeqBlocks unused;
  SeqBlocks& bl = blocks != nullptr ? *blocks : unused;
  bl.nChain = bl.nMol = 0;
  auto closeMolecule = [&] {
    if (nres > (bl.nMol > 0 ? bl.molEnd[bl.nMol] : 0)) bl.molEnd[++bl.nMol] = nres;
  };
  Text<1> tag;
  std::string line;
  seqFileName = std::string(seqFile);
  auto closeChain = [&] {
    for (int i = nres + 1; i <= nres + n; ++i) resListSeq[size_t(i)].at(6) = tag.at(1);
    nres += n;
    if (n > 0) bl.chainEnd[++bl.nChain] = nres;
    writeLog("readResSeq: nmol,nresch:", 1, n);
    printSeq(1, nres, namesPerLine, resListSeq);
    n = 0;  // a stray "$ENDSEQ" adds nothing
  };
  while (readDataLine(line)) {
    if (line.compare(0, 6, "$MOLEC") == 0) {
      if (molOpen) closeMolecule();
      molOpen = true;
      Text<20> molName;
      readFmtRec(unitSeq, line, fmtSeqMolec, molName);
    } else if (line.compare(0, 4, "$SEQ") == 0 && molOpen) {
      const long lineNo = unitLineNumber(unitSeq);
      if (line.size() < 12 || line.substr(7, 5).find_first_not_of(' ') == std::string::npos)
        stopSeqFile(lineNo, "the $SEQ line has no residue count: columns 8-12 hold the number of residues of the "
                            "chain (\"$SEQ A    76\")");
      readFmtRec(unitSeq, line, fmtSeqChain, tag, n);
      const std::string block = std::string("$SEQ ") + tag.at(1) + " of line " + std::to_string(lineNo);
      if (n <= 0)
        stopSeqFile(lineNo, block + " counts " + std::to_string(n) + " residues: a chain holds at least one residue");
      if (nres + n > nresCap)
        stopSeqCapacity(block + " counts " + std::to_string(n) + " residues" +
                            (nres > 0 ? ", " + std::to_string(nres) + " come before it: the sequence reaches"
                                      : ": the sequence reaches"),
                        nres + n, nresCap, "nresMAX");
      readChainNames(n, nres, resListSeq, block);  // through its "$ENDSEQ"
      closeChain();
    } else if (line.compare(0, 7, "$ENDSEQ") == 0) {
      closeChain();
    } else if (line.compare(0, 7, "$ENDMOL") == 0) {
      closeMolecule();
      molOpen = false;
    }
  }
  closeMolecule();  // a molecule without "$ENDMOL" ends with the file
  if (nres == 0)
    stopSeqFile(0, "no residue: the file holds no $SEQ block (with its names and $ENDSEQ) inside $MOLEC ... $ENDMOL");

  for (int i = 1; i <= nres; ++i) {
    resLoopFlag[size_t(i)] = 0;
    if (!isLoopResidue(resListSeq[size_t(i)])) continue;
    if (i == 1 || !isLoopResidue(resListSeq[size_t(i - 1)])) {
      if (nLoop + 1 > nLoopCap)
        stopSeqCapacity("the runs of residues marked with * (loops) reach", nLoop + 1, nLoopCap, "nLoopMAX");
      ++nLoop;
      resEndLoop[size_t(2 * nLoop - 2)] = i;
    }
    resEndLoop[size_t(2 * nLoop - 1)] = i;
    resLoopFlag[size_t(i)] = nLoop;
  }

  const int log = kanal00.kanalRunOut;
  writeLog("readResSeq: nLoop=", nLoop);
  writeLog("resLoopFlag():");
  writeFmt(log, fmtSeqLoopFlags, std::span<const int>(resLoopFlag.data() + 1, size_t(nres)));
  writeLog("startEndResLoop:", std::span<const int>(resEndLoop.data(), size_t(2 * nLoop)));
  closeUnit(unitSeq);
  auto plural = [](int k, const char* one) { return std::to_string(k) + " " + one + (k == 1 ? "" : "s"); };
  writeFree(kanal00.kanalErr, "Input:",
            " " + seqFileName + ": " + plural(nres, "residue") + " in " + plural(bl.nChain, "chain") + " (" +
                plural(bl.nMol, "molecule") + ") read from the sequence");
}

void printSeq(int first, int last, int perLine, std::span<const Text<6>> list) {
  const int log = kanal00.kanalRunOut;
  writeFmt(log, fmtSeqHeader, "SEQUENCE:nlast, nfirst:", first, last);
  perLine = std::clamp(perLine, 1, namesPerLine);
  std::vector<WItem> items;
  std::vector<std::string> recs;
  for (int i = first; i <= last; i += perLine) {
    items.clear();
    for (int k = i; k <= std::min(last, i + perLine - 1); ++k) items.emplace_back(list[size_t(k)]);
    recs.clear();
    formatItems(fmtSeqList, items, recs);
    writeRecords(log, recs);
  }
}

}  // namespace zx
