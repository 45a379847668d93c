/*
 * Collects constants, local constants and enum members from the tables into one list, evaluates
 * them, and sorts and filters the list by one of six styles for display and reports. BuildEntries
 * reads the tables, then calls SortEntries and MarkShown; SetStyle repeats only those last two
 * steps. MarkShown compares neighbours in order_, so it depends on the sort having run for the
 * same style. Entries are numbered from 1, order_ holds these numbers, and 0 means no entry. An
 * entry's key leads back to its table record when the user asks for the declaration or the
 * references.
 */
#include "windows/code/ConstantAnalysisController.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "phase1/compcond/CompCond.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "tables/FileModule.h"
#include "tables/IdentMod.h"
#include "tables/ProcModule.h"
#include "tables/ReferencesOpener.h"
#include "tables/StructMod.h"
#include "tables/Tables.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/ParseNum.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Images.h"

namespace codrovan {

namespace {

// The digits and the minus sign are plain ASCII, so widening them one by one gives valid UTF-16.
std::u16string Number(int64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The key's letter and numbers: "I12" ('I', 12, 0), "S3E2" ('S', 3, 2); 0 for any other text.
char16_t ParseKey(std::u16string_view key, int32_t& first, int32_t& second) {
    first = second = 0;
    if (key.size() < 2) return 0;
    const char16_t letter = key.front();
    size_t at = 1;
    const auto digits = [&](int32_t& out) {
        const size_t begin = at;
        int64_t value = 0;
        // The loop stops once the value reaches INT32_MAX, so the 64-bit sum cannot overflow.
        // "I2147483648" ends at 2147483648 and is cut to 2147483647; with one more digit, that
        // digit stays unread and the key is refused.
        while (at < key.size() && key[at] >= u'0' && key[at] <= u'9' && value < INT32_MAX)
            value = value * 10 + (key[at++] - u'0');
        out = static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
        // At least one digit is required, so "S3E" fails at its second number.
        return at > begin;
    };
    if (!digits(first)) return 0;
    // The whole key must be used up: "I12x" gives 0, although first already holds 12. Callers must
    // therefore look at the returned letter before they use the numbers.
    if (letter == u'I' || letter == u'L') return at == key.size() ? letter : 0;
    if (letter != u'S' || at >= key.size() || key[at] != u'E') return 0;
    ++at;
    return digits(second) && at == key.size() ? letter : 0;
}

}  // namespace

// The position in this list is the style number, which SortEntries, MarkShown, StartsGroup and
// ListReport test by value. Changing the order here means changing them too.
const std::vector<std::u16string>& ConstantAnalysisController::StyleNames() {
    static const std::vector<std::u16string> names = {
        u"All constants and Enums",    u"Duplicate names",
        u"Duplicate values",           u"Duplicate name+value",
        u"Same name, different value", u"Same value, different name"};
    return names;
}

const std::vector<std::u16string>& ConstantAnalysisController::ColumnNames() {
    static const std::vector<std::u16string> names = {u"Constant", u"Value", u"Declaration"};
    return names;
}

void ConstantAnalysisController::BuildEntries() {
    // One pass per table to count, one to fill.
    size_t count = 0;
    // The conditions here match those of the loops that fill the list. The count only sizes the
    // reservation, so a mismatch would cost memory or a reallocation, not entries.
    for (const IdentRecord& rec : Idents()) count += rec.IsConst ? 1 : 0;
    for (const IdentRecord& rec : LocalIdents()) count += rec.IsConst && !rec.IsRemoved ? 1 : 0;
    for (const StructRecord& rec : Structs()) count += rec.Kind == StructKind::Enum ? rec.Entries.size() : 0;
    // Slot 0 is a dummy that lets entry numbers start at 1 and leaves 0 free to mean no entry.
    entries_.assign(1, ConstantEntry());
    entries_.reserve(count + 1);
    for (int32_t i = 1; i <= Idents().Count(); ++i) {
        const IdentRecord& rec = Idents()[i];
        if (!rec.IsConst) continue;
        // The number in the key is the record's index in its table, which ParseKey later recovers;
        // the letter tells which table it belongs to.
        AddEntry(rec.Name, rec.ValueText, u"I" + Number(i), IdentMod::GetFullDeclaration(rec, false, false),
                 modVBModule::ModuleDisplayName(rec.FileNr, rec.VBModuleNr),
                 static_cast<int32_t>(FileModule::GetVBVersion(rec.FileNr)), Images::GetIdentImage(rec),
                 rec.FileNr, rec.VBModuleNr, 0, 0);
    }
    for (int32_t i = 1; i <= LocalIdents().Count(); ++i) {
        const IdentRecord& rec = LocalIdents()[i];
        // The cleared end record of a removed local is no constant of the code.
        if (!rec.IsConst || rec.IsRemoved) continue;
        // The procedure number is passed as well, which makes AddEntry evaluate the value in the
        // scope of the procedure.
        AddEntry(rec.Name, rec.ValueText, u"L" + Number(i), IdentMod::GetFullDeclaration(rec, false, false),
                 ProcModule::GetDisplayName(rec.ProcNr, false, true),
                 static_cast<int32_t>(FileModule::GetVBVersion(rec.FileNr)), Images::GetIdentImage(rec),
                 rec.FileNr, rec.VBModuleNr, rec.ProcNr, 0);
    }
    for (int32_t j = 1; j <= Structs().Count(); ++j) {
        const StructRecord& rec = Structs()[j];
        if (rec.Kind != StructKind::Enum) continue;
        // Member numbers count from 1 while the vector counts from 0, hence the subtraction. The
        // second member of the third structure gets the key "S3E2".
        for (int32_t k = 1; k <= static_cast<int32_t>(rec.Entries.size()); ++k)
            AddEntry(rec.Entries[static_cast<size_t>(k) - 1].Name, StructMod::GetEnumEntryValue(j, k),
                     u"S" + Number(j) + u"E" + Number(k), StructMod::GetEntryDeclaration(j, k, true),
                     modVBModule::ModuleDisplayName(rec.FileNr, rec.VBModuleNr),
                     static_cast<int32_t>(FileModule::GetVBVersion(rec.FileNr)),
                     Images::GetEnumMemberImage(j, k), rec.FileNr, rec.VBModuleNr, 0, j);
    }
    // The order matters: MarkShown reads the order_ that SortEntries has just rebuilt.
    SortEntries();
    MarkShown();
}

// Evaluates the text of one constant and appends the entry. Text that cannot be evaluated does not
// drop the entry; its text then serves as the value.
void ConstantAnalysisController::AddEntry(std::u16string name, std::u16string valueText, std::u16string key,
                                          std::u16string declaration, std::u16string location,
                                          int32_t vbVersion, int32_t imageIndex, int32_t fileNr,
                                          int32_t vbModuleNr, int32_t procNr, int32_t structNr) {
    ConstantEntry entry;
    entry.Name = std::move(name);
    entry.ValueText = std::move(valueText);
    entry.Key = std::move(key);
    entry.Declaration = std::move(declaration);
    entry.Location = std::move(location);
    entry.ImageIndex = imageIndex;
    // The narrowest known scope wins. With file 2, module 5 and procedure 17 the result is kind 3
    // and number 17; without the procedure it is kind 2 and number 5; with the file alone it is
    // kind 1 and number 2.
    const int32_t kind = procNr != 0 ? 3 : vbModuleNr != 0 ? 2 : 1;
    const int32_t nr = procNr != 0 ? procNr : vbModuleNr != 0 ? vbModuleNr : fileNr;
    Variant value = Variant::FromError(0);
    try {
        const std::unique_ptr<IConstant> resolver = EvalWithPhase2::MakeResolver(kind, nr, structNr, false);
        value = ParseNum::EvaluateValue(entry.ValueText, vbVersion, resolver.get());
    } catch (const VBError&) {
        value = Variant::FromError(0);
    }
    // Covers both an exception and an error value returned normally. The comparison value is
    // upper-cased, so "foo + 1" and "FOO + 1" count as equal, while the display keeps the spelling
    // of the source.
    if (value.IsError()) {
        entry.Value = Variant::FromString(TextView::Upper(entry.ValueText));
        entry.DisplayValue = entry.ValueText;
    } else {
        entry.Value = value;
        entry.DisplayValue = VariantToVBLiteral(value);
        // A literal in another base shows its text and the plain decimal value; the small ones
        // read the same either way.
        if (!value.IsString()) {
            const bool hex = ParseNum::IsHexLiteral(entry.ValueText, vbVersion);
            const bool octal = !hex && ParseNum::IsOctalLiteral(entry.ValueText, vbVersion);
            if (hex || octal) {
                // Values from 0 up to the limit show only the decimal number: &HA appears as 10,
                // but &H10 as "&H10 (16)". For octal the limit is 7, so &O10 appears as "&O10
                // (8)". Negative results also show both forms.
                const Variant limit = Variant::FromLong(hex ? 10 : 7);
                bool outside = false;
                try {
                    outside =
                        VariantOps::CompareValues(value, limit, VBBuiltins::CompareMethod::Binary) > 0 ||
                        VariantOps::CompareValues(value, Variant::FromLong(0),
                                                  VBBuiltins::CompareMethod::Binary) < 0;
                } catch (const VBError&) {
                    // If the comparison fails, the display keeps the plain value set above.
                    outside = false;
                }
                if (outside) entry.DisplayValue = entry.ValueText + u" (" + VariantToVBLiteral(value) + u")";
            }
        }
    }
    entries_.push_back(std::move(entry));
}

int ConstantAnalysisController::CompareValues(int32_t a, int32_t b) const {
    const ConstantEntry& x = Entry(a);
    const ConstantEntry& y = Entry(b);
    try {
        const int c = VariantOps::CompareValues(x.Value, y.Value, VBBuiltins::CompareMethod::Binary);
        if (c != 0) return Sign(c);
    } catch (const VBError&) {
        // Values that cannot be compared: the first goes first.
        return -1;
    }
    // Equal values are ordered by their display text, so &H1F, shown as "&H1F (31)", comes before
    // 31. This only settles the order; ValuesEqual still treats the two as equal.
    return Sign(x.DisplayValue.compare(y.DisplayValue));
}

bool ConstantAnalysisController::ValuesEqual(int32_t a, int32_t b) const {
    try {
        return VariantOps::CompareValues(Entry(a).Value, Entry(b).Value, VBBuiltins::CompareMethod::Binary) ==
               0;
    } catch (const VBError&) {
        // Values that cannot be compared count as different. They form no pair in styles 2, 3 and
        // 5, but can form one in style 4 if the names match.
        return false;
    }
}

void ConstantAnalysisController::SortEntries() {
    const int32_t count = EntryCount();
    // The reverse of the filling order: it decides the order of entries equal in every key.
    order_.resize(static_cast<size_t>(count));
    // With three entries the list starts as 3, 2, 1. The stable sort keeps that order for full
    // ties, so the entry added last comes first.
    for (int32_t p = 0; p < count; ++p) order_[static_cast<size_t>(p)] = count - p;
    // Styles 2 and 5 look for equal values and need them side by side, so the value becomes the
    // first key; the other styles sort by name first.
    sortMode_ = style_ == 2 || style_ == 5 ? 1 : 0;
    // Lower-cased names are prepared once, indexed by entry number, rather than converted again in
    // each comparison. Slot 0 stays unused.
    std::vector<std::u16string> lower(static_cast<size_t>(count) + 1);
    for (int32_t i = 1; i <= count; ++i) lower[static_cast<size_t>(i)] = TextView::Lower(Entry(i).Name);
    const auto names = [&](int32_t a, int32_t b) {
        return Sign(lower[static_cast<size_t>(a)].compare(lower[static_cast<size_t>(b)]));
    };
    std::stable_sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
        int c = 0;
        if (sortMode_ == 0) {
            c = names(a, b);
            if (c == 0) c = CompareValues(a, b);
        } else {
            c = CompareValues(a, b);
            if (c == 0) c = names(a, b);
        }
        return c < 0;
    });
}

