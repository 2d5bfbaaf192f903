// Records and files of dynamics: the energy-trajectory header, the output step (log line,
// coordinate and velocity trajectory, energy record, ligand block, numbered snapshot file),
// the final-structure file with velocities, which is also the restart file, its reader, and
// the two standalone structure writers.
#pragma once
#include <array>
#include <span>
#include <string>

#include "energy/energyTerms.h"
#include "records/record.h"

namespace zx {

// Values of the driver that the records show besides the energy records.
struct MdOutValues {
  float dt = 0.0f;          // time step, ps
  float tempTarget = 0.0f;  // K
  float lambTR = 1.0f;      // velocity scale of the last outer step
  float eRstHW1RS = 0.0f;   // residue-well restraint energy of the fast driver
  int ligSelFlag = 0;       // 1: the ligand block is written
  void (*bridgingWaters)() = nullptr;  // writes the bridging-water file with each snapshot
  int nstepCall = 0;        // time steps the call runs, for the progress line
  double wallStart = 0.0;   // wall clock at the start of the call's steps (wallSeconds)
};

// Layouts of the step and time fields of the dynamics files. A step field takes 10 digits, as
// many as any step count has, and follows its label after a blank; a time field in ps holds
// the time of any step count at the longest time step.
inline constexpr const char* fmtStepHead = "(a9,i10)";  // "$nstep:  " of the structure files
inline constexpr const char* fmtEngStep = "(a7,1x,i10,f12.3,a5,a9,f8.1)";  // "#nstep:", tgT(K)
inline constexpr const char* fmtTraStep = "(a7,1x,i10,2x,f12.3,a5)";  // "$nstep:", "#nstep:"
inline constexpr const char* fmtSnapRemark = "(a31,f13.4)";  // "REMARK: Md result : MdTime(ps):"
inline constexpr const char* fmtFinalRemark = "(a35,1x,i10,a12,f13.4)";  // "...:ntimeMX:"

// base less a ".pdb" it ends with, the four digits of n, ".pdb" (at most 60 characters).
// n above 9999 stops the run (checkNumberedFileCount).
std::string numberedPdbName(std::string_view base, int n, std::string_view what);

// Shared records of the structure files: the ATOM record of atom i with coordinates xyz and
// the charge atomCharge0, or (withVel) with the velocity vel; "TER   " and the last atom of
// chain c. The atom number ends in column 11 and may take column 7, so that atom 10000 is
// written as a number, not as stars; the columns from 12 on do not move.
void writePdbAtom(int unit, int i, const float* xyz, const float* vel = nullptr);
void writePdbTer(int unit, int c);

// With option_par2.doLigDock = 1 only the atoms of the ligand's residue name are written.
bool atomWritten(int i);

// The atoms of every chain at xyz (with charges, or with the velocities vel), as atomWritten
// selects them; "TER   " after a chain unless its last residue is a water ("HOH") or an ion
// ("ION") and it is not the last chain; "END   ".
void writePdbChains(int unit, const float* xyz, const float* vel = nullptr);

// Energy lines of the dynamics files: label and value, each record in layout.
struct EngLine {
  const char* label;
  float value;
};
void writeEngLines(int unit, const char* layout, std::span<const EngLine> lines);

// The lines of the energy-trajectory record: the terms of the last evaluation, then at
// their places (among EnergyTerm::lines.tra) the totals, the temperature and the driver's
// values of v.
inline constexpr int engTraTotalPlaces[] = {140, 150, 160, 210, 220, 230, 240, 250, 260};
constexpr int nEngTraLines = termLinesIn(&TermLines::tra) + int(std::size(engTraTotalPlaces));
std::array<EngLine, nEngTraLines> engTraLines(const MdOutValues& v);

// The ligand lines of mdlig01 (14, or 13 without the hb128 line as the pose files and the
// result file of the orientation scan show them), and the block of them: "########", tag,
// the lines, "$ENDLIG".
void writeLigLines(int unit, bool withHb128 = true);
void writeLigBlock(int unit, const char* tag, bool withHb128 = true);

// Energy-trajectory header on kanal05.kanalEngtra.
void writeEngTraHeader(float tempStart, int NTV);

// The records and the snapshot file of one output step (the ligand block with
// v.ligSelFlag = 1 from mdlig01); raises filedat10.nRecPdb.
void writeMdOutputStep(int nstep, int nstepGlobal, const MdOutValues& v);

// The final-structure file filedat06.pdbFinFile with velocities and the averages of the call.
// The velocity of each atom is atomVelm, the half-step velocity v(t − dt/2) the next step
// starts from (after the coupling scale and the centre-of-mass correction), so that a
// restart from the file continues the run (initMDStart). Its time, like its "$nstep:", is
// that of the run (nstepTotal steps), not of the call alone.
void writeMdFinalFile(int ntimeMX, int nstep, int nstepTotal, const MdOutValues& v);

// Restart reader: coordinates into xyz, velocities into vel ((3, atomMAX) arrays, at3), and
// nRecPdb, nstepTotal from the "$nRecPDB:" and "$nstep:" lines when the file has them. A
// count of ATOM records other than natom stops the run, and so does the first ATOM record
// whose atom name, residue name or residue number differs from that atom of the atom table
// (pdbinfo2, pdbinfo3a), which must be set up first.
void readPDBxyzV01(const Text<80>& fileName, int natom, float* xyz, float* vel, int& nRecPdb,
                   int& nstepTotal);

// Ligand pose nOrient: the ligand energies of mdlig01 and the ligand atoms at atomXYZmd into
// the numbered file made from name, whose numbered form is written back into name.
void wrLigEngXyz(Text<60>& name, int nOrient);

// A structure with the energies of the last evaluation and the coordinates xyz; numbered
// (numbered != 0) with nNumber. This writer and the pose writer have a unit of their own (44),
// so an open trajectory stays open.
void writeMolXYZfile(int numbered, const Text<60>& name, int nNumber, const float* xyz);

}  // namespace zx
