#pragma once
// The problem store of an analysis: the built-in rule table, the problems found during one
// analysis and the queries the views ask of them. The live store is a part of the analysis
// context, so each analysis (each context, a test's fresh one too) has its own and none reaches
// another's. The start-up step "Init Problems" creates one for the program's first context, where
// the windows read the filters before anything is analysed, and emptying the analysis tables
// creates it anew, so every analysis starts with an empty store, a freshly loaded rule table and
// the filters as the settings hold them.
//
// Problems are appended unsorted and hidden. Filtering marks each one visible or hidden and then
// puts the store in visible-first order: records 1 to VisibleCount() are the visible ones ordered by
// file, line, severity and rule; the hidden ones follow in their earlier order. Every view reads only
// that visible run, and per-file questions use a binary search over it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "passes/problems/FilterEditor.h"
#include "passes/problems/RecordChunks.h"
#include "phase1/input/ChooseFiles.h"
#include "platform/QuilGauge.h"
#include "tables/AnalysisContext.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

enum class ProblemType : int32_t {
    Optimization = 0,
    Style = 1,
    Functionality = 2,
    Logic = 3,
    VBNETCompatibility = 4,
    Limitation = 5,
    DeadCode = 6,
    Metrics = 7,
};

enum class ProblemSeverity : int32_t {
    Info = 0,
    Warning = 1,
    Critical = 2,
    Limitation = 3,  // a limit of the analysis itself (a file not found); counted apart as internal
};

// The VB.NET upgrade category of a rule. 3 and 4 share a name, as do 6 and 7: the filter editor
// tells code fixes from form design fixes, and behaviour changes from other work.
enum class VBNETUpgradeCategory : int32_t {
    None = 0,
    NotUpgradable = 1,
    FixRequired = 2,
    FixRecommendedCode = 3,
    FixRecommendedDesign = 4,
    FixBeforeOrAfter = 5,
    WorkAfterBehaviour = 6,
    WorkAfterOther = 7,
};

// Where a problem is shown.
enum class ProblemLocationType : int32_t { File = 1, PhysicalModule = 2, Procedure = 3 };

struct ProblemRule {
    std::u16string Name;  // the short name, shown as the general problem text
    int32_t Type = 0;
    int32_t Severity = 0;
    int32_t VBNETCategory = 0;
    std::u16string Keywords;       // upper case, comma-separated, then the type keywords
    std::u16string Aliases;        // upper case, comma-separated, then the severity keywords
    std::u16string DirectiveKeys;  // all of both, lower case, each followed by "," after a leading ","
    std::u16string Description;
};

// 48 bytes: phase 2 stores tens of thousands for a 100,000-line project, which the store holds
// through the steps after it. The rule number takes 16 bits (rules run to kMaxProblemKind), the
// kind of reference a byte, the phase and the visibility a byte together.
struct ProblemRecord {
    int32_t Reference = 0;
    int32_t FileNr = 0;
    int32_t VBModuleNr = 0;
    int32_t ProcNr = 0;
    int32_t LineNr = 0;
    int32_t LastLineNr = 0;  // 0 unless the problem covers several lines
    int32_t Value = 0;       // what the rule measures; filters compare it with their limit
    int16_t Kind = 0;
    ProblemRefType RefType = ProblemRefType::None;
    uint8_t Phase : 7 = 0;
    bool Visible : 1 = false;
    // The store's one copy of the text, which lives as long as the store: many problems share a
    // text, and a record without a string of its own moves as plain bytes when the store sorts.
    std::u16string_view Text;
};
static_assert(sizeof(ProblemRecord) == 48);

// The list of the problem panel as SelectMatches uses it: items by position 0 to ItemCount() - 1,
// each carrying the number of its problem as text.
class ProblemListItems {
  public:
    virtual ~ProblemListItems() = default;
    virtual int32_t ItemCount() const = 0;
    virtual std::u16string Tag(int32_t index) const = 0;
    virtual void SetSelected(int32_t index, bool selected) = 0;
    virtual void EnsureVisible(int32_t index) = 0;
    // Makes the item the list's current (focused) item.
    virtual void SetCurrent(int32_t index) = 0;
};

