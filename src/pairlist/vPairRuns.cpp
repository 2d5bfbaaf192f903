/*
 * Hands readers the V pair runs of the last build, choosing by pairlvdw.vListWhole between the
 * whole list in pairlvdw and the hb128-only list kept in pairlhb128.
 */
#include "pairlist/vPairRuns.h"

#include "io/status.h"
#include "io/stop.h"
#include "records/pairLists.h"

namespace zx {

PartnerRuns movingVPairs() {
  const Pairlvdw& v = pairlvdw;
  // Stopping here keeps a reader from walking the empty V runs of pairlvdw as if they were the
  // whole list.
  if (v.vListWhole == 0) {
    writeLog("ERROR: movingVPairs: the V pair list of the last build holds only its hb128",
             "donor-acceptor pairs (", v.nnbPsV, " V pairs in all, not placed)");
    writeErrorRecord(" movingVPairs: the whole V pair list is not built in this run");
    stopFatal();
  }
  return {v.nbpairListV, v.startnbPairLV, v.nnbPairLV};
}

PartnerRuns hb128VPairs() {
  if (pairlvdw.vListWhole != 0) return {pairlvdw.nbpairListV, pairlvdw.startnbPairLV, pairlvdw.nnbPairLV};
  const Pairlhb128& h = pairlhb128;
  return {h.nbpairListHb, h.startnbPairLHb, h.nnbPairLHb};
}

}  // namespace zx
