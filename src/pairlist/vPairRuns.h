// The readers' way to the V pair list of the moving atoms. A build of the main run places only
// the pairs the hb128 triplet search takes, apart in pairlhb128, and leaves the V runs of
// pairlvdw empty (pairlvdw.vListWhole 0); these accessors know which list the last build
// filled.
#pragma once
#include "pairlist/pairRules.h"

namespace zx {

// The whole V list of the last build (pairlvdw). A reader that needs every V pair calls it;
// after a build that held only the hb128 pairs it writes the reason on the run log and stops
// the run (fatal).
PartnerRuns movingVPairs();

// The V pairs the hb128 triplet search takes: pairlhb128 after a build that held them apart,
// else the whole V list (whose other pairs the search passes over by their types).
PartnerRuns hb128VPairs();

}  // namespace zx