// One rule's entry of a problem filter. What Limit and Flag mean depends on the rule: a length or
// count limit, a clearing requirement code, "ignore exposed code" of the dead-code rules.
struct ProblemFilterRule {
    bool Enabled = false;
    int32_t Limit = 0;
    bool Flag = false;
};

// The highest rule slot of a filter, and the highest rule a filter setting is stored for.
inline constexpr int32_t kFilterRuleSlots = 321;
inline constexpr int32_t kFilterStoredRules = 320;

struct ProblemFilter {
    std::array<ProblemFilterRule, kFilterRuleSlots + 1> Rules{};  // slot 0 unused
    std::u16string Name;
    bool BuiltIn = false;
    std::u16string Key;  // "DefaultFilter" + n, or "UserDefinedFilter" + n
    bool Removed = false;
};

struct IdentRecord;
// The margin of a code view as the problem marks draw on it, in screen pixels (twips per pixel is
// 1440 / DPI on this platform, so no DPI correction applies).
class ProblemMarginPainter {
  public:
    virtual ~ProblemMarginPainter() = default;
    // Height of "W" in the margin's font.
    virtual double LineHeight() const = 0;
    // Height of the first image of the severity image list.
    virtual double IconHeight() const = 0;
    // Draws image 1 to 4 of the severity image list transparently with its top left at (x, y).
    virtual void DrawImage(int32_t image, int32_t x, int32_t y) = 0;
};

// One pass of the post-analysis detection. The driver runs the unfiltered stage (phase 3) and the
// check stage (phase 4) from one table, in table order; each family of checks adds its passes.
enum class DetectionStage : int32_t { Unfiltered = 1, Checks = 2 };
enum class DetectionCondition : int32_t {
    Always = 0,
    ClassicOnly = 1,        // no VB.NET project analysed
    ClassicWithoutVBA = 2,  // no VB.NET project and no VBA project analysed
    NamewardenEnabled = 3,  // rule 56 is enabled in the current filter
};
// What the gauge advances by after the pass; Self: the pass advances it itself.
enum class DetectionAdvance : int32_t {
    None = 0,
    Self = 1,
    Files = 2,
    VBModules = 3,
    Structs = 4,
    Ctrls = 5
};

// The cyclic-recursion analysis that the procedure checks build once per store and trigger on
// every run; each cycle it finds comes back through Problems::RecursionAnalyzer_Recursion.
class RecursionTrigger {
  public:
    virtual ~RecursionTrigger() = default;
    virtual void Trigger() = 0;
};

struct DetectionPass {
    DetectionStage Stage = DetectionStage::Checks;
    const char* Name = "";
    DetectionCondition Condition = DetectionCondition::Always;
    DetectionAdvance Advance = DetectionAdvance::None;
    std::function<void(QuilGauge* gauge)> Run;
};

// What detection needs from outside the store; the analysis assembly installs it with the passes.
struct DetectionServices {
    // The settings section of the saved options of the analysed project set; empty when none.
    std::function<std::u16string()> FindOptionsKey;
    // The status bar's gauge that ReGenerate borrows when nobody else drives it; may return null.
    std::function<QuilGauge*()> StatusGauge;
    // Whether any analysed project is a VBA project.
    std::function<bool()> HasVBADazavaz;
};

// Advances a gauge (none: nothing) without passing its Max.
void AdvanceGauge(QuilGauge* gauge, int32_t amount);

// One row of the problem panel's list, built without a window: the running row number, the
// problem's title and object, where it is, the short type name, the record's own text, the
// problem number and the icon (severity + 1: 1 Info, 2 Warning, 3 Critical, 4 Limitation).
struct ProblemListRow {
    int32_t RowNumber = 0;  // 0 for the "No problems" row, whose first column is empty
    std::u16string Description;
    std::u16string Location;
    std::u16string Type;
    std::u16string Text;
    int32_t ProblemNr = 0;
    int32_t Icon = 0;
};

// The rows DisplayProblems appends and whether the list is enabled.
struct ProblemListRows {
    std::vector<ProblemListRow> Rows;
    bool Enabled = false;
};

// Progress of a long list: rows added so far of the rows to add (done == total fills the bar).
using ProblemListProgress = std::function<void(int32_t done, int32_t total)>;

