#include "resolution/DeadCode.h"

#include <array>

#include "database/Tables.h"

namespace codrovan::DeadCode {

namespace {

// Display texts by state; empty where the caller's live text is shown.
constexpr std::array<std::u16string_view, kMaxLivenessState + 1> kTexts = {
    u"",                                                             // 0
    u"",                                                             // 1
    u"",                                                             // 2
    u"Dead",                                                         // 3
    u"Implements interface",                                         // 4
    u"",                                                             // 5
    u"Live (caller set live by directive)",                          // 6
    u"",                                                             // 7
    u"",                                                             // 8
    u"",                                                             // 9
    u"",                                                             // 10
    u"Not declared",                                                 // 11
    u"",                                                             // 12
    u"",                                                             // 13
    u"Dead but exposed",                                             // 14
    u"",                                                             // 15
    u"Dead - KeyPreview = False",                                    // 16
    u"Dead - Finalize not called for Structure",                     // 17
    u"",                                                             // 18
    u"",                                                             // 19
    u"",                                                             // 20
    u"Unexecuted - Callers all dead",                                // 21
    u"May execute by external call - All found callers unexecuted",  // 22
    u"May execute by external call",                                 // 23
    u"Event handled but not raised",                                 // 24
    u"Implemented but not executed",                                 // 25
    u"Written only",                                                 // 26
    u"Written only but exposed",                                     // 27
    u"Read only",                                                    // 28
    u"Read only but exposed",                                        // 29
    u"No value given",                                               // 30
    u"No value given but exposed",                                   // 31
    u"Users dead",                                                   // 32
    u"Users dead (exposed)",                                         // 33
    u"Readers dead",                                                 // 34
    u"Readers dead (exposed)",                                       // 35
    u"Writers dead",                                                 // 36
    u"Writers dead (exposed)",                                       // 37
    u"Not written, readers dead",                                    // 38
    u"Not written, readers dead (exposed)",                          // 39
    u"Not read, writers dead",                                       // 40
    u"Not read, writers dead (exposed)",                             // 41
    u"Unused event parameter",                                       // 42
    u"Unused implements parameter",                                  // 43
    u"Unused Overrides parameter",                                   // 44
    u"Unused callback parameter",                                    // 45
    u"Dead (procedure empty)",                                       // 46
    u"",                                                             // 47
    u"Required by API",                                              // 48
    u"Implemented but not used",                                     // 49
    u"Implemented but not used (exposed)",                           // 50
    u"Not implemented",                                              // 51
    u"Not implemented (exposed)",                                    // 52
    u"Not inherited",                                                // 53
    u"Not inherited (exposed)",                                      // 54
    u"Not instantiated",                                             // 55
    u"Not instantiated (exposed)",                                   // 56
};

}  // namespace

std::u16string DeadnessText(int32_t state, std::u16string_view liveText, AnalysisProgress progress) {
    if (progress.analysisPhase < 2) return progress.analysisRunning ? u"Wait..." : u"";
    if (state >= 0 && state <= kMaxLivenessState && !kTexts[state].empty())
        return std::u16string(kTexts[state]);
    return std::u16string(liveText);
}

std::u16string GetDazavazsNotUsingFile(const DeadCodeTables& tables, int32_t fileNr) {
    constexpr int32_t kObjectFile = 28;
    constexpr int32_t kVersionCompatibilityFile = 17;
    const int32_t kind = tables.FileKind(fileNr);
    if (kind == kObjectFile || kind == kVersionCompatibilityFile) return u"";
    if (tables.IsInVBADazavaz(fileNr) || tables.IsVBRuntimeFile(fileNr)) return u"";
    const int32_t version = tables.FileVBVersion(fileNr);
    const bool typeLib = tables.TypeLibRead(fileNr);
    if (!(version >= 3 && version <= 7) && !typeLib) return u"";
    if (!tables.IsParsedSource(fileNr) && !typeLib) return u"";

    std::u16string names;
    const int32_t dazavazCount = tables.DazavazCount();
    for (int32_t projNr = 1; projNr <= dazavazCount; ++projNr) {
        if (!tables.IsInDazavaz(fileNr, projNr) || tables.DazavazFileNr(projNr) == fileNr) continue;
        if (tables.CountDependentsInDazavaz(fileNr, projNr) != 0) continue;
        if (!names.empty()) names += u", ";
        names += tables.DazavazName(projNr);
    }
    return names;
}

DeadStats GetProcedureDeadStats() {
    DeadStats stats;
    const FileTable& files = Files();
    for (const ProcRecord& proc : Procs()) {
        if (proc.IsDeclarations) continue;
        // Library members have no file, or a file whose code phase 1 did not parse.
        if (!files.IsValid(proc.FileNr) || !files[proc.FileNr].CodeParsed) continue;
        stats.AddProcedure(proc.Dead, proc.LineCount, proc.LLOC);
    }
    stats.Done();
    return stats;
}

DeadStats GetModuleDeadStats() {
    DeadStats stats;
    for (const LogModuleRecord& module : LogModules()) {
        // Source state 0: known only from libraries.
        if (module.SourceState != 1 && module.SourceState != 2) continue;
        if (module.Kind == ModuleKind::Namespace) continue;
        stats.AddProcedure(module.Liveness, module.PhysicalLineCount, module.CodeLineCount);
    }
    stats.Done();
    return stats;
}

}  // namespace codrovan::DeadCode
