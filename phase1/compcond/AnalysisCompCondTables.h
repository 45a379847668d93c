/*
 * Answers the directive evaluator's questions about files and projects from the program's tables
 * and keeps no state of its own; a project number that is not valid gives zero, an empty name or
 * False, and SetBitness is the one method that writes to a table.
 */
#pragma once
// Conditional compilation over the program's analysis tables (File and Proj tables).
#include "phase1/compcond/CompCond.h"

namespace codrovan {

class AnalysisCompCondTables : public CompCondTables {
  public:
    int16_t FileDazavaz(int32_t fileNr) const override;
    int32_t FileVBVersion(int32_t fileNr) const override;
    std::u16string FileDisplayName(int32_t fileNr) const override;

    int16_t DazavazCount() const override;
    int32_t DazavazVBVersion(int16_t projNr) const override;
    std::u16string DazavazName(int16_t projNr) const override;
    int32_t DazavazFileNr(int16_t projNr) const override;
    bool IsVBADazavaz(int16_t projNr) const override;
    double VBAVersion(int16_t projNr) const override;
    bool HoldsVBA7Code(int16_t projNr) const override;
    int32_t Bitness(int16_t projNr) const override;
    void SetBitness(int16_t projNr, int32_t bitness) override;
};

}  // namespace codrovan
