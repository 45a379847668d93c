#pragma once
// The phase-1 reader interface: one operation that reads one file into the analysis tables. The
// analysis driver makes a new reader object for every file and picks its class by the file.
#include <cstdint>

namespace codrovan {

class Phase1 {
  public:
    virtual ~Phase1() = default;
    // Reads file fileNr into the analysis tables; failures go to the analysis error dialog.
    virtual void Analyze(int32_t fileNr) = 0;
};

}  // namespace codrovan
