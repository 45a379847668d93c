#pragma once
// One naming standard in memory: the records that give the prefixes and suffixes of the scope and
// type parts of names, the switches, and the names to ignore. It answers whether a name follows
// the standard and, when it does not, writes the valid forms of the name. Standards are stored in
// the settings and in ".std" files (StandardsStorage.cpp).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

// What a record is for.
enum class NamingRecordKind : int32_t {
    Scope = 0,
    Type = 1,
    Control = 2,
    Module = 3,
    Special = 4,
    Ignore = 5,
};

// The scope code of a name under test.
enum class NameScope : int32_t {
    Global = 0,
    Private = 1,
    Public = 2,
    Friend = 3,
    ByRef = 4,
    ByVal = 5,
    Local = 6,
    Static = 7,
    EnumConstant = 8,
    TypeField = 9,
    None = 10,
    Protected = 11,
    ProtectedFriend = 12,
};

// What kind of item a name belongs to. Codes above 18 are looked up as type names.
enum class NameKind : int32_t {
    Alias = 0,
    Sub = 1,
    Function = 2,
    Property = 3,
    Variable = 4,
    TypeVariable = 5,
    StructureVariable = 6,
    EnumVariable = 7,
    Constant = 8,
    Control = 9,
    Module = 10,
    MenuItem = 11,
    EnumName = 12,
    EnumConstant = 13,
    TypeName = 14,
    TypeField = 15,
    TypeFieldOfType = 16,
    TypeFieldOfEnum = 17,
    ObjectVariable = 18,
    DeclareParameter = 19,
};

// How far a category of names is tested.
enum class CheckLevel : int16_t {
    Test = 0,
    TestPrivateOnly = 1,
    Ignore = 2,
};

struct NamingRecord {
    std::u16string Prefixes;  // comma-separated, compared case-sensitively
    std::u16string Suffixes;
    std::u16string Key;
    NamingRecordKind Kind = NamingRecordKind::Scope;
    bool Deleted = false;
    bool BuiltIn = false;
    // Prepared by BuildLists, sorted; never empty: an empty entry means "no affix needed", and
    // the entry "*-?", which no name can hold, means "this side is not allowed".
    std::vector<std::u16string> PrefixList;
    std::vector<std::u16string> SuffixList;
};

// The switches, as the "Misc" section stores them.
struct NamingSwitches {
    bool CheckScope = true;
    bool CheckType = true;
    bool ScopeBeforeType = true;
    CheckLevel CheckVars = CheckLevel::Test;
    CheckLevel CheckConsts = CheckLevel::Test;
    CheckLevel CheckParams = CheckLevel::Test;
    CheckLevel CheckFuncs = CheckLevel::Test;
    CheckLevel CheckSubs = CheckLevel::Test;
    CheckLevel CheckProps = CheckLevel::Test;
    CheckLevel CheckCtrls = CheckLevel::Test;
    CheckLevel CheckModules = CheckLevel::Test;
    CheckLevel CheckStructs = CheckLevel::Test;
    bool ConstALLCAPS = false;
    bool ProperCase = false;
    bool MenuCumu = false;
    bool IgnoreStructScope = true;
    bool IgnoreConstScope = false;
    bool IgnoreArrayType = false;
    bool operator==(const NamingSwitches&) const = default;
};

// The styles of the default records.
enum class StandardStyle : int32_t { AllVersions = 0, VB3to6 = 1, VBNet = 2, VBA = 3 };

class Standards {
  public:
    using AffixList = std::vector<std::u16string>;

    // A new standard holds the defaults of all VB versions.
    Standards();

    std::u16string Name;
    // Set when the standard was loaded from storage of another format version.
    bool IncompatibleVersion = false;
    NamingSwitches Switches;

    // ---- Records ----
    // Adds a record; 0 when a record with that key exists that is not deleted (any kind). Blanks
    // are removed from the affix texts.
    int32_t Add(std::u16string_view key, std::u16string_view prefixes, std::u16string_view suffixes,
                NamingRecordKind kind);
    int32_t RecordCount() const { return static_cast<int32_t>(records_.size()) - 1; }
    // Record 1..RecordCount().
    const NamingRecord& Record(int32_t recordNr) const { return records_.at(static_cast<size_t>(recordNr)); }
    void SetBuiltIn(int32_t recordNr, bool builtIn) {
        records_.at(static_cast<size_t>(recordNr)).BuiltIn = builtIn;
    }
    bool Removable(int32_t recordNr) const;
    // Marks a removable record as deleted; a built-in one stays.
    void Remove(int32_t recordNr);
    // The defaults of a style added to the records (existing keys kept) and the switches reset.
    void SetDefaults(StandardStyle style);
    // The switches of the defaults and no records; IncompatibleVersion cleared.
    void Clear();
    // The defaults of a style in place of the records and switches.
    void Restore(StandardStyle style, bool keepVersionIncompatible);
    // The sorted key index that every later lookup uses; records added afterwards are not in it.
    void Prepare();

    // ---- Checks ----
    bool CheckValid(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                    std::u16string_view typeName, VBVersionCode vbVersion, std::u16string& validNames) const;
    bool CheckIgnore(std::u16string_view name, NameKind kind, NameScope scope) const;
    bool CheckMenu(std::u16string_view menuName, std::u16string_view parentMenuName) const;
    std::u16string GetValidMenuNames(std::u16string_view menuName, std::u16string_view parentMenuName) const;
    bool CheckEnabled(NameKind kind, NameScope scope) const;
    // The text of the valid forms of a name, "Valid: " and the forms, or the text that says none is.
    std::u16string GetValidNames(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                                 std::u16string_view typeName, VBVersionCode vbVersion) const;

