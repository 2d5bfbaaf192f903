#include "run/argLine.h"

#include <algorithm>
#include <string_view>

#include "run/program.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// Characters a flag's value may hold: its record's width; the parameter file's name is used
// with its first 60 characters.
size_t valueCapacity(const Text<80>& flag) { return flag == "-i" ? 60 : size_t(Text<80>::size()); }

// A value longer than its capacity would be cut, and name another file: refused.
void checkValueLength(const Text<80>& flag, const std::string& value) {
  const size_t cap = valueCapacity(flag);
  if (value.size() <= cap) return;
  // the status records (and their error tag) are set after the command line is read
  writeFree(kanal00.kanalErr, "Error:", " getArgLine: the ", flag.trimmed(), " value has ", std::to_string(value.size()),
            " characters, more than its capacity of ", std::to_string(cap), ": ", value);
  stopFatal();
}

const char* const fmtUnknownFlag = "(/,5x,a,a)";
const char* const fmtNameReport = "(/,5x,a,/,5x,a,a,a,/,9(5x,a,a,/),a)";

// Every output name that the molecule name prefixes, with the characters its writer keeps.
struct PrefixedName {
  std::string_view suffix;
  int width;
};
const PrefixedName prefixedNames[] = {
    {".Tuvrak.out", 80},      {".Tuvrak.err", 80},    {".xyzMd.tra", 80},
    {".engMd.tra", 80},       {".molMdRes.pdb", 60},  {".mdXYZVfin.pdb", 60},
    {".molEnOpt.pdb", 80},    {".watBrgSolvXYZ.pdb", 60}, {".molSASXYZ.pdb", 60},
    {".mdHb128Efin.res", 60}, {".coIonSheLXYZin.pdb", 60}, {".watSheLLXYZ0.pdb", 60},
};

// A molecule name that makes an output name longer than its writer keeps stops the run
// before the run log opens (a cut name would make several outputs share one file): the
// "Error:" record on standard output.
void refuseLongMolName() {
  const int n = filedat08.nMolNameLett;
  int allowed = 80;
  for (const PrefixedName& p : prefixedNames)
    allowed = std::min(allowed, p.width - int(p.suffix.size()));
  if (n <= allowed) return;
  for (const PrefixedName& p : prefixedNames) {
    if (n + int(p.suffix.size()) <= p.width) continue;
    writeFree(kanal00.kanalErr, "Error:", " getArgLine: the molecule name (-mn) of", n,
              " characters makes the output name <molName>", p.suffix, " longer than its",
              p.width, " characters: allowed at most", allowed, " characters");
    stopFatal();
  }
}

}  // namespace

void getArgLine() {
  filedat04.inProtcol = "./ZovuPar.inp";
  filedat02.inPDB = "./molec.pdb";
  filedat04.moveRes = "./moveRes.inp";
  filedat04.saProtocol = "./SAprotocol.inp";
  filedat05.inRestrainA1 = "./restrAt1.inp";
  filedat05.inRestrainA2 = "./distRestrA2.inp";
  filedat08.molName.blank();
  filedat08.nMolNameLett = 0;
  outfile01.runOutFile = "./Tuvrak.out";
  outfile01.errorFile = "./Tuvrak.err";

  const auto& words = commandLineWords();
  const size_t nw = words.size();
  bool runOutGiven = false, errorGiven = false;
  for (size_t k = 0; k < nw; ++k) {
    const Text<80> word(words[k]);
    Text<80> value;
    if (k + 1 < nw) value = Text<80>(words[k + 1]);
    Text<80>* dst = nullptr;
    if (word == "-i") dst = &filedat04.inProtcol;
    else if (word == "-c") dst = &filedat02.inPDB;
    else if (word == "-mv") dst = &filedat04.moveRes;
    else if (word == "-sa") dst = &filedat04.saProtocol;
    else if (word == "-r") dst = &filedat05.inRestrainA1;
    else if (word == "-d") dst = &filedat05.inRestrainA2;
    else if (word == "-o") dst = &outfile01.runOutFile;
    else if (word == "-er") dst = &outfile01.errorFile;
    else if (word == "-mn") dst = &filedat08.molName;
    if (dst == nullptr) {
      writeFmt(kanal00.kanalErr, fmtUnknownFlag, "getArgLine: unknown flag: ", word);
      continue;
    }
    if (k + 1 < nw) checkValueLength(word, words[k + 1]);
    *dst = value;
    if (dst == &outfile01.runOutFile) runOutGiven = true;
    if (dst == &outfile01.errorFile) errorGiven = true;
    if (dst == &filedat08.molName) filedat08.nMolNameLett = lettersBeforeBlank(value);
    ++k;  // the value
  }

  refuseLongMolName();
  if (!runOutGiven && filedat08.nMolNameLett > 0)
    outfile01.runOutFile = molPrefixedName<80>("./Tuvrak.out", ".Tuvrak.out");
  if (kanal00.kanalRunOut != kanal00.kanalStdOut)
    openUnit(kanal00.kanalRunOut, outfile01.runOutFile.view(), "unknown");
  if (!errorGiven && filedat08.nMolNameLett > 0)
    outfile01.errorFile = molPrefixedName<80>("./Tuvrak.err", ".Tuvrak.err");
  if (kanal00.kanalErr != kanal00.kanalStdOut)
    openUnit(kanal00.kanalErr, outfile01.errorFile.view(), "unknown");

  if (nw == 0) {
    writeLog("ArgLine: ALL defalt fileNames are taken:");
    return;
  }
  writeLog("User defined fileNames are taken:");
  writeFmt(kanal00.kanalRunOut, fmtNameReport, " job file name are taken:",
           "usage: Tuvrak -i inProtcol  -c inPDB -mv moveRes ",
           " -r inRestrainA1 -d inRestrainA2 -sa saProtocol ",
           " -mn molName -o runOutFile -er errorFile",
           "inProtcol      =", filedat04.inProtcol, "inPDB          =", filedat02.inPDB,
           "moveRes        =", filedat04.moveRes, "inRestrainA1   =", filedat05.inRestrainA1,
           "inRestrainA2   =", filedat05.inRestrainA2, "saProtocol     =", filedat04.saProtocol,
           "molName        =", filedat08.molName, "runOutFile     =", outfile01.runOutFile,
           "errorFile      =", outfile01.errorFile,
           "* * * * * * * * * * * * * * * * * * * * * * * * * ");
}

}  // namespace zx
