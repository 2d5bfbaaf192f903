#include "run/argLine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "run/program.h"
#include "run/runFiles.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// Characters a flag's value may hold: its record's width; the parameter file's name is used
// with its first 60 characters.
size_t valueCapacity(const Text<80>& flag) { return size_t(flag == "-i" ? parFileNameMAX : argValueMAX); }

// A value longer than its capacity would be cut, and name another file: refused.
void checkValueLength(const Text<80>& flag, const std::string& value) {
  const size_t cap = valueCapacity(flag);
  if (value.size() <= cap) return;
  // the status records (and their error tag) are set after the command line is read
  writeFree(kanal00.kanalErr, "Error:", " getArgLine: the ", flag.trimmed(), " value has ", std::to_string(value.size()),
            " characters, more than its capacity of ", std::to_string(cap), ": ", value);
  stopFatal();
}

const char* const fmtNameReport = "(/,5x,a,/,5x,a,a,a,/,9(5x,a,a,/),a)";
const char* const usage1 = "usage: zephalix -i inProtcol  -c inPDB -mv moveRes ";
const char* const usage2 = " -r inRestrainA1 -d inRestrainA2 -sa saProtocol ";
const char* const usage3 = " -mn molName -o runOutFile -er errorFile";

// The member a flag sets; nullptr for a word that is no flag (flags are compared whole).
Text<80>* flagMember(std::string_view word) {
  if (word == "-i") return &filedat04.inProtcol;
  if (word == "-c") return &filedat02.inPDB;
  if (word == "-mv") return &filedat04.moveRes;
  if (word == "-sa") return &filedat04.saProtocol;
  if (word == "-r") return &filedat05.inRestrainA1;
  if (word == "-d") return &filedat05.inRestrainA2;
  if (word == "-o") return &outfile01.runOutFile;
  if (word == "-er") return &outfile01.errorFile;
  if (word == "-mn") return &filedat08.molName;
  return nullptr;
}

// A word that is no flag, or a flag without its value (the last word, or a flag in its
// place), would run on files the user did not name: the usage line and the "Error:" record
// on standard output (the run log is not open yet), then the run stops.
[[noreturn]] void refuseCommandLine(std::string_view word, const char* what) {
  writeFree(kanal00.kanalErr, "     ", usage1, usage2, usage3);
  writeFree(kanal00.kanalErr, "Error:", " getArgLine: ", what, ": ", word);
  stopFatal();
}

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
  const int allowed = molNameMAX();
  if (n <= allowed) return;
  for (const PrefixedName& p : prefixedNames) {
    if (n + int(p.suffix.size()) <= p.width) continue;
    writeFree(kanal00.kanalErr, "Error:", " getArgLine: the molecule name (-mn) of", n,
              " characters makes the output name <molName>", p.suffix, " longer than its",
              p.width, " characters: allowed at most", allowed, " characters");
    stopFatal();
  }
}

// The flags with their meanings and defaults, as --help lists them.
struct FlagHelp {
  const char* flag;
  const char* value;
  const char* meaning;
};
const FlagHelp flagHelp[] = {
    {"-i", "parFile", "keyword parameter file (./ZovuPar.inp)"},
    {"-c", "molec.pdb", "input structure, a PDB file (./molec.pdb)"},
    {"-mv", "moveRes", "moving-residue file of the loop mode, $MovingRes (./moveRes.inp)"},
    {"-sa", "SAprotocol", "annealing protocol, with $VOVO (./SAprotocol.inp)"},
    {"-r", "restrAt1", "atom-restraint segments, with $harmAt1PosRst (./restrAt1.inp)"},
    {"-d", "distRestrA2", "distance restraints, with $distRestrA2 (./distRestrA2.inp)"},
    {"-mn", "molName", "molecule name: the prefix of the output names (molName.Tuvrak.out ...)"},
    {"-o", "runLog", "run log (./Tuvrak.out; molName.Tuvrak.out with -mn)"},
    {"-er", "errorFile", "error file: its name is kept, nothing is written to it (./Tuvrak.err)"},
};