// Marks the entries to show by testing neighbours in the sorted order, so one pass is enough. The
// style decides what makes two neighbours a pair.
void ConstantAnalysisController::MarkShown() {
    const int32_t count = EntryCount();
    if (count == 0) return;
    const auto sameName = [this](int32_t a, int32_t b) {
        return TextView::EqualsNoCase(Entry(a).Name, Entry(b).Name);
    };
    // The loop below never sets the first entry to false, so its mark from an earlier style has to
    // be reset here.
    entries_[static_cast<size_t>(order_[0])].Shown = style_ == 0;
    for (int32_t p = 2; p <= count; ++p) {
        const int32_t a = order_[static_cast<size_t>(p) - 2];
        const int32_t b = order_[static_cast<size_t>(p) - 1];
        bool pair = true;
        switch (style_) {
            case 1:
                pair = sameName(a, b);
                break;
            case 2:
                pair = ValuesEqual(a, b);
                break;
            case 3:
                pair = sameName(a, b) && ValuesEqual(a, b);
                break;
            case 4:
                pair = sameName(a, b) && !ValuesEqual(a, b);
                break;
            case 5:
                pair = ValuesEqual(a, b) && !sameName(a, b);
                break;
            default:
                break;
        }
        // The later entry gets the result of this pair, while the earlier one can only be raised
        // to true and so keeps a mark from the pair before. In style 3, X=1, X=1, X=2 shows the
        // first two: the first pair marks both, and the second pair clears only the third.
        entries_[static_cast<size_t>(b)].Shown = pair;
        if (pair) entries_[static_cast<size_t>(a)].Shown = true;
    }
}

