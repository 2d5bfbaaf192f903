// The run configuration from the keyword parameter file, the annealing protocol and the
// run summary.
#pragma once

namespace zx {

// Sets every option switch, file name and run parameter to its default, reads the keywords
// of the parameter file in their fixed order, applies the consistency rules, reads the
// annealing protocol when annealing is on and writes the run summary on the run log.
void inputMDSApar();

// Reads saprot.SAprotocolFile on unit kanalSAprot into saprot and lists it on the run log;
// a stage count outside 1..nSAstepMAX stops the run. Fewer stage lines than the count leave
// the missing stages at 0, with a "WARNING!" record naming them.
void readSAprotocol();

// The block of labelled lines on the run log that records the configuration in force.
void writeRunSummary();

}  // namespace zx