// The most rows the problem list takes.
inline constexpr int32_t kMaxProblemListRows = 100000;
// The longest module name of a row's location: the outer names of a deeper one are left out.
inline constexpr size_t kMaxLocationChars = 1024;

class Problems final : public ProblemStore {
  public:
    // Loads the rule table; a damaged table raises out of here (error 13 for a field that should be
    // a number) after reporting malformed lines.
    Problems();
    Problems(const Problems&) = delete;
    Problems& operator=(const Problems&) = delete;

    // The one live store of the current analysis context; a store is needed before any was
    // created: an InternalFault.
    // Inline: every problem the analysis finds is added through it.
    static Problems& Current();
    // Whether a live store exists (before "Init Problems" none does; nor in a fresh context).
    static bool Exists();
    // Replaces the live store of the current context by a fresh one ("Init Problems", emptying
    // the analysis tables).
    static void CreateNew();
    // A store that always forwards to the live one of the current context, for objects that
    // outlive a renewal (the assembly's services, which serve every analysis). It holds nothing.
    static ProblemStore& CurrentStore();

    // ---- Rule table
    int32_t pkMaxProblem = 0;

    static std::u16string GetTypeName(int32_t type, bool longForm, bool shortForm);
    static std::u16string GetSeverityName(int32_t severity);
    static std::u16string GetVBNETProblemTypeName(int32_t pType);
    int32_t GetType(int32_t kind) const override;
    int32_t GetSeverity(int32_t kind) const override;
    std::u16string GetGeneralDescription(int32_t kind) const;
    std::u16string GetRuleDescription(int32_t kind) const;
    int32_t GetVBNETProblemType(int32_t kind, bool otherOK) const;
    bool DirectiveApplies(std::u16string_view directive, int32_t kind) const override;
    int32_t GetProblemRefTextNum(std::u16string_view text) const override;
    bool HoldsProblem(int32_t kind, int32_t reference, ProblemRefType refType, int32_t fileNr) const override;
    // The language feature of a reference number that GetProblemRefTextNum gave; empty for others.
    static std::u16string GetProblemRefText(int32_t num);
    // The rule slot 0 to pkMaxProblem as loaded.
    const ProblemRule& Rule(int32_t kind) const;
    // Fills the rule table from the bytes of the rule resource (the built-in one at construction).
    void LoadRules(std::string_view resource);
    // The built-in resource of that type and id 1; empty when there is none.
    static std::string_view ResourceBytes(std::string_view type);

    // ---- Adding
    void Add(int32_t kind, int32_t fileNr, int32_t procNr, int32_t lineNr, int32_t reference,
             ProblemRefType refType, int32_t value, std::u16string_view text, int32_t vbModuleNr,
             int32_t lastLineNr) override;
    // Whether Add would store a problem of the rule with that value now: the check stage keeps
    // only what the current filter passes. A check may spare the work of a problem nobody keeps.
    bool Keeps(int32_t kind, int32_t value) const;
    void phase(int32_t vNewValue) override { phase_ = vNewValue; }

    // ---- Counting
    int32_t Count() const;
    int32_t CountStored() const { return countStored_; }
    int32_t CountAllocated() const { return countAllocated_; }
    int32_t VisibleCount() const { return visibleCount_; }
    int32_t CountKind(int32_t kind, bool matchFilter) const;
    int32_t CountKindRef(int32_t kind, ProblemRefType refType, bool matchFilter) const;
    int32_t CountInternal() const;
    // Visible records per file, indexed 0 to the file count.
    std::vector<int32_t> CountByFile() const;

    // ---- Finding
    // Position of some visible record of the file, or -1.
    int32_t FindFileStart(int32_t fileNr) const;
    bool ExistForFile(int32_t fileNr) const;
    bool IsOnLine(int32_t problemNr, int32_t fileNr, int32_t lineNr) const;
    bool IsProblemRaised(int32_t kind, int32_t reference, ProblemRefType refType, int32_t startProblemNr,
                         int32_t fileNr) const;
    int32_t GetProblemOnLine(int32_t fileNr, int32_t lineNr) const;
    std::vector<int32_t> MakePopupMenu(int32_t fileNr, int32_t lineNr) const;
    std::u16string ShowProblems(int32_t fileNr, int32_t lineNr, std::u16string_view delimiter,
                                bool shortText) const;
    void SelectMatches(int32_t fileNr, int32_t lineNr, ProblemListItems& listView) const;
    // Records read by FindFileStart since the store was made (a step count for tests).
    int64_t FindFileStartReads() const { return findFileStartReads_; }

