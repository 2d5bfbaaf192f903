// The restraint and rigid-body definitions of a run (steps 15 and 16 of the run sequence).
#pragma once

namespace zx {

// The restraint lists of the switches that are on, each count from 0: atom positions
// ("harmAt1PosRst"), the group well ("harmMol1PosRst"), the residue wells ("harmRes1PosRst";
// with the water shell on, its segment stays first and the file's follow it) and the
// distance restraints ("distRestrA2", listed on the run log). Runs after the force-field
// set-up, so that the masses are known; reference positions are the working coordinates.
void defineRestraints();

// The rigid bodies ("rigidBodyMd" or "rigBodyCAdist", file "rigBodyFile") and, with
// "rigBodyCAdist", their elastic network appended to the distance restraints.
void defineRigidBodies();

}  // namespace zx
