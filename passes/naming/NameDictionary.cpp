// The "Dictionary" report: detailed name statistics, every name grouped by its first letter with
// its kind, scope, line and location, and the count of names per scope.
#include <algorithm>

#include "passes/naming/Naming.h"
#include "platform/CaseFold.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modVBModule.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/SortedFinder.h"
#include "vbruntime/Text.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

std::u16string Number(int64_t value) {
    // The value goes through a double, which holds whole numbers exactly up to 2^53, far beyond
    // any count of names or characters.
    return VBBuiltins::NumberText(static_cast<double>(value));
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Printable ASCII that is neither a letter, a digit, the underscore nor the blank.
bool IsAsciiPunctuation(char16_t c) {
    return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 94) || c == 96 ||
           (c >= 123 && c <= 126);
}

bool HasCase(char16_t c) {
    // A character has case when folding either way changes it. Digits, underscores and letters of
    // scripts without case fail both tests.
    return CaseFold::Lower(c) != c || CaseFold::Upper(c) != c;
}

// The group heading of a name: "Underscore", "Symbolic" or its first character in capitals.
std::u16string GroupHeading(std::u16string_view name) {
    // The first character is folded before the tests, so "item" and "Item" share the heading "I".
    // A digit is its own heading.
    const char16_t first = CaseFold::Upper(Text::AscSafe(name));
    if (first == u'_') return u"Underscore";
    if (IsAsciiPunctuation(first)) return u"Symbolic";
    return std::u16string(1, first);
}

}  // namespace

// Sorts a name into one casing class by folding each character both ways; characters without case
// count for neither side. "MAX_1" is Uppercase, "Name_1" ProperCase, "myName" CamelCase, "MyName"
// MixedCase and "12" NoCase.
Casing Naming::CasingClass(std::u16string_view name) {
    bool hasUpper = false, hasLower = false;
    for (char16_t c : name) {
        if (CaseFold::Lower(c) != c) hasUpper = true;
        if (CaseFold::Upper(c) != c) hasLower = true;
    }
    // An empty name has neither flag set and leaves here as NoCase, so the front() further down
    // always has a character to read.
    if (!hasUpper) return hasLower ? Casing::Lowercase : Casing::NoCase;
    if (!hasLower) return Casing::Uppercase;
    const char16_t first = name.front();
    // Both cases occur from here on. A first character without case fits neither ProperCase nor
    // CamelCase: "_Name" is MixedCase.
    if (!HasCase(first)) return Casing::MixedCase;
    if (CaseFold::Upper(first) != first) return Casing::CamelCase;
    // The first letter is a capital here, so one more capital anywhere makes the name MixedCase.
    for (size_t i = 1; i < name.size(); ++i)
        if (CaseFold::Lower(name[i]) != name[i]) return Casing::MixedCase;
    return Casing::ProperCase;
}

// Adds one name to the counters that WriteNameStatistics prints. Rows worked out there as a
// remainder of the entry count hold only if this runs exactly once for each entry.
void Naming::AddDetails(std::u16string_view name) {
    Details& d = *details_;
    ++d.casing[static_cast<size_t>(CasingClass(name))];
    // An empty name is counted for its casing alone. The tests below read front() and back(), and
    // all_of would take an empty name for letters only.
    if (name.empty()) return;
    // The four underscore counters exclude each other, the first match winning: "_a__b" counts as
    // double only. This lets the report subtract all four from the total to get the names without
    // underscore.
    if (name.find(u"__") != std::u16string_view::npos)
        ++d.doubleUnderscore;
    else if (name.front() == u'_')
        ++d.leadingUnderscore;
    else if (name.back() == u'_')
        ++d.trailingUnderscore;
    else if (name.find(u'_') != std::u16string_view::npos)
        ++d.insideUnderscore;
    if (std::any_of(name.begin(), name.end(), IsDigit)) {
        ++d.withDigit;
        const char16_t last = name.back();
        if (IsDigit(last)) {
            ++d.endingInDigit;
            // Only a number of one digit counts as single: "Item1" raises endingInSingle[1], while
            // "Item11" raises just withDigit and endingInDigit. The test for '2' also keeps the
            // index within the three counters.
            const bool single = name.size() < 2 || !IsDigit(name[name.size() - 2]);
            if (single && last <= u'2') ++d.endingInSingle[static_cast<size_t>(last - u'0')];
        }
    }
    if (std::all_of(name.begin(), name.end(), IsAsciiLetter)) ++d.lettersOnly;
    if (std::any_of(name.begin(), name.end(), IsAsciiPunctuation)) ++d.punctuation;
    // Control characters and 127 count as non-ASCII here, so a "pure ASCII" name consists of the
    // characters 32 to 126.
    if (std::any_of(name.begin(), name.end(), [](char16_t c) { return c < 32 || c > 126; })) ++d.nonAscii;
    for (char16_t c : name) d.characters.set(c);
}