void writeHelp() {
  const int out = stdOutUnit;
  writeLine(out, "usage: zephalix [-i parFile] [-c molec.pdb] [-mv moveRes] [-sa SAprotocol] "
                 "[-r restrAt1] [-d distRestrA2] [-mn molName] [-o runLog] [-er errorFile]");
  writeLine(out, "       zephalix --help | --version");
  writeLine(out, "");
  writeLine(out, "Each flag takes the next word as its value; a flag left out keeps its default.");
  for (const FlagHelp& f : flagHelp) {
    char line[160];
    std::snprintf(line, sizeof line, "  %-4s %-12s %s", f.flag, f.value, f.meaning);
    writeLine(out, line);
  }
  writeLine(out, "  --help            this text");
  writeLine(out, "  --version         the version of the program");
  writeLine(out, "");
  const char* home = std::getenv("ZEPHALIXHOME");
  if (home == nullptr || *home == '\0') {
    writeLine(out, std::string("Data home: ZEPHALIXHOME is ") + (home == nullptr ? "not set" : "empty") +
                       ", so the data files are looked for in /dat/: set it to the source folder "
                       "of zephalix, which holds dat/");
    writeLine(out, "README: README.md in the source folder of zephalix");
    return;
  }
  const std::string h(home);
  writeLine(out, "Data home: ZEPHALIXHOME = " + h + ", the data files are read from " + h + "/dat/" +
                     (fileExists(h + "/dat/qzparBATV.dat") ? "" : " (no dat/qzparBATV.dat there)"));
  writeLine(out, "README: " + h + "/README.md (the README of the source folder)");
}

}  // namespace

bool answerInfoRequest(const std::vector<std::string>& words) {
  if (words.size() != 1) return false;
  if (words[0] == "--help" || words[0] == "-h") {
    writeHelp();
    return true;
  }
  if (words[0] == "--version") {
#ifdef __clang__
    const char* const compiler = "";  // __VERSION__ names Clang itself
#else
    const char* const compiler = "GCC ";
#endif
    writeLine(stdOutUnit, std::string("zephalix ") + programVersion + " (built with " + compiler +
                              std::string(__VERSION__) + ")");
    return true;
  }
  return false;
}

int molNameMAX() {
  int allowed = argValueMAX;
  for (const PrefixedName& p : prefixedNames) allowed = std::min(allowed, p.width - int(p.suffix.size()));
  return allowed;
}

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
  for (size_t k = 0; k < nw; k += 2) {  // a flag and its value
    const std::string& word = words[k];
    Text<80>* const dst = flagMember(word);
    if (dst == nullptr) refuseCommandLine(word, "unknown flag");
    if (k + 1 == nw || flagMember(words[k + 1]) != nullptr)
      refuseCommandLine(word, "flag without its value");
    checkValueLength(Text<80>(word), words[k + 1]);
    *dst = Text<80>(words[k + 1]);
    if (dst == &outfile01.runOutFile) runOutGiven = true;
    if (dst == &outfile01.errorFile) errorGiven = true;
    if (dst == &filedat08.molName) filedat08.nMolNameLett = lettersBeforeBlank(*dst);
  }

  refuseLongMolName();
  if (!runOutGiven && filedat08.nMolNameLett > 0)
    outfile01.runOutFile = molPrefixedName<80>("./Tuvrak.out", ".Tuvrak.out");
  refuseRunLogOnInput();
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
           usage1, usage2, usage3,
           "inProtcol      =", filedat04.inProtcol, "inPDB          =", filedat02.inPDB,
           "moveRes        =", filedat04.moveRes, "inRestrainA1   =", filedat05.inRestrainA1,
           "inRestrainA2   =", filedat05.inRestrainA2, "saProtocol     =", filedat04.saProtocol,
           "molName        =", filedat08.molName, "runOutFile     =", outfile01.runOutFile,
           "errorFile      =", outfile01.errorFile,
           "* * * * * * * * * * * * * * * * * * * * * * * * * ");
}

}  // namespace zx
