// Records of the run control: the unit table, the status and error records.
#pragma once
#include "records/record.h"

namespace zx {

struct Kanal00 {
  int kanalErr;     // status and error records (standard output)
  int kanalRunOut;  // the run log
  int kanalStdOut;  // the preconnected standard-output unit
};
ZX_RECORD(Kanal00, kanal00);

struct Kanal01 {
  int kanalPDBin;     // input PDB file
  int kanalParFile;   // keyword parameter file
  int kanalLoopInf;   // moving-segment file
  int kanalSAprot;    // annealing protocol file
  int kanalRestrInf;  // restraint segment files
};
ZX_RECORD(Kanal01, kanal01);

struct Kanal03 {
  int kanalZmLib;  // no routine reads it
};
ZX_RECORD(Kanal03, kanal03);

struct Kanal04 {
  int kanalUnused[6 + 1];  // 24, 25, 26, 22, 27, 28: no routine reads them
  int kanalWatBox;         // water-box file
};
ZX_RECORD(Kanal04, kanal04);

struct Kanal05 {
  int kanalXYZtra;    // coordinate and velocity trajectory
  int kanalEngtra;    // energy trajectory
  int kanalPDBtra;    // numbered dynamics snapshot files
  int kanalPDBfin;    // final dynamics structure and energy result file
  int kanalHb128;     // H-bond energy table
  int kanalSolvPDB;   // ion-shell, water-shell, surface-dot and water-bridge files
  int kanalModeXYZ;   // essential-mode structure files
  int kanalModeAn;    // essential-mode frequency file
  int kanalUnused38;  // no routine reads it
  int kanalEngTable;  // free-energy table
};
ZX_RECORD(Kanal05, kanal05);

struct Status00 {
  Text<7> statusTag;        // "Status:"
  Text<25> statusRunLabel;  // " run ZephALIX ...        "
  int statusCount;
};
ZX_RECORD(Status00, status00);

struct Statu01 {
  Text<6> errorTag;  // "Error:"
};
ZX_RECORD(Statu01, statu01);

struct Status02 {
  int statusIncTopo;
  int statusIncFF;
  int statusUnused14;
  int statusIncMD;
  int statusUnused85;
  int statusUnused100;
  int statusUnusedNotSet;
  int statusIncSolv;
};
ZX_RECORD(Status02, status02);

}  // namespace zx
