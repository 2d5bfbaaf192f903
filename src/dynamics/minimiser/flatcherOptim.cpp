// flatcher_Optim: Polak-Ribiere conjugate gradients with an exact line search, over the
// packed coordinates of the moving atoms.
#include <cmath>
#include <cstdio>
#include <string>

#include "dynamics/minimiser/flatcherOptim.h"
#include "dynamics/md/resultChecks.h"
#include "energy/engOptFunct.h"
#include "records/minimiser.h"
#include "records/runOptions.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

OptObjective objective = engOptFunct;  // the total-energy objective unless a caller sets another

const float dXMin = 1e-6f;      // A: mean |coordinate change| of an iteration
const float gradMin = 0.01f;    // kcal/(mol*A): mean |gradient component|
const char* const fmtXshiftMin = "(a14,i4,a18,f8.6)";
const char* const stageName = "minimisation";

// Mean absolute value of a[1..n]; 0 for an empty vector.
float meanAbs(const float* a, int n) {
  float s = 0.0f;
  for (int k = 1; k <= n; ++k) s += std::fabs(a[k]);
  return n > 0 ? s / float(n) : 0.0f;
}

}  // namespace

std::string iterationCapAdvice(int nIterMax, std::string_view energyFile) {
  // The second run writes its own energy file under the same name, and a run refuses to
  // write over its input: the file is copied first. $Hread keeps its minimised hydrogens,
  // which a run without it would place anew.
  std::string copy(energyFile);
  copy.insert(copy.ends_with(".pdb") ? copy.size() - 4 : copy.size(), "_start");
  return "WARNING! flatcher_Optim: $nOptStep " + std::to_string(nIterMax) +
         " asks for more than the " + std::to_string(optIterCap) +
         " iterations the minimiser runs: it stops after " + std::to_string(optIterCap) +
         "; to minimise further, copy the energy file (cp " + std::string(energyFile) + " " +
         copy + ": a run refuses its own output as input) and run again from the copy with "
         "$Hread in the parameter file, so that its minimised hydrogens are kept (-c " + copy +
         ")";
}

namespace {

// More iterations asked for than the minimiser runs: one warning on the run log and on
// standard output, with how to go on.
void warnIterationCap(int nIterMax) {
  const std::string text = iterationCapAdvice(nIterMax, filedat06.pdbOptimFile.trimmed());
  writeLog(text);
  writeFree(kanal00.kanalErr, text);
}

// The progress line beside the status record of an iteration, on standard output.
void writeIterationProgress(int its, int itMax, float energy, float meanGradient) {
  char line[160];
  std::snprintf(line, sizeof line,
                "flatcher_Optim: iteration %d/%d  energy %.2f kcal/mol  mean gradient %.4f "
                "kcal/(mol*A)",
                its, itMax, double(energy), double(meanGradient));
  writeLine(kanal00.kanalErr, line);
}

}  // namespace

OptObjective setOptObjective(OptObjective fn) {
  const OptObjective old = objective;
  objective = fn;
  return old;
}

OptObjective optObjective() { return objective; }

void flatcher_Optim(int n, float* p, float /*optTol*/, int nIterMax, float& fret) {
  float* xi = fletcherWork.xi;
  float* g = fletcherWork.g;
  float* h = fletcherWork.h;
  float* p1 = fletcherWork.p1;
  const int itMax = nIterMax < optIterCap ? nIterMax : optIterCap;
  if (nIterMax > optIterCap) warnIterationCap(nIterMax);
  writeLog("fletcherOptimizer : starts! nOptXYZ:", n);
  if (n > NMAX) {
    writeLog("fletcher : too low NMAX,n:", NMAX, n, "  stop");
    stopFatal();
  }
  if (objective == nullptr) {
    writeLog("fletcherOptimizer : no objective function set  stop");
    writeErrorRecord(" fletcherOptimizer : no objective function set");
    stopFatal();
  }

  float fp = 0.0f;
  objective(p, fp, xi, 0, 0);
  int nEval = 1;
  float sumgrad = meanAbs(xi, n);
  writeLog("Flatcher: initial:func  =", fp, " sumgrad=", sumgrad);
  fret = fp;  // the result when no line search runs
  // A start point without finite energy or gradient stops the run.
  checkEnergyTerms(stageName, 0);
  checkResult(stageName, 0, "the objective", fp);
  checkResult(stageName, 0, "the mean gradient", sumgrad);
  // Nothing to minimise: no variables or a gradient that is zero (every line would be flat
  // and the bracketing would never end).
  if (n == 0 || sumgrad == 0.0f) {
    writeLog("fletcherOptimizer : no optimization: nOptXYZ,func,sumgrad:", n, fp, sumgrad);
    return;
  }
  for (int k = 1; k <= n; ++k) {
    g[k] = -xi[k];
    h[k] = g[k];
    xi[k] = h[k];
  }

  float dX = 0.0f;
  int its = 1;
  for (; its <= itMax; ++its) {
    for (int k = 1; k <= n; ++k) p1[k] = p[k];
    linmin(p, xi, n, fret);
    // The line search takes a non-finite energy as +infinity; at the point it ends on, it
    // stops the run, with the terms evaluated there.
    if (!std::isfinite(fret)) {
      objective(p, fp, xi, 0, 0);
      checkEnergyTerms(stageName, its);
      checkResult(stageName, its, "the objective", fret);
    }
    float s = 0.0f;
    for (int k = 1; k <= n; ++k) s += std::fabs(p1[k] - p[k]);
    dX = s / float(n);
    writeLog("Fletcher: iter=", its);
    writeLog("Fletcher: finit,fncLmin=", fp, fret);
    writeLog("Fletcher: dX = ", dX);
    writeLog("sumgrad = ", sumgrad);
    if (dX < dXMin) {
      objective(p, fp, xi, nEval, 1);
      writeFmt(kanal00.kanalRunOut, fmtXshiftMin, "Fletchet:iter=", its, " reach XshiftMin", dX);
      writeLog("func  =", fp, " Xshift=", dX, " sumgrad:", sumgrad);
      return;
    }
    objective(p, fp, xi, nEval, 0);
    ++nEval;
    sumgrad = meanAbs(xi, n);
    checkEnergyTerms(stageName, its);
    checkResult(stageName, its, "the objective", fp);
    checkResult(stageName, its, "the mean gradient", sumgrad);
    if (sumgrad < gradMin) break;
    float gg = 0.0f, dgg = 0.0f;
    for (int k = 1; k <= n; ++k) {
      gg += g[k] * g[k];
      dgg += (xi[k] + g[k]) * xi[k];
    }
    if (gg == 0.0f) return;
    const float gam = dgg / gg;
    for (int k = 1; k <= n; ++k) {
      g[k] = -xi[k];
      h[k] = g[k] + gam * h[k];
      xi[k] = h[k];
    }
    writeStatus(1, freeRec(" engOptimization step = ", its, " is done ..."));
    writeIterationProgress(its, itMax, fp, sumgrad);
  }

  if (its > itMax) {
    writeLog("fletcher-rprmn maximum OptSteps exceeded");
    writeLog("fletcher OptSt= ", itMax + 1);
    objective(p, fp, xi, nEval, 1);
    writeLog("fletcher-optimization Finish!:");
    return;
  }
  objective(p, fp, xi, nEval, 1);
  writeLog("Fletchet:iter=", its, " reach gradmin=", sumgrad);
  writeLog("          func  =", fp, " Xshift=", dX);
}

}  // namespace zx