    // ---- What the editor shows and changes ----
    // The (key, record number) of each record of a kind that is not deleted, in record order.
    std::vector<std::pair<std::u16string, int32_t>> ListFill(NamingRecordKind kind) const;
    // Stores the affix texts of a record, ";" turned into "," (blanks stay), and prepares its lists.
    void SaveRecord(std::u16string_view prefixes, std::u16string_view suffixes, int32_t recordNr);

    // ---- Storage (StandardsStorage.cpp) ----
    // Writes the standard to the settings under a name, or to the ".std" file of that path.
    // Error 58 when an existing file cannot be moved to the Trash; a failed write throws
    // VBError (70, 75, 76); an empty name is refused (error 5).
    void Save(std::u16string_view name, bool toFile) const;
    // True when the standard was read completely.
    bool Load(std::u16string_view name, bool fromFile, bool showWarnings);
    bool LoadFromRegistry(std::u16string_view loadName, bool showWarnings);
    bool LoadFromFile(std::u16string_view file = {});
    void SaveToFile(std::u16string_view file = {});
    bool SaveToRegistry(std::u16string_view saveName, bool ignoreIncompatibility);

    // The handling of affix lists that the checks share.
    static AffixList SplitList(std::u16string_view text);
    static AffixList CombineLists(const AffixList& x, const AffixList& y);
    static void DropInnerTypeChars(AffixList& list);
    static bool MatchPrefix(std::u16string& name, const AffixList& prefixes, bool requireUpper);
    static bool MatchSuffix(std::u16string& name, const AffixList& suffixes);
    static bool MatchPrefix(std::u16string_view& name, const AffixList& prefixes, bool requireUpper);
    static bool MatchSuffix(std::u16string_view& name, const AffixList& suffixes);

  private:
    friend class NameChecker;
    struct Lists {
        AffixList prefixes, suffixes;
    };
    // Whether the switches leave names of that kind and scope untested.
    bool ExcludedBySwitches(NameKind kind, NameScope scope) const;
    // The text of the valid forms made of the lists around the placeholder; with holes, also the
    // offset in the text at which each form's placeholder begins.
    // Whether the name holds the affixes the lists ask for, in the case the switches ask for.
    static bool NameMatches(NameKind kind, std::u16string_view name, const Lists& scopeLists,
                            const Lists& typeLists, const AffixList& joinedPrefixes,
                            const AffixList& joinedSuffixes, const NamingSwitches& switches);
    static std::u16string ValidNamesText(const Lists& s, const Lists& t, std::u16string_view placeholder,
                                         bool scopeBeforeType, std::vector<size_t>* holes);
    static void BuildLists(NamingRecord& record);
    // The record of that key among the kinds, nullptr when none (deleted records are never found).
    const NamingRecord* FindRecord(std::u16string_view key,
                                   std::initializer_list<NamingRecordKind> kinds) const;
    const NamingRecord* FindInIndex(std::u16string_view lowerKey,
                                    std::initializer_list<NamingRecordKind> kinds) const;
    Lists GetScopeLists(NameScope scope, NameKind kind) const;
    Lists GetTypeLists(std::u16string_view typeName, NameKind kind, bool arrayFlag,
                       VBVersionCode vbVersion) const;
    void MergeExtraAffixes(Lists& lists, std::u16string_view special) const;

    std::vector<NamingRecord> records_;  // slot 0 holds nothing
    bool addingBuiltIns_ = false;
    bool prepared_ = false;
    std::unordered_map<std::u16string, std::vector<int32_t>> byKey_;  // lower-case key -> records in order
    std::vector<std::pair<std::u16string, int32_t>> index_;  // (lower-case key, record number), sorted
};

// Tests the many names of one check pass against a standard that nobody changes while the checker
// lives: the affix lists of each distinct kind, scope, array flag, type and version, and the text of
// their valid forms around an empty placeholder, are worked out once and reused for every name.
// Answers exactly as Standards::CheckValid.
class NameChecker {
  public:
    explicit NameChecker(const Standards& standard);
    bool CheckValid(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                    std::u16string_view typeName, VBVersionCode vbVersion, std::u16string& validNames);
    // The same; the valid forms of a failing name stay in the checker until its next test.
    bool CheckValid(NameKind kind, std::u16string_view name, NameScope scope, bool arrayFlag,
                    std::u16string_view typeName, VBVersionCode vbVersion);
    std::u16string_view ValidNames() const { return validNames_; }

  private:
    struct Entry {
        bool excluded = false;
        Standards::Lists scope, type;
        Standards::AffixList joinedPrefixes, joinedSuffixes;  // scope and type affixes together
        // The valid-forms text with an empty placeholder and where each form's placeholder goes;
        // unusable when a prefix holds "<", since the placeholder could then move the sort order.
        bool patternUsable = false;
        std::u16string pattern;
        std::vector<size_t> holes;
    };
    const Entry& EntryFor(NameKind kind, NameScope scope, bool arrayFlag, std::u16string_view typeName,
                          VBVersionCode vbVersion);

    const Standards& standard_;
    bool ignoreRecords_ = false;  // whether any record names a name to ignore
    std::u16string key_;          // the key of the last look-up, kept for its room
    std::u16string placeholder_;  // the name as the valid forms show it, kept likewise
    std::u16string validNames_;
    std::unordered_map<std::u16string, Entry> entries_;
};

}  // namespace codrovan