std::u16string Naming::EntryKindName(int32_t kind) {
    static const char16_t* const kNames[] = {u"",       u"Param",  u"Const", u"Dim",    u"Sub",   u"Proper",
                                             u"Get",    u"Set",    u"Let",   u"Funct",  u"Event", u"Opertr",
                                             u"Decl F", u"Decl S", u"Ctrl",  u"Namesp", u"Enum",  u"Type",
                                             u"Alias",  u"EnumC",  u"Field", u"#Const"};
    // Module kinds are stored shifted up by kModuleKindBase so that they share one number range
    // with the other kinds. Their names are cut to six characters, the width of the Type column.
    if (kind >= kModuleKindBase) return modVBModule::VBModuleKindName(kind - kModuleKindBase).substr(0, 6);
    if (kind < 0) return {};
    // The kind is used directly as an index. A kind below kModuleKindBase must therefore be 0 to
    // 21, and a new kind needs its name at the matching place in the table.
    return kNames[kind];
}

std::u16string Naming::ScopeName(int32_t scope) {
    static const char16_t* const kScopes[] = {u"Loc", u"Pvt", u"Pro", u"Fri", u"PFr", u"Pub", u""};
    return scope >= 0 && scope <= kScopeNone ? kScopes[scope] : u"";
}

// Takes the narrowest place known: the procedure, else the owner. A positive Owner is an index
// into VBModules, a negative one a negated file number (-3 is file 3), and 0 gives an empty
// location.
std::u16string Naming::EntryLocation(const DictionaryEntry& entry) {
    if (entry.Procedure > 0) return ProcModule::GetDisplayName(entry.Procedure, true, true);
    if (entry.Owner > 0) return modVBModule::ModuleDisplayName(VBModules()[entry.Owner].File, entry.Owner);
    if (entry.Owner < 0) return modVBModule::ModuleDisplayName(-entry.Owner, 0);
    return {};
}

void Naming::ReportDictionary() {
    dictionaryMode_ = true;
    detailedStatistics_ = true;
    Collect();
    ReportSink& out = ReportSink::Current();
    out.StartReport(0, false);
    out.Title(u"Dictionary");
    // Without entries the report is its title alone. The check also guards the averages in
    // WriteNameStatistics, which divide by the number of names.
    if (entries_.Count() > 0) {
        WriteNameStatistics(out);
        out.Ruler();
        out.MainHeading(u"Dictionary");
        // Must come before WriteDictionaryTable, which walks the sorter made here and drops it at
        // its end.
        SortDictionary();
        WriteDictionaryTable(out);
    }
    out.EndReport(false);
}

