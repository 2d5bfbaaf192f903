#include "run/runFiles.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "model/library/resLib.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "run/keyword.h"
#include "run/keywordTable.h"
#include "io/outputName.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

template <class T>
std::string nameOf(const T& text) {
  return std::string(text.trimmed());
}

// The keywords that name a file the run reads.
const char* const inputKeywords[] = {
    "molecFile",   "resSeqFile",     "ffParFile",       "solvAtmTypeFile", "solvAtmDatFile",
    "pbdInAmbZmFile", "hInfoFile",   "moveResFile",     "restr1File",      "harmRes1RsFile",
    "distRestrA2File", "rigBodyFile", "mdRestart",      "fileSAProt"};

// The values of the input keywords in the parameter file, read without a log (it is not open
// yet): every line that matches one, whatever switches the file sets.
std::vector<RunFile> parFileInputNames(const std::string& parFile) {
  std::vector<RunFile> out;
  if (!fileExists(parFile)) return out;
  const int unit = kanal01.kanalParFile;
  openUnit(unit, parFile, "old");
  std::string line;
  while (readLine(unit, line, 80)) {
    if (line[0] != '$') continue;
    for (const char* key : inputKeywords) {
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


// The files of an output that exist: the file itself, or the numbered files of a base name
// (the base less its last four characters, four digits, ".pdb").
std::vector<std::string> existingFiles(const RunFile& f) {
  std::vector<std::string> out;
  if (!f.numbered) {
    if (fileExists(f.name)) out.push_back(f.name);
    return out;
  }
  if (f.name.size() < 4) return out;
  const std::filesystem::path base(f.name.substr(0, f.name.size() - 4));
  const std::filesystem::path dir = base.has_parent_path() ? base.parent_path() : ".";
  const std::string stem = base.filename().string();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    const std::string fn = e.path().filename().string();
    if (fn.size() != stem.size() + 8 || !fn.starts_with(stem) || !fn.ends_with(".pdb")) continue;
    const std::string digits = fn.substr(stem.size(), 4);
    if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
    out.push_back((base.has_parent_path() ? (dir / fn).string() : "./" + fn));
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

bool writtenByThisRun(const std::string& name) {
  for (const std::string& w : filesWritten())
    if (plainName(w) == plainName(name) || sameFile(w, name)) return true;
  return false;
}

std::vector<std::string> filesOfThisRun(const RunFile& f) {
  std::vector<std::string> out;
  for (const std::string& e : existingFiles(f))
    if (writtenByThisRun(e)) out.push_back(e);
  return out;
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
  const OptionPar& o = option_par;
  std::vector<RunFile> out;
  auto add = [&](bool on, const char* what, std::string name, bool numbered = false) {
    if (on && !name.empty()) out.push_back({what, std::move(name), numbered});
  };
  const bool energy = (o.OPT_engCalc == 1 || o.OPT_engOptim == 1) && o.OPT_mdRestart == 0;
  const bool md = o.OPT_doZOvu == 1;
  add(true, "-o (run log)", nameOf(outfile01.runOutFile));
  add(o.OPT_pdbInp == 1, "completed molecule", "molAddHvyAt.pdb");
  add(true, "completed molecule", "molAllAtXYZ.pdb");
  add(o.OPT_coIonShell == 1, "counter-ion shell",
      nameOf(molPrefixedName<60>("coIonSheLXYZin.pdb", ".coIonSheLXYZin.pdb")));
  add(o.OPT_SolvateExWat == 1, "water shell",
      nameOf(molPrefixedName<60>("mol.watSheLLXYZ0.pdb", ".watSheLLXYZ0.pdb")));
  add(o.OPT_SolvWbrg == 1, "bridging waters", nameOf(solwbrg05.wBrgXYZFile));
  add(sasdat07.writeSASxyz != 0, "$writeSASxyz", nameOf(sasdat07.dotSASXYZFile));
  add(o.OPT_LigRes == 1 && o.OPT_WRmolAtIntLig == 1, "$molAtIntLig", nameOf(liginfo02.ligLocPDBFile));
  add(energy, "$pdbOptim", nameOf(filedat06.pdbOptimFile));
  add(energy || md, "H-bond table",
      nameOf(molPrefixedName<60>("./mdHb128Efin.res", ".mdHb128Efin.res")));
  add(md, "$engMdTra", nameOf(filedat06.engTraFile));
  add(md && o.OPT_mdXYZtra == 1, "$mdXYZtra", nameOf(filedat06.xyzTraFile));
  add(md, "$pdbMdTra (snapshots)", nameOf(filedat06.pdbResFile), true);
  add(md, "$pdbMdFin", nameOf(Text<60>(filedat06.pdbFinFile.view())));
  add(o.OPT_EssModeAnalys == 1, "mode analysis",
      nameOf(molPrefixedName<60>("molXYZtraAve.pdb", ".molXYZtraAve.pdb")));
  add(o.OPT_EssModeAnalys == 1, "mode analysis",
      nameOf(molPrefixedName<60>("molEssModeFreq", ".molEssModeFreq.dat")));
  add(o.OPT_FreeEnergy == 1, "free-energy table",
      nameOf(molPrefixedName<60>("engTable.dat", ".engTable.dat")));
  return out;
}

void refuseRunLogOnInput() {
  const std::string log = nameOf(outfile01.runOutFile);
  if (!fileExists(log)) return;  // a new file is no input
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
  for (const RunFile& f : parFileInputNames(par)) may.push_back(f);
  for (const RunFile& f : may) {
    if (!sameFile(log, f.name)) continue;
    writeFree(kanal00.kanalErr, "Error:", " getArgLine: the run log (-o) ", log, " is the file ",
              f.name, " of ", f.what, ": the run would overwrite it; name the run log another file");
    stopFatal();
  }
}

void refuseOutputsOnInputs() {
  const std::vector<RunFile> in = runInputs();
  for (const RunFile& o : runOutputs()) {
    for (const RunFile& i : in) {
      const bool same = o.numbered ? false : sameFile(o.name, i.name);
      if (!same) continue;
      writeLog("inputMDSApar: ERROR! the output ", o.what, " ", o.name, " is the input ", i.what,
               " ", i.name, ": the run would overwrite its input");
      writeErrorRecord(" inputMDSApar: the output ", o.what, " ", o.name, " is the input ",
                       i.what, " ", i.name, ": the run would overwrite its input; name the "
                       "output another file");
      stopFatal();
    }
  }
}

void reportOutputsAtFatalStop() {
  if (!unitIsOpen(kanal00.kanalRunOut)) return;  // stopped before the parameter file was read
  const std::string log = nameOf(outfile01.runOutFile);
  std::string written, stale;
  for (const std::string& w : filesWritten())
    if (!sameFile(w, log) && plainName(w) != plainName(log)) written += " " + w;
  for (const RunFile& f : runOutputs()) {
    if (f.name == log) continue;
    for (const std::string& e : existingFiles(f))
      if (!writtenByThisRun(e)) stale += " " + e;
  }
  if (written.empty() && stale.empty()) return;
  const std::string w = "outputs written by this run:" + (written.empty() ? " none" : written);
  const std::string s =
      stale.empty() ? "" : "; left from an earlier run, not this run's results:" + stale;
  writeLog("ERROR! the run stopped: ", w, s);
  // On standard output when a file is there that would pass as this run's result; the
  // stage's own record stays the last line otherwise.
  if (!stale.empty()) writeErrorRecord(" the run stopped: ", w, s);
}

}  // namespace zx