    // ---- Marks beside code
    // Draws one severity icon per shown line of the file that has a visible problem (the icon of
    // its first record, the most severe); lines TopLineNr to LastLineNr are on screen.
    void ShowProblemIcons(ProblemMarginPainter& PBox, int32_t FileNr, int32_t TopLineNr,
                          int32_t LastLineNr) const;
    // Writes the visible problems of a listed source line under it, each line led by Indentation
    // no-break spaces, its severity mark and the description in italics.
    void ReportProblemsInLine(int32_t FileNr, int32_t LineNr, int32_t Indentation) const;

    // ---- One record
    int32_t GetAreaLines(int32_t problemNr) const;
    int32_t GetIdentNr(int32_t problemNr) const;
    int32_t GetCtrl(int32_t problemNr) const;
    std::u16string GetSelectableText(int32_t problemNr) const;
    // The problem's text at a level of detail: 0 the specialised title, 1 the rule's name, 2 the
    // object (or the reference's long form), 3 title and object, 4 with the record's text too.
    std::u16string Description(int32_t problemNr, int32_t getDetails) const;
    // The names of compiler constants that texts of reference type 13 show; the analysis assembly
    // wires them into each analysis context it makes, and a text needing one without them is an
    // internal error.
    // What a variable must be cleared as: 8 object, 16 As New object, 32 dynamic array, 64 API
    // handle, 0 nothing.
    static int32_t GetClearingClass(const IdentRecord& ident);
    static void SetCompilerConstantNames(std::function<std::u16string(int32_t compilerConstNr)> names);
    void GetProblemLocation(int32_t problemNr, ProblemLocationType& locationType, int32_t& locationNr) const;
    int32_t GetLocalLineNr(int32_t problemNr) const;
    // Record 0 to CountStored(); record 0 is the reports' scratch record.
    ProblemRecord& Record(int32_t problemNr);
    const ProblemRecord& Record(int32_t problemNr) const;

    // ---- Reports (all write through the report facade to the device the caller chose)
    // The problem report of the files the chooser selects, by location or by description, with the
    // distribution by file and the statistics.
    void ReportProblems(bool ByLocation, ChooseFiles& chooser, std::u16string_view AdditionalTitle);
    // The report "Problem statistics" over the selected files.
    void ReportStatisticsFull();
    // The statistics tables inside a report the caller started; without a chooser every file counts.
    void ReportStats(ChooseFiles* chooser, bool ShowDescriptions, bool SummarizeByType, bool GroupByNET);
    // The report "Problem detection rules": every rule, or those the current filter enables.
    void ReportAllAvailableProblems(bool FilterOnly);
    // The report "Problem description" of one visible problem.
    void ShowDescriptionWindow(int32_t ProblemNr);
    // Appends one row per visible problem, at most kMaxProblemListRows; True when the list holds
    // every visible problem.
    bool DisplayProblems(ProblemListRows& lv, const ProblemListProgress& progress) const;
    // Stored problems (hidden ones too) per VB.NET upgrade category 0 to 7.
    std::array<int32_t, 8> CountVBNETProblemTypes() const;
    // As CountVBNETProblemTypes, only problems with a category that lie in dead, unexposed code.
    std::array<int32_t, 8> CountVBNETProblemTypes_Dead() const;
    // Stored problems per category (outer index 0 to 7) and file (inner index 0 to the file count).
    std::vector<std::vector<int32_t>> CountVBNETProblemTypesByFile() const;
    // The line number shown for a problem; empty on its procedure's declaration line for problems
    // about that procedure, its parameters, its file or a control, and for problems without a line.
    std::u16string GetLineText(int32_t ProblemNr) const;