void Naming::WriteNameStatistics(ReportSink& out) {
    const Details& d = *details_;
    const int32_t n = entries_.Count();
    out.MainHeading(u"Name statistics");
    out.SetColumnAlignment({0, 1});
    out.TableStart({48, 8});
    auto header = [&](std::u16string_view text) { out.TablePrint(true, {std::u16string(text)}); };
    auto row = [&](std::u16string_view text, int64_t value) {
        out.TablePrint(false, {std::u16string(text), Number(value)});
    };
    header(u"Total counts");
    row(u"Total name count", n);
    row(u"Unique name count", uniqueNames_);
    row(u"Total information (total number of characters)", totalLength_);

    // One average weighs each occurrence, the other each distinct name once. For "ab", "ab" and
    // "abcd" they are 8 / 3 = 2.7 and 6 / 2 = 3.0.
    header(u"Name length averages");
    out.TablePrint(
        false, {u"Average name length", FormatNum::FormatFixed(static_cast<double>(totalLength_) / n, 1)});
    int64_t uniqueLength = 0;
    for (const std::u16string& name : unique_.GetUnsortedList())
        uniqueLength += static_cast<int64_t>(name.size());
    out.TablePrint(false, {u"Average unique name length",
                           FormatNum::FormatFixed(static_cast<double>(uniqueLength) / uniqueNames_, 1)});

    header(u"Name length");
    WriteLengthDistribution(out);
    row(u"Total names", n);

    header(u"Casing");
    const auto casing = [&](Casing c) { return d.casing[static_cast<size_t>(c)]; };
    row(u"UPPERCASE names", casing(Casing::Uppercase));
    row(u"lowercase names", casing(Casing::Lowercase));
    row(u"ProperCase names", casing(Casing::ProperCase));
    row(u"camelCase names", casing(Casing::CamelCase));
    row(u"MIXedcaSE names", casing(Casing::MixedCase));
    // What the five cased classes leave over, so the rows add up to the total below. The row
    // appears only when there are such names.
    const int32_t noCase = n - casing(Casing::Uppercase) - casing(Casing::Lowercase) -
                           casing(Casing::ProperCase) - casing(Casing::CamelCase) - casing(Casing::MixedCase);
    if (noCase > 0) row(u"Names with no case", noCase);
    row(u"Total names", n);

    header(u"Underscore use");
    row(u"Double__Underscore", d.doubleUnderscore);
    row(u"_Prefix", d.leadingUnderscore);
    row(u"Suffix_", d.trailingUnderscore);
    row(u"In_The_Middle", d.insideUnderscore);
    row(u"No underscore",
        n - d.doubleUnderscore - d.leadingUnderscore - d.trailingUnderscore - d.insideUnderscore);
    row(u"Total names", n);

    header(u"Numbers in names");
    row(u"Names ending with number0", d.endingInSingle[0]);
    row(u"Names ending with number1", d.endingInSingle[1]);
    row(u"Names ending with number2", d.endingInSingle[2]);
    // Holds the names ending in a single 3 to 9 and those ending in two or more digits: "Item10"
    // belongs here, not under number0.
    row(u"Names ending with other number",
        d.endingInDigit - d.endingInSingle[0] - d.endingInSingle[1] - d.endingInSingle[2]);
    row(u"Total names ending with number", d.endingInDigit);
    // Names with a digit somewhere but not at the end, which includes a name that starts with one.
    row(u"Names with number in the middle", d.withDigit - d.endingInDigit);
    row(u"Total names with numbers", d.withDigit);

    header(u"Numbers, letters and punctuation");
    row(u"Names with letters [A-Z] only", d.lettersOnly);
    row(u"Names with numbers [0-9]", d.withDigit);
    row(u"Names with ASCII punctuation (not underscore)", d.punctuation);

    header(u"ASCII");
    row(u"Pure ASCII names", n - d.nonAscii);
    row(u"Names with non-ASCII characters", d.nonAscii);
    row(u"Total names", n);
    out.TableEnd();

    out.PrintLine(u"");
    out.SubHeading(u"Characters used in names");
    Report::ReportCharacterUse(out, d.characters);
    out.PrintLine(u"");
}

void Naming::SortDictionary() {
    const int32_t count = entries_.Count();
    // Entries are numbered from 1, so slot 0 stays unused. Each name is folded once here instead
    // of at every comparison.
    lowerNames_.assign(static_cast<size_t>(count) + 1, {});
    for (int32_t i = 1; i <= count; ++i)
        lowerNames_[static_cast<size_t>(i)] = CaseFold::LowerText(entries_.Item(i));
    // Has to have its full size before the sort: the comparison fills the slots on demand and
    // holds references into them, which a resize would invalidate.
    locations_.assign(static_cast<size_t>(count) + 1, std::nullopt);
    dictionarySort_ = std::make_unique<SortedFinder>(
        [this](int32_t index1, int32_t index2) { return DictionarySort_Compare(index1, index2); });
    dictionarySort_->Sort(1, count);
}

// Orders by name without case, then with case, then by location and line. "Name" and "name" thus
// stand side by side, "Name" first because 'N' has the lower code.
int Naming::DictionarySort_Compare(int32_t index1, int32_t index2) {
    const auto sign = [](int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; };
    if (int r = lowerNames_[static_cast<size_t>(index1)].compare(lowerNames_[static_cast<size_t>(index2)]))
        return sign(r);
    if (int r = entries_.Item(index1).compare(entries_.Item(index2))) return sign(r);
    // Namesakes: the location decides, made only for them and kept.
    auto location = [&](int32_t index) -> const std::u16string& {
        auto& cached = locations_[static_cast<size_t>(index)];
        if (!cached) cached = EntryLocation(entries_.Data(index));
        return *cached;
    };
    if (int r = location(index1).compare(location(index2))) return sign(r);
    const int32_t line1 = entries_.Data(index1).Line, line2 = entries_.Data(index2).Line;
    // Compared rather than subtracted, so no difference can overflow. Only entries alike in name,
    // location and line come out equal.
    return line1 < line2 ? -1 : line1 > line2 ? 1 : 0;
}

