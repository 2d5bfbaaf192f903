#include "run/runFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "dynamics/md/mdOutput.h"
#include "model/library/resLib.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "run/keyword.h"
#include "run/keywordTable.h"
#include "io/outputName.h"
#include "io/runLock.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace fs = std::filesystem;
namespace {

template <class T>
std::string nameOf(const T& text) {
  return std::string(text.trimmed());
}

// The data files of the home, whatever this run reads of them.
const char* const homeDataFiles[] = {
    resLibFileInt,        resLibFileBeg,        resLibFileFin,
    "/dat/qzparBATV.dat", "/dat/solvGSPar_all_amb.dat", "/dat/solvGSPar.dat",
    "/dat/pdbAtName_ambZm.dat", "/dat/h_add.dat", "/dat/spc216.amb.dat",
    "/dat/atmAAambff.dat"};

// The home as the environment names it (the run log is opened before the records hold it).
std::vector<RunFile> homeFiles() {
  const char* home = std::getenv("ZEPHALIXHOME");
  std::vector<RunFile> out;
  for (const char* tail : homeDataFiles)
    out.push_back({"the data file", std::string(home != nullptr ? home : "") + tail});
  return out;
}

// The keywords that name a file the run reads.
const char* const inputKeywords[] = {
    "molecFile",   "resSeqFile",     "ffParFile",       "solvAtmTypeFile", "solvAtmDatFile",
    "pbdInAmbZmFile", "hInfoFile",   "moveResFile",     "restr1File",      "harmRes1RsFile",
    "distRestrA2File", "rigBodyFile", "mdRestart",      "fileSAProt",      "ffAtype"};
// The keywords that name a file the run writes.
const char* const outputKeywords[] = {"engMdTra", "mdXYZtra", "pdbMdTra", "pdbMdFin", "pdbOptim"};

// The values of the keywords `keys` in the parameter file, read without a log (it may not be
// open yet): every line that matches one, whatever switches the file sets.
template <size_t N>
std::vector<RunFile> parFileNames(const char* const (&keys)[N]) {
  const std::string parFile = nameOf(Text<60>(filedat04.inProtcol.view()));
  std::vector<RunFile> out;
  if (!fileExists(parFile)) return out;
  const int unit = kanal01.kanalParFile;
  openUnit(unit, parFile, "old");
  std::string line;
  while (readLine(unit, line, 80)) {
    if (line[0] != '$') continue;
    for (const char* key : keys) {
      const KeywordRow& row = keywordRow(key);
      const size_t n = size_t(matchLength(row));
      if (std::string_view(line).substr(1, n) != std::string_view(Text<20>(row.name).view()).substr(0, n))
        continue;
      const KeywField field = keywValueField(int(n));
      std::string v = line.substr(size_t(field.start), size_t(std::min(keywTextMAX, field.width)));
      v.erase(v.find_last_not_of(' ') + 1);
      if (!v.empty()) out.push_back({std::string("$") + key, v});
    }
  }
  closeUnit(unit);
  return out;
}

// Without a leading "./": the name as the folder lists it.
std::string plainName(std::string_view name) {
  while (name.starts_with("./")) name.remove_prefix(2);
  return std::string(name);
}

// A name as the system resolves it: absolute, its folder links and its own link followed.
fs::path resolvedName(const std::string& name) {
  std::error_code ec;
  const fs::path abs = fs::absolute(fs::path(name), ec);
  if (ec) return fs::path(name).lexically_normal();
  const fs::path p = fs::weakly_canonical(abs, ec);
  return ec ? abs.lexically_normal() : p;
}

// Whether file name `f` is the file name of `out` (digits at its digit places), or its
// temporary name.
bool fileNameMatches(const RunFile& out, const std::string& outFile, std::string f) {
  for (int pass = 0; pass < 2; ++pass) {
    if (f.size() == outFile.size()) {
      const size_t skip = out.name.size() - outFile.size();  // the digit places end the name
      bool same = true;
      for (size_t k = 0; k < f.size() && same; ++k) {
        const bool digit = k + skip < out.name.size() && out.digits.size() == out.name.size() &&
                           out.digits[k + skip] == 'd';
        same = digit ? std::isdigit(static_cast<unsigned char>(f[k])) != 0 : f[k] == outFile[k];
      }
      if (same) return true;
    }
    if (!f.ends_with(".tmp")) return false;
    f.resize(f.size() - 4);
  }
  return false;
}

// The folder of an output's name, resolved, and its file name.
struct OutPlace {
  fs::path folder;
  std::string file;
};
OutPlace placeOf(const RunFile& out) {
  if (!out.numbered()) {  // a single file: its own link followed too
    const fs::path r = resolvedName(out.name);
    return {r.parent_path(), r.filename().string()};
  }
  const fs::path p(out.name);
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  return {resolvedName(folder.string()), p.filename().string()};
}

bool nameMatches(const RunFile& out, const std::string& file) {
  const OutPlace o = placeOf(out);
  const fs::path f = resolvedName(file);
  return f.parent_path() == o.folder && fileNameMatches(out, o.file, f.filename().string());
}

// The files of an output that exist: the file itself, its temporary, or the numbered files
// (and their temporaries).
std::vector<std::string> existingFiles(const RunFile& f) {
  std::vector<std::string> out;
  if (!f.numbered()) {
    for (const std::string& n : {f.name, tmpName(f.name)})
      if (fileExists(n)) out.push_back(n);
    return out;
  }
  const fs::path p(f.name);
  const fs::path dir = p.has_parent_path() ? p.parent_path() : ".";
  const std::string file = p.filename().string();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string fn = e.path().filename().string();
    if (!fileNameMatches(f, file, fn) || fn.ends_with(".tmp")) continue;
    out.push_back(p.has_parent_path() ? (dir / fn).string() : "./" + fn);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Two outputs on one file: a name one writes that the other writes too (two numbered sets
// meet when one name of each agrees, digit places taking any digit).
bool outputsMeet(const RunFile& a, const RunFile& b) {
  if (!a.numbered() || !b.numbered()) {
    const RunFile& single = a.numbered() ? b : a;
    const RunFile& other = a.numbered() ? a : b;
    return outputWrites(other, single.name) || outputWrites(single, other.name) ||
           outputWrites(single, tmpName(other.name));
  }
  const OutPlace pa = placeOf(a), pb = placeOf(b);
  if (pa.folder != pb.folder || pa.file.size() != pb.file.size()) return false;
  const size_t sa = a.name.size() - pa.file.size(), sb = b.name.size() - pb.file.size();
  for (size_t k = 0; k < pa.file.size(); ++k) {
    const bool da = a.digits[k + sa] == 'd', db = b.digits[k + sb] == 'd';
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (da && db) continue;
    if (da ? !isDigit(pb.file[k]) : db ? !isDigit(pa.file[k]) : pa.file[k] != pb.file[k])
      return false;
  }
  return true;
}

// A numbered set whose digit places are those of `tail` ('d') at the end of name.
RunFile numberedSet(const char* what, std::string name, std::string_view tail) {
  std::string digits(name.size(), ' ');
  if (name.size() >= tail.size())
    for (size_t k = 0; k < tail.size(); ++k) digits[name.size() - tail.size() + k] = tail[k];
  return {what, std::move(name), std::move(digits)};
}

// The snapshots of a base name: the base less ".pdb", four digits, ".pdb".
RunFile snapshotSet(const char* what, const std::string& base) {
  return numberedSet(what, numberedPdbName(base, 0, "nRecPdb"), "dddd....");
}

// An output of the run: its role, whether this run writes it, its name in force (nullptr:
// its default name) and its default name (the molecule name + suffix, or plain).
struct OutputRow {
  const char* what;
  const char* keyword;  // the keyword that names it, nullptr when none does
  bool (*on)();
  std::string (*inForce)();
  const char* plain;
  const char* suffix;  // nullptr: no prefix
  bool snapshots;      // numbered as the dynamics snapshots
  const char* modeDigits = nullptr;  // numbered as the mode files
};

bool energyStage() {
  const OptionPar& o = option_par;
  return (o.OPT_engCalc == 1 || o.OPT_engOptim == 1) && o.OPT_mdRestart == 0;
}
bool mdStage() { return option_par.OPT_doZOvu == 1; }
bool modeStage() { return option_par.OPT_EssModeAnalys == 1; }

const OutputRow outputRows[] = {
    {"completed molecule", nullptr, [] { return option_par.OPT_pdbInp == 1; }, nullptr,
     "molAddHvyAt.pdb", nullptr, false},
    {"completed molecule", nullptr, [] { return true; }, nullptr, "molAllAtXYZ.pdb", nullptr, false},
    {"counter-ion shell", nullptr, [] { return option_par.OPT_coIonShell == 1; }, nullptr,
     "coIonSheLXYZin.pdb", ".coIonSheLXYZin.pdb", false},
    {"water shell", nullptr, [] { return option_par.OPT_SolvateExWat == 1; }, nullptr,
     "mol.watSheLLXYZ0.pdb", ".watSheLLXYZ0.pdb", false},
    {"bridging waters", nullptr, [] { return option_par.OPT_SolvWbrg == 1; },
     [] { return nameOf(solwbrg05.wBrgXYZFile); }, "./watBrgSolvXYZ.pdb", ".watBrgSolvXYZ.pdb", false},
    {"$writeSASxyz", nullptr, [] { return sasdat07.writeSASxyz != 0; },
     [] { return nameOf(sasdat07.dotSASXYZFile); }, "molSASXYZ.pdb", ".molSASXYZ.pdb", false},
    {"$molAtIntLig", nullptr,
     [] { return option_par.OPT_LigRes == 1 && option_par.OPT_WRmolAtIntLig == 1; },
     [] { return nameOf(liginfo02.ligLocPDBFile); }, "./molAtXYZintLig.pdb", nullptr, false},
    {"$pdbOptim", "pdbOptim", energyStage, [] { return nameOf(filedat06.pdbOptimFile); },
     "./molEnOpt.pdb", ".molEnOpt.pdb", false},
    {"H-bond table", nullptr, [] { return energyStage() || mdStage(); }, nullptr,
     "./mdHb128Efin.res", ".mdHb128Efin.res", false},
    {"$engMdTra", "engMdTra", mdStage, [] { return nameOf(filedat06.engTraFile); }, "./engMd.tra",
     ".engMd.tra", false},
    {"$mdXYZtra", "mdXYZtra", [] { return mdStage() && option_par.OPT_mdXYZtra == 1; },
     [] { return nameOf(filedat06.xyzTraFile); }, "./xyzMd.tra", ".xyzMd.tra", false},
    {"$pdbMdTra (snapshots)", "pdbMdTra", mdStage, [] { return nameOf(filedat06.pdbResFile); },
     "./molMdRes.pdb", ".molMdRes.pdb", true},
    {"$pdbMdFin", "pdbMdFin", mdStage,
     [] { return nameOf(Text<60>(filedat06.pdbFinFile.view())); }, "./molMdFin.pdb",
     ".mdXYZVfin.pdb", false},
    {"mode analysis", nullptr, modeStage, nullptr, "molXYZtraAve.pdb", ".molXYZtraAve.pdb", false},
    {"mode analysis", nullptr, modeStage, nullptr, "molEssModeFreq", ".molEssModeFreq.dat", false},
    {"mode files", nullptr, modeStage, nullptr, "mdEssModeXYZ.00.00.pdb",
     ".mdEssModeXYZ.00.00.pdb", false, "dd.dd...."},
    {"free-energy table", nullptr, [] { return option_par.OPT_FreeEnergy == 1; }, nullptr,
     "engTable.dat", ".engTable.dat", false},
};

RunFile outputOf(const OutputRow& row, std::string name) {
  if (row.snapshots) return snapshotSet(row.what, name);
  if (row.modeDigits != nullptr) return numberedSet(row.what, std::move(name), row.modeDigits);
  return {row.what, std::move(name)};
}

std::string defaultName(const OutputRow& row) {
  if (row.suffix == nullptr) return row.plain;
  return nameOf(molPrefixedName<80>(row.plain, row.suffix));
}

// Every output the run could write, whatever it switches on: the default names and the
// names of the output keywords of the parameter file (before it is read).
std::vector<RunFile> possibleOutputs() {
  std::vector<RunFile> out;
  for (const OutputRow& row : outputRows) out.push_back(outputOf(row, defaultName(row)));
  for (const RunFile& f : parFileNames(outputKeywords))
    for (const OutputRow& row : outputRows)
      if (row.keyword != nullptr && f.what == std::string("$") + row.keyword)
        out.push_back(outputOf(row, f.name));
  return out;
}

// An output as a message names it: its role and name, N at each digit place of a numbered set
// (molMdResNNNN.pdb).
std::string shown(const RunFile& f) {
  std::string name = f.name;
  if (f.numbered())
    for (size_t k = 0; k < name.size(); ++k)
      if (f.digits[k] == 'd') name[k] = 'N';
  return f.what + " " + name;
}

[[noreturn]] void refuseFileSharing(const std::string& text) {
  writeLog("inputMDSApar: ERROR! ", text);
  writeErrorRecord(" inputMDSApar: ", text);
  stopFatal();
}

// Whether two names name one file: the same name as the folder lists it, or one file reached
// by two names (a link).
bool oneFile(const std::string& a, const std::string& b) {
  return plainName(a) == plainName(b) || sameFile(a, b);
}

}  // namespace

bool writtenByThisRun(const std::string& name) {
  for (const std::string& w : filesWritten())
    if (oneFile(w, name)) return true;
  return false;
}

std::vector<std::string> filesOfThisRun(const RunFile& f) {
  std::vector<std::string> out;
  for (const std::string& e : existingFiles(f))
    if (writtenByThisRun(e)) out.push_back(e);
  return out;
}

bool outputWrites(const RunFile& out, const std::string& file) {
  if (file.empty()) return false;
  if (nameMatches(out, file)) return true;
  if (!fileExists(file)) return false;
  for (const std::string& e : existingFiles(out))
    if (sameFile(e, file)) return true;
  return !out.numbered() && sameFile(tmpName(out.name), file);
}

std::vector<RunFile> runInputs() {
  const OptionPar& o = option_par;
  std::vector<RunFile> in;
  auto add = [&](bool on, const char* what, std::string name) {
    if (on && !name.empty()) in.push_back({what, std::move(name)});
  };
  add(true, "-i (parameter file)", nameOf(Text<60>(filedat04.inProtcol.view())));
  add(o.OPT_pdbInp == 1, "$molecFile / -c (input structure)", nameOf(pdbinfo1.pdbFile));
  add(o.OPT_resSeqInp == 1, "$resSeqFile", nameOf(filedat01.resSeqFile));
  for (const char* lib : {resLibFileInt, resLibFileBeg, resLibFileFin})
    add(true, "residue library", homeFileName(lib));
  add(true, "$ffParFile", nameOf(filedat01.ffParFile));
  add(true, "$pbdInAmbZmFile", nameOf(filedat01.pdbAmbZmFile));
  add(true, "$hInfoFile", nameOf(filedat01.hInfoFile));
  add(o.OPT_SolvGS == 1, "$solvAtmTypeFile", nameOf(solvatgs02.solvAtmTypeFile));
  add(o.OPT_SolvGS == 1, "$solvAtmDatFile", nameOf(solvatgs02.solvAtmDatFile));
  add(o.OPT_SolvateExWat == 1, "water box", nameOf(filedat01.fileWATBOX0));
  add(o.OPT_LoopMD == 1, "$moveResFile / -mv", nameOf(filedat04.moveRes));
  add(o.OPT_VOVO == 1, "$fileSAProt / -sa", nameOf(saprot.SAprotocolFile));
  add(o.OPT_harmAt1PosRst == 1, "$restr1File / -r", nameOf(restr1inf00.restr1File));
  add(o.OPT_HW1MolPosRst == 1, "$harmRes1RsFile (group wells)", nameOf(restr1hw00.harmMol1RsFile));
  add(o.OPT_harmRes1PosRst == 1, "$harmRes1RsFile", nameOf(restr1rhw00.harmRes1RsFile));
  add(o.OPT_restrDistA2 == 1, "$distRestrA2File / -d", nameOf(restrdista20.restrA2File));
  add(o.OPT_RigidBodyMd == 1 || o.OPT_RigidBodyCADist == 1, "$rigBodyFile", nameOf(rigbodyd00.rgbFile));
  add(o.OPT_LigRes == 1, "$LigRes (ligand file)", nameOf(liginfo01.ligFile));
  add(o.OPT_mdRestart == 1, "$mdRestart", nameOf(filedat03.mdRestXYZVfile));
  return in;
}

std::vector<RunFile> runOutputs() {
  std::vector<RunFile> out;
  out.push_back({"-o (run log)", nameOf(outfile01.runOutFile)});
  for (const OutputRow& row : outputRows) {
    if (!row.on()) continue;
    std::string name = row.inForce != nullptr ? row.inForce() : defaultName(row);
    if (!name.empty()) out.push_back(outputOf(row, std::move(name)));
  }
  return out;
}

void refuseRunLogOnInput() {
  const std::string log = nameOf(outfile01.runOutFile);
  // Before the log is touched: no other run in its folder writes it.
  lockRunOutputs({{"-o (run log) " + log, resolvedName(log).string()}}, "getArgLine");
  const std::string par = nameOf(Text<60>(filedat04.inProtcol.view()));
  std::vector<RunFile> may = {
      {"-i (parameter file)", par},
      {"-c (input structure)", nameOf(filedat02.inPDB)},
      {"-mv", nameOf(filedat04.moveRes)},
      {"-sa", nameOf(filedat04.saProtocol)},
      {"-r", nameOf(filedat05.inRestrainA1)},
      {"-d", nameOf(filedat05.inRestrainA2)},
      {"the residue-sequence file", "./resSeq.inp"},
      {"the ligand file", "./ligRes.inp"},
      {"the group-restraint file", "./restrMol1.inp"},
      {"the residue-restraint file", "./restrRes1.inp"},
      {"the rigid-body file", "./rigBody.inp"},
      {"the restart file", "./mdXYZVin.pdb"}};
  for (const RunFile& f : homeFiles()) may.push_back(f);
  for (const RunFile& f : parFileNames(inputKeywords)) may.push_back(f);
  for (const RunFile& f : may) {
    // (a name that is no file yet is met when the outputs are compared with the inputs)
    if (!fileExists(f.name) || !outputWrites(RunFile{"", log}, f.name)) continue;
    writeFree(kanal00.kanalErr, "Error:", " getArgLine: the run log (-o) ", log, " is the file ",
              f.name, " of ", f.what, ": the run would overwrite it; name the run log another file");
    stopFatal();
  }
  if (!fileExists(log)) return;  // a new file is no earlier result; the outputs meet it later
  for (const RunFile& f : possibleOutputs()) {
    if (!outputWrites(f, log)) continue;
    writeFree(kanal00.kanalErr, "Error:", " getArgLine: the run log (-o) ", log,
              " is a file of the output ", shown(f),
              " of this run: the two would overwrite each other; name the run log another file");
    stopFatal();
  }
}

void refuseOutputsOnInputs() {
  std::vector<RunFile> in = runInputs();
  for (const RunFile& f : homeFiles()) in.push_back(f);
  for (const RunFile& f : parFileNames(inputKeywords)) in.push_back(f);
  const std::vector<RunFile> out = runOutputs();
  for (const RunFile& o : out)
    for (const RunFile& i : in)
      if (outputWrites(o, i.name))
        refuseFileSharing("the output " + shown(o) + " is the input " + i.what +
                          " " + i.name + ": the run would overwrite its input; name the output "
                          "another file");
  for (size_t a = 0; a < out.size(); ++a)
    for (size_t b = a + 1; b < out.size(); ++b)
      if (outputsMeet(out[a], out[b]))
        refuseFileSharing("the outputs " + shown(out[a]) + " and " + shown(out[b]) +
                          " are one file: the second would "
                          "overwrite the first; name them apart");
  std::vector<LockName> names;
  for (const RunFile& o : out) names.push_back({shown(o), resolvedName(o.name).string()});
  lockRunOutputs(names, "inputMDSApar");
}

void reportOutputsAtFatalStop() {
  const std::string log = nameOf(outfile01.runOutFile);
  std::string written, stale;
  for (const std::string& w : filesWritten())
    if (!oneFile(w, log)) written += " " + w;
  for (const RunFile& f : runOutputs()) {
    if (f.name == log) continue;
    for (const std::string& e : existingFiles(f))
      if (!writtenByThisRun(e)) stale += " " + e;
  }
  if (written.empty() && stale.empty()) return;
  const std::string w = "outputs written by this run:" + (written.empty() ? " none" : written);
  const std::string s =
      stale.empty() ? "" : "; left from an earlier run, not this run's results:" + stale;
  if (unitIsOpen(kanal00.kanalRunOut)) writeLog("ERROR! the run stopped: ", w, s);
  // On standard output when a file is there that would pass as this run's result; the
  // stage's own record stays the last line otherwise.
  if (!stale.empty()) writeErrorRecord(" the run stopped: ", w, s);
}

}  // namespace zx