void ConstantAnalysisController::SetStyle(int32_t style) {
    // Out-of-range numbers go to the nearest style, 9 to 5 and -1 to 0, since style_ is used
    // directly as an index into StyleNames.
    style_ = std::clamp(style, 0, 5);
    SortEntries();
    MarkShown();
}

// Tells whether entry b opens a new group after entry a. An a of 0 stands for the start of the
// list, and in style 0 each entry stands alone.
bool ConstantAnalysisController::StartsGroup(int32_t a, int32_t b) const {
    if (a == 0 || style_ == 0) return true;
    const bool namesDiffer = TextView::Lower(Entry(a).Name) != TextView::Lower(Entry(b).Name);
    switch (style_) {
        case 1:
        case 4:
            // Style 4 groups by name alone: its entries differ in value, and comparing values too
            // would split the very entries it sets side by side.
            return namesDiffer;
        case 2:
        case 5:
            return !ValuesEqual(a, b);
        default:
            return namesDiffer || !ValuesEqual(a, b);
    }
}

// Returns entry numbers, not positions, in the current sort order, which StartsGroup relies on
// when it compares successive rows.
std::vector<int32_t> ConstantAnalysisController::ShownEntries() const {
    std::vector<int32_t> shown;
    for (const int32_t i : order_)
        if (Entry(i).Shown) shown.push_back(i);
    return shown;
}

