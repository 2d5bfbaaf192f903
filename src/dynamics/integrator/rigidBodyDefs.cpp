// readRigBodyRes, initRigBodyAtList: the rigid bodies of the rigid-body file, their atoms
// and the mass rescale of the atoms outside them.
#include <algorithm>
#include <string>
#include <string_view>

#include "dynamics/integrator/rigidBody.h"
#include "model/input/defFile.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// Unit number on which the rigid-body file is opened, read and closed; checkBody passes it to
// defFileLine so that its messages name the line being read.
constexpr int unitRigBody = 22;  // the rigid-body file has a unit of its own

// The checks of a "RIGB" record with residues first..last, the body after nBody bodies.
void checkBody(const std::string& file, int unit, const Rigbodyd010& b, int cap, int first,
               int last) {
  const char* const routine = "readRigBodyRes";
  const std::string at = defFileLine(file, unit);
  // b.nRigBody counts the bodies stored so far, so with cap 3 the fourth RIGB record stops the run
  // before anything is written past the list.
  if (b.nRigBody >= cap)
    stopDefinition(routine, at + ": more than " + std::to_string(cap) +
                                " rigid bodies (capacity nRigBodyMAX)");
  checkDefResidues(routine, file, unit, first, last, true);
  const std::string range = at + ": residues " + std::to_string(first) + " to " +
                            std::to_string(last);
  // Every atom from the first atom of residue first to the last atom of residue last must have
  // mvFlag 1; a single fixed atom in that range stops the run.
  for (int a = pdbinfo3b.startAtInRes[first]; a <= pdbinfo3b.stopAtInRes[last]; ++a)
    if (moveatom.mvFlag[a] != 1)
      stopDefinition(routine, range + ": atom " + std::to_string(a) +
                                  " is not a moving atom");
  if (option_par.OPT_RigidBodyMd != 1) return;
  // Shared atoms would be turned by both bodies.
  for (int k = 1; k <= b.nRigBody; ++k) {
    const int f = b.rigBodyStEndRes[2 * k - 1], l = b.rigBodyStEndRes[2 * k];
    // Closed ranges overlap when each starts no later than the other ends: a new 10..20 against a
    // stored 20..30 gives 10 ≤ 30 and 20 ≤ 20, an overlap at residue 20, while 21..30 against
    // 10..20 fails 21 ≤ 20 and passes.
    if (first <= l && f <= last)
      stopDefinition(routine, range + ": shares residues with body " + std::to_string(k) +
                                  " (" + std::to_string(f) + " to " + std::to_string(l) +
                                  "); the bodies of rigid-body dynamics must not overlap");
  }
}

}  // namespace

void readRigBodyRes(const Text<80>& file, int cap, Rigbodyd010& b) {
  cap = std::min(cap, nRigBodyMAX);
  // Body k keeps its first and last residue at slots 2k−1 and 2k, 1-based, so clearing slots
  // 1..2·cap empties every pair.
  std::fill(b.rigBodyStEndRes + 1, b.rigBodyStEndRes + 2 * cap + 1, 0);
  b.nRigBody = 0;
  const std::string name = defFileName(file.view());
  writeLog("readRigBodyRes:01: rgbFile:", file);
  if (!fileExists(name)) {
    writeLog("ERROR:readRigBodyResFile:", name, " does not exist");
    writeErrorRecord(" rigid-body file ", name, " does not exist");
    stopFatal();
  }
  const int unit = unitRigBody;
  openUnit(unit, name, "old");
  std::string line;
  while (readLine(unit, line, 80)) {
    writeLog(std::string_view(line).substr(0, line.find_last_not_of(' ') + 1));
    if (defFileEnds(line)) break;
    // Only lines starting with RIGB define bodies; comments and other records are skipped, and
    // reading stops at the end marker above.
    if (defFileComment(line) || line.compare(0, 4, "RIGB") != 0) continue;
    int first = 0, last = 0;
    readDefResiduePair("readRigBodyRes", name, unit, line, first, last);
    // Checked before the count rises, so the overlap test compares the new range only with the
    // bodies already stored.
    checkBody(name, unit, b, cap, first, last);
    ++b.nRigBody;
    b.rigBodyStEndRes[2 * b.nRigBody - 1] = first;
    b.rigBodyStEndRes[2 * b.nRigBody] = last;
  }
  closeUnit(unit);
  writeLog("readRigBodyRes:nRigBody:", b.nRigBody);
  for (int k = 1; k <= b.nRigBody; ++k)
    writeLog("rigBodyStEndRes():", b.rigBodyStEndRes[2 * k - 1], b.rigBodyStEndRes[2 * k]);
}

void initRigBodyAtList(Rigbodyd010& b) {
  // rgbFlag[a] becomes the body number of atom a, or 0 for an atom outside every body.
  std::fill(b.rgbFlag, b.rgbFlag + atomMAX + 1, 0);
  b.nAtRigBody = 0;
  if (b.nRigBody == 0) return;
  const int out = kanal00.kanalErr;
  const int nres = pdbinfo3b.nres;
  long sumSeg = 0;
  for (int k = 1; k <= b.nRigBody; ++k) {
    const int rs = b.rigBodyStEndRes[2 * k - 1], re = b.rigBodyStEndRes[2 * k];
    if (rs < 1 || rs > nres || re < 1 || re > nres) {
      writeFree(out, "ERROR!initRigBodyAtList WRONG! resNumb of rigBody:", k,
                " resNst, resNfin:", rs, re);
      writeFree(out, " correct file: rigBodyRes.inp", " are out of 1-nREs range !!! nres = ",
                nres);
      writeErrorRecord(" rigid body", k, ": residues", rs, re, " are out of 1-nres, nres =",
                       nres);
      stopFatal();
    }
    // A body's atoms are the contiguous run from the first atom of its first residue to the last
    // atom of its last residue.
    b.startAtInRGB[k] = pdbinfo3b.startAtInRes[rs];
    b.stopAtInRGB[k] = pdbinfo3b.stopAtInRes[re];
    b.nAtRigBodySeg[k] = b.stopAtInRGB[k] - b.startAtInRGB[k] + 1;
    for (int a = b.startAtInRGB[k]; a <= b.stopAtInRGB[k]; ++a) {
      b.rgbFlag[a] = k;
      ++b.nAtRigBody;
    }
    sumSeg += b.nAtRigBodySeg[k];
  }
  // Integer average of atoms per body, truncated: bodies of 10 and 15 atoms give 25/2 = 12, and
  // every atom outside the bodies then has its mass multiplied by 12.
  const int s = int(sumSeg / b.nRigBody);
  for (int i = 1; i <= pdbinfo3a.natom; ++i)
    if (b.rgbFlag[i] == 0) pdbinfo3a.atomMass[i] *= float(s);

  writeFree(out, "initRigBodyAtList: nRigBody:", b.nRigBody);
  writeFree(out, "nAtRigBody Total :", b.nAtRigBody);
  writeFree(out, "nAtRigBodyAv per RigBody:", s);
  writeFree(out, "i nAtRigBodySeg,startAtInRGB,stopAtInRGB:");
  for (int k = 1; k <= b.nRigBody; ++k)
    writeFmt(out, "(2i6,6x,2i6)", k, b.nAtRigBodySeg[k], b.startAtInRGB[k], b.stopAtInRGB[k]);
  for (int i = 1; i <= pdbinfo3a.natom; ++i)
    writeFree(out, "initRigBodyAtL: rgbFlag = ", i, b.rgbFlag[i]);
  writeFree(out, "initRigBodyAtList: Finish:");
}

}  // namespace zx
