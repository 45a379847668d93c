#pragma once
// The name statistics of one finished analysis: every name the analysed code defines (variables,
// constants, parameters, procedures, controls, modules, Types and Enums with their members,
// compiler constants, namespaces, projects), the lengths of the names and how many are distinct.
// Three uses: the five naming metrics of the metrics database (CalculateMetrics), the "Naming"
// section of the design quality report (ReportDesignQuality) and the "Dictionary" report of all
// names with detailed statistics (ReportDictionary).
//
// Each use creates a new object and calls one public operation once; that operation makes one
// collection pass over the tables and computes the totals, which stay readable afterwards. The
// reports write through the program's report output (ReportSink::Current()).
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/StringList.h"
#include "vbruntime/StringsUniq.h"

namespace codrovan {

class CompCond;
class ReportSink;
class SortedFinder;

// The groups whose counts and length sums the statistics keep.
enum class NameGroup : int32_t {
    ModuleVariables = 0,  // module-level variables and fields
    Constants = 1,        // module-level and local constants
    LocalVariables = 2,
    Parameters = 3,
    Procedures = 4,  // as CountsProcedure chooses them
    Controls = 5,    // one per control array
    EnumConstants = 6,
    OtherNames = 7,  // modules, Types, Enums, aliases, Type fields, compiler constants, namespaces, projects
};
inline constexpr int32_t kNameGroupCount = 8;

// Scope index of a dictionary entry: 0 local, 1 to 5 the ScopeLevel values, 6 none.
inline constexpr int32_t kScopeNone = 6;

// Kind codes of dictionary entries; a code of kModuleKindBase or more is a physical module
// (its number plus kModuleKindBase).
enum class EntryKind : int32_t {
    None = 0,
    Param = 1,
    Const = 2,
    Dim = 3,
    Sub = 4,
    Property = 5,  // a .NET property, listed once
    Get = 6,
    Set = 7,
    Let = 8,
    Function = 9,
    Event = 10,
    Operator = 11,
    DeclareFunction = 12,
    DeclareSub = 13,
    Control = 14,
    Namespace = 15,
    Enum = 16,
    Type = 17,
    Alias = 18,
    EnumConstant = 19,
    Field = 20,
    CompilerConstant = 21,
};
inline constexpr int32_t kModuleKindBase = 22;

// The data of one dictionary entry besides its name.
struct DictionaryEntry {
    int32_t Owner = 0;      // physical module (positive), a file negated, or 0
    int32_t Procedure = 0;  // owning procedure of a local identifier or parameter
    int32_t Line = 0;       // declaration line, 0 when none
    int32_t Scope = 0;      // scope index 0 to 6
    int32_t Kind = 0;       // EntryKind, or a physical module plus kModuleKindBase
};

// Casing classes of names.
enum class Casing : int32_t {
    NoCase = 0,
    Lowercase = 1,
    Uppercase = 2,
    CamelCase = 3,
    ProperCase = 4,
    MixedCase = 5
};

class Naming {
  public:
    // The compiler constants of the analysis come from its conditional compilation.
    explicit Naming(const CompCond& compCond);
    ~Naming();
    Naming(const Naming&) = delete;
    Naming& operator=(const Naming&) = delete;

    // Collects and computes the totals; the metrics database stores LEN_metric, LENV, LENC, LENP
    // and Uniq as the project-level metrics 1240 to 1244.
    void CalculateMetrics();
    // Collects, computes and writes the "Naming" section into the report that is open.
    void ReportDesignQuality();
    // Writes the whole "Dictionary" report.
    void ReportDictionary();

    // The results, 0 until computed or when their divisor is 0.
    double LENP = 0;        // average length of procedure names
    double LENV = 0;        // of variable and parameter names
    double LENC = 0;        // of constant names
    double Uniq = 0;        // unique names / total names
    double LEN_metric = 0;  // of all names

    int32_t TotalNames() const { return totalNames_; }
    int32_t TotalLength() const { return totalLength_; }
    int32_t UniqueNames() const { return uniqueNames_; }
    int32_t GroupCount(NameGroup group) const { return groups_[static_cast<size_t>(group)].count; }
    int32_t GroupLength(NameGroup group) const { return groups_[static_cast<size_t>(group)].length; }

    // The casing class of a name by the program's case mapping.
    static Casing CasingClass(std::u16string_view name);
    // The display text of an entry kind ("Param", "Funct" ...; a module: its kind name cut to six).
    static std::u16string EntryKindName(int32_t kind);
    // "Loc", "Pvt", "Pro", "Fri", "PFr", "Pub" or empty.
    static std::u16string ScopeName(int32_t scope);
    // The location text of an entry: its procedure, module or file.
    static std::u16string EntryLocation(const DictionaryEntry& entry);

  private:
    struct Group {
        int32_t count = 0;
        int32_t length = 0;
    };
    // Detailed statistics of the dictionary.
    struct Details {
        std::array<int32_t, 6> casing{};
        int32_t doubleUnderscore = 0, leadingUnderscore = 0, trailingUnderscore = 0, insideUnderscore = 0;
        int32_t withDigit = 0, endingInDigit = 0;
        std::array<int32_t, 3> endingInSingle{};  // 0, 1, 2
        int32_t lettersOnly = 0, punctuation = 0, nonAscii = 0;
        Report::CharacterFlags characters;
    };

    void Collect();
    void CollectNames();
    void ComputeTotals();
    bool CountsProcedure(int32_t procNr, std::vector<bool>& counted) const;
    void Add(NameGroup group, std::u16string_view name, const DictionaryEntry& entry);
    void AddName(std::u16string_view name, const DictionaryEntry& entry);
    void AddDetails(std::u16string_view name);
    double Average(NameGroup group) const;

    void WriteNamingSection(ReportSink& out);
    void WriteLengthDistribution(ReportSink& out);
    void WriteNameStatistics(ReportSink& out);
    void SortDictionary();
    int DictionarySort_Compare(int32_t index1, int32_t index2);
    void WriteDictionaryTable(ReportSink& out);

    const CompCond& compCond_;
    bool dictionaryMode_ = false;
    bool detailedStatistics_ = false;
    std::array<Group, kNameGroupCount> groups_{};
    int32_t totalNames_ = 0, totalLength_ = 0, uniqueNames_ = 0;
    CStats lengths_;
    StringsUniq unique_;
    StringList<DictionaryEntry> entries_;
    std::unique_ptr<Details> details_;
    // The dictionary's order and the keys it compares: lower-cased names and location texts,
    // each made once.
    std::unique_ptr<SortedFinder> dictionarySort_;
    std::vector<std::u16string> lowerNames_;
    std::vector<std::optional<std::u16string>> locations_;
};

}  // namespace codrovan