bool ConstantAnalysisController::ReferencesEnabled(bool itemSelected) {
    // References need analysis phase 2, whereas the report page registered below asks only for
    // phase 1.
    return itemSelected && AnalysisState().AnalysisPhase >= 2;
}

void ConstantAnalysisController::ViewDeclaration(int32_t entry) const {
    if (entry < 1 || entry > EntryCount()) return;
    int32_t first = 0, second = 0;
    switch (ParseKey(Entry(entry).Key, first, second)) {
        case u'I':
            // The callbacks are optional; when one is not set, the request is dropped without a
            // message.
            if (IdentSelected) IdentSelected(first);
            break;
        case u'L':
            if (LocalIdentSelected) LocalIdentSelected(first);
            break;
        case u'S':
            if (EnumSelected) EnumSelected(first, second);
            break;
        default:
            break;
    }
}

void ConstantAnalysisController::ShowItemReferences(int32_t entry) const {
    if (entry < 1 || entry > EntryCount()) return;
    int32_t first = 0, second = 0;
    switch (ParseKey(Entry(entry).Key, first, second)) {
        case u'I':
            XRefModule::ShowReferences(first, 1);
            break;
        case u'L':
            XRefModule::ShowReferences(first, 2);
            break;
        case u'S':
            // An enum member is known by two numbers, but the call takes one, so the pair is first
            // turned into a single entry number.
            XRefModule::ShowReferences(StructMod::GetEntryNr(first, second), 4);
            break;
        default:
            break;
    }
}

