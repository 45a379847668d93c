/*
 * Reads and compares type library versions and ties COM identifiers to entries of the module
 * table. Version texts are parsed as hexadecimal pairs, and comparison works on the parsed
 * numbers, not on the text. The lookups walk the shared module and project tables without changing
 * them, and 0 stands for nothing found. Their results differ in kind: the library class lookup
 * returns the module's LogModule, while ProgID resolution returns its index in the module table.
 */
#include "phase2/semantics/COMSupport.h"

#include <optional>

#include "platform/LocaleNames.h"
#include "tables/FileModule.h"
#include "tables/LogModInfo.h"
#include "tables/Tables.h"
#include "vbruntime/Registry.h"
#include "vbruntime/TextView.h"

namespace codrovan::COMSupport {
namespace {

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// One or two hexadecimal digits.
std::optional<int16_t> HexPart(std::u16string_view part) {
    // Two digits at most keep the value within 0 to 255, so the int16_t cannot overflow.
    if (part.empty() || part.size() > 2) return std::nullopt;
    int16_t value = 0;
    for (const char16_t c : part) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = static_cast<int16_t>(value * 16 + digit);
    }
    return value;
}

char16_t HexChar(int value) {
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + value - 10);
}

std::u16string Hex(int16_t value) {
    // Unsigned, so that the remainder is never negative: -1 gives "FFFF".
    auto v = static_cast<uint16_t>(value);
    std::u16string text;
    // The body runs once even for 0, which gives "0" and not an empty text. 26 puts down "A"
    // first, then "1" before it: "1A".
    do {
        text.insert(text.begin(), HexChar(v % 16));
        v /= 16;
    } while (v != 0);
    return text;
}

