/*
 * Writes the closing lines of a run to standard output. They give the atom and residue counts, the
 * energies and dynamics figures kept in runclock01, and processor and wall times measured from the
 * readings startRunClock took. After them comes one line per output that filesOfThisRun finds
 * written, and last the WARNING! count of the run log. startRunClock must run before
 * writeClosingSummary, since both time figures subtract its starting values. An output listed by
 * runOutputs that this run never wrote gets no line.
 */
#include "run/runSummary.h"

#include <cstdio>
#include <string>

#include "dynamics/md/mdStepClock.h"
#include "records/runClock.h"
#include "records/runControl.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "run/runFiles.h"
#include "io/informLines.h"
#include "io/units.h"

namespace zx {
namespace {

void summaryLine(const char* text) { writeLine(kanal00.kanalErr, std::string("Summary: ") + text); }

// What an output is, by the name the list of outputs gives its role (runOutputs); the
// restart file says how it is used. Others keep that name.
struct OutputRole {
  const char* what;
  const char* role;
};
// Looked up by exact equality with RunFile::what; an output whose what is not here is printed
// under that what unchanged.
const OutputRole outputRoles[] = {
    {"-o (run log)", "run log"},
    {"$pdbOptim", "energy result file ($pdbOptim)"},
    {"$engMdTra", "energy trajectory ($engMdTra)"},
    {"$mdXYZtra", "coordinate and velocity trajectory ($mdXYZtra)"},
    {"$pdbMdTra (snapshots)", "snapshots ($pdbMdTra)"},
    {"$pdbMdFin", "the restart file ($pdbMdFin): copy it to mdXYZVin.pdb and give $mdRestart to go on"},
};

std::string roleOf(const RunFile& f) {
  for (const OutputRole& r : outputRoles)
    if (f.what == r.what) return r.role;
  return f.what;
}

void writeFileLines() {
  for (const RunFile& f : runOutputs()) {
    const std::vector<std::string> files = filesOfThisRun(f);
    if (files.empty()) continue;
    std::string names = files.front();
    // A numbered series prints as first, last and count: files f1, f2, f3 give "f1 ... f3 (3)"; a
    // single file prints alone.
    if (files.size() > 1) names += " ... " + files.back() + " (" + std::to_string(files.size()) + ")";
    writeLine(kanal00.kanalErr, "Summary:   " + names + "  " + roleOf(f));
  }
}

}  // namespace

void startRunClock() {
  // Resetting the whole record clears the done flags and dynamics figures, so a summary written
  // before any stage ran reports only the build and the times.
  runclock01 = RunClock{};
  runclock01.wallStart = wallSeconds();
  runclock01.cpuStart = processCpuSeconds();
}

void writeClosingSummary() {
  const RunClock& c = runclock01;
  char line[256];
  std::snprintf(line, sizeof line, "%d atoms in %d residues built", pdbinfo3a.natom, pdbinfo3b.nres);
  summaryLine(line);
  // Each energy line appears only when its flag is exactly 1; a stage that did not run leaves its
  // energy unprinted rather than printed as zero.
  if (c.singleDone == 1) {
    std::snprintf(line, sizeof line, "energy of the start structure (ePOTENT) %.2f kcal/mol",
                  double(c.eSingle));
    summaryLine(line);
  }
  if (c.optimDone == 1) {
    std::snprintf(line, sizeof line, "energy of the minimised structure (ePOTENT) %.2f kcal/mol",
                  double(c.eOptim));
    summaryLine(line);
  }
  // The dynamics line needs at least one step, so nsPerDayOfPs only runs when some dynamics took
  // place.
  if (c.mdSteps > 0) {
    std::snprintf(line, sizeof line,
                  "dynamics: %lld steps run (%.3f ps), last temperature %.1f K, %.1f ns/day by "
                  "the wall clock",
                  c.mdSteps, c.mdPs, double(c.mdLastTemp), nsPerDayOfPs(c.mdPs, c.mdWall));
    summaryLine(line);
  }
  std::snprintf(line, sizeof line, "time: %.2f s processor, %.2f s wall",
                processCpuSeconds() - c.cpuStart, wallSeconds() - c.wallStart);
  summaryLine(line);
  summaryLine("files written:");
  writeFileLines();
}

void writeWarningCount() {
  const int log = kanal00.kanalRunOut;
  const long informing = unitInformingWarningLines(log);
  // Only WARNING! lines that do more than inform are counted: 7 such lines of which 2 only inform
  // print as "5 WARNING! lines (and 2 that only inform, not counted)".
  const long n = unitWarningLines(log) - informing;
  std::string text = "Run log " + std::string(outfile01.runOutFile.trimmed()) + ": " +
                     std::to_string(n) + " WARNING! line" + (n == 1 ? "" : "s");
  if (informing > 0)
    text += " (and " + std::to_string(informing) + " that only inform" + (informing == 1 ? "s" : "") +
            ", not counted)";
  writeLine(kanal00.kanalErr, text);
}

}  // namespace zx
