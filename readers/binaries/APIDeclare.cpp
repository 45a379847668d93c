#include "readers/binaries/APIDeclare.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "tables/ProcInfo.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

constexpr size_t kFields = 6;

void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// VB.NET spells the 16-bit and 32-bit integers Short and Integer where classic VB spells them
// Integer and Long.
std::u16string NetTypes(std::u16string text) {
    ReplaceAll(text, u"As Integer", u"As Short");
    ReplaceAll(text, u"As Long", u"As Integer");
    return text;
}

}  // namespace

APIDeclare::APIDeclare() : APIDeclare({BuiltInResource(1), BuiltInResource(2)}) {}

APIDeclare::APIDeclare(const std::vector<std::string_view>& resources) {
    for (const std::string_view data : resources) LoadResource(data);
}

APIDeclare& APIDeclare::Instance() {
    static APIDeclare table;
    return table;
}

void APIDeclare::LoadResource(std::string_view data) {
    const std::u16string text = CodePage::Decode(data, 0);
    size_t lines = 0;
    for (size_t at = text.find(u"\r\n"); at != std::u16string::npos; at = text.find(u"\r\n", at + 2)) ++lines;
    entries_.reserve(entries_.size() + lines + 1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        ParseLine(std::u16string_view(text).substr(start, end - start));
        start = end + 2;
    }
}

void APIDeclare::ParseLine(std::u16string_view line) {
    if (line.find(u'\t') == std::u16string_view::npos) return;
    std::vector<std::u16string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find(u'\t', start);
        fields.push_back(
            line.substr(start, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - start));
        if (tab == std::u16string_view::npos) break;
        start = tab + 1;
    }
    // A row that lacks a field cannot be read; the next line is.
    if (fields.size() < kFields) return;
    const std::u16string_view dll = fields[0], exportName = fields[1], vbName = fields[2];
    const bool isFunction = CaseFold::CompareNoCase(fields[3], u"F") == 0;
    const std::u16string_view name = vbName.empty() ? exportName : vbName;
    std::u16string statement = u"Declare " + std::u16string(isFunction ? u"Function" : u"Sub") + u" " +
                               std::u16string(name) + u" Lib \"" + std::u16string(dll) + u"\"";
    if (!exportName.empty() && !vbName.empty())
        statement += u" Alias \"" + std::u16string(exportName) + u"\"";
    statement += u" (" + std::u16string(fields[4]) + u")";
    if (isFunction) statement += u" As " + std::u16string(fields[5]);

    Entry entry;
    entry.DLL = CaseFold::LowerText(dll);
    entry.Key = CaseFold::LowerText(exportName.empty() ? vbName : exportName);
    entry.Declaration = std::move(statement);
    entry.IsFunction = isFunction;
    byKey_[entry.Key].push_back(static_cast<int32_t>(entries_.size()));
    entries_.push_back(std::move(entry));
}

int32_t APIDeclare::FindRow(int32_t procNr) const {
    if (!Procs().IsValid(procNr)) return -1;
    const ProcRecord& proc = Procs()[procNr];
    const int32_t fileNr = Files().IsValid(proc.DllFileNr()) ? proc.DllFileNr() : proc.FileNr;
    if (!Files().IsValid(fileNr)) return -1;
    const std::u16string fileName = CaseFold::LowerText(Filename::GetName(Files()[fileNr].Path));
    const std::u16string baseName = CaseFold::LowerText(Filename::GetBaseName(Files()[fileNr].Path));

    std::u16string first, second;
    if (!ProcInfo(procNr).GetDeclareAliases(first, second)) return -1;
    // An entry point given by ordinal has no row.
    if (VBBuiltins::Like(first, u"[#]#*")) return -1;
    int32_t row = -1;
    for (const std::u16string* alias : {&first, &second}) {
        if (alias->empty()) continue;
        const auto rows = byKey_.find(CaseFold::LowerText(*alias));
        if (rows == byKey_.end()) continue;
        for (const int32_t r : rows->second) {
            if (row >= 0 && r >= row) break;
            const std::u16string& dll = entries_[static_cast<size_t>(r)].DLL;
            if (dll == fileName || dll == baseName) {
                row = r;
                break;
            }
        }
    }
    return row;
}

std::u16string APIDeclare::GetDeclaration(int32_t procNr) {
    const int32_t row = FindRow(procNr);
    if (row < 0) return {};
    const std::u16string& declaration = entries_[static_cast<size_t>(row)].Declaration;
    VBVersionCode highest = VBVersionCode::None;
    for (const ProjRecord& proj : Projs()) highest = std::max(highest, proj.VBVersion);
    return IsNetVersion(highest) ? NetTypes(declaration) : declaration;
}

bool APIDeclare::IsFunction(int32_t procNr) const {
    const int32_t row = FindRow(procNr);
    return row >= 0 && entries_[static_cast<size_t>(row)].IsFunction;
}

}  // namespace codrovan
