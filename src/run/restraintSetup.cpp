// defineRestraints, defineRigidBodies: steps 15 and 16 of the run sequence, the restraint
// and rigid-body definitions.
#include "run/restraintSetup.h"

#include <string>

#include "dynamics/integrator/rigidBody.h"
#include "model/definitions/restraintDefs.h"
#include "records/restrDistA2.h"
#include "records/runOptions.h"
#include "records/xyzPDBinfo.h"
#include "io/status.h"
#include "io/stop.h"
#include "io/units.h"

namespace zx {
namespace {

// A definition that a switched-on keyword needs and that would select nothing (a missing
// file, a file without a record of its tag) stops the run naming the keyword and the file.
[[noreturn]] void refuseDefinition(const char* routine, const std::string& what) {
  writeLog(routine, ": ERROR! ", what);
  writeErrorRecord(" ", routine, ": ", what);
  stopFatal();
}

template <int N>
void needFile(const char* routine, const char* keyword, const char* fileKeyword,
              const Text<N>& file) {
  if (fileExists(file.trimmed())) return;
  refuseDefinition(routine, std::string("$") + keyword + " needs the file " +
                                std::string(file.trimmed()) + " (" + fileKeyword +
                                "), which does not exist");
}

template <int N>
void needRecords(const char* routine, const char* keyword, const Text<N>& file, int n,
                 const char* tag, const char* without) {
  if (n > 0) return;
  refuseDefinition(routine, std::string(file.trimmed()) + " holds no " + tag + " record: $" +
                                keyword + " would " + without);
}

// A switched-on restraint must hold some atom with a non-zero constant: else it restrains
// nothing (a file of comments, a selection of hydrogens alone, which are held with 0, or a
// constant of 0) and the run stops naming the keyword and the file.
template <int N>
void needHeldAtom(const char* routine, const char* keyword, const Text<N>& file, int nHeld,
                  int nListed, float constant, const char* items = "atoms") {
  if (nHeld > 0) return;
  std::string text = "$";
  text += keyword;
  text += " with the file ";
  text += file.trimmed();
  text += " holds no atom: ";
  if (nListed == 0) text += std::string("it lists no ") + items;
  else if (constant == 0.0f) text += "its constant is 0";
  else text += "each of its " + std::to_string(nListed) + " " + items + " has the constant 0";
  text += "; it would restrain nothing";
  refuseDefinition(routine, text);
}

int countNonZero(const float* k, int n, int stride = 1, int first = 1) {
  int held = 0;
  for (int i = 1; i <= n; ++i) held += k[first + stride * (i - 1)] != 0.0f;
  return held;
}

}  // namespace

void defineRestraints() {
  const OptionPar& o = option_par;
  const char* const routine = "defineRestraints";
  restr1inf01.nRestr1atom = 0;
  restr1seg01.nSeg = 0;
  if (o.OPT_harmAt1PosRst == 1) {
    readRestr1AtInf(restr1inf00.restr1File, nRestrSegMAX, restr1seg01, restr1inf01.resRest1AtLine);
    initRestr1AtList(restr1seg01, restr1inf01.resRest1AtLine, restr1inf01);
    const Restr1inf01& r = restr1inf01;
    needHeldAtom(routine, "harmAt1PosRst", restr1inf00.restr1File,
                 r.restr1AtConst == 0.0f ? 0 : countNonZero(r.restr1AtConstList, r.nRestr1atom),
                 r.nRestr1atom, r.restr1AtConst);
  }
  restr1hw01.nRestr1HWatom = 0;
  restr1seg02.nSeg = 0;
  // (The target positions, option_par.OPT_targAtPos, are switched on by no keyword.)
  if (o.OPT_HW1MolPosRst == 1) {
    needFile(routine, "harmMol1PosRst", "$harmRes1RsFile", restr1hw00.harmMol1RsFile);
    readRestr1MolHW(restr1hw00.harmMol1RsFile, nRestrSegMAX, restr1seg02);
    needRecords(routine, "harmMol1PosRst", restr1hw00.harmMol1RsFile, restr1seg02.nSeg, "RESTML",
                "restrain nothing");
    initRestr1MHWAtList(restr1seg02, restr1hw01);
    const Restr1hw01& r = restr1hw01;
    needHeldAtom(routine, "harmMol1PosRst", restr1hw00.harmMol1RsFile,
                 r.restr1MHWConst == 0.0f ? 0 : r.nRestr1HWatom, r.nRestr1HWatom, r.restr1MHWConst);
  }
  if (o.OPT_harmRes1PosRst == 1) {
    if (o.OPT_SolvateExWat == 0) restr1rhw02.nRestr1RHWSeg = 0;
    // With the water shell the file is optional: the shell's waters are its first segment.
    if (o.OPT_SolvateExWat == 0)
      needFile(routine, "harmRes1PosRst", "$harmRes1RsFile", restr1rhw00.harmRes1RsFile);
    readRestr1ResHW(1, restr1rhw00.harmRes1RsFile, nRestrSegMAX, restr1rhw02.nRestr1RHWSeg,
                    restr1rhw01.resEndRestr1RHW);
    needRecords(routine, "harmRes1PosRst", restr1rhw00.harmRes1RsFile,
                restr1rhw02.nRestr1RHWSeg, "RESTRS", "restrain nothing");
  }
  if (o.OPT_SolvateExWat == 1 || o.OPT_harmRes1PosRst == 1)
    initRestr1RHWAtList(restr1rhw02.nRestr1RHWSeg, restr1rhw01.resEndRestr1RHW, restr1rhw03);
  if (o.OPT_harmRes1PosRst == 1) {
    const Restr1rhw03& r = restr1rhw03;
    needHeldAtom(routine, "harmRes1PosRst", restr1rhw00.harmRes1RsFile,
                 r.restr1RHWConst == 0.0f ? 0 : r.nRestr1HWResAt, r.nRestr1HWResAt, r.restr1RHWConst);
  }
  Restrdista21& d = restrdista21;
  d.nRestrDistA2 = 0;
  if (o.OPT_restrDistA2 == 1) {
    needFile(routine, "distRestrA2", "$distRestrA2File or -d", restrdista20.restrA2File);
    readRestrDistA2(restrdista20.restrA2File, nRestrDistA2MX, d);
    needRecords(routine, "distRestrA2", restrdista20.restrA2File, d.nRestrDistA2, "RESTA2",
                "restrain nothing");
    // K of restraint n at restrDistA2DistHK[2n]
    needHeldAtom(routine, "distRestrA2", restrdista20.restrA2File,
                 countNonZero(d.restrDistA2DistHK, d.nRestrDistA2, 2, 2), d.nRestrDistA2, 1.0f,
                 "restraints");
    writeLog("ZephALIX_main: nRestrDistA2:", d.nRestrDistA2);
    std::string list = "ZephALIX_main: restrDistA2List:";
    for (int n = 1; n <= d.nRestrDistA2; ++n)
      list += freeRec(d.restrDistA2List[2 * n - 1], d.restrDistA2List[2 * n],
                      d.restrDistA2DistHK[2 * n - 1], d.restrDistA2DistHK[2 * n]);
    writeLog(list);
    writeLog("- - - - - - - - - - - - - - - - - - - - - -");
  }
}

void defineRigidBodies() {
  const OptionPar& o = option_par;
  if (o.OPT_RigidBodyMd == 0 && o.OPT_RigidBodyCADist == 0) return;
  readRigBodyRes(rigbodyd00.rgbFile, nRigBodyMAX, rigbodyd010);
  needRecords("defineRigidBodies", o.OPT_RigidBodyMd == 1 ? "rigidBodyMd" : "rigBodyCAdist",
              rigbodyd00.rgbFile, rigbodyd010.nRigBody, "RIGB",
              o.OPT_RigidBodyMd == 1 ? "run as plain dynamics" : "tie no atoms");
  initRigBodyAtList(rigbodyd010);
  if (o.OPT_RigidBodyCADist == 1)
    initRigBodyCA2List(rigbody011.cAcARigBodyHK, rigbodyd010, pdbinfo2.atomName,
                       pdbinfo4.atomXYZ, nRestrDistA2MX, restrdista21);
}

}  // namespace zx
