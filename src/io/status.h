// The unit table and the writers of status, error and run-log records.
#pragma once
#include <string_view>

#include "records/runControl.h"
#include "io/editfmt.h"

namespace zx {

// Fills kanal00..kanal05 with the unit numbers of the run.
void initUnitTable();
// Sets status02, the tags and the label; statusCount = 1.
void initStatusRecords();

// The very first status record: tag, counter, label, no message.
void writeStatusFirst();
// Raises statusCount by inc, then writes "Status:", the counter, the label and msg.
void writeStatus(int inc, std::string_view msg);

// A free-form record on the run log.
template <class... A>
void writeLog(const A&... a) {
  writeFree(kanal00.kanalRunOut, a...);
}
// An error record ("Error:" and the items) on the status unit.
template <class... A>
void writeErrorRecord(const A&... a) {
  writeFree(kanal00.kanalErr, statu01.errorTag, a...);
}

}  // namespace zx