    // ---- Order
    // Puts the visible records first, in sort-key order, and the hidden ones behind them in their
    // earlier order. Filtering runs it after marking the records.
    void SortVisibleFirst();

    // ---- Filters
    int32_t CurFilter() const { return curFilter_; }
    // Makes the filter current, stores the choice and filters the store again.
    void CurFilter(int32_t vNewValue);
    // Makes the filter current for this run only and filters the store again: the user's stored
    // choice stays (a command-line option, a report that needs a filter of its own).
    void UseFilterForRun(int32_t filterNr);
    // Number of the first filter named so (letter case ignored), made current; 0 when none.
    int32_t SelectFilter(std::u16string_view filterName);
    // The same for this run only, as UseFilterForRun.
    int32_t SelectFilterForRun(std::u16string_view filterName);
    std::u16string GetCurFilterName() const;
    bool GetProblemKindEnabled(int32_t kind) const;
    bool NamewardenEnabled() const;
    int32_t GetLineTooLongLimit() const;
    void ListFilters(FilterList& list, int32_t selectFilterNr) const;
    // Action 0 modify, 1 export, 2 delete; the filter number may be negated.
    bool FilterActionEnabled(int32_t filterNr, int32_t action) const;
    void RemoveFilter(int32_t filterNr);
    void FilterExport(int32_t filterNr);
    int32_t FilterImport(std::u16string_view importFilename);
    // Marks every stored problem visible or hidden and puts the store in visible-first order.
    void ApplyFilter();
    // The editor binding: fills the form from a filter, and reads it back (-1: a new filter).
    void FilterDisplay(FilterEditorForm& frm, int32_t filterNr);
    int32_t FilterSave(FilterEditorForm& frm, int32_t filterNr);
    int32_t FilterCount() const { return static_cast<int32_t>(filters_.size()) - 1; }
    // Filter 1 to FilterCount().
    const ProblemFilter& Filter(int32_t filterNr) const;
    // Steps of the progress gauge that the check passes take.
    int32_t GaugeMax() const;

    // ---- Detection
    // The post-analysis detection: the unfiltered stage (phase 3), the check stage (phase 4), the
    // file selection and the filter. The check passes join the two stages as they are built.
    void Generate(QuilGauge* gauge);
    // The check stage again after a filter change: its problems are dropped and found anew.
    void ReGenerate();
    int32_t Phase4Start() const { return phase4Start_; }
    // Installs the pass table and the services of detection; Generate without them is an
    // internal error.
    static void SetDetection(std::vector<DetectionPass> passes, DetectionServices services);
    static const std::vector<DetectionPass>& DetectionPasses();
    static const DetectionServices& InstalledDetectionServices();
    // The cyclic-recursion event of the recursion analysis: rule 214 at the procedure.
    void RecursionAnalyzer_Recursion(int32_t recursiveProcNr, std::u16string_view procedureList);
    // Null until the procedure checks first run on this store with a filter that keeps rule 214.
    std::unique_ptr<RecursionTrigger>& RecursionAnalyzer() { return recursionAnalyzer_; }
    // The colour of the status-bar gauge while the checks run again.
    static constexpr uint32_t kReGenerateColor = 0x5EAEFF;

    // Whether comment directives hide a rule at a file's line. The analysis assembly wires the query
    // into each analysis context it makes; filtering a visible problem without one is an internal
    // error.
    using DirectiveQuery = std::function<bool(int32_t kind, int32_t fileNr, int32_t lineNr)>;
    static void SetDirectiveQuery(DirectiveQuery query);

    // ---- Selected files
    // The files whose problems are shown.
    ChooseFiles SelectedFilesInvisible;
    ChooseFiles& SelectedFiles = SelectedFilesInvisible;
    void SelectedFilesInvisible_OnAddFile(int32_t fileNr, bool& cancel);

