#include "run/parFileChecks.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "dynamics/md/mdRun.h"
#include "records/energyTotals.h"
#include "records/keywordGiven.h"
#include "records/pairLists.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "solvation/waterShell.h"
#include "run/keywordRead.h"
#include "run/keywordTable.h"
#include "text/editDistance.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// A line matches a keyword when its columns 2 on begin with the keyword's compared characters.
bool matchesKeyword(std::string_view line) {
  for (const KeywordRow& row : keywordRows()) {
    const Text<20> key(row.name);
    if (line.substr(1).starts_with(key.view().substr(0, size_t(matchLength(row))))) return true;
  }
  return false;
}

// The whole first word of a "$" line: from column 2 to the first blank.
std::string firstWord(std::string_view line) {
  const std::string_view rest = line.substr(1);
  return std::string(rest.substr(0, rest.find(' ')));
}

bool beginsWithNoCase(std::string_view s, std::string_view prefix) {
  if (prefix.size() > s.size()) return false;
  for (size_t k = 0; k < prefix.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[k])) !=
        std::tolower(static_cast<unsigned char>(prefix[k])))
      return false;
  return true;
}

// The keywords a word that matches none was meant to be: those that begin with it, then
// those at the least edit distance (letter case aside), at most four, as "nearest: $a, $b".
std::string nearestKeywords(std::string_view word) {
  if (word.empty()) return "no keyword after the $";
  int least = 1 << 30;
  for (const KeywordRow& row : keywordRows()) least = std::min(least, editDistance(word, row.name));
  std::vector<std::string_view> near;
  auto add = [&](std::string_view name) {
    if (near.size() < 4 && std::find(near.begin(), near.end(), name) == near.end())
      near.push_back(name);
  };
  if (word.size() >= 2)
    for (const KeywordRow& row : keywordRows())
      if (beginsWithNoCase(row.name, word)) add(row.name);
  for (const KeywordRow& row : keywordRows())
    if (editDistance(word, row.name) == least) add(row.name);
  std::string s = "nearest:";
  for (size_t k = 0; k < near.size(); ++k) s += std::string(k == 0 ? " $" : ", $") + std::string(near[k]);
  return s;
}

template <class T>
[[noreturn]] void refuse(const char* keyword, T value, const char* allowed) {
  writeLog("inputMDSApar: ERROR! $", keyword, " =", value, " is outside its range: allowed ",
           allowed);
  writeErrorRecord(" inputMDSApar: $", keyword, " =", value, " is outside its range: allowed ",
                   allowed);
  stopFatal();
}

// The multiple-time-step levels as the dynamics driver rounds them: one outer step must
// fit in the run (the driver needs at least one).
void refuseOuterStepLongerThanRun() {
  const Mdrungv& g = mdrungv;
  if (option_par.OPT_doZOvu == 0) return;
  int updateR1PL = g.updateR1PL, updateR2PL = g.updateR2PL, ntimeF2 = g.ntimeF2,
      ntimeF3 = g.ntimeF3, nwtra = g.nwtra;  // rounded copies: the values stay as given
  const MdLevels lv =
      mdRoundIntervals(g.ntimeMX, updateR1PL, updateR2PL, g.ntimeF1, ntimeF2, ntimeF3, nwtra);
  const std::string run =
      "one outer time step of at most the run's " + std::to_string(g.ntimeMX) + " time steps";
  if (lv.nTimeInF2 > g.ntimeMX) refuse("multStepF2", g.ntimeF2, run.c_str());
  if (lv.nTimeInF2 * lv.nF2InF3 > g.ntimeMX) refuse("multStepF3", g.ntimeF3, run.c_str());
}

}  // namespace

void refuseUnknownKeywordLines(const Text<60>& parFile) {
  const int unit = kanal01.kanalParFile;
  openUnit(unit, parFile.view(), "old");
  rewindUnit(unit);
  std::vector<std::string> words;  // first word of every "$" line that a keyword matches
  std::vector<long> lineOf;
  std::string line;
  while (readLine(unit, line, 80)) {
    if (line[0] != '$') continue;
    const long n = unitLineNumber(unit);
    const std::string word = firstWord(line);
    if (!matchesKeyword(line)) {
      closeUnit(unit);
      std::string given(line);
      given.erase(given.find_last_not_of(' ') + 1);
      const std::string what = "line " + std::to_string(n) + " of " +
                               std::string(parFile.trimmed()) + " matches no keyword: " + given +
                               " (" + nearestKeywords(word) + ")";
      writeLog("inputMDSApar: ERROR! ", what);
      writeErrorRecord(" inputMDSApar: ", what);
      stopFatal();
    }
    size_t k = 0;
    while (k < words.size() && words[k] != word) ++k;
    if (k < words.size()) {
      writeLog("WARNING! inputMDSApar: $", word, " is given again on line", n, " of ",
               parFile.trimmed(), ": the first, on line", lineOf[k], ", is used");
      continue;
    }
    words.push_back(word);
    lineOf.push_back(n);
  }
  closeUnit(unit);
}