// The integer part of a version text such as "6.0".
int32_t IntegerPart(std::u16string_view text) {
    int32_t value = 0;
    for (const char16_t c : text) {
        // The bound is tested before the digit is added, so the value stays at 1000009 or less and
        // cannot overflow. "6.0" stops at the dot with 6.
        if (c < u'0' || c > u'9' || value > 100000) break;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool InProject(int32_t fileNr, int32_t projNr) {
    return FileModule::IsInDazavaz(fileNr, projNr);
}

}  // namespace

// Both parts are set or neither: a missing dot, an empty or overlong part or a second dot leaves
// 0.0. "1.10" gives 1 and 16.
void ParseTypeLibVersion(std::u16string_view text, int16_t& major, int16_t& minor) {
    major = 0;
    minor = 0;
    const size_t dot = text.find(u'.');
    if (dot == std::u16string_view::npos) return;
    const auto high = HexPart(text.substr(0, dot));
    const auto low = HexPart(text.substr(dot + 1));
    if (!high || !low) return;
    major = *high;
    minor = *low;
}

// "1.A" comes before "1.10", since 10 < 16. A text that cannot be parsed ranks equal to "0.0".
int32_t CompareTypeLibVersions(std::u16string_view a, std::u16string_view b) {
    int16_t majorA, minorA, majorB, minorB;
    ParseTypeLibVersion(a, majorA, minorA);
    ParseTypeLibVersion(b, majorB, minorB);
    if (majorA != majorB) return majorA < majorB ? -1 : 1;
    if (minorA != minorB) return minorA < minorB ? -1 : 1;
    return 0;
}

// ParseTypeLibVersion reads the result back only when both parts lie within 0 to 255, as it takes
// two digits at most.
std::u16string FormatTypeLibVersion(int16_t major, int16_t minor) {
    return Hex(major) + u"." + Hex(minor);
}

std::u16string GetLocaleName(int32_t lcid) {
    if (lcid == 0) return u"Neutral";
    return LocaleNames::LanguageName(static_cast<uint32_t>(lcid));
}

int32_t FindLibraryClassModule(int32_t projNr, std::u16string_view libId, std::u16string_view className) {
    const std::u16string upperLibId = TextView::UpperAscii(libId);
    // Asked for every designer module of every file: the members of one library stand together,
    // so the verdict on a parent is kept while the walk stays among its members, and the name is
    // compared only for members of the library sought.
    const VBModuleTable& modules = VBModules();
    const int32_t count = modules.Count();
    int32_t parent = 0;
    bool parentFits = false;
    for (int32_t m = 1; m <= count; ++m) {
        const VBModuleRecord& module = modules[m];
        // Modules with parent 0 ahead of the first change of parent need no check, as the starting
        // verdict is already false.
        if (module.Parent != parent) {
            parent = module.Parent;
            parentFits = false;
            if (modules.IsValid(parent)) {
                const VBModuleRecord& library = modules[parent];
                // Only the sought id was put in upper case, so this match relies on the library's
                // Guid being stored that way.
                parentFits = library.Kind == ModuleKind::COMTypeLibrary && library.Guid == upperLibId &&
                             InProject(library.File, projNr);
            }
        }
        if (parentFits && TextView::EqualsNoCase(module.Name, className)) return module.LogModule;
    }
    return 0;
}

int32_t GetVBRuntimeLibVersion(int32_t vbModuleNr) {
    if (!VBModules().IsValid(vbModuleNr)) return 0;
    // Parents always have smaller numbers, so the walk ends.
    while (VBModules()[vbModuleNr].Parent >= 1 && VBModules()[vbModuleNr].Parent < vbModuleNr)
        vbModuleNr = VBModules()[vbModuleNr].Parent;
    const VBModuleRecord& library = VBModules()[vbModuleNr];
    // These two libraries tell the version in their own LibVersion, read as decimal; the two below
    // stand for a fixed one.
    if (library.Guid == u"{000204EF-0000-0000-C000-000000000046}" ||
        library.Guid == u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5}")
        return IntegerPart(library.LibVersion);
    if (library.Guid == u"{97177EBC-0C54-11D0-B407-00AA00C14969}") return 5;
    if (library.Guid == u"{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}") return 6;
    return 0;
}

int32_t ResolveProgID(std::u16string_view progId) {
    if (progId.empty()) return 0;
    const size_t dot = progId.find(u'.');
    // Only a name with exactly one dot and text on both sides is sought among the projects;
    // "A.B.1" goes straight to the registry.
    if (dot != std::u16string_view::npos && dot > 0 && dot + 1 < progId.size() &&
        progId.find(u'.', dot + 1) == std::u16string_view::npos) {
        const std::u16string_view projectName = progId.substr(0, dot);
        const std::u16string_view className = progId.substr(dot + 1);
        for (int32_t m = 1; m <= VBModules().Count(); ++m) {
            const VBModuleRecord& module = VBModules()[m];
            if (!TextView::EqualsNoCase(module.Name, className)) continue;
            for (int32_t p = 1; p <= Projs().Count(); ++p) {
                const ProjRecord& proj = Projs()[p];
                if (!TextView::EqualsNoCase(proj.Name, projectName) || !InProject(module.File, p)) continue;
                const auto version = static_cast<int32_t>(proj.VBVersion);
                // The test depends on the project's version: 4 to 7 needs the module exposed in
                // that project, 8 and up needs ComClass. A match that fails it lets the search go
                // on.
                if (version >= 4 && version <= 7 && LogModInfo(module.LogModule).IsExposedInDazavaz(p))
                    return m;
                if (version >= 8 && module.ComClass) return m;
            }
        }
    }
    const std::u16string clsid =
        Registry::GetKeyDefaultValue(std::u16string(progId) + u"\\CLSID", RootKey::HKEY_CLASSES_ROOT);
    // Without this return, an empty CLSID would equal the Guid of any module that has none.
    if (clsid.empty()) return 0;
    const std::u16string upper = TextView::UpperAscii(clsid);
    for (int32_t m = 1; m <= VBModules().Count(); ++m)
        if (TextView::UpperAscii(VBModules()[m].Guid) == upper) return m;
    return 0;
}

}  // namespace codrovan::COMSupport