  private:
    [[noreturn]] static void RaiseNoStore();
    // The store's copy of a text, made on its first use.
    std::u16string_view InternText(std::u16string_view text);
    std::unique_ptr<RecursionTrigger> recursionAnalyzer_;
    struct SortKey;
    void ReportByLocation(ChooseFiles& chooser);
    void ReportByDescription(ChooseFiles& chooser);
    void ReportDistributionByFile(ChooseFiles& chooser);
    // The rule's general text through the scratch record 0.
    std::u16string ScratchText(int32_t kind);
    // The rule description, its long type name and severity, as the reports print them.
    std::u16string RuleSummary(int32_t kind, std::u16string_view severityLead) const;
    bool LiesInDeadCode(int32_t problemNr) const;
    // The text of the record's reference; empty when Reference is below 1.
    std::u16string GetReferenceText(int32_t problemNr, bool nameOnly, bool longForm) const;
    static bool RuleShowsReference(int32_t kind);
    // The wording of one problem's title and object, a function for each rule that has its own.
    struct Wording;
    // sourceFiles[f]: file f's source was parsed (its problems sort by line).
    SortKey KeyOf(const ProblemRecord& record, const std::vector<uint8_t>& sourceFiles) const;
    // The first record of the file's run in the visible store; 0 when it has none.
    int32_t FindFirstOfFile(int32_t FileNr) const;
    // The first visible record of the file at or after the line (0 when none), found by halving:
    // a listing asks for every line, and walking the file's records each time grows with lines
    // times problems.
    int32_t FindFirstFromLine(int32_t FileNr, int32_t LineNr) const;
    static void AddCategoryKeywords(std::vector<ProblemRule>& rules);
    // The rule table of a resource; damaged lines are reported and left out.
    static std::shared_ptr<const std::vector<ProblemRule>> ParseRules(std::string_view resource);
    void LoadBuiltInRules();
    bool PassesFilter(int32_t kind, int32_t value) const;
    void InitFilters();
    void LoadUserFilters();
    void MakeFilterCurrent(int32_t filterNr, bool storeChoice);
    int32_t FilterNamed(std::u16string_view filterName) const;
    void LoadFilter(int32_t filterNr);
    void NormalizeFilter(int32_t filterNr);
    void ClampLimit(ProblemFilter& filter, int32_t kind, int32_t minimum, int32_t maximum,
                    int32_t defaultValue);
    static void SetDeadCodeLimits(ProblemFilter& filter, int32_t value);
    static void EnableRules(ProblemFilter& filter, std::initializer_list<int32_t> kinds);
    std::u16string NewUserFilterKey() const;
    // Writes a user-defined filter to the settings; false when its key is not a user filter's.
    void WriteFilterSettings(const ProblemFilter& filter) const;
    // Records 1 to CountStored() that the predicate holds for.
    template <class Predicate>
    int32_t CountRecords(const Predicate& holds) const {
        int32_t count = 0;
        records_.ForEachFrom(1, [&](size_t, const ProblemRecord& r) { count += holds(r) ? 1 : 0; });
        return count;
    }
    void RunChecks(QuilGauge* gauge);
    void RunPass(const DetectionPass& pass, QuilGauge* gauge);
    void DropCheckProblems();
    const ProblemFilter& CurrentFilter() const;

    // Never changed once loaded, so stores loaded from the same resource share it.
    std::shared_ptr<const std::vector<ProblemRule>> rules_;
    // Slot 0 and records 1 to countStored_.
    RecordChunks<ProblemRecord> records_;
    // The texts of the records, each once; a deque keeps every string where it was made, so the
    // records' views stay valid while more texts come.
    std::deque<std::u16string> texts_;
    std::unordered_set<std::u16string_view> textIndex_;
    int32_t countStored_ = 0;
    int32_t countAllocated_ = 0;
    int32_t visibleCount_ = 0;
    int32_t phase_ = 1;
    int32_t phase4Start_ = 0;
    std::vector<ProblemFilter> filters_;  // slot 0 unused
    int32_t curFilter_ = 0;
    mutable int64_t findFileStartReads_ = 0;
};

// The live store belongs to the analysis: each context has its own, so that the next analysis
// (a fresh context) never reports into the store of the previous one.
struct LiveProblemStore {
    std::unique_ptr<Problems> store;
};

inline Problems& Problems::Current() {
    Problems* store = AnalysisContext::Current().Part<LiveProblemStore>().store.get();
    if (store == nullptr) [[unlikely]]
        RaiseNoStore();
    return *store;
}

}  // namespace codrovan
