#pragma once
// What the auto-fix run does with one file, for tests and the benchmark: the text is read one
// logical statement at a time, each statement goes through AutoFix_InLine, the returned lines go
// after a statement that holds a procedure's declaration line and before any other, a changed
// statement is written as returned (classic code wrapped at 1024 characters), an unchanged one as
// it was read, and the end code closes the file.
#include <cstdint>
#include <string>
#include <vector>

#include "passes/autofix/ProblemsAutoFix.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/Wrap.h"
#include "tables/Tables.h"

namespace codrovan::testing {

struct AutoFixOptions {
    int32_t afo = 0;
    int32_t mfo = 0;
};

inline std::u16string RunAutoFix(ProblemsAutoFix& fixer, int32_t fileNr, std::u16string_view text,
                                 const AutoFixOptions& options, int32_t& problemNr) {
    fixer.AutoFix_InitFile(fileNr);
    const int version = static_cast<int>(Files()[fileNr].VBVersion);
    // The declaration lines of the file's procedures, looked up once.
    std::vector<bool> declLine(static_cast<size_t>(Files()[fileNr].LineCount) + 2);
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        if (proc.FileNr != fileNr || proc.IsDeclarations || proc.DeclLine < 1) continue;
        if (static_cast<size_t>(proc.DeclLine) >= declLine.size()) declLine.resize(proc.DeclLine + 1);
        declLine[static_cast<size_t>(proc.DeclLine)] = true;
    }
    std::u16string out;
    std::u16string joined, raw;
    int32_t pos = 1, line = 1;
    while (pos > 0 && static_cast<size_t>(pos) <= text.size()) {
        int32_t rawPos = pos;
        VBParseShared::ReadLogicalLine(rawPos, text, raw, version, LogicalLineMode::KeepRaw);
        const int32_t count =
            VBParseShared::ReadLogicalLine(pos, text, joined, version, LogicalLineMode::Join);
        const int32_t last = line + std::max(count, 1) - 1;
        std::u16string code = joined;
        const std::u16string lines =
            fixer.AutoFix_InLine(code, fileNr, line, last, options.afo, options.mfo, problemNr);
        std::u16string statement = raw;
        if (code != joined) {
            statement = code;
            if (version <= 7) Wrap::WrapCodeLine(statement, version, 1024);
        }
        statement += u"\r\n";
        bool holdsDeclaration = false;
        for (int32_t l = line; l <= last && static_cast<size_t>(l) < declLine.size(); ++l)
            holdsDeclaration = holdsDeclaration || declLine[static_cast<size_t>(l)];
        if (holdsDeclaration)
            out += statement + lines;
        else
            out += lines + statement;
        line = last + 1;
    }
    out += fixer.AutoFix_EndCode();
    return out;
}

}  // namespace codrovan::testing
