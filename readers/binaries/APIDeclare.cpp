/*
 * Matches Declare procedures with the rows of a TAB-separated table and builds reference
 * statements from them. The constructors only queue the texts; the first lookup parses them into
 * rows_, which holds offsets, and byKey_, a sorted list of hash and row number. FindRow searches
 * that list by the alias names of a procedure and confirms a hit against the row's text and DLL;
 * GetDeclaration and IsFunction build on its answer. The rows point into the texts, which must
 * therefore live as long as the table.
 */
#include "readers/binaries/APIDeclare.h"

#include <algorithm>
#include <functional>
#include <mutex>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "tables/ProcInfo.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Must equal the size of Row::ends, which ParseLine fills up to this count.
constexpr size_t kFields = 6;

// The search resumes behind the inserted text, so a replacement is not itself replaced. The sought
// text must not be empty: it would match at every position and the loop would not end.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// VB.NET spells the 16-bit and 32-bit integers Short and Integer where classic VB spells them
// Integer and Long.
std::u16string NetTypes(std::u16string text) {
    // The order matters: with Long replaced first, a Long would become Integer and then Short.
    ReplaceAll(text, u"As Integer", u"As Short");
    ReplaceAll(text, u"As Long", u"As Integer");
    return text;
}

}  // namespace

APIDeclare::APIDeclare() : APIDeclare({BuiltInResource(1), BuiltInResource(2)}, true) {}

APIDeclare::APIDeclare(const std::vector<std::string_view>& resources) : APIDeclare(resources, false) {}

// Built-in texts are queued as views, the caller's are copied, so the caller need not keep them.
// Without the reserve a growing vector would move its strings, and the characters of a short
// string lie inside the string object itself, which would leave the queued views dangling.
APIDeclare::APIDeclare(const std::vector<std::string_view>& resources, bool builtIn) {
    // The rows point into the texts: the held ones never move.
    owned_.reserve(resources.size());
    for (const std::string_view data : resources) {
        if (builtIn) {
            pending_.push_back(data);
        } else {
            owned_.emplace_back(data);
            pending_.push_back(owned_.back());
        }
    }
}

// Const, so that const lookups can start the reading. Threads that arrive meanwhile wait in
// call_once until it is complete, and afterwards read rows_ and byKey_ without a lock.
void APIDeclare::Load() const {
    // The texts are read at the first lookup: an analysis of code that declares no DLL procedure
    // asks none, and the process is spared reading seven thousand rows. Report threads may ask
    // at once: the rows are read once for all.
    std::call_once(loaded_, [this] { const_cast<APIDeclare*>(this)->ReadPending(); });
}

void APIDeclare::ReadPending() {
    // The rows' ASCII fields, all of the built-in table's, are lowered from their bytes where the
    // code page reads ASCII bytes as themselves: seven thousand rows then cost no decoded copies.
    std::string ascii(0x80, '\0');
    for (size_t b = 0; b < ascii.size(); ++b) ascii[b] = static_cast<char>(b);
    const std::u16string decoded = CodePage::Decode(ascii, 0);
    // All 128 ASCII bytes are decoded as a probe. A single differing unit, or a different length,
    // switches the shortcut off and sends every field through the full decoding.
    asciiKept_ = decoded.size() == ascii.size() &&
                 std::equal(decoded.begin(), decoded.end(), ascii.begin(), [](char16_t unit, char byte) {
                     return unit == static_cast<unsigned char>(byte);
                 });
    for (const std::string_view data : pending_) LoadResource(data);
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::string_view>().swap(pending_);
    // Pairs sort by hash and then by row number, so rows of equal hash stand in ascending order.
    // FindRow relies on this.
    std::sort(byKey_.begin(), byKey_.end());
    std::u16string().swap(keyRoom_);
}

size_t APIDeclare::RowCount() const {
    Load();
    return rows_.size();
}

APIDeclare& APIDeclare::Instance() {
    static APIDeclare table;
    return table;
}

void APIDeclare::LoadResource(std::string_view data) {
    size_t lines = 0;
    // Counts the line breaks to reserve room in one go; the one added below is for a last line
    // without a break.
    for (size_t at = data.find("\r\n"); at != std::string_view::npos; at = data.find("\r\n", at + 2)) ++lines;
    rows_.reserve(rows_.size() + lines + 1);
    byKey_.reserve(byKey_.size() + lines + 1);
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find("\r\n", start);
        if (end == std::string_view::npos) end = data.size();
        ParseLine(data.substr(start, end - start));
        start = end + 2;
    }
}

// Stores offsets instead of copies. For "a.dll", "B", "C", "F", "x", "Long" joined by TABs the
// ends are 5, 7, 9, 11, 13 and 18, so field 1 starts at 6 and is one byte long.
void APIDeclare::ParseLine(std::string_view line) {
    if (line.find('\t') == std::string_view::npos) return;
    Row row;
    row.line = line.data();
    size_t fields = 0, start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        const size_t end = tab == std::string_view::npos ? line.size() : tab;
        // Fields beyond the sixth are not read.
        if (fields < kFields) row.ends[fields] = static_cast<uint32_t>(end);
        ++fields;
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    // A row that lacks a field cannot be read; the next line is.
    if (fields < kFields) return;
    const std::string_view kind = row.Field(3);
    row.isFunction = asciiKept_ && IsAscii(kind)
                         ? kind.size() == 1 && (kind[0] == 'F' || kind[0] == 'f')
                         : CaseFold::CompareNoCase(CodePage::Decode(kind, 0), u"F") == 0;
    // Taken before the push, so it is the index the new row will have.
    const auto nr = static_cast<int32_t>(rows_.size());
    rows_.push_back(row);
    LowerFieldInto(KeyField(row), keyRoom_);
    byKey_.emplace_back(std::hash<std::u16string_view>{}(keyRoom_), nr);
}

