// Rules about user-defined types, Structures, Enums and their fields and members: one walk over
// the Struct table.
#include <string>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/CheckSupport.h"
#include "tables/StructMod.h"
#include "tables/Types.h"
#include "tables/language/ArrayTypes.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"

namespace codrovan::CheckPasses {

namespace {

// Ties one Struct record to the problem table, so the checks below need to name only a rule. A
// call reports against the structure itself, Entry against one of its entries. The record is held
// by reference, so a StructSite must not outlive its place in the table; CheckStruct makes one per
// structure on the stack.
struct StructSite {
    int32_t structNr;
    const StructRecord& rec;
    int32_t procNr;
    void operator()(int32_t kind, int32_t value = 0, std::u16string_view text = {}) const {
        AddProblemAt(kind, Site(), value, text);
    }
    void Entry(int32_t entryIndex, int32_t kind, int32_t value = 0, std::u16string_view text = {}) const {
        AddProblemAt(kind, EntrySite(entryIndex), value, text);
    }
    ProblemSite Site() const {
        return {rec.FileNr, procNr, rec.DeclarationLine, structNr, ProblemRefType::Struct, rec.VBModuleNr};
    }
    // entryIndex counts from 1 while Entries counts from 0: entry 1 takes its line from
    // Entries[0]. Nothing is tested here, and an index of 0 would wrap to a huge subscript, so
    // callers keep to 1 up to the number of entries.
    ProblemSite EntrySite(int32_t entryIndex) const {
        return {rec.FileNr,
                procNr,
                rec.Entries[static_cast<size_t>(entryIndex) - 1].LineNr,
                StructMod::GetEntryNr(structNr, entryIndex),
                ProblemRefType::StructEntry,
                rec.VBModuleNr};
    }
};

// Called for dead fields only. States 26 to 41 share the report at the end: state 26 gives value 2
// and the bare counts, state 27 the same rule with value 0 and "Exposed; " before the counts.
void CheckTypeFieldLiveness(const StructSite& add, int32_t index, const StructEntry& entry) {
    const int32_t state = entry.LivenessState;
    const bool exposed = state % 2 == 1;  // the odd states of 27 to 41 are the exposed forms
    const int32_t value = exposed ? 0 : 2;
    std::u16string text = exposed ? u"Exposed; " : u"";
    text += DazavazMainModule::ReadWriteCountText(entry.ReadCount, entry.WriteCount);
    int32_t kind = 0;
    switch (state) {
        case 14:
            // 14 is exposed although it is even, so the value and text worked out above do not fit
            // it; it passes its own and returns.
            add.Entry(index, Rules::DeadTypeField, 0, u"Exposed");
            return;
        case 26:
        case 27:
            kind = Rules::TypeFieldWrittenNotRead;
            break;
        case 28:
        case 29:
            kind = Rules::TypeFieldReadNotWritten;
            break;
        case 30:
        case 31:
            kind = Rules::TypeFieldReadNotWritten;
            // The reason goes in front of what is already built, so state 31 reads as this reason,
            // then "Exposed; ", then the counts.
            text = u"No real value given, cleared/allocated only; " + text;
            break;
        case 32:
        case 33:
            kind = Rules::TypeFieldUsersDead;
            break;
        case 34:
        case 35:
            kind = Rules::TypeFieldReadersDead;
            break;
        case 36:
        case 37:
            kind = Rules::TypeFieldWritersDead;
            break;
        case 38:
        case 39:
            kind = Rules::TypeFieldNotWrittenReadersDead;
            break;
        case 40:
        case 41:
            kind = Rules::TypeFieldNotReadWritersDead;
            break;
        default:
            add.Entry(index, Rules::DeadTypeField, 2);
            return;
    }
    add.Entry(index, kind, value, text);
}

// Fields are split by reads and writes, members are not: only exposure (14, 33) and dead users
// (32, 33) are told apart, and the remaining dead states become a plain dead constant.
void CheckEnumMemberLiveness(const StructSite& add, int32_t index, const StructEntry& entry) {
    switch (entry.LivenessState) {
        case 14:
            add.Entry(index, Rules::DeadEnumConstant, 0, u"Exposed");
            break;
        case 32:
            add.Entry(index, Rules::EnumConstantUsersDead, 2);
            break;
        case 33:
            add.Entry(index, Rules::EnumConstantUsersDead, 0, u"Exposed");
            break;
        default:
            add.Entry(index, Rules::DeadEnumConstant, 2);
            break;
    }
}

// Reports the type itself when it is dead and then leaves its entries alone, so one unused type
// does not bring a further problem for each field. Entries are looked at only in a type that is
// not dead.
void CheckLiveness(const StructSite& add) {
    const StructRecord& rec = add.rec;
    const bool isEnum = rec.Kind == StructKind::Enum;
    const int32_t state = rec.LivenessState;
    if (DeadCode::IsDead(state, true)) {
        const bool usersDead = state == 32 || state == 33;
        const bool exposed = state == 14 || state == 33;
        if (!isEnum && !usersDead) {
            if (exposed)
                RaiseDeadStructure(add.Site(), 0, u"Exposed");
            else
                RaiseDeadStructure(add.Site(), 2);
            return;
        }
        // A non-enum gets this far only with dead users, so it needs no second test. An enum in
        // state 33 gives EnumUsersDead with value 0, one in state 14 DeadEnum with value 0, and
        // one in state 32 EnumUsersDead with value 2.
        const int32_t kind = !isEnum     ? Rules::TypeUsersDead
                             : usersDead ? Rules::EnumUsersDead
                                         : Rules::DeadEnum;
        if (exposed)
            add(kind, 0, u"Exposed");
        else
            add(kind, 2);
        return;
    }
    if (rec.Kind != StructKind::Type && !isEnum) return;
    for (int32_t i = 1; i <= static_cast<int32_t>(rec.Entries.size()); ++i) {
        const StructEntry& entry = rec.Entries[static_cast<size_t>(i) - 1];
        if (!DeadCode::IsDead(entry.LivenessState, true)) continue;
        if (isEnum)
            CheckEnumMemberLiveness(add, i, entry);
        else
            CheckTypeFieldLiveness(add, i, entry);
    }
}

void CheckStruct(int32_t structNr) {
    const StructRecord& rec = Structs()[structNr];
    // IsValid stands first because the second half indexes Files(), as do the lines below.
    if (!Files().IsValid(rec.FileNr) || !Files()[rec.FileNr].CodeParsed) return;
    const StructSite add{structNr, rec, Files()[rec.FileNr].FirstProcNr};
    CheckLiveness(add);
    RaiseShortName(add.Site(), rec.Name);
    const bool inInterface =
        VBModules().IsValid(rec.VBModuleNr) && VBModules()[rec.VBModuleNr].Kind == ModuleKind::Interface;
    const bool hasScopeKeyword = rec.DeclaredScope != ScopeLevel::None;
    if (static_cast<int32_t>(Files()[rec.FileNr].VBVersion) > 3 && !hasScopeKeyword && !inInterface)
        RaiseScopeDeclarationMissing(add.Site(), rec.Scope);
    const auto entryCount = static_cast<int32_t>(rec.Entries.size());
    if (rec.Kind == StructKind::Enum) {
        if (StructMod::HasImplicitValues(structNr)) add(Rules::EnumImplicitValues);
        const int32_t flags = StructMod::CheckEnumValues(structNr);
        if (flags & 1) add(Rules::EnumZeroMissing);
        // The flags are separate bits, so 3 raises both rules. Bit 2 only says that duplicates
        // exist; the mark on each entry says which ones to report.
        if (flags & 2)
            for (int32_t i = 1; i <= entryCount; ++i)
                if (rec.Entries[static_cast<size_t>(i) - 1].DuplicateValue)
                    add.Entry(i, Rules::EnumDuplicateValue, 0,
                              StructMod::GetEntryDeclaration(structNr, i, false));
        if (TextView::StartsWithNoCase(rec.Name, u"_")) add(Rules::UnderscoreName);
        for (int32_t i = 1; i <= entryCount; ++i) {
            const StructEntry& entry = rec.Entries[static_cast<size_t>(i) - 1];
            if (TextView::StartsWithNoCase(entry.Name, u"_")) add.Entry(i, Rules::UnderscoreName);
            RaiseShortName(add.EntrySite(i), entry.Name);
        }
    } else if (rec.Kind == StructKind::Type) {
        for (int32_t i = 1; i <= entryCount; ++i) {
            const StructEntry& entry = rec.Entries[static_cast<size_t>(i) - 1];
            if (!entry.Bounds.empty() && ArrayTypes::HasBounds(entry.Bounds))
                add.Entry(i, Rules::InitializedArrayInType);
            // A prefix test, since the length follows the star: "String * 20" matches. Currency
            // has to be the whole type text.
            if (TextView::StartsWithNoCase(entry.Text, u"string *"))
                RaiseTypeUnsupportedByVBNet(add.EntrySite(i), UnsupportedType::FixedLengthString);
            else if (TextView::EqualsNoCase(entry.Text, u"currency"))
                RaiseTypeUnsupportedByVBNet(add.EntrySite(i), UnsupportedType::Currency);
            RaiseShortName(add.EntrySite(i), entry.Name);
        }
    }
}

}  // namespace

void CheckStructs() {
    for (int32_t nr = 1; nr <= Structs().Count(); ++nr) CheckStruct(nr);
}

// Also used by CheckUnsupportedType for variables and locals, so both give the same wording. Any
// type but Currency gets the fixed-length text.
void RaiseTypeUnsupportedByVBNet(const ProblemSite& at, UnsupportedType type) {
    AddProblemAt(Rules::TypeUnsupportedByVBNet, at, 0,
                 type == UnsupportedType::Currency ? u"Currency. VB.NET converts to Decimal."
                                                   : u"Fixed-length string");
}

}  // namespace codrovan::CheckPasses
