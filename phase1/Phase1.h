#pragma once
// The phase-1 readers: one object per file reads what that file declares into the analysis
// tables. The driver picks the reader class by the file (classic source, VB.NET source, type
// library, assembly, DLL), calls Analyze once and releases the object.
#include <cstdint>

namespace codrovan {

class Phase1 {
  public:
    virtual ~Phase1() = default;
    // Reads file fileNr into the analysis tables; no result.
    virtual void Analyze(int32_t fileNr) = 0;
};

}  // namespace codrovan
