// Records of the force-field parameter file: the table of each section as read (keys,
// values and the hash dictionary over the keys), the atom-type file as read, the
// refused-record count and the Lennard-Jones pair table over the packed upper triangle of
// the VDW types.
#pragma once
#include "records/record.h"

namespace zx {

constexpr int nFFsecRecMAX = 2047;  // records of one force-field section
constexpr int nFFhashTab = 2047;    // buckets of a section's dictionary
constexpr int nVDWtypeMX = 60;      // VDW type numbers
constexpr int nVDWpairMX = nVDWtypeMX * (nVDWtypeMX + 1) / 2;  // 1830 type pairs

// One section as read: record r has its key in the first characters of keyLine[r];
// head/next chain the records of each bucket, newest first.
struct FFsecTable {
  int nRec;
  Text<20> keyLine[nFFsecRecMAX + 1];
  int head[nFFhashTab + 1];
  int next[nFFsecRecMAX + 1];  // extent max(records, buckets) + 1
};
static_assert(nFFsecRecMAX >= nFFhashTab);

struct FFbondTab {  // "$BONDPAR": E = Kb (b - b0)^2
  FFsecTable tab;
  float Kb[nFFsecRecMAX + 1];  // kcal/(mol A^2)
  float b0[nFFsecRecMAX + 1];  // A
};
ZX_RECORD(FFbondTab, ffbondtab);

struct FFanglTab {  // "$ANGLPAR": E = Kang (theta - A0)^2
  FFsecTable tab;
  float Kang[nFFsecRecMAX + 1];  // kcal/(mol rad^2)
  float A0[nFFsecRecMAX + 1];    // degrees
};
ZX_RECORD(FFanglTab, ffangltab);

struct FFtorsTab {  // "$TORSPAR": one Fourier term per record
  FFsecTable tab;
  int nPass[nFFsecRecMAX + 1];    // divisor of the barrier
  float vHalf[nFFsecRecMAX + 1];  // Vt/2, kcal/mol
  float delt[nFFsecRecMAX + 1];   // phase, degrees
  float nFi[nFFsecRecMAX + 1];    // periodicity (sign ignored)
};
ZX_RECORD(FFtorsTab, fftorstab);

struct FFimpTab {  // "$IMPROPER": E = Kdef/2 (xi - A0)^2
  FFsecTable tab;
  float Kdef[nFFsecRecMAX + 1];  // kcal/(mol rad^2)
  float A0[nFFsecRecMAX + 1];    // radians
};
ZX_RECORD(FFimpTab, ffimptab);

struct FFmassTab {  // "$ATOMMASS"
  FFsecTable tab;
  float mass[nFFsecRecMAX + 1];  // amu
};
ZX_RECORD(FFmassTab, ffmasstab);

struct FFvdwTab {  // "$VDWPAR"
  FFsecTable tab;
  int vdwType[nFFsecRecMAX + 1];  // 1..nVDWtypeMX
  float R[nFFsecRecMAX + 1];      // A, the atom's share of the pair minimum distance
  float eps[nFFsecRecMAX + 1];    // kcal/mol
};
ZX_RECORD(FFvdwTab, ffvdwtab);

// The force-field atom-type file as read: record r gives the atom (atom name, terminal tag,
// residue name, blank residue number, chain) its force-field type and charge; head/next are
// the dictionary over the records.
constexpr int nFFatomTypeMAX = 2047;  // records of the atom-type file
struct FFatomTypeTab {
  int nRec;
  Text<4> atnam_tb[nFFatomTypeMAX + 1];
  Text<4> term_tb[nFFatomTypeMAX + 1];
  Text<4> rnam_tb[nFFatomTypeMAX + 1];
  Text<4> rnumb_tb[nFFatomTypeMAX + 1];
  Text<1> chnam_tb[nFFatomTypeMAX + 1];
  Text<2> ffType[nFFatomTypeMAX + 1];
  float charge[nFFatomTypeMAX + 1];  // e
  int head[nFFhashTab + 1];
  int next[nFFatomTypeMAX + 1];  // extent max(records, buckets) + 1
};
static_assert(nFFatomTypeMAX >= nFFhashTab);
ZX_RECORD(FFatomTypeTab, ffatomtypetab);

struct FFparStat {
  int nRefused;  // records refused by the section readers (torsion nPass 0, hb128 numbers)
};
ZX_RECORD(FFparStat, ffparstat);

// Lennard-Jones 12-6 pair table: column vdw12TablePos(nVDWtype, t1, t2) holds
// (1) A, (2) B, (3) rm12 in A, (4) ev12 in kcal/mol, for E = A/r^12 - B/r^6.
struct Vdwpar12ab {
  int nVDWtype;
  float vdwPar12[nVDWpairMX + 1][4 + 1];
};
ZX_RECORD(Vdwpar12ab, vdwpar12ab);

}  // namespace zx
