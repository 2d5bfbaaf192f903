/*
 * Parses energy-trajectory text into calls: a header line opens a call with its temperature, each
 * "#nstep:" line appends a record to the latest call, and a "Temp(K)  :" line fills that call's
 * latest record.
 */
#include "engTraRecords.h"

#include <sstream>

namespace zxtest {

std::vector<EngTraCall> engTraCalls(const std::string& text) {
  std::vector<EngTraCall> calls;
  std::stringstream in(text);
  std::string line;
  const std::string header = "#NTV ansamble TempTarget(K):", target = "tgT(K):";
  while (std::getline(in, line)) {
    if (line.rfind(header, 0) == 0) {
      calls.push_back({std::stof(line.substr(header.size())), {}});
    } else if (line.rfind("#nstep:", 0) == 0 && !calls.empty()) {
      // The step number is read from just after "#nstep:" and the target from just after
      // "tgT(K):"; the temperature stays 0 until a following "Temp(K)  :" line sets it.
      const size_t t = line.find(target);
      calls.back().records.push_back(
          {std::stoi(line.substr(7)), std::stof(line.substr(t + target.size())), 0.0f});
    } else if (line.rfind("Temp(K)  :", 0) == 0 && !calls.empty() &&
               !calls.back().records.empty()) {
      calls.back().records.back().temperature = std::stof(line.substr(10));
    }
  }
  return calls;
}

}  // namespace zxtest
