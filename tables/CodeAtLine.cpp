#include "tables/CodeAtLine.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <set>
#include <unordered_map>
#include <vector>

#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/TablesGeneration.h"
#include "tables/modVBModule.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan::DazavazMainModule {

namespace {

// From FirstLine up to the next span's first line (or on, for the last span) the line is held by
// procedure ProcNr; 0 when by none.
struct LineSpan {
    int32_t FirstLine;
    int32_t ProcNr;
};

// The spans of the files asked about, valid for the tables that declared their lines final and for
// the procedure count they were made with; a part of the analysis, so that a new one starts
// without them.
struct LineIndex {
    bool final = false;
    uint64_t generation = 0;
    int32_t procCount = -1;
    std::unordered_map<int32_t, std::vector<LineSpan>> files;
    int64_t steps = 0;
};

LineIndex& TheLineIndex() {
    return AnalysisContext::Current().Part<LineIndex>();
}

// The answer of the walk below for every line at once: at each line where a procedure starts or
// ends, the first real procedure spanning the line, else the last declarations section spanning it.
std::vector<LineSpan> MakeSpans(const std::vector<int32_t>& ofFile, int64_t& steps) {
    const auto& procs = Procs();
    struct Edge {
        int64_t line;
        int32_t procNr;
        bool opens;
    };
    std::vector<Edge> edges;
    edges.reserve(ofFile.size() * 2);
    for (const int32_t p : ofFile) {
        const ProcRecord& proc = procs[p];
        if (proc.FirstLine > proc.LastLine) continue;  // spans no line
        edges.push_back({proc.FirstLine, p, true});
        edges.push_back({int64_t{proc.LastLine} + 1, p, false});
    }
    steps += static_cast<int64_t>(ofFile.size());
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.line < b.line; });
    std::set<int32_t> real, declarations;  // the procedures spanning the current line
    std::vector<LineSpan> spans;
    for (size_t e = 0; e < edges.size();) {
        const int64_t line = edges[e].line;
        for (; e < edges.size() && edges[e].line == line; ++e) {
            std::set<int32_t>& open = procs[edges[e].procNr].IsDeclarations ? declarations : real;
            if (edges[e].opens)
                open.insert(edges[e].procNr);
            else
                open.erase(edges[e].procNr);
        }
        const int32_t holder = !real.empty()           ? *real.begin()
                               : !declarations.empty() ? *declarations.rbegin()
                                                       : 0;
        // A line past the last one a procedure can have is held by none: the span needs no entry.
        if (line > INT32_MAX) break;
        if (spans.empty() ? holder != 0 : spans.back().ProcNr != holder)
            spans.push_back({static_cast<int32_t>(line), holder});
    }
    return spans;
}

// The procedure holding the line by the index, 0 when none.
int32_t IndexedProcAtLine(int32_t fileNr, int32_t lineNr) {
    LineIndex& index = TheLineIndex();
    const auto& procs = Procs();
    if (index.procCount != procs.Count()) {
        index.files.clear();
        index.procCount = procs.Count();
    }
    auto found = index.files.find(fileNr);
    if (found == index.files.end())
        found = index.files.emplace(fileNr, MakeSpans(procs.ProcsOfFile(fileNr), index.steps)).first;
    const std::vector<LineSpan>& spans = found->second;
    // Binary search, counted by halving.
    for (size_t n = spans.size(); n > 0; n /= 2) ++index.steps;
    ++index.steps;
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), lineNr,
                         [](int32_t line, const LineSpan& span) { return line < span.FirstLine; });
    return after == spans.begin() ? 0 : std::prev(after)->ProcNr;
}

bool LinesIndexed() {
    LineIndex& index = TheLineIndex();
    if (index.final && index.generation != TablesGeneration()) {
        index.final = false;
        index.files.clear();
        index.procCount = -1;
    }
    return index.final;
}

}  // namespace

void ProcedureLinesFinal() {
    LineIndex& index = TheLineIndex();
    index.final = true;
    index.generation = TablesGeneration();
    index.files.clear();
    index.procCount = -1;
}

int64_t CodeAtLineSteps() {
    return TheLineIndex().steps;
}

void FindCodeAtLine(int32_t fileNr, int32_t lineNr, int32_t& kind, int32_t& number, int32_t startProcNr) {
    kind = 1;
    number = fileNr;
    if (!Files().IsValid(fileNr) || Files()[fileNr].IsBinary) return;
    const auto& procs = Procs();
    if (startProcNr <= 1 && LinesIndexed()) {
        if (const int32_t p = IndexedProcAtLine(fileNr, lineNr); p > 0) {
            kind = 3;
            number = p;
        }
    } else {
        // Only the file's own procedures: the problem list and the report ask once per problem, and a
        // walk over the whole table each time made large analyses crawl.
        const std::vector<int32_t>& ofFile = procs.ProcsOfFile(fileNr);
        int64_t& steps = TheLineIndex().steps;
        for (auto it = std::lower_bound(ofFile.begin(), ofFile.end(), std::max(startProcNr, 1));
             it != ofFile.end(); ++it) {
            ++steps;
            const int32_t p = *it;
            const ProcRecord& proc = procs[p];
            if (proc.FileNr != fileNr || lineNr < proc.FirstLine || lineNr > proc.LastLine) continue;
            kind = 3;
            number = p;
            // A declarations section spans the module's head; a procedure inside it is the better answer.
            if (!proc.IsDeclarations) return;
        }
    }
    if (kind == 3) return;
    const auto found = VBModules().ModulesOfFile.find(fileNr);
    if (found == VBModules().ModulesOfFile.end()) return;
    for (const int32_t m : found->second) {
        const VBModuleRecord& module = VBModules()[m];
        if (lineNr >= module.FirstLine && lineNr <= module.LastLine) {
            kind = 2;
            number = m;
        }
    }
}

int32_t RelativeLineNr(int32_t lineNr, int32_t viewType, int32_t number) {
    switch (viewType) {
        case 1:
            return lineNr;
        case 2:
            if (!VBModules().IsValid(number)) return 0;
            return lineNr - VBModules()[number].FirstLine + 1;
        case 3: {
            if (!Procs().IsValid(number)) return 0;
            const ProcRecord& proc = Procs()[number];
            if (Files().IsValid(proc.FileNr) && Files()[proc.FileNr].IsBinary) return 0;
            return lineNr - proc.FirstLine + 1;
        }
        default:
            return 0;
    }
}

std::u16string GetLocationText(int32_t number, int32_t viewType) {
    switch (viewType) {
        case 1: {
            if (!Files().IsValid(number)) return {};
            std::u16string text = Filename::GetName(Files()[number].Path);
            const std::u16string display = FileModule::GetDisplayName(number);
            if (!TextView::EqualsNoCase(text, display)) text += u'\t' + display;
            return text;
        }
        case 2:
            if (!VBModules().IsValid(number)) return {};
            return modVBModule::VBModuleQualifiedName(number) + u'\t' +
                   FileModule::GetDisplayName(VBModules()[number].File);
        case 3: {
            if (!Procs().IsValid(number)) return {};
            const ProcRecord& proc = Procs()[number];
            return ProcModule::GetDisplayName(number, false, false) + u'\t' +
                   modVBModule::ModuleDisplayName(proc.FileNr, proc.VBModuleNr);
        }
        default:
            return {};
    }
}

}  // namespace codrovan::DazavazMainModule
