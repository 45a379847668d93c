#include "passes/findings/APIHandles.h"

#include <array>
#include <string_view>
#include <unordered_map>

#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"

namespace codrovan::APIHandles {

using namespace TextView;

namespace {

// The entries that hand out a handle come first in the table and are written with the bare kind.
constexpr int32_t kReturningEntries = 20;

// The lines of the built-in text that start with `tag` and a tab, split at the tabs after it.
template <class Visit>
void ForEachRow(std::string_view tag, Visit visit) {
    std::string_view text = Resource();
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() <= tag.size() || line.substr(0, tag.size()) != tag || line[tag.size()] != '\t')
            continue;
        std::vector<std::string_view> fields;
        std::string_view rest = line.substr(tag.size() + 1);
        for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest = rest.substr(tab + 1))
            fields.push_back(rest.substr(0, tab));
        fields.push_back(rest);
        visit(fields);
    }
}

int32_t ParseNumber(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    int32_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : 99;
        if (digit >= base) return 0;
        value = value * base + digit;
    }
    return value;
}

const std::array<std::u16string, kAnyKind + 1>& KindNames() {
    static const std::array<std::u16string, kAnyKind + 1> names = [] {
        std::array<std::u16string, kAnyKind + 1> result;
        ForEachRow("kind", [&](const std::vector<std::string_view>& fields) {
            if (fields.size() < 2) return;
            const int32_t kind = ParseNumber(fields[0]);
            if (kind >= 0 && kind <= kAnyKind) result[static_cast<size_t>(kind)] = FromUtf8(fields[1]);
        });
        return result;
    }();
    return names;
}

bool IsIdentTarget(const XRefRecord& ref) {
    const auto target = static_cast<TargetKind>(ref.TargetKind);
    return (target == TargetKind::Ident && Idents().IsValid(ref.TargetNr)) ||
           (target == TargetKind::LocalIdent && LocalIdents().IsValid(ref.TargetNr));
}

IdentRecord& TargetIdent(const XRefRecord& ref) {
    return static_cast<TargetKind>(ref.TargetKind) == TargetKind::Ident ? Idents()[ref.TargetNr]
                                                                        : LocalIdents()[ref.TargetNr];
}

// (library, function) as one key: the library's base name and the function, both in lower case.
std::u16string Key(std::u16string_view library, std::u16string_view function) {
    std::u16string key(library);
    key += u'\0';
    key += function;
    return key;
}

}  // namespace

std::vector<HandleEntry> BuildHandleTable() {
    std::vector<HandleEntry> table;
    ForEachRow("entry", [&](const std::vector<std::string_view>& fields) {
        if (fields.size() < 3) return;
        HandleEntry entry;
        entry.Code = ParseNumber(fields[0]);
        entry.Library = Lower(FromUtf8(fields[1]));
        std::string_view names = fields[2];
        while (!names.empty()) {
            size_t comma = names.find(',');
            std::string_view name = names.substr(0, comma);
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
            std::u16string function = Lower(Trim(FromUtf8(name)));
            if (!function.empty()) entry.Functions.push_back(std::move(function));
        }
        table.push_back(std::move(entry));
    });
    // The returning entries are written with the bare kind; one pass marks them, before the
    // releasing entries, which carry their bits from the start.
    for (size_t i = 0; i < table.size() && i < static_cast<size_t>(kReturningEntries); ++i)
        table[i].Code |= kReturnsHandle;
    return table;
}

std::u16string KindName(int32_t kind) {
    if (kind < 0 || kind > kAnyKind) return {};
    return KindNames()[static_cast<size_t>(kind)];
}

void SetProcFunctionality() {
    // One look-up by (library, function); the first entry of the table that names a pair wins.
    std::unordered_map<std::u16string, int32_t> codes;
    for (const HandleEntry& entry : BuildHandleTable())
        for (const std::u16string& function : entry.Functions)
            codes.emplace(Key(entry.Library, function), entry.Code);

    ProcTable& procs = Procs();
    for (int32_t procNr = 1; procNr <= procs.Count(); ++procNr) {
        ProcRecord& proc = procs[procNr];
        if (!proc.IsDeclare && !proc.IsDllImport) continue;
        if (!Files().IsValid(proc.DllFileNr())) continue;
        // Lib "USER32.DLL", "User32" and "user32" name one library: Windows ignores the case and
        // adds the extension.
        const std::u16string library = Lower(Filename::GetBaseName(Files()[proc.DllFileNr()].Path));
        if (library.empty()) continue;
        const std::u16string function = Lower(proc.Alias().empty() ? proc.Name : proc.Alias());
        auto found = codes.find(Key(library, function));
        if (found != codes.end()) proc.HandleKind = found->second;
    }
}

bool ReleaseFitsHandle(int32_t releaseKind, int32_t handleKind) {
    if (releaseKind == kAnyKind) return true;
    switch (handleKind) {
        case 1:   // Bitmap
        case 2:   // Brush
        case 6:   // Font
        case 15:  // Pen
        case 16:  // Region
        case 17:  // Palette
            return releaseKind == 21;
        case 3:
        case 4:
        case 5:
        case 7:
            return releaseKind == handleKind;
        case 8:  // an image is a cursor, an icon or a bitmap
            return releaseKind == 3 || releaseKind == 7 || releaseKind == 21;
        case 9:  // closing a metafile DC
            return releaseKind == 10;
        case 10:
        case 11:
            return releaseKind == 11;
        case 12:
            return releaseKind == 13;
        case 13:
        case 14:
            return releaseKind == 14;
        case 18:
        case 19:
        case 20:
            return releaseKind == handleKind;
        default:  // unknown, mixed kinds, a GDI object or "any" as the handle held
            return false;
    }
}

void MatchHandleReleases() {
    XRefTable& refs = XRefs();
    refs.ForEach([&](int32_t, const XRefRecord& ref) {
        if (static_cast<ReferenceKind>(ref.Kind) != ReferenceKind::WriteHandle || !IsIdentTarget(ref)) return;
        IdentRecord& ident = TargetIdent(ref);
        if (ident.HandleKind == 0)
            ident.HandleKind = ref.ExtraNr;
        else if (ident.HandleKind != ref.ExtraNr)
            ident.HandleKind = kMixedKinds;
    });
    refs.ForEach([&](int32_t, XRefRecord& ref) {
        if (static_cast<ReferenceKind>(ref.Kind) != ReferenceKind::Release || !IsIdentTarget(ref)) return;
        if (ReleaseFitsHandle(ref.ExtraNr, TargetIdent(ref).HandleKind)) return;
        ref.Kind = static_cast<int32_t>(ReferenceKind::Read);
        ref.ExtraNr = 0;
    });
}

std::u16string GetProcFunctionalityText(int32_t procNr) {
    if (!Procs().IsValid(procNr)) return {};
    const int32_t code = Procs()[procNr].HandleKind;
    if (code == 0) return {};
    const std::u16string kind = KindName(code & 0xFF);
    const bool returns = (code & kReturnsHandle) != 0, releases = (code & kReleasesHandle) != 0;
    if (returns && releases) return u"Release and return " + kind + u" handle";
    if (returns) return u"Return " + kind + u" handle";
    if (releases) return u"Release " + kind + u" handle";
    return {};
}

}  // namespace codrovan::APIHandles