std::u16string APIDeclare::LowerField(std::string_view field) {
    return CaseFold::LowerText(CodePage::Decode(field, 0));
}

// Must yield the same units as LowerField: byKey_ holds hashes of this result, and FindRow
// compares LowerField's text with the key.
void APIDeclare::LowerFieldInto(std::string_view field, std::u16string& out) const {
    if (!asciiKept_ || !IsAscii(field)) {
        out = LowerField(field);
        return;
    }
    out.resize(field.size());
    for (size_t i = 0; i < field.size(); ++i) out[i] = CaseFold::Lower(static_cast<char16_t>(field[i]));
}

std::string_view APIDeclare::KeyField(const Row& row) {
    return row.Field(1).empty() ? row.Field(2) : row.Field(1);
}

// DLL "user32", export name "FooA", VB name "Foo", parameters "ByVal x As Long" and return type
// "Long" of a Function give: Declare Function Foo Lib "user32" Alias "FooA" (ByVal x As Long) As
// Long. With only one of the two names there is no Alias part. The index is not checked and must
// be below RowCount().
APIDeclare::Entry APIDeclare::RowAt(size_t r) const {
    Load();
    const Row& row = rows_[r];
    const std::u16string dll = CodePage::Decode(row.Field(0), 0),
                         exportName = CodePage::Decode(row.Field(1), 0),
                         vbName = CodePage::Decode(row.Field(2), 0);
    const std::u16string& name = vbName.empty() ? exportName : vbName;
    std::u16string statement = u"Declare " + std::u16string(row.isFunction ? u"Function" : u"Sub") + u" " +
                               name + u" Lib \"" + dll + u"\"";
    if (!exportName.empty() && !vbName.empty()) statement += u" Alias \"" + exportName + u"\"";
    statement += u" (" + CodePage::Decode(row.Field(4), 0) + u")";
    if (row.isFunction) statement += u" As " + CodePage::Decode(row.Field(5), 0);
    return {CaseFold::LowerText(dll), LowerField(KeyField(row)), std::move(statement), row.isFunction};
}

int32_t APIDeclare::FindRow(int32_t procNr) const {
    if (!Procs().IsValid(procNr)) return -1;
    Load();
    const ProcRecord& proc = Procs()[procNr];
    // The file recorded for the DLL is preferred; without a valid one, the file the procedure
    // belongs to supplies the name.
    const int32_t fileNr = Files().IsValid(proc.DllFileNr()) ? proc.DllFileNr() : proc.FileNr;
    if (!Files().IsValid(fileNr)) return -1;
    const std::u16string fileName = CaseFold::LowerText(Filename::GetName(Files()[fileNr].Path));
    const std::u16string baseName = CaseFold::LowerText(Filename::GetBaseName(Files()[fileNr].Path));

    std::u16string first, second;
    // In a Like pattern a bare # stands for a digit and [#] for the character itself, so "#12"
    // counts as an ordinal and "#ab" does not.
    if (!ProcInfo(procNr).GetDeclareAliases(first, second)) return -1;
    // An entry point given by ordinal has no row.
    if (VBBuiltins::Like(first, u"[#]#*")) return -1;
    int32_t row = -1;
    for (const std::u16string* alias : {&first, &second}) {
        if (alias->empty()) continue;
        const std::u16string key = CaseFold::LowerText(*alias);
        // The standard library hashes a string and a string_view of equal text alike, so this
        // value meets the ones ParseLine stored.
        const size_t hash = std::hash<std::u16string>{}(key);
        // Row number 0 is the lowest there is, so the search lands on the first pair of this hash.
        for (auto at = std::lower_bound(byKey_.begin(), byKey_.end(), std::pair<size_t, int32_t>(hash, 0));
             at != byKey_.end() && at->first == hash; ++at) {
            const int32_t r = at->second;
            // The lower row wins over both aliases. As rows ascend within a hash, nothing better
            // can follow once the number found earlier is reached.
            if (row >= 0 && r >= row) break;
            const Row& candidate = rows_[static_cast<size_t>(r)];
            // Different names can share a hash; only the text decides.
            if (LowerField(KeyField(candidate)) != key) continue;
            const std::u16string dll = LowerField(candidate.Field(0));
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
    const std::u16string declaration = RowAt(static_cast<size_t>(row)).Declaration;
    // The highest version among all projects sets the language: one VB.NET project is enough for
    // the .NET type names.
    VBVersionCode highest = VBVersionCode::None;
    for (const ProjRecord& proj : Projs()) highest = std::max(highest, proj.VBVersion);
    return IsNetVersion(highest) ? NetTypes(declaration) : declaration;
}

// False also when no row matches, so it does not prove that the API is a Sub.
bool APIDeclare::IsFunction(int32_t procNr) const {
    const int32_t row = FindRow(procNr);
    return row >= 0 && rows_[static_cast<size_t>(row)].isFunction;
}

}  // namespace codrovan
