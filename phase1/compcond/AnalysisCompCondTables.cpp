#include "phase1/compcond/AnalysisCompCondTables.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"

namespace codrovan {

namespace {

bool IsWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether a line of the file, outside a whole-line comment, holds the word PtrSafe or LongPtr.
// Both words are ASCII, so the Windows-1252 or UTF-8 bytes are searched as they stand.
bool FileHoldsVBA7Words(std::u16string_view path) {
    std::string bytes = ExtFileread::ReadFileByteString(path);
    std::transform(bytes.begin(), bytes.end(), bytes.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string_view text(bytes);
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos || line[first] == '\'' || line.substr(first).starts_with("rem "))
            continue;
        for (const std::string_view word : {std::string_view("ptrsafe"), std::string_view("longptr")}) {
            for (size_t at = line.find(word); at != std::string_view::npos; at = line.find(word, at + 1)) {
                const size_t end = at + word.size();
                if ((at == 0 || !IsWordByte(line[at - 1])) && (end >= line.size() || !IsWordByte(line[end])))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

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

bool AnalysisCompCondTables::HoldsVBA7Code(int16_t projNr) const {
    if (!Projs().IsValid(projNr)) return false;
    const ProjRecord& proj = Projs()[projNr];
    // Exported modules of a workbook read as a folder, or a VBA project whose file gives no
    // version of 7: the code itself says which VBA compiles it.
    const bool vbaWithoutVersion = proj.VBA.IsVBA && proj.VBA.VBAVersion < 70000;
    if (!vbaWithoutVersion && proj.Type != DazavazType::Folder) return false;
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        if (std::find(file.ProjNrs.begin(), file.ProjNrs.end(), projNr) == file.ProjNrs.end() &&
            file.ProjNr != projNr)
            continue;
        if (!FileModule::IsCodeKind(file.Kind) || !IsClassicVersion(file.VBVersion)) continue;
        // What the analysis itself never reads, this look ahead does not read either: a module that
        // is no regular file (a device or a pipe would block) and one past the cap of the input.
        if (file.Missing) continue;
        std::error_code sizeError;
        const auto size = std::filesystem::file_size(Filename::ToNativePath(file.Path), sizeError);
        if (sizeError || static_cast<int64_t>(size) > FileTable::kMaxContentBytes) continue;
        if (FileHoldsVBA7Words(file.Path)) return true;
    }
    return false;
}

int32_t AnalysisCompCondTables::Bitness(int16_t projNr) const {
    return Projs().IsValid(projNr) ? Projs()[projNr].TargetBits : 0;
}

void AnalysisCompCondTables::SetBitness(int16_t projNr, int32_t bitness) {
    if (Projs().IsValid(projNr)) Projs()[projNr].TargetBits = bitness;
}

}  // namespace codrovan
