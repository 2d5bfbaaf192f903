/*
 * Builds, at compile time, the one table of parameter-file keywords and answers questions about
 * its rows. Small constexpr builders fill each KeywordRow, and the chained modifiers from the
 * header attach a switch, a store of its own, a read condition or an extra match column. The
 * condition functions read the run records when the reader reaches a row, so their answers depend
 * on rows placed earlier in the table. The public functions look rows up, find a row's position,
 * check a number against its range, and put range, default and type into words for messages and
 * the reference.
 */
#include "run/keywordTable.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "records/energyTotals.h"
#include "records/engXYZtra.h"
#include "records/hbond128.h"
#include "records/keywordGiven.h"
#include "records/pairLists.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/sasDataSiz.h"
#include "records/ssbond.h"
#include "io/editfmt.h"

namespace zx {
namespace {

using T = KeywordType;
// Passed as minOut so the table reads as words; a row given above refuses its minimum, e.g.
// mdTimeStep refuses 0 but takes anything above it up to its maximum.
constexpr bool above = true;    // the minimum itself is refused
constexpr bool atLeast = false; // the minimum is allowed

// The value field begins after the "$", the name, and one separating blank. Columns count from 1,
// so "NTV" has its value at column 3 + 3 = 6, and the name fills columns 2 to 4.
constexpr int columnAfter(const char* name) {
  return int(std::char_traits<char>::length(name)) + 3;
}

// A flag carries no number, so its range is left open and its default reads "off". Its only effect
// is the switch sw, which is nullptr for a keyword that changes nothing.
constexpr KeywordRow flagRow(const char* name, int* sw, const char* meaning) {
  return {.name = name, .valueColumn = columnAfter(name), .type = T::flag, .dflt = 0.0,
          .defaultText = "off", .min = -noBound, .max = noBound, .minExcluded = false,
          .unit = "", .rangeNote = "", .meaning = meaning, .sw = sw};
}
// A text or file row stores its characters through TextDest. With an empty TextDest, as
// EssModeAnalys and FreeEnergy use, only the switch or a store of its own takes effect.
constexpr KeywordRow textRow(T type, const char* name, TextDest to, const char* dflt,
                             const char* meaning) {
  return {.name = name, .valueColumn = columnAfter(name), .type = type, .dflt = 0.0,
          .defaultText = dflt, .min = -noBound, .max = noBound, .minExcluded = false,
          .unit = "", .rangeNote = "", .meaning = meaning, .text = to};
}
// A file row is a text row of type file, which the header limits to 8 characters.
constexpr KeywordRow fileRow(const char* name, TextDest to, const char* dflt,
                             const char* meaning) {
  return textRow(T::file, name, to, dflt, meaning);
}
// Shared by intRow, realRow and rows such as aSoftCore that keep their value only through
// storedBy. A nullptr dfltText makes defaultText() print dflt with its unit.
constexpr KeywordRow numRow(T type, const char* name, double dflt, double min, bool minOut,
                            double max, const char* unit, const char* meaning, const char* note,
                            const char* dfltText) {
  return {.name = name, .valueColumn = columnAfter(name), .type = type, .dflt = dflt,
          .defaultText = dfltText, .min = min, .max = max, .minExcluded = minOut, .unit = unit,
          .rangeNote = note, .meaning = meaning};
}
// The defaults for note and dfltText give no range note and a numeric default text.
constexpr KeywordRow intRow(const char* name, int* to, double dflt, double min, bool minOut,
                            double max, const char* unit, const char* meaning,
                            const char* note = "", const char* dfltText = nullptr) {
  // numRow leaves every destination empty, so the integer member is set afterwards on the copy.
  KeywordRow r = numRow(T::integer, name, dflt, min, minOut, max, unit, meaning, note, dfltText);
  r.integer = to;
  return r;
}
// Like intRow, with the value going to a float member.
constexpr KeywordRow realRow(const char* name, float* to, double dflt, double min, bool minOut,
                             double max, const char* unit, const char* meaning,
                             const char* note = "", const char* dfltText = nullptr) {
  KeywordRow r = numRow(T::real, name, dflt, min, minOut, max, unit, meaning, note, dfltText);
  r.real = to;
  return r;
}

// The conditions of the rows read only with another setting, and the stores of their own.
constexpr OptionPar& o = option_par;
// These conditions are evaluated when the reader reaches the row. Each switch they test belongs to
// a row earlier in the table: MovingRes before moveResFile, and coulEnVar before epsConstR.
bool loopMdOn() { return o.OPT_LoopMD == 1; }
bool atomRestraintsOn() { return o.OPT_harmAt1PosRst == 1; }
bool groupWellOn() { return o.OPT_HW1MolPosRst == 1; }
bool distRestraintsOn() { return o.OPT_restrDistA2 == 1; }
bool rigidBodiesOn() { return o.OPT_RigidBodyMd == 1; }
// Unlike the others, this condition tests the stored value of coulEnVar, not a switch.
bool coulombModel2() { return coulpar01.coulEnVar == 2; }
bool annealingOn() { return o.OPT_VOVO == 1; }
bool modeAnalysisOn() { return o.OPT_EssModeAnalys == 1; }

// The mix v of the soft core: 1 gives aSC0, 0 gives 0.975.
void softCoreMix(const KeywordValue& v) {
  // The interpolation is linear in v, so v = 0.5 gives aSC = 0.5*aSC0 + 0.4875. It takes the aSC0
  // present when the row is stored.
  vdwparsc.aSC = vdwparsc.aSC0 * v.real + 0.975f * (1.0f - v.real);
}
// "PBB": the backbone atoms, else the CA atoms.
void modeAtomSet(const KeywordValue& v) {
  // Only the first three characters are compared, so "PBBX" also selects set 2, while "CA", a
  // blank or any other text gives 1.
  protbb00.essModeAtSet = v.text.view().substr(0, 3) == "PBB" ? 2 : 1;
}

// A short name for an open bound, used by doZOvu so that any integer is in range.
constexpr double any = noBound;
// The lookup order is the reader's order. Any row with onlyWith must follow the row that sets what
// its condition reads, or the condition sees the value from before that line. Rows with switching
// set their switch when found, e.g. SolvateExWat turns on the water shell as well as storing its
// thickness. keepingNameWhenBlank keeps the default name of mdRestart and mdXYZtra when the value
// field is blank.
constexpr KeywordRow rows[] = {
    // Input and data files.
    fileRow("molecFile", into(pdbinfo1.pdbFile), "-c value (./molec.pdb)",
            "input structure (PDB)"),
    fileRow("resSeqFile", into(filedat01.resSeqFile), "./resSeq.inp", "residue-sequence file"),
    fileRow("ffAtype", into(filedat01.ffAtomTypeFile), "$ZEPHALIXHOME/dat/atmAAambff.dat",
            "force-field atom-type table"),
    fileRow("ffParFile", into(filedat01.ffParFile), "$ZEPHALIXHOME/dat/qzparBATV.dat",
            "force-field parameter file"),
    fileRow("solvAtmTypeFile", into(solvatgs02.solvAtmTypeFile),
            "$ZEPHALIXHOME/dat/solvGSPar_all_amb.dat", "Gaussian-shell solvation type table"),
    fileRow("solvAtmDatFile", into(solvatgs02.solvAtmDatFile), "$ZEPHALIXHOME/dat/solvGSPar.dat",
            "Gaussian-shell solvation parameters"),
    fileRow("pbdInAmbZmFile", into(filedat01.pdbAmbZmFile),
            "$ZEPHALIXHOME/dat/pdbAtName_ambZm.dat", "atom-name conversion table"),
    fileRow("hInfoFile", into(filedat01.hInfoFile), "$ZEPHALIXHOME/dat/h_add.dat",
            "hydrogen-placement table"),
    // Hydrogens, disulfides.
    flagRow("Hread", &o.OPT_Hread, "take the hydrogens from the input structure"),
    textRow(T::text, "SSBonds", into(ssbond02.ssResName), "CYX",
            "residue name of the cysteines that form disulfide bonds"),
    // Solvent shells, input mode, moving segments.
    realRow("SolvateExWat", &solvbox01.dSHELL, 4.5, 0, atLeast, 20, "A",
            "explicit water shell of this thickness (the line switches it on)",
            "(below 3.3 A, the keyword alone too: a 3.3 A shell)", "off")
        .switching(&o.OPT_SolvateExWat),
    flagRow("coIonShell", &o.OPT_coIonShell, "counter-ion shell"),
    flagRow("resSeqInp", &o.OPT_resSeqInp, "build the molecule from the residue-sequence file"),
    flagRow("AddLoop", &o.OPT_AddLoop, "add loops"),
    flagRow("fullProtMD", nullptr, "every atom moves (the default; no effect)"),
    flagRow("MovingRes", &o.OPT_LoopMD, "only the residues of the moving-residue file move"),
    flagRow("MoveRes", &o.OPT_LoopMD, "the same as $MovingRes"),
    // Ligand.
    flagRow("LigRes", &o.OPT_LigRes, "the ligand of ./ligRes.inp"),
    realRow("molAtIntLig", &liginfo02.rLigLoc, 4.5, 3.0, atLeast, 50, "A",
            "write the atoms within this distance of the ligand (the line switches it on)")
        .switching(&o.OPT_WRmolAtIntLig),
    intRow("doLigDock", &option_par2.doLigDock, 0, 0, atLeast, 1, "",
           "write only the ligand's residues (1)"),
    // Annealing, solvation models, surface.
    flagRow("VOVO", &o.OPT_VOVO, "simulated annealing by the protocol file"),
    flagRow("SolvGS", &o.OPT_SolvGS, "Gaussian-shell solvation"),
    flagRow("SolvEFS", &o.OPT_SolvWbrg, "bridging waters (the same as $SolvWbrg)"),
    flagRow("SolvWbrg", &o.OPT_SolvWbrg, "bridging waters"),
    flagRow("SolvSAShp", &o.OPT_SolvSAShp, "hydrophobic surface term"),
    flagRow("writeSASxyz", &sasdat07.writeSASxyz, "write the surface dots"),
    flagRow("SolvGBorn", &o.OPT_SolvGBorn, "generalized Born solvation"),
    flagRow("zeroRot", &o.OPT_zeroRot, "remove the overall rotation in dynamics"),
    fileRow("moveResFile", into(filedat04.moveRes), "-mv value (./moveRes.inp)",
            "moving-residue file (with $MovingRes)")
        .onlyWith(loopMdOn, "$MovingRes", "the whole protein moves"),
    realRow("hBond128", &hb128_04.hB128WfScaleALL, 1.5, 0, atLeast, 10, "",
            "weight scale of the hb128 term"),
    // Restraints.
    realRow("harmAt1PosRst", &restr1inf01.restr1AtConst, 0.0, 0, atLeast, 1000,
            "kcal/(mol*A^2)",
            "atom positional restraints of this constant (the line switches them on)")
        .switching(&o.OPT_harmAt1PosRst),
    fileRow("restr1File", into(restr1inf00.restr1File), "-r value (./restrAt1.inp)",
            "atom-restraint file (with $harmAt1PosRst)")
        .onlyWith(atomRestraintsOn, "$harmAt1PosRst", "the file is not read"),
    realRow("harmMol1PosRst", &restr1hw01.restr1MHWConst, 0.0, 0, atLeast, 1000,
            "kcal/(mol*A^2)", "group harmonic well of this constant (the line switches it on)")
        .switching(&o.OPT_HW1MolPosRst),
    // Read again for the residue wells once their switch is known (inputMDSApar).
    fileRow("harmRes1RsFile", into(restr1hw00.harmMol1RsFile),
            "./restrMol1.inp, ./restrRes1.inp",
            "group-well file (with $harmMol1PosRst) and residue-well file (with "
            "$harmRes1PosRst)")
        .onlyWith(groupWellOn, "$harmMol1PosRst or $harmRes1PosRst", "the file is not read"),
    realRow("harmRes1PosRst", &restr1rhw03.restr1RHWConst, 0.0, 0, atLeast, 1000,
            "kcal/(mol*A^2)",
            "residue harmonic wells of this constant (the line switches them on)", "",
            "0 (0.5 with $SolvateExWat)")
        .switching(&o.OPT_harmRes1PosRst),
    flagRow("distRestrA2", &o.OPT_restrDistA2, "distance restraints"),
    fileRow("distRestrA2File", into(restrdista20.restrA2File), "-d value (./distRestrA2.inp)",
            "distance-restraint file (the line also switches them on)")
        .onlyWith(distRestraintsOn, "$distRestrA2", "the file is not read"),
    // Compactness, SHAKE, rigid bodies.
    realRow("compactForce", &compef01.aa, 1.0, 0, atLeast, 1000, "kcal/mol",
            "compactness wall of this strength (the line switches it on)",
            "(the keyword alone: 0, no wall)", "off")
        .switching(&o.OPT_CompactForce),
    intRow("shake", &option_par2.OPT_shake, 0, 0, atLeast, 2, "",
           "SHAKE constraints in dynamics", "(0 none, 1 bonds with hydrogen, 2 all bonds)"),
    flagRow("rigidBodyMd", &o.OPT_RigidBodyMd, "rigid-body dynamics"),
    fileRow("rigBodyFile", into(rigbodyd00.rgbFile), "./rigBody.inp",
            "rigid-body file (with $rigidBodyMd)")
        .onlyWith(rigidBodiesOn, "$rigidBodyMd", "the file is not read"),
    realRow("rigBodyCAdist", &rigbody011.cAcARigBodyHK, 0.0, 0, atLeast, 1000,
            "kcal/(mol*A^2)",
            "CA-CA elastic network of this constant in the rigid bodies (the line switches it "
            "on)")
        .switching(&o.OPT_RigidBodyCADist),
    // Electrostatics, minimiser, cut-offs, soft core, solvation constants.
    intRow("coulEnVar", &coulpar01.coulEnVar, 2, 0, atLeast, 4, "", "electrostatics model",
           "(0 plain, 1 shifted, 2 shifted with epsConstR*r, 3 taken as 2, 4 generalized Born)"),
    realRow("epsConstR", &coulpar01.epsConstR, 3.33, 1, atLeast, 100, "",
            "factor of the distance-dependent dielectric epsConstR*r (with $coulEnVar 2)")
        .onlyWith(coulombModel2, "$coulEnVar 2", "the factor 3.33 is used"),
    flagRow("engCalc", &o.OPT_engCalc, "one energy of the start structure"),
    flagRow("engOptim", &o.OPT_engOptim, "energy minimisation"),
    intRow("nOptStep", &engopt1.nOptIterMax, 100, 0, atLeast, 100000, "iterations",
           "iteration limit of the minimiser: it runs at most 100 (above, a WARNING!; go on "
           "from the energy file)"),
    realRow("rcutV", &pairlvdw.rcutV, 8.0, 6, atLeast, 50, "A",
            "cut-off of van der Waals and short-range Coulomb (zone R1)")
        .withTrailingBlank(),
    realRow("rcutC", &paircl.rcutC, 14.0, 6, atLeast, 50, "A",
            "cut-off of the long-range Coulomb (zone R2), at least $rcutV")
        .withTrailingBlank(),
    numRow(T::real, "aSoftCore", 1.0, 0, atLeast, 1, "",
           "soft-core mix v: aSC = 0.65*v + 0.975*(1 - v)", "", "1 (aSC 0.65)")
        .storedBy(softCoreMix),
    realRow("qPhosphSc", &coulpar03.qPhosphSc, 1.0, 0, atLeast, 2, "",
            "charge scale of the phosphate atoms")
        .switching(&coulpar03.OPT_qPhosphSc),
    realRow("hydrPHsolv", &solvatgs03.atomHydPhSolv, 0.45, 0, atLeast, 10, "kcal/(mol*A^2)",
            "hydrophobic surface constant (0 switches the term off)"),
    // Dynamics and its output files.
    realRow("initMDTemp", &enforceft.tempT0, 50.0, 0, atLeast, 2000, "K",
            "start temperature of dynamics"),
    realRow("bathMDTemp", &mdrungv.bathMDTemp, 50.0, 0, atLeast, 2000, "K",
            "heat-bath temperature, reached at the end of the run: the target of the velocity "
            "scaling (time constant 0.1 ps) ramps to it over the run from the measured "
            "temperature",
            "with the temperature coupling ($NTV 1)"),
    realRow("mdTimeStep", &mdrungv.mdTimeStep, 0.001, 0, above, 0.005, "ps",
            "time step of dynamics"),
    intRow("runMDnstep", &mdrungv.ntimeMX, 0, 0, atLeast, 100000000, "time steps",
           "length of the dynamics run (it stores at most 1000 snapshots: time steps / $nwtra "
           "at most 1000)",
           "", "0 (100 with $doZOvu)"),
    numRow(T::integer, "doZOvu", 0, -any, atLeast, any, "", "dynamics (the value is not used)",
           "", nullptr)
        .switching(&o.OPT_doZOvu),
    fileRow("mdRestart", into(filedat03.mdRestXYZVfile), "./mdXYZVin.pdb",
            "start dynamics from this restart file (the line switches it on)")
        .switching(&o.OPT_mdRestart)
        .keepingNameWhenBlank(),
    intRow("updateR1PL", &mdrungv.updateR1PL, 20, 0, above, 100000000, "time steps",
           "interval of the pair lists of zone R1"),
    intRow("updateR2PL", &mdrungv.updateR2PL, 0, 0, above, 100000000, "time steps",
           "interval of the pair list of zone R2", "", "$updateR1PL"),
    intRow("multStepF2", &mdrungv.ntimeF2, 1, 1, atLeast, 100, "", "time steps per middle step"),
    intRow("multStepF3", &mdrungv.ntimeF3, 1, 1, atLeast, 100, "",
           "time steps per outer step (rounded down to a multiple of $multStepF2)"),
    intRow("NTV", &mdrungv.NTV, 1, 0, atLeast, 1, "", "ensemble",
           "(1 constant temperature, 0 constant energy)"),
    intRow("nwtra", &mdrungv.nwtra, 100, 0, above, 100000000, "time steps",
           "output interval of dynamics (a run stores at most 1000 snapshots: at least time "
           "steps / 1001 + 1)"),
    fileRow("mdXYZtra", into(filedat06.xyzTraFile), "<molName>.xyzMd.tra",
            "coordinate trajectory (the line switches it on)")
        .switching(&o.OPT_mdXYZtra)
        .keepingNameWhenBlank(),
    fileRow("engMdTra", into(filedat06.engTraFile), "<molName>.engMd.tra", "energy trajectory"),
    fileRow("pdbMdTra", into(filedat06.pdbResFile), "<molName>.molMdRes.pdb",
            "numbered snapshots (the name without .pdb)"),
    fileRow("pdbMdFin", into(filedat06.pdbFinFile), "<molName>.mdXYZVfin.pdb",
            "final structure and restart file"),
    fileRow("pdbOptim", into(filedat06.pdbOptimFile), "<molName>.molEnOpt.pdb",
            "energy result file"),
    // Annealing protocol and the analyses that need it.
    fileRow("fileSAProt", into(saprot.SAprotocolFile), "-sa value (./SAprotocol.inp)",
            "annealing protocol (with $VOVO)")
        .onlyWith(annealingOn, "$VOVO", "the protocol is not read"),
    textRow(T::text, "EssModeAnalys", {}, "off",
            "essential-mode analysis (with $VOVO): PBB backbone atoms, else CA atoms")
        .switching(&o.OPT_EssModeAnalys)
        .storedBy(modeAtomSet)
        .onlyWith(annealingOn, "annealing ($VOVO)", "no mode analysis is done"),
    textRow(T::text, "FreeEnergy", {}, "off",
            "free-energy table (with $EssModeAnalys; the value is not used)")
        .switching(&o.OPT_FreeEnergy)
        .onlyWith(modeAnalysisOn, "the mode analysis ($EssModeAnalys)",
                  "no free-energy table is written"),
};

// The build fails if the table grows past nKeywordRowMAX, so a new row may also need that limit
// raised.
static_assert(std::size(rows) <= nKeywordRowMAX, "keyword table longer than nKeywordRowMAX");

// A bound: a whole number without decimals, else the shortest text of the real.
std::string boundText(double v) {
  // The 1e15 limit keeps the cast to long long exact and in range. Infinity and NaN fail one of
  // the two tests and go to shortestReal, e.g. 100000000 prints as "100000000" and 0.005 through
  // shortestReal.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return shortestReal(v);
}

std::string withUnit(const std::string& number, const char* unit) {
  // An empty unit adds no trailing blank, so coulEnVar's bounds read "0 to 4".
  return *unit != '\0' ? number + " " + unit : number;
}

}  // namespace

// The span covers the whole static array, so it stays valid for the run.
std::span<const KeywordRow> keywordRows() { return rows; }

// A linear search that returns the first row whose name matches exactly. Callers pass the
// program's own names, and a misspelt one writes to stderr and aborts instead of returning a row.
const KeywordRow& keywordRow(std::string_view name) {
  for (const KeywordRow& row : rows)
    if (name == row.name) return row;
  std::fprintf(stderr, "keywordRow: no keyword %.*s in the table\n", int(name.size()), name.data());
  std::abort();
}

// The pointer difference is meaningful only for a reference into rows, such as one from keywordRow
// or keywordRows. The first row gives 1.
int keywordRowNumber(const KeywordRow& row) { return int(&row - rows) + 1; }

bool inRange(const KeywordRow& row, double value) {
  // NaN is refused first and explicitly, before any comparison.
  if (std::isnan(value)) return false;
  // A real is read in single precision: its bounds are compared as the reader holds them.
  const bool real = row.type == KeywordType::real;
  // An infinite bound stays infinite through float, so open ranges are unchanged. A finite bound
  // is rounded as the reader's float value is. A maximum of 0.1 becomes 0.10000000149, so "0.1"
  // read into a float still passes.
  const double min = real ? double(float(row.min)) : row.min;
  const double max = real ? double(float(row.max)) : row.max;
  // The negated forms refuse the minimum itself when minExcluded is set and accept it otherwise.
  // Integer rows keep their double bounds.
  if (row.minExcluded ? !(value > min) : !(value >= min)) return false;
  return value <= max;
}

std::string rangeText(const KeywordRow& row) {
  if (!isNumber(row)) return "";
  std::string s;
  // A bound counts as present only when it is finite, since noBound is infinity.
  const bool hasMin = row.min > -noBound, hasMax = row.max < noBound;
  // Only a closed range with an allowed minimum becomes "a to b", e.g. coulEnVar gives "0 to 4".
  if (hasMin && hasMax && !row.minExcluded) {
    s = withUnit(boundText(row.min) + " to " + boundText(row.max), row.unit);
  } else {
    // Otherwise each end is written separately. nwtra gives "> 0 time steps, at most 100000000
    // time steps", and doZOvu, with neither end, gives "any".
    if (hasMin) s = withUnit((row.minExcluded ? "> " : ">= ") + boundText(row.min), row.unit);
    if (hasMax) s += (hasMin ? ", at most " : "<= ") + withUnit(boundText(row.max), row.unit);
    if (!hasMin && !hasMax) s = "any";
  }
  // The note follows after one blank, e.g. shake ends with "(0 none, 1 bonds with hydrogen, 2 all
  // bonds)".
  if (*row.rangeNote != '\0') s += std::string(" ") + row.rangeNote;
  return s;
}

// A given text wins, including for flags and files. Without one the number is printed with its
// unit, e.g. rcutV gives "8 A".
std::string defaultText(const KeywordRow& row) {
  if (row.defaultText != nullptr) return row.defaultText;
  return withUnit(boundText(row.dflt), row.unit);
}

const char* typeText(const KeywordRow& row) {
  // Every KeywordType enumerator has its own case. The empty string after the switch is reached
  // only by a value outside them.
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