void Naming::WriteDictionaryTable(ReportSink& out) {
    int32_t longestLine = 0;
    for (int32_t i = 1; i <= entries_.Count(); ++i)
        longestLine = std::max(longestLine, entries_.Data(i).Line);
    // At least 4, the width of the heading "Line". Extra digits are taken from the name column: a
    // longest line of 123456 gives 6 and 31, and the widths still add up to 80.
    const int32_t lineWidth = std::max<int32_t>(4, static_cast<int32_t>(Number(longestLine).size()));
    const std::vector<int32_t> widths{37 - lineWidth, 6, 3, lineWidth, 34};
    const std::vector<int32_t> alignment{0, 0, 0, 1, 0};
    out.SetColumnAlignment(alignment);
    out.TableStart(widths);
    out.TablePrint(true, {u"Name", u"Type", u"Scope", u"Line", u"Location"});

    std::array<int32_t, 6> scopeCounts{};
    std::u16string previousHeading;
    bool first = true;
    int32_t rowCounter = 0;
    for (int32_t position = 1; position <= dictionarySort_->Count(); ++position) {
        const int32_t index = dictionarySort_->GetIndex(position);
        const std::u16string& name = entries_.Item(index);
        const DictionaryEntry& entry = entries_.Data(index);
        const std::u16string heading = GroupHeading(name);
        // A group is a run of neighbours in the sorted order with the same heading. Each new one
        // closes the open table, at first the one with only the column headings, and starts its
        // own.
        if (first || CaseFold::CompareNoCase(heading, previousHeading) != 0) {
            out.TableEnd();
            out.MainHeading(heading);
            out.SetColumnAlignment(alignment);
            out.TableStart(widths);
            rowCounter = 1;
            first = false;
        } else if (rowCounter == 10) {
            // Blocks of ten rows, an empty row between them.
            out.TablePrint(false, {u""});
            rowCounter = 1;
        } else {
            ++rowCounter;
        }
        previousHeading = heading;
        // The sort made locations only for entries whose names are identical; for the others the
        // location is made now and not kept.
        const std::u16string location = locations_[static_cast<size_t>(index)]
                                            ? *locations_[static_cast<size_t>(index)]
                                            : EntryLocation(entry);
        // The third section of the format is the one for zero: an entry without a line number
        // shows "-".
        out.TablePrint(false, {name, EntryKindName(entry.Kind), ScopeName(entry.Scope),
                               VBBuiltins::Format(entry.Line, u"#;;-;"), location});
        // Entries whose scope lies outside 0 to 5 are listed in the table but counted in no row of
        // the scope table.
        if (entry.Scope >= 0 && entry.Scope <= 5) ++scopeCounts[static_cast<size_t>(entry.Scope)];
    }
    out.TableEnd();
    dictionarySort_.reset();
    lowerNames_.clear();
    locations_.clear();

    out.PrintLine(u"");
    out.Ruler();
    out.MainHeading(u"Scopes");
    out.SetColumnAlignment({0, 0, 1});
    out.TableStart({3, 44, 8});
    auto scopeRow = [&](std::u16string_view code, std::u16string_view text, ScopeLevel scope) {
        out.TablePrint(false, {std::u16string(code), std::u16string(text),
                               Number(scopeCounts[static_cast<size_t>(scope)])});
    };
    scopeRow(u"Pub", u"Public", ScopeLevel::Public);
    scopeRow(u"Fri", u"Friend", ScopeLevel::Friend);
    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    // Classic VB has no Protected scopes, so their two rows appear only when some project has a
    // version above VBA7.
    if (DazavazMainModule::GetMaxVBVersion(versions) > static_cast<int32_t>(VBVersionCode::VBA7)) {
        scopeRow(u"PFr", u"Protected Friend", ScopeLevel::ProtectedFriend);
        scopeRow(u"Pro", u"Protected", ScopeLevel::Protected);
    }
    scopeRow(u"Pvt", u"Private", ScopeLevel::Private);
    // ScopeLevel::None is the level of names local to a procedure, listed as "Loc" above, and not
    // a missing scope.
    scopeRow(u"Loc", u"Local, available inside procedure only", ScopeLevel::None);
    out.TableEnd();
}

}  // namespace codrovan