void refuseParValuesOutOfRange() {
  const Coulpar01& c = coulpar01;
  for (const KeywordRow& row : keywordRows()) {
    const int k = keywordRowNumber(row);
    if (keywgiven.given[k] == 0 || !isNumber(row)) continue;
    // The bath temperature counts only with the temperature coupling.
    if (row.name == std::string_view("bathMDTemp") && mdrungv.NTV != 1) continue;
    const bool real = row.type == KeywordType::real;
    if (inRange(row, real ? double(keywgiven.realValue[k]) : double(keywgiven.intValue[k])))
      continue;
    const std::string allowed = rangeText(row);
    if (real) refuse(row.name, keywgiven.realValue[k], allowed.c_str());
    refuse(row.name, keywgiven.intValue[k], allowed.c_str());
  }
  if (paircl.rcutC < pairlvdw.rcutV)
    refuse("rcutC", paircl.rcutC, ("at least $rcutV, " + shortestReal(pairlvdw.rcutV) + " A").c_str());
  if (c.coulEnVar == 4 && option_par.OPT_SolvGBorn == 0)
    refuse("coulEnVar", c.coulEnVar, "4 only with generalized Born ($SolvGBorn), which sets it");
  refuseOuterStepLongerThanRun();
  // The hydrophobic term stands on the surface that generalized Born or the bridging waters
  // build: alone it would find none and add nothing. (The Gaussian shell switches it off.)
  if (option_par.OPT_SolvSAShp == 1 && option_par.OPT_SolvGBorn == 0 &&
      option_par.OPT_SolvWbrg == 0 && option_par.OPT_SolvGS == 0)
    refuse("SolvSAShp", option_par.OPT_SolvSAShp,
           "1 only with generalized Born ($SolvGBorn) or bridging waters ($SolvWbrg), whose "
           "surface it stands on");
  // The output filter keeps the atoms of the ligand's residue name: it needs a ligand.
  if (option_par2.doLigDock == 1 && option_par.OPT_LigRes == 0)
    refuse("doLigDock", option_par2.doLigDock, "1 only with a ligand ($LigRes)");
}

void warnStagesThatWillNotRun() {
  const OptionPar& o = option_par;
  const char* const w = "WARNING! inputMDSApar: ";
  // A setting that counts only with another which is not given: said on standard output
  // too, since the run goes on without what it asked for.
  auto notice = [&](const std::string& text) {
    writeLog(w, text);
    writeFree(kanal00.kanalErr, std::string(w) + text);
  };
  if (o.OPT_WRmolAtIntLig == 1 && o.OPT_LigRes == 0)
    notice("$molAtIntLig counts only with $LigRes: no ligand-neighbourhood file is written");
  // The lines of the rows read only with another setting, when it is not given.
  for (const KeywordRow& row : keywordRows())
    if (keywgiven.notRead[keywordRowNumber(row)] == 1)
      notice(std::string("$") + row.name + " counts only with " + row.needs + ": " + row.unused);
  if (o.OPT_VOVO == 1 && o.OPT_doZOvu == 0)
    notice("$VOVO counts only with dynamics ($doZOvu): no annealing is done");
  if (o.OPT_mdRestart == 1 && o.OPT_engCalc == 1)
    notice("$engCalc is not done with $mdRestart: no energy of the start structure");
  if (o.OPT_mdRestart == 1 && o.OPT_engOptim == 1)
    notice("$engOptim is not done with $mdRestart: no minimisation");
  if (option_par2.doLigDock == 1 && o.OPT_doZOvu == 0)
    notice("$doLigDock counts only with dynamics ($doZOvu): no ligand output is written");
  if (o.OPT_SolvateExWat == 1 && solvbox01.dSHELL < dShellMIN)
    writeLog(w, "$SolvateExWat", solvbox01.dSHELL, " is thinner than the thinnest shell: the "
                "shell is", dShellMIN, " A thick");
  if (o.OPT_CompactForce == 1 && compef01.aa == 0.0f)
    writeLog(w, "$compactForce of strength 0 (the keyword without a value) adds no wall: give "
                "its strength, as $compactForce 1.0");
  if (keywordFound("ffAtype"))
    writeLog(w, "$ffAtype names a file that the run does not read: the atom types and charges "
                "come from the residue library");
}

}  // namespace zx
