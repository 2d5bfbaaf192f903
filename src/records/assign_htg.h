// Records of the hydrogen-placement table: the table columns as read, the geometry type of
// each record, and the link from every work-set atom to its record.
#pragma once
#include "records/record.h"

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

}  // namespace zx
