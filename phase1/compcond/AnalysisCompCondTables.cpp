#include "phase1/compcond/AnalysisCompCondTables.h"

#include "tables/FileModule.h"
#include "tables/Tables.h"

namespace codrovan {

int16_t AnalysisCompCondTables::FileDazavaz(int32_t fileNr) const {
    return static_cast<int16_t>(FileModule::GetProjNr(fileNr));
}

int32_t AnalysisCompCondTables::FileVBVersion(int32_t fileNr) const {
    return static_cast<int32_t>(FileModule::GetVBVersion(fileNr));
}

std::u16string AnalysisCompCondTables::FileDisplayName(int32_t fileNr) const {
    return FileModule::GetDisplayName(fileNr);
}

int16_t AnalysisCompCondTables::DazavazCount() const {
    return static_cast<int16_t>(Projs().Count());
}

int32_t AnalysisCompCondTables::DazavazVBVersion(int16_t projNr) const {
    return Projs().IsValid(projNr) ? static_cast<int32_t>(Projs()[projNr].VBVersion) : 0;
}

std::u16string AnalysisCompCondTables::DazavazName(int16_t projNr) const {
    return Projs().IsValid(projNr) ? Projs()[projNr].Name : std::u16string();
}

int32_t AnalysisCompCondTables::DazavazFileNr(int16_t projNr) const {
    return Projs().IsValid(projNr) ? Projs()[projNr].ProjFileNr : 0;
}

bool AnalysisCompCondTables::IsVBADazavaz(int16_t projNr) const {
    return Projs().IsValid(projNr) && Projs()[projNr].VBA.IsVBA;
}

double AnalysisCompCondTables::VBAVersion(int16_t projNr) const {
    // Kept with four decimals: 6.05 is 60500.
    return Projs().IsValid(projNr) ? static_cast<double>(Projs()[projNr].VBA.VBAVersion) / 10000.0 : 0.0;
}

int32_t AnalysisCompCondTables::Bitness(int16_t projNr) const {
    return Projs().IsValid(projNr) ? Projs()[projNr].TargetBits : 0;
}

void AnalysisCompCondTables::SetBitness(int16_t projNr, int32_t bitness) {
    if (Projs().IsValid(projNr)) Projs()[projNr].TargetBits = bitness;
}

}  // namespace codrovan
