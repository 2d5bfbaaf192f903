/*
 * Sets the fixed unit numbers and the starting values of the status records, and writes numbered
 * status records on the error unit.
 */
#include "io/status.h"

namespace zx {

void initUnitTable() {
  kanal00.kanalStdOut = 6;
  // Error and status records go to the standard-output unit.
  kanal00.kanalErr = kanal00.kanalStdOut;
  kanal00.kanalRunOut = 10;
  kanal01.kanalPDBin = 14;
  kanal01.kanalParFile = 15;
  kanal01.kanalLoopInf = 16;
  kanal01.kanalSAprot = 17;
  kanal01.kanalRestrInf = 18;
  kanal03.kanalZmLib = 21;
  const int unused04[6] = {24, 25, 26, 22, 27, 28};
  // kanalUnused is filled from index 1 to 6 in this order; index 0 is not set here.
  for (int k = 1; k <= 6; ++k) kanal04.kanalUnused[k] = unused04[k - 1];
  kanal04.kanalWatBox = 29;
  kanal05.kanalXYZtra = 31;
  kanal05.kanalEngtra = 32;
  kanal05.kanalPDBtra = 33;
  kanal05.kanalPDBfin = 34;
  kanal05.kanalHb128 = 35;
  kanal05.kanalSolvPDB = 36;
  kanal05.kanalModeXYZ = 37;
  kanal05.kanalModeAn = 41;
  kanal05.kanalUnused38 = 38;
  kanal05.kanalEngTable = 39;
}

void initStatusRecords() {
  status02.statusIncTopo = 1;
  status02.statusIncFF = 1;
  status02.statusUnused14 = 14;
  status02.statusIncMD = 3;
  status02.statusUnused85 = 85;
  status02.statusUnused100 = 100;
  status02.statusIncSolv = 1;
  statu01.errorTag = "Error:";
  status00.statusRunLabel = " run ZephALIX ...        ";
  status00.statusTag = "Status:";
  status00.statusCount = 1;
}

void writeStatusFirst() {
  writeFree(kanal00.kanalErr, status00.statusTag, status00.statusCount, status00.statusRunLabel);
}

void writeStatus(int inc, std::string_view msg) {
  // The counter rises before the write, so after initStatusRecords a call with inc 1 writes count
  // 2; inc 0 repeats the current count.
  status00.statusCount += inc;
  writeFree(kanal00.kanalErr, status00.statusTag, status00.statusCount, status00.statusRunLabel, msg);
}

}  // namespace zx
