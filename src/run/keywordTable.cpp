#include "run/keywordTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "records/keywordGiven.h"
#include "io/editfmt.h"

namespace zx {
namespace {

using T = KeywordType;
constexpr bool above = true;    // the minimum itself is refused
constexpr bool atLeast = false; // the minimum is allowed

constexpr int columnAfter(const char* name) {
  return int(std::char_traits<char>::length(name)) + 3;
}

constexpr KeywordRow flagRow(const char* name, const char* meaning) {
  return {name, columnAfter(name), T::flag, 0.0, "off", -noBound, noBound, false, "", "", meaning};
}
constexpr KeywordRow textRow(T type, const char* name, const char* dflt, const char* meaning) {
  return {name, columnAfter(name), type, 0.0, dflt, -noBound, noBound, false, "", "", meaning};
}
constexpr KeywordRow fileRow(const char* name, const char* dflt, const char* meaning) {
  return textRow(T::file, name, dflt, meaning);
}
constexpr KeywordRow numRow(T type, const char* name, double dflt, double min, bool minOut,
                            double max, const char* unit, const char* meaning,
                            const char* note = "", const char* dfltText = nullptr) {
  return {name, columnAfter(name), type, dflt, dfltText, min, max, minOut, unit, note, meaning};
}
constexpr KeywordRow intRow(const char* name, double dflt, double min, bool minOut, double max,
                            const char* unit, const char* meaning, const char* note = "",
                            const char* dfltText = nullptr) {
  return numRow(T::integer, name, dflt, min, minOut, max, unit, meaning, note, dfltText);
}
constexpr KeywordRow realRow(const char* name, double dflt, double min, bool minOut, double max,
                             const char* unit, const char* meaning, const char* note = "",
                             const char* dfltText = nullptr) {
  return numRow(T::real, name, dflt, min, minOut, max, unit, meaning, note, dfltText);
}
// A keyword compared together with the blank after it: its value starts one column later.
constexpr KeywordRow withTrailingBlank(KeywordRow row) {
  ++row.valueColumn;
  return row;
}

constexpr double any = noBound;
const KeywordRow rows[] = {
    // Input and data files.
    fileRow("molecFile", "-c value (./molec.pdb)", "input structure (PDB)"),
    fileRow("resSeqFile", "./resSeq.inp", "residue-sequence file"),
    fileRow("ffAtype", "$ZEPHALIXHOME/dat/atmAAambff.dat", "force-field atom-type table"),
    fileRow("ffParFile", "$ZEPHALIXHOME/dat/qzparBATV.dat", "force-field parameter file"),
    fileRow("solvAtmTypeFile", "$ZEPHALIXHOME/dat/solvGSPar_all_amb.dat",
            "Gaussian-shell solvation type table"),
    fileRow("solvAtmDatFile", "$ZEPHALIXHOME/dat/solvGSPar.dat",
            "Gaussian-shell solvation parameters"),
    fileRow("pbdInAmbZmFile", "$ZEPHALIXHOME/dat/pdbAtName_ambZm.dat",
            "atom-name conversion table"),
    fileRow("hInfoFile", "$ZEPHALIXHOME/dat/h_add.dat", "hydrogen-placement table"),
    // Hydrogens, disulfides.
    flagRow("Hread", "take the hydrogens from the input structure"),
    textRow(T::text, "SSBonds", "CYX", "residue name of the cysteines that form disulfide bonds"),
    // Solvent shells, input mode, moving segments.
    realRow("SolvateExWat", 4.5, 0, atLeast, 20, "A",
            "explicit water shell of this thickness (the line switches it on)",
            "(below 3.3 A, the keyword alone too: a 3.3 A shell)", "off"),
    flagRow("coIonShell", "counter-ion shell"),
    flagRow("resSeqInp", "build the molecule from the residue-sequence file"),
    flagRow("AddLoop", "add loops"),
    flagRow("fullProtMD", "every atom moves (the default; no effect)"),
    flagRow("MovingRes", "only the residues of the moving-residue file move"),
    flagRow("MoveRes", "the same as $MovingRes"),
    // Ligand.
    flagRow("LigRes", "the ligand of ./ligRes.inp"),
    realRow("molAtIntLig", 4.5, 3.0, atLeast, 50, "A",
            "write the atoms within this distance of the ligand (the line switches it on)"),
    intRow("doLigDock", 0, 0, atLeast, 1, "", "write only the ligand's residues (1)"),
    // Annealing, solvation models, surface.
    flagRow("VOVO", "simulated annealing by the protocol file"),
    flagRow("SolvGS", "Gaussian-shell solvation"),
    flagRow("SolvEFS", "bridging waters (the same as $SolvWbrg)"),
    flagRow("SolvWbrg", "bridging waters"),
    flagRow("SolvSAShp", "hydrophobic surface term"),
    flagRow("writeSASxyz", "write the surface dots"),
    flagRow("SolvGBorn", "generalized Born solvation"),
    flagRow("zeroRot", "remove the overall rotation in dynamics"),
    fileRow("moveResFile", "-mv value (./moveRes.inp)",
            "moving-residue file (with $MovingRes)"),
    realRow("hBond128", 1.5, 0, atLeast, 10, "", "weight scale of the hb128 term"),
    // Restraints.
    realRow("harmAt1PosRst", 0.0, 0, atLeast, 1000, "kcal/(mol*A^2)",
            "atom positional restraints of this constant (the line switches them on)"),
    fileRow("restr1File", "-r value (./restrAt1.inp)",
            "atom-restraint file (with $harmAt1PosRst)"),
    realRow("harmMol1PosRst", 0.0, 0, atLeast, 1000, "kcal/(mol*A^2)",
            "group harmonic well of this constant (the line switches it on)"),
    fileRow("harmRes1RsFile", "./restrMol1.inp, ./restrRes1.inp",
            "group-well file (with $harmMol1PosRst) and residue-well file (with "
            "$harmRes1PosRst)"),
    realRow("harmRes1PosRst", 0.0, 0, atLeast, 1000, "kcal/(mol*A^2)",
            "residue harmonic wells of this constant (the line switches them on)", "",
            "0 (0.5 with $SolvateExWat)"),
    flagRow("distRestrA2", "distance restraints"),
    fileRow("distRestrA2File", "-d value (./distRestrA2.inp)",
            "distance-restraint file (the line also switches them on)"),
    // Compactness, SHAKE, rigid bodies.
    realRow("compactForce", 1.0, 0, atLeast, 1000, "kcal/mol",
            "compactness wall of this strength (the line switches it on)",
            "(the keyword alone: 0, no wall)", "off"),
    intRow("shake", 0, 0, atLeast, 2, "", "SHAKE constraints in dynamics",
           "(0 none, 1 bonds with hydrogen, 2 all bonds)"),
    flagRow("rigidBodyMd", "rigid-body dynamics"),
    fileRow("rigBodyFile", "./rigBody.inp", "rigid-body file (with $rigidBodyMd)"),
    realRow("rigBodyCAdist", 0.0, 0, atLeast, 1000, "kcal/(mol*A^2)",
            "CA-CA elastic network of this constant in the rigid bodies (the line switches it "
            "on)"),
    // Electrostatics, minimiser, cut-offs, soft core, solvation constants.
    intRow("coulEnVar", 2, 0, atLeast, 4, "", "electrostatics model",
           "(0 plain, 1 shifted, 2 shifted with epsConstR*r, 3 taken as 2, 4 generalized Born)"),
    realRow("epsConstR", 3.33, 1, atLeast, 100, "",
            "factor of the distance-dependent dielectric epsConstR*r (with $coulEnVar 2)"),
    flagRow("engCalc", "one energy of the start structure"),
    flagRow("engOptim", "energy minimisation"),
    intRow("nOptStep", 100, 0, atLeast, 100000, "iterations",
           "iteration limit of the minimiser: it runs at most 100 (above, a WARNING!; go on "
           "from the energy file)"),
    withTrailingBlank(realRow("rcutV", 8.0, 6, atLeast, 50, "A",
                              "cut-off of van der Waals and short-range Coulomb (zone R1)")),
    withTrailingBlank(realRow("rcutC", 14.0, 6, atLeast, 50, "A",
                              "cut-off of the long-range Coulomb (zone R2), at least $rcutV")),
    realRow("aSoftCore", 1.0, 0, atLeast, 1, "",
            "soft-core mix v: aSC = 0.65*v + 0.975*(1 - v)", "", "1 (aSC 0.65)"),
    realRow("qPhosphSc", 1.0, 0, atLeast, 2, "", "charge scale of the phosphate atoms"),
    realRow("hydrPHsolv", 0.45, 0, atLeast, 10, "kcal/(mol*A^2)",
            "hydrophobic surface constant (0 switches the term off)"),
    // Dynamics and its output files.
    realRow("initMDTemp", 50.0, 0, atLeast, 2000, "K", "start temperature of dynamics"),
    realRow("bathMDTemp", 50.0, 0, atLeast, 2000, "K",
            "heat-bath temperature, reached at the end of the run: the target of the velocity "
            "scaling (time constant 0.1 ps) ramps to it over the run from the measured "
            "temperature",
            "with the temperature coupling ($NTV 1)"),
    realRow("mdTimeStep", 0.001, 0, above, 0.005, "ps", "time step of dynamics"),
    intRow("runMDnstep", 0, 0, atLeast, 100000000, "time steps",
           "length of the dynamics run (it stores at most 1000 snapshots: time steps / $nwtra "
           "at most 1000)",
           "", "0 (100 with $doZOvu)"),
    intRow("doZOvu", 0, -any, atLeast, any, "", "dynamics (the value is not used)"),
    fileRow("mdRestart", "./mdXYZVin.pdb",
            "start dynamics from this restart file (the line switches it on)"),
    intRow("updateR1PL", 20, 0, above, 100000000, "time steps",
           "interval of the pair lists of zone R1"),
    intRow("updateR2PL", 0, 0, above, 100000000, "time steps",
           "interval of the pair list of zone R2", "", "$updateR1PL"),
    intRow("multStepF2", 1, 1, atLeast, 100, "", "time steps per middle step"),
    intRow("multStepF3", 1, 1, atLeast, 100, "",
           "time steps per outer step (rounded down to a multiple of $multStepF2)"),
    intRow("NTV", 1, 0, atLeast, 1, "", "ensemble", "(1 constant temperature, 0 constant energy)"),
    intRow("nwtra", 100, 0, above, 100000000, "time steps",
           "output interval of dynamics (a run stores at most 1000 snapshots: at least time "
           "steps / 1001 + 1)"),
    fileRow("mdXYZtra", "<molName>.xyzMd.tra",
            "coordinate trajectory (the line switches it on)"),
    fileRow("engMdTra", "<molName>.engMd.tra", "energy trajectory"),
    fileRow("pdbMdTra", "<molName>.molMdRes.pdb", "numbered snapshots (the name without .pdb)"),
    fileRow("pdbMdFin", "<molName>.mdXYZVfin.pdb", "final structure and restart file"),
    fileRow("pdbOptim", "<molName>.molEnOpt.pdb", "energy result file"),
    // Annealing protocol and the analyses that need it.
    fileRow("fileSAProt", "-sa value (./SAprotocol.inp)", "annealing protocol (with $VOVO)"),
    textRow(T::text, "EssModeAnalys", "off",
            "essential-mode analysis (with $VOVO): PBB backbone atoms, else CA atoms"),
    textRow(T::text, "FreeEnergy", "off",
            "free-energy table (with $EssModeAnalys; the value is not used)"),
};

static_assert(std::size(rows) <= nKeywordRowMAX, "keyword table longer than nKeywordRowMAX");

// A bound: a whole number without decimals, else the shortest text of the real.
std::string boundText(double v) {
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return shortestReal(v);
}

std::string withUnit(const std::string& number, const char* unit) {
  return *unit != '\0' ? number + " " + unit : number;
}

}  // namespace

std::span<const KeywordRow> keywordRows() { return rows; }

const KeywordRow& keywordRow(std::string_view name) {
  for (const KeywordRow& row : rows)
    if (name == row.name) return row;
  std::fprintf(stderr, "keywordRow: no keyword %.*s in the table\n", int(name.size()), name.data());
  std::abort();
}

int keywordRowNumber(const KeywordRow& row) { return int(&row - rows) + 1; }

bool inRange(const KeywordRow& row, double value) {
  if (std::isnan(value)) return false;
  // A real is read in single precision: its bounds are compared as the reader holds them.
  const bool real = row.type == KeywordType::real;
  const double min = real ? double(float(row.min)) : row.min;
  const double max = real ? double(float(row.max)) : row.max;
  if (row.minExcluded ? !(value > min) : !(value >= min)) return false;
  return value <= max;
}

std::string rangeText(const KeywordRow& row) {
  if (!isNumber(row)) return "";
  std::string s;
  const bool hasMin = row.min > -noBound, hasMax = row.max < noBound;
  if (hasMin && hasMax && !row.minExcluded) {
    s = withUnit(boundText(row.min) + " to " + boundText(row.max), row.unit);
  } else {
    if (hasMin) s = withUnit((row.minExcluded ? "> " : ">= ") + boundText(row.min), row.unit);
    if (hasMax) s += (hasMin ? ", at most " : "<= ") + withUnit(boundText(row.max), row.unit);
    if (!hasMin && !hasMax) s = "any";
  }
  if (*row.rangeNote != '\0') s += std::string(" ") + row.rangeNote;
  return s;
}

std::string defaultText(const KeywordRow& row) {
  if (row.defaultText != nullptr) return row.defaultText;
  return withUnit(boundText(row.dflt), row.unit);
}

const char* typeText(const KeywordRow& row) {
  switch (row.type) {
    case T::flag: return "flag";
    case T::integer: return "integer";
    case T::real: return "real";
    case T::text: return "text";
    case T::file: return "file name";
  }
  return "";
}

}  // namespace zx
