// The records of an energy trajectory ("engMd.tra") as the tests read them back: one call
// of the dynamics driver per header, one record per output step with its step number,
// target and measured temperature.
#pragma once
#include <string>
#include <vector>

namespace zxtest {

struct EngTraRecord {
  int nstep;          // "#nstep:" (the step number the records carry)
  float target;       // "tgT(K):"
  float temperature;  // "Temp(K)  :"
};

struct EngTraCall {
  float headerTemp;  // the temperature of the header line ("#NTV ansamble TempTarget(K):")
  std::vector<EngTraRecord> records;
};

// The calls of the trajectory text, in file order.
std::vector<EngTraCall> engTraCalls(const std::string& text);

}  // namespace zxtest
