// Records of the hydrogen-placement table: the table columns as read, the geometry type of
// each record, and the link from every work-set atom to its record.
#pragma once
#include "records/record.h"
#include "records/xyzPDBsize.h"

namespace zx {

constexpr int nhtmax = 1007;         // hydrogen-table records
constexpr int nHtagLinkMAX = 50000;  // work-set atoms that can be linked

struct Htg_tbl1 {
  Text<4> atnam_tb[nhtmax + 1];
  Text<4> term_tb[nhtmax + 1];
  Text<4> rnam_tb[nhtmax + 1];
  Text<4> rnumb_tb[nhtmax + 1];
  Text<1> chnam_tb[nhtmax + 1];
  Text<4> hname_tb[nhtmax + 1][3 + 1];   // hydrogen names of each record, (1..3)
  Text<4> atmJKL_tb[nhtmax + 1][3 + 1];  // reference atoms J, K, L of each record
};
ZX_RECORD(Htg_tbl1, htg_tbl1);

struct Htg_tbl2 {
  int hvar[nhtmax + 1];  // geometry type of each record
  int nhtRec;            // records read
};
ZX_RECORD(Htg_tbl2, htg_tbl2);

struct Htg_atmlink {
  int nlineHtag_tb[nHtagLinkMAX + 1];  // record of each work-set atom, 0 when none
};
ZX_RECORD(Htg_atmlink, htg_atmlink);

// The completed list of hydrogen placement: every atom of the work set followed by the
// hydrogens placed on it.
struct Addhat01 {
  int natm_h;
  int nres_h;
  Text<6> head_h[atomMAX + 1];
  Text<4> atomName_h[atomMAX + 1];
  Text<4> resName_h[atomMAX + 1];
  int resNumb_h[atomMAX + 1];
  Text<1> atomChain_h[atomMAX + 1];
  double atomXYZ_h[3 * (atomMAX + 1)];  // at3(atomXYZ_h, i)[1..3], Å
  int startAtInRes_h[nresMAX + 2];
  int stopAtInRes_h[nresMAX + 2];
  Text<4> resNameRes_h[nresMAX + 1];
};
ZX_RECORD(Addhat01, addhat01);

}  // namespace zx