// Writes the heading shared by both reports and leaves the report open; the caller must finish it
// with EndReport.
void ConstantAnalysisController::ReportStart() const {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(kCaption);
    StdOutModule::Bold(true);
    StdOutModule::PrintLine(StyleNames()[static_cast<size_t>(style_)]);
    StdOutModule::Bold(false);
    StdOutModule::Ruler();
}

void ConstantAnalysisController::TabularReport(const std::vector<int32_t>& rows) const {
    ReportStart();
    StdOutModule::TableStart({20, 20, 40});
    StdOutModule::TablePrint(true, ColumnNames());
    int32_t previous = 0;
    for (const int32_t entry : rows) {
        // Rows come from the caller, so invalid numbers are skipped. They do not become the
        // previous row and cannot disturb the grouping.
        if (entry < 1 || entry > EntryCount()) continue;
        // Since previous starts at 0, the first group also gets an empty row, right below the
        // column titles.
        if (style_ != 0 && StartsGroup(previous, entry)) StdOutModule::TablePrint(false, {u"", u"", u""});
        const ConstantEntry& e = Entry(entry);
        StdOutModule::TablePrint(false, {e.Name, e.DisplayValue, e.Declaration});
        previous = entry;
    }
    StdOutModule::TableEnd();
    StdOutModule::EndReport(false);
}

void ConstantAnalysisController::ListReport() const {
    ReportStart();
    int32_t previous = 0;
    for (const int32_t entry : ShownEntries()) {
        const ConstantEntry& e = Entry(entry);
        if (style_ == 0) {
            StdOutModule::PrintLine();
        } else if (StartsGroup(previous, entry)) {
            StdOutModule::PrintLine();
            // The heading is taken from the first entry of the group and shows what its members
            // share. If &H1F and 31 are grouped by value, it reads "&H1F (31)", as that entry
            // sorts first.
            if (style_ == 1 || style_ == 4)
                StdOutModule::SubHeading(e.Name);
            else if (style_ == 2 || style_ == 5)
                StdOutModule::SubHeading(e.DisplayValue);
            else
                StdOutModule::SubHeading(e.Name + u" = " + e.ValueText);
        }
        StdOutModule::PrintLine(e.Declaration);
        StdOutModule::Italics(true);
        StdOutModule::PrintLine(u" " + e.Location);
        StdOutModule::Italics(false);
        previous = entry;
    }
    StdOutModule::EndReport(false);
}

namespace ConstantAnalysisReports {
void RegisterPages() {
    ReportPages::Register({0, u"ConstantDuplicates", u"Duplicate values",
                           [] {
                               // The model is created when the page runs, not at registration, so
                               // it reads the tables as they are at that moment.
                               ConstantAnalysisController model;
                               model.BuildEntries();
                               // Must come before ShownEntries, whose order and content depend on
                               // the style; it sorts the built list again by value.
                               model.SetStyle(2);
                               model.TabularReport(model.ShownEntries());
                           },
                           [] { return AnalysisState().AnalysisPhase >= 1; }});
}
}  // namespace ConstantAnalysisReports

}  // namespace codrovan
