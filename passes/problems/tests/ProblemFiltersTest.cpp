// Problem filters: the built-in filters, the user-defined ones in the settings, the current filter
// and how it marks the stored problems, and the ".flt" files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "tables/Tables.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using Values = std::vector<std::pair<std::u16string, std::u16string>>;

// SetUp and TearDown delete this section. Tests such as BadFilterFilesAreRefusedWithTheirMessage
// expect exactly 13 filters afterwards, so the user-defined filters kept below it have to go with
// it.
constexpr std::u16string_view kSection = u"Options\\Problems";
// The index of user-defined filters: one value per filter, its key giving the filter's name. The
// filter's rules are kept apart, in a section of their own named by the same key directly under
// kSection.
constexpr std::u16string_view kUserFilters = u"Options\\Problems\\UserDefinedFilters";

// CODROVAN_FIXTURES has to be a string literal, since it is joined to the next literal when
// compiled.
const std::u16string kFixtures = FromUtf8(CODROVAN_FIXTURES "/filters/");

SettingsStore& Settings() {
    return SettingsStore::Instance();
}

// Stores a user-defined filter as the program writes one.
void StoreUserFilter(int32_t n, std::u16string_view name, const Values& values) {
    const std::u16string key = u"UserDefinedFilter" + FromUtf8(std::to_string(n));
    Settings().Write(kUserFilters, key, name);
    // Name goes in first. ExportWritesTheFilterAndReadsBack drops the first value of a section to
    // compare two filters without their names.
    Values all{{u"Name", std::u16string(name)}};
    all.insert(all.end(), values.begin(), values.end());
    Settings().ReplaceSection(std::u16string(kSection) + u"\\" + key, all);
}

// Builds a whole expected prompt, so a comparison covers title, icon and buttons as well as the
// text.
Prompt Warning(std::u16string text) {
    return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}
Prompt Information(std::u16string text) {
    return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly);
}

// Fixture that prepares the settings, the static hooks of Problems and three files, but makes no
// store: each test first writes the settings it needs and then calls Fresh().
class ProblemFiltersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings().DeleteSection(kSection);
        // The query is held outside the fixture and captures this, so TearDown must take it away
        // before the fixture is destroyed. It reads hiddenByDirective when asked, so a test can
        // add directives after the problems.
        Problems::SetDirectiveQuery([this](int32_t kind, int32_t fileNr, int32_t lineNr) {
            return hiddenByDirective.count({kind, fileNr, lineNr}) > 0;
        });
        // Filtering is tested here; the detection passes have tests of their own.
        DetectionServices services;
        services.FindOptionsKey = [] { return std::u16string(); };
        services.HasVBADazavaz = [] { return false; };
        // With no detection passes given, Generate() adds no problems of its own, and the counts
        // in the tests come from their own Add() calls alone.
        Problems::SetDetection({}, services);
        // The files are numbered 1, 2 and 3 in this order. Tests refer to them by number, and
        // Add() uses file 1 unless told otherwise.
        const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
        for (const char16_t* name : {u"/src/A.bas", u"/src/B.bas", u"/src/C.bas"})
            tables.File(name, FileKind::Module, proj);
    }
    void TearDown() override {
        Problems::SetDirectiveQuery(nullptr);
        Settings().DeleteSection(kSection);
    }

    // A store made now, as a new analysis makes it, with every file selected.
    Problems& Fresh() {
        // The new store is complete before the assignment destroys the old one. References taken
        // from Filter() or Record() of the old store dangle from then on.
        problems = std::make_unique<Problems>();
        problems->SelectedFilesInvisible.Populate(true);
        return *problems;
    }
    // Filters are numbered from 1, so 0 can mean that none has the name. The comparison is exact,
    // while SelectFilter ignores letter case.
    int32_t FilterNamed(std::u16string_view name) const {
        for (int32_t n = 1; n <= problems->FilterCount(); ++n)
            if (problems->Filter(n).Name == name) return n;
        return 0;
    }
    // The filter must exist: an unknown name would ask for filter 0. Rules are indexed by the rule
    // number itself, with no shift by one.
    const ProblemFilterRule& RuleOf(std::u16string_view filterName, int32_t kind) const {
        return problems->Filter(FilterNamed(filterName)).Rules[static_cast<size_t>(kind)];
    }
    // Returns a set, so that tests compare exactly which rules are on; a rule switched on by
    // mistake fails as surely as a missing one.
    std::set<int32_t> EnabledRules(int32_t filterNr) const {
        std::set<int32_t> enabled;
        for (int32_t kind = 1; kind <= kFilterRuleSlots; ++kind)
            if (problems->Filter(filterNr).Rules[static_cast<size_t>(kind)].Enabled) enabled.insert(kind);
        return enabled;
    }
    // The rules and values of the visible problems, in visible order.
    std::vector<std::pair<int32_t, int32_t>> Visible() const {
        // Visible problems hold the first record numbers, so counting to VisibleCount() reaches
        // them all and leaves out the hidden ones stored behind them.
        std::vector<std::pair<int32_t, int32_t>> shown;
        for (int32_t n = 1; n <= problems->VisibleCount(); ++n)
            shown.emplace_back(problems->Record(n).Kind, problems->Record(n).Value);
        return shown;
    }
    // Answers are queued in advance, one for each message box the next calls will show.
    void Ok(int count) {
        for (int i = 0; i < count; ++i) prompts.Answer(MsgBoxResult::vbOK);
    }
    // The value is what a rule's limit is compared with: Add(16, 3) is a problem of rule 16 with
    // value 3, which a limit of 2 hides.
    void Add(int32_t kind, int32_t value, int32_t fileNr = 1, int32_t lineNr = 1) {
        problems->Add(kind, fileNr, 0, lineNr, 0, ProblemRefType::None, value, u"", 0, 0);
    }

    // Members are destroyed in reverse order, so the store, declared last, goes first, while the
    // tables and the directive set still exist.
    ScriptedPrompts prompts;
    testing::TableBuilder tables;
    testing::ScratchDir dir;
    // Each entry is rule, file and line, in the order in which the directive query passes them.
    std::set<std::tuple<int32_t, int32_t, int32_t>> hiddenByDirective;
    std::unique_ptr<Problems> problems;
};

TEST_F(ProblemFiltersTest, BuiltInFiltersEnableTheirRules) {
    Fresh();
    ASSERT_EQ(problems->FilterCount(), 13);
    std::set<int32_t> limitation;
    // These 21 rules are on even in "<Hide all problems>", so every expectation for a filter
    // starts from this set.
    for (int32_t kind = 215; kind <= 235; ++kind) limitation.insert(kind);
    EXPECT_EQ(EnabledRules(1), limitation);
    EXPECT_EQ(problems->Filter(1).Name, u"<Hide all problems>");

    // "<Default>": the optimisation and dead-code rules without six of them, and a list of others.
    std::set<int32_t> expected = limitation;
    for (int32_t kind = 1; kind <= 320; ++kind)
        if (problems->GetType(kind) == 0 || problems->GetType(kind) == 6) expected.insert(kind);
    // Has to follow the loop above, which may just have inserted these rules by their type.
    for (const int32_t kind : {69, 70, 52, 149, 143, 148}) expected.erase(kind);
    for (const int32_t kind :
         {14,  17,  18,  46,  47,  48,  49,  50,  51,  53,  59,  61,  62,  63,  67,  68,  71,  72,  73,
          74,  131, 132, 137, 138, 140, 141, 142, 145, 146, 66,  201, 203, 171, 172, 177, 176, 180, 181,
          182, 183, 184, 185, 186, 188, 205, 206, 208, 210, 211, 212, 213, 236, 239, 243, 244, 245, 264,
          265, 266, 267, 268, 269, 270, 272, 273, 274, 275, 276, 277, 238, 282, 284, 288, 289, 294, 295,
          296, 298, 299, 300, 301, 302, 303, 304, 305, 306, 308, 309, 314, 317, 319, 320})
        expected.insert(kind);
    EXPECT_EQ(problems->Filter(10).Name, u"<Default>");
    EXPECT_EQ(EnabledRules(10), expected);
    // Spot checks on the computed set itself: rule 1 can only have come in by its type, rule 310
    // comes in by neither route, and rule 69 is one of those taken out.
    EXPECT_TRUE(expected.count(1) && !expected.count(310) && !expected.count(69));
    EXPECT_EQ(problems->Filter(10).Rules[284].Limit, 1);

    // Every built-in filter: metric limits from the metric table, the other defaults, its key.
    const std::pair<int32_t, int32_t> metricLimits[] = {{25, 67}, {28, 50}, {29, 1000}, {30, 11},
                                                        {31, 3},  {32, 6},  {34, 500}};
    // The limits below are expected in every built-in filter, also where the rule is off: filter 1
    // enables only 215 to 235 and still carries 67 for rule 25. Rule 274, checked further down, is
    // treated differently.
    for (int32_t n = 1; n <= 13; ++n) {
        const ProblemFilter& filter = problems->Filter(n);
        EXPECT_TRUE(filter.BuiltIn);
        EXPECT_EQ(filter.Key, u"DefaultFilter" + FromUtf8(std::to_string(n)));
        for (const auto& [kind, limit] : metricLimits)
            EXPECT_EQ(filter.Rules[kind].Limit, limit) << n << " " << kind;
        EXPECT_EQ(filter.Rules[16].Limit, 1);
        EXPECT_EQ(filter.Rules[66].Limit, 5);
        EXPECT_EQ(filter.Rules[201].Limit, 25);
        EXPECT_EQ(filter.Rules[210].Limit, 180);
    }
    // Strict and Style ask for clearing; the dead-code filters differ in exposed code only.
    for (const char16_t* name : {u"<Strict - Show all problems>", u"<Style>"}) {
        EXPECT_EQ(RuleOf(name, 124).Limit, 122);
        EXPECT_EQ(RuleOf(name, 125).Limit, 122);
        EXPECT_EQ(RuleOf(name, 126).Limit, 121);
        EXPECT_EQ(RuleOf(name, 127).Limit, 121);
    }
    // All 320 rules are on, so together with the set's lower bound of 1 no slot is left out.
    EXPECT_EQ(EnabledRules(FilterNamed(u"<Strict - Show all problems>")).size(), 320u);
    EXPECT_FALSE(RuleOf(u"<Style>", 173).Enabled);
    EXPECT_EQ(EnabledRules(3), EnabledRules(11));
    // Both filters enable the same rules and differ in these limits. A problem with value 0 stands
    // for exposed code: limit 1 hides it, while limit 0 lets every value pass.
    for (const int32_t kind : {1, 2, 5, 6, 8, 9, 146, 153, 161, 189, 193, 246, 261}) {
        EXPECT_EQ(RuleOf(u"<Dead code>", kind).Limit, 1) << kind;
        EXPECT_EQ(RuleOf(u"<Dead code + exposed>", kind).Limit, 0) << kind;
    }
    // Rule 274 is off in "<Hide all problems>": the normalisation drops its limit.
    EXPECT_EQ(problems->Filter(1).Rules[274].Limit, 0);
    EXPECT_EQ(RuleOf(u"<Flaw finder>", 274).Limit, 1);
}

// Checks that a limit means different things for different rules: an upper bound for rule 16, a
// lower bound for rule 66, and no restriction where it is zero or negative.
TEST_F(ProblemFiltersTest, LimitsDecideWhichValuesPass) {
    StoreUserFilter(1, u"Limits",
                    {{u"Enabled16", u"True"},
                     {u"Limit16", u"2"},
                     {u"Enabled66", u"True"},
                     {u"Limit66", u"5"},
                     {u"Enabled17", u"True"},
                     {u"Enabled18", u"True"},
                     {u"Limit18", u"-4"}});
    Fresh();
    // The lower-case name still finds "Limits". The filter is selected while the store is empty,
    // so the problems added later need the ApplyFilter() call.
    ASSERT_EQ(problems->SelectFilter(u"limits"), 14);
    struct Case {
        int32_t kind, value;
        bool shown;
    };
    // Rule 16 includes its limit (2 passes, 3 does not), while rule 66 excludes it (6 passes, 5
    // does not). Rule 17 has no stored limit and so gets 0.
    const Case cases[] = {
        {16, 1, true},  {16, 2, true},    {16, 3, false},  // names up to the limit are short
        {66, 6, true},  {66, 5, false},                    // more parameters than the limit
        {17, 0, true},  {17, 99, true},                    // limit 0 passes every value
        {18, -9, true}, {18, 1000, true},                  // and so does a negative one
        {14, 1, false},                                    // a rule that is off
    };
    for (const Case& c : cases) Add(c.kind, c.value);
    problems->ApplyFilter();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto shown = Visible();
        // Looks the problem up by rule and value, as filtering may move records. This works
        // because no pair occurs twice in the table; a new case has to keep that so.
        const bool found =
            std::find(shown.begin(), shown.end(), std::pair{cases[i].kind, cases[i].value}) != shown.end();
        EXPECT_EQ(found, cases[i].shown) << cases[i].kind << " value " << cases[i].value;
    }
}

TEST_F(ProblemFiltersTest, ExposedDeadCodeShowsOnlyWhenAsked) {
    Fresh();
    Add(1, 0);  // exposed
    Add(1, 2);
    // Selecting a filter marks the stored problems again by itself; no ApplyFilter() is needed
    // here.
    problems->SelectFilter(u"<Dead code>");
    EXPECT_EQ(Visible(), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
    problems->SelectFilter(u"<Dead code + exposed>");
    EXPECT_EQ(problems->VisibleCount(), 2);
    EXPECT_EQ(problems->GetCurFilterName(), u"<Dead code + exposed>");
    // The setting holds the filter's key, not its name.
    EXPECT_EQ(Settings().Read(kSection, u"SelectedFilter"), u"DefaultFilter11");
}

TEST_F(ProblemFiltersTest, PhaseFourStoresOnlyWhatPassesAndFilterChangesRedoIt) {
    Fresh();
    problems->SelectFilter(u"<Hide all problems>");
    // Problems added in phase 3 are stored whatever the filter says. Once Generate() has run, only
    // those the current filter lets through are stored.
    problems->phase(3);
    Add(14, 0);  // a phase-3 problem is stored, hidden
    problems->Generate(nullptr);
    // One record was stored before detection began. This mark separates the problems that outlast
    // a filter change from those that are dropped.
    EXPECT_EQ(problems->Phase4Start(), 1);
    Add(17, 0);   // disabled in the current filter: not stored
    Add(216, 0);  // limitation rules pass every filter
    // The two are rule 14 from phase 3 and rule 216; rule 17 was turned away.
    EXPECT_EQ(problems->CountStored(), 2);
    problems->ApplyFilter();
    EXPECT_EQ(Visible(), (std::vector<std::pair<int32_t, int32_t>>{{216, 0}}));

    // A filter change after detection drops the check problems; the phase-3 one shows at once.
    problems->SelectFilter(u"<Default>");
    // "<Default>" enables rule 216 too, so its absence shows that the record was dropped and not
    // just hidden. Only detecting again could bring it back.
    EXPECT_EQ(problems->CountStored(), 1);
    EXPECT_EQ(Visible(), (std::vector<std::pair<int32_t, int32_t>>{{14, 0}}));
}

TEST_F(ProblemFiltersTest, GaugeStepsGrowWithTheNamingPass) {
    tables.Module(u"A", 1);
    Fresh();
    const int32_t perItem = Files().Count() + Procs().Count() + Idents().Count() + LocalIdents().Count() +
                            Structs().Count() + Ctrls().Count();
    // Without items both filters would give the same maximum and the test would show nothing. The
    // three files and the module's entries give at least 4.
    ASSERT_GE(perItem, 4);
    problems->SelectFilter(u"<Hide all problems>");
    // Two steps per module and one per item; the naming pass adds a second step per item. With one
    // module and 4 items that is 2 + 4 = 6 here and 2 + 8 = 10 with "<Namewarden>".
    EXPECT_EQ(problems->GaugeMax(), 2 * VBModules().Count() + perItem);
    problems->SelectFilter(u"<Namewarden>");
    EXPECT_TRUE(problems->NamewardenEnabled());
    EXPECT_EQ(problems->GaugeMax(), 2 * VBModules().Count() + 2 * perItem);
}

TEST_F(ProblemFiltersTest, DeselectedFilesAndDirectivesHideProblems) {
    Fresh();
    problems->SelectFilter(u"<Strict - Show all problems>");
    Add(14, 0, 1, 3);
    Add(14, 0, 2, 3);
    Add(17, 0, 3, 5);
    Add(18, 0, 3, 5);
    hiddenByDirective.insert({17, 3, 5});
    problems->SelectedFiles.Selected(2, false);
    // Four problems are stored: one falls to the deselected file 2, one to the directive, and two
    // remain.
    problems->ApplyFilter();
    ASSERT_EQ(problems->VisibleCount(), 2);
    EXPECT_EQ(problems->Record(1).FileNr, 1);
    EXPECT_EQ(problems->Record(2).Kind, 18);
    // Count() gives the visible problems, although four were added.
    EXPECT_EQ(problems->Count(), 2);
}

// Stored limits are corrected when a filter is loaded: 30 for rule 210 becomes 180 and 2 for rule
// 201 becomes 25. ImportsFilterFiles shows that 40 for rule 201 is kept.
TEST_F(ProblemFiltersTest, StoredUserFiltersLoadNormalised) {
    StoreUserFilter(1, u"Odd limits",
                    {{u"Enabled210", u"True"},
                     {u"Limit210", u"30"},
                     {u"Enabled201", u"True"},
                     {u"Limit201", u"2"},
                     {u"Limit274", u"1"},
                     {u"Enabled275", u"True"},
                     {u"Flag16", u"True"}});
    // Makes the filter current as soon as the store is made. A filter that is not current has its
    // rules read only later, so they could not be checked here.
    Settings().Write(kSection, u"SelectedFilter", u"UserDefinedFilter1");
    Fresh();
    ASSERT_EQ(problems->CurFilter(), 14);
    const ProblemFilter& filter = problems->Filter(14);
    EXPECT_FALSE(filter.BuiltIn);
    EXPECT_EQ(filter.Name, u"Odd limits");
    EXPECT_EQ(filter.Rules[210].Limit, 180);
    EXPECT_EQ(filter.Rules[201].Limit, 25);
    EXPECT_EQ(filter.Rules[274].Limit, 0);   // rule 274 is off
    EXPECT_TRUE(filter.Rules[308].Enabled);  // follows rule 275
    EXPECT_TRUE(filter.Rules[16].Flag);
    // Rule 220 is not among the stored values: the limitation rules are switched on in
    // user-defined filters too.
    EXPECT_TRUE(filter.Rules[220].Enabled);
    // The line length limit comes from rule 210 of the current filter, after the correction.
    EXPECT_EQ(problems->GetLineTooLongLimit(), 180);
    EXPECT_FALSE(problems->NamewardenEnabled());

    // A stored choice that names no filter selects "<Default>".
    Settings().Write(kSection, u"SelectedFilter", u"UserDefinedFilter7");
    EXPECT_EQ(Fresh().CurFilter(), 10);
}

TEST_F(ProblemFiltersTest, ListsSelectsAndRemovesFilters) {
    StoreUserFilter(1, u"One", {});
    // Key 2 is left free on purpose, for the new filter saved further down.
    StoreUserFilter(3, u"Three", {});
    // Values the program never writes name no filter: an empty key would name every filter's section.
    Settings().Write(kUserFilters, u"", u"Empty");
    Settings().Write(kUserFilters, u"Evil", u"Evil");
    Fresh();
    ASSERT_EQ(problems->FilterCount(), 15);
    EXPECT_EQ(problems->SelectFilter(u"<default>"), 10);
    // A name that is not found gives 0 and leaves the current filter as it was.
    EXPECT_EQ(problems->SelectFilter(u"No such filter"), 0);
    EXPECT_EQ(problems->CurFilter(), 10);

    FilterListModel list;
    // Passing 0 puts the list on the current filter: filter 10 is at index 9. Built-in filters
    // carry their number negated as item data, user-defined ones carry it as it is.
    problems->ListFilters(list, 0);
    ASSERT_EQ(list.items.size(), 15u);
    EXPECT_EQ(list.items[9].data, -10);
    EXPECT_EQ(list.items[14].text, u"Three");
    EXPECT_EQ(list.items[14].data, 15);
    EXPECT_EQ(list.listIndex, 9);
    problems->ListFilters(list, 15);
    EXPECT_EQ(list.listIndex, 14);
    problems->ListFilters(list, 3);  // a built-in filter is found by its number too
    EXPECT_EQ(list.listIndex, 2);

    EXPECT_TRUE(problems->FilterActionEnabled(-3, 0));
    EXPECT_FALSE(problems->FilterActionEnabled(-3, 1));
    EXPECT_TRUE(problems->FilterActionEnabled(15, 2));
    // The user-defined filter 15 is recognised with a minus sign too, while built-in filter 3 is
    // refused the same action. The kind of filter decides, not the sign.
    EXPECT_TRUE(problems->FilterActionEnabled(-15, 1));
    EXPECT_FALSE(problems->FilterActionEnabled(15, 3));

    // A new filter takes the lowest free key.
    FilterEditorModel form;
    form.SetText(u"tFilterName", u"Two");
    // -1 saves a new filter. Number and key are independent: it is number 16, the next in the
    // store, but takes the free key 2.
    EXPECT_EQ(problems->FilterSave(form, -1), 16);
    EXPECT_EQ(problems->Filter(16).Key, u"UserDefinedFilter2");
    EXPECT_EQ(Settings().Read(kUserFilters, u"UserDefinedFilter2"), u"Two");

    problems->SelectFilter(u"Three");
    problems->RemoveFilter(15);
    // Removing the current filter falls back to filter 1, not to "<Default>", which is number 10.
    EXPECT_EQ(problems->CurFilter(), 1);
    problems->ListFilters(list, 0);
    EXPECT_EQ(list.items.size(), 15u);
    EXPECT_EQ(list.listIndex, 0);
    // Both places must be cleared, the index entry and the filter's own section; the values of
    // other filters stay untouched.
    EXPECT_EQ(Settings().Read(kUserFilters, u"UserDefinedFilter3"), std::nullopt);
    EXPECT_TRUE(Settings().ReadSection(u"Options\\Problems\\UserDefinedFilter3").empty());
    EXPECT_EQ(Settings().Read(u"Options\\Problems\\UserDefinedFilter1", u"Name"), u"One");
    EXPECT_EQ(Settings().Read(kUserFilters, u"Evil"), u"Evil");
}

// Only the user's choice is stored. A stored choice that is missing or names a filter no longer
// there gives the default filter and is left as it is; a filter picked for a run (a command-line
// option, a report of its own filter) changes the current filter and no setting.
TEST_F(ProblemFiltersTest, OnlyTheUsersChoiceOfFilterIsStored) {
    StoreUserFilter(1, u"One", {});
    const std::u16string key = u"SelectedFilter";
    for (const std::optional<std::u16string>& stored :
         {std::optional<std::u16string>(), std::optional<std::u16string>(u"MyFilter")}) {
        SCOPED_TRACE(ToUtf8(stored.value_or(u"(none)")));
        if (stored)
            Settings().Write(kSection, key, *stored);
        else
            Settings().DeleteValue(kSection, key);
        Fresh();
        EXPECT_EQ(problems->CurFilter(), 10);
        // Falling back to the default filter must not write it to the settings, neither over an
        // unknown key nor where there was no value.
        EXPECT_EQ(Settings().Read(kSection, key), stored);
        EXPECT_EQ(problems->SelectFilterForRun(u"one"), 14);
        EXPECT_EQ(problems->CurFilter(), 14);
        problems->UseFilterForRun(3);
        EXPECT_EQ(problems->CurFilter(), 3);
        // A failed choice for the run keeps the previous one, filter 3, and does not return to the
        // default.
        EXPECT_EQ(problems->SelectFilterForRun(u"No such filter"), 0);
        EXPECT_EQ(problems->CurFilter(), 3);
        EXPECT_EQ(Settings().Read(kSection, key), stored);
    }
    // The user's own choice is stored, and the next store starts with it.
    EXPECT_EQ(problems->SelectFilter(u"One"), 14);
    EXPECT_EQ(Settings().Read(kSection, key), u"UserDefinedFilter1");
    Fresh();
    EXPECT_EQ(problems->CurFilter(), 14);
}

TEST_F(ProblemFiltersTest, ImportsFilterFiles) {
    Fresh();
    const std::u16string path = kFixtures + u"Pruefung.flt";
    Ok(3);
    const int32_t first = problems->FilterImport(path);
    ASSERT_EQ(first, 14);
    EXPECT_EQ(problems->CurFilter(), 10);  // importing does not change the current filter
    // The reference is kept on purpose: making the filter current fills in the rules of this same
    // object, as the checks before and after CurFilter(first) show.
    const ProblemFilter& imported = problems->Filter(first);
    EXPECT_EQ(imported.Name, u"Prüfung");
    EXPECT_EQ(imported.Key, u"UserDefinedFilter1");
    EXPECT_FALSE(imported.Rules[16].Enabled);  // read when it becomes current
    problems->CurFilter(first);
    EXPECT_TRUE(imported.Rules[16].Enabled);
    EXPECT_EQ(imported.Rules[16].Limit, 2);
    EXPECT_EQ(imported.Rules[201].Limit, 40);
    EXPECT_TRUE(imported.Rules[1].Flag && imported.Rules[3].Flag && !imported.Rules[16].Flag);
    EXPECT_TRUE(imported.Rules[308].Enabled);
    EXPECT_EQ(imported.Rules[274].Limit, 0);

    // The same name again, letter case aside: numbered on, past names taken already.
    EXPECT_EQ(problems->FilterImport(path), 15);
    EXPECT_EQ(problems->Filter(15).Name, u"Prüfung (2)");
    EXPECT_EQ(problems->FilterImport(path), 16);
    EXPECT_EQ(problems->Filter(16).Name, u"Prüfung (3)");
    prompts.ExpectPrompts({Information(u"Problem filter \"Prüfung\" imported."),
                           Information(u"Problem filter \"Prüfung (2)\" imported."),
                           Information(u"Problem filter \"Prüfung (3)\" imported.")});

    // Where the name already holds a number in brackets, that number is raised instead of adding
    // another, even in the middle of the name. The imported spelling is kept: "X (9)" against "x
    // (9)" gives "X (10)". The long number exceeds 64 bits, so it cannot be counted on in a
    // built-in integer.
    struct Renamed {
        std::u16string existing, imported, expected;
    };
    const Renamed cases[] = {
        {u"x (9)", u"X (9)", u"X (10)"},
        {u"Run (99999999999999999999)", u"Run (99999999999999999999)", u"Run (100000000000000000000)"},
        {u"A (1) b", u"A (1) b", u"A (2) b"},
    };
    // Starts well above the keys that imports take. These use the lowest free ones, first 1 to 3
    // above and then 4 onwards in the loop, and settings pile up from case to case.
    int32_t n = 20;
    for (const Renamed& c : cases) {
        StoreUserFilter(n++, c.existing, {});
        // The filter just written to the settings is known only to a store made afterwards.
        Fresh();
        const std::u16string file = dir.U16("renamed.flt");
        dir.Write("renamed.flt", "[Codrovan problem filter]\r\nVersion=1\r\n[Filter]\r\nName=" +
                                     ToUtf8(c.imported) + "\r\n");
        Ok(1);
        const int32_t nr = problems->FilterImport(file);
        ASSERT_GT(nr, 0);
        EXPECT_EQ(problems->Filter(nr).Name, c.expected);
        prompts.ExpectPrompts({Information(u"Problem filter \"" + c.expected + u"\" imported.")});
    }
}

TEST_F(ProblemFiltersTest, BadFilterFilesAreRefusedWithTheirMessage) {
    Fresh();
    struct Case {
        const char16_t* file;
        std::u16string message;
    };
    const Case cases[] = {
        {u"Version2.flt", u"Cannot import filter: Invalid file version."},
        {u"NoVersion.flt", u"Cannot import filter: Invalid file version."},
        {u"Missing.flt", u"Cannot import filter: Invalid file version."},
        {u"BlankName.flt", u"Invalid filter file: Filter name missing."},
    };
    for (const Case& c : cases) {
        const std::u16string path = kFixtures + c.file;
        Ok(1);
        EXPECT_EQ(problems->FilterImport(path), 0) << ToUtf8(c.file);
        prompts.ExpectPrompts({Warning(c.message + u"\r\n" + path)});
    }
    // A refused file leaves neither a filter in the store nor an entry in the index.
    EXPECT_EQ(problems->FilterCount(), 13);
    EXPECT_TRUE(Settings().ReadSection(kUserFilters).empty());

    // Cancelling the file dialog imports nothing and says nothing more.
    prompts.AnswerFile(u"");
    EXPECT_EQ(problems->FilterImport(u""), 0);
    prompts.ExpectPrompts(
        {Prompt::Open(u"Import problem filter from file", u"Problem filters (*.flt)|*.flt|All files|*.*")});
}

TEST_F(ProblemFiltersTest, ImportTakesOnlyTheFiltersOwnValues) {
    // A subsection left behind by an earlier filter under the key the import will take.
    Settings().ReplaceSection(u"Options\\Problems\\UserDefinedFilter1",
                              {{u"Enabled5", u"True"}, {u"Limit66", u"9"}});
    Fresh();
    Ok(2);
    const int32_t odd = problems->FilterImport(kFixtures + u"UnknownKey.flt");
    ASSERT_EQ(odd, 14);
    // The comparison covers the whole section, so the old Enabled5 and Limit66 must be gone: the
    // import replaces what lies under its key and does not merge with it.
    EXPECT_EQ(Settings().ReadSection(u"Options\\Problems\\UserDefinedFilter1"),
              (Values{{u"Name", u"Odd keys"}, {u"Enabled17", u"True"}, {u"Enabled46", u"True"}}));
    // An import picks no filter: no choice was stored, and none is now.
    EXPECT_EQ(Settings().Read(kSection, u"SelectedFilter"), std::nullopt);
    EXPECT_EQ(problems->CurFilter(), 10);
    EXPECT_EQ(Settings().ReadSection(kUserFilters), (Values{{u"UserDefinedFilter1", u"Odd keys"}}));
    EXPECT_FALSE(problems->Filter(odd).Rules[5].Enabled);

    // Values that do not read as what they stand for are left out; the limits then normalise.
    const int32_t bad = problems->FilterImport(kFixtures + u"BadLimits.flt");
    ASSERT_EQ(bad, 15);
    // Limit201=2 reads as a number and is stored unchanged; it becomes 25 only on loading. Rule
    // 210 has no stored limit and gets 180 in the same step.
    EXPECT_EQ(Settings().ReadSection(u"Options\\Problems\\UserDefinedFilter2"),
              (Values{{u"Name", u"Bad limits"},
                      {u"Enabled201", u"True"},
                      {u"Limit201", u"2"},
                      {u"Enabled210", u"True"},
                      {u"Enabled17", u"True"}}));
    problems->CurFilter(bad);
    const ProblemFilter& filter = problems->Filter(bad);
    EXPECT_EQ(filter.Rules[201].Limit, 25);
    EXPECT_EQ(filter.Rules[210].Limit, 180);
    EXPECT_EQ(filter.Rules[16].Limit, 0);
    EXPECT_FALSE(filter.Rules[14].Enabled);
    prompts.ExpectPrompts({Information(u"Problem filter \"Odd keys\" imported."),
                           Information(u"Problem filter \"Bad limits\" imported.")});
}

TEST_F(ProblemFiltersTest, FailedImportLeavesNoHalfFilter) {
    // Root ignores permission bits, so the locked folder would stop nothing. The test gives up
    // those rights first and is skipped where it cannot.
    testing::Unprivileged unprivileged;
    if (!unprivileged.Active()) GTEST_SKIP() << "root could not give up its capabilities";
    Fresh();
    const std::string folder =
        SettingsStore::DefaultPath().substr(0, SettingsStore::DefaultPath().rfind('/'));
    // Written while the folder is still writable, before chmod, which fails on a folder that does
    // not exist.
    Settings().Write(u"General", u"Touched", u"1");
    // Mode 0500 lets the folder be read and entered, but no file in it be created, renamed or
    // removed.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    const std::u16string path = kFixtures + u"Pruefung.flt";
    Ok(1);
    // The result is only expected, not asserted, so that the test goes on to the next line and
    // unlocks the folder in any case.
    EXPECT_EQ(problems->FilterImport(path), 0);
    ::chmod(folder.c_str(), 0700);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    // Only the start and the end of the text are compared, since the part between them depends on
    // the settings path of the machine.
    EXPECT_TRUE(prompts.Prompts()[0].text.starts_with(u"Error #70 importing filter: "));
    EXPECT_TRUE(prompts.Prompts()[0].text.ends_with(u"Permission denied\r\n" + path));
    EXPECT_TRUE(Settings().ReadSection(u"Options\\Problems\\UserDefinedFilter1").empty());
    EXPECT_EQ(problems->FilterCount(), 13);
}

TEST_F(ProblemFiltersTest, ExportWritesTheFilterAndReadsBack) {
    StoreUserFilter(1, u"Mine",
                    {{u"Enabled14", u"True"},
                     {u"Limit16", u"3"},
                     {u"Flag1", u"True"},
                     {u"Flag16", u"False"},
                     {u"Flag3", u"False"}});
    StoreUserFilter(2, u"Фильтр", {{u"Enabled17", u"True"}, {u"Flag1", u"False"}});
    Fresh();
    // The filter in memory still has limit 0, yet the file must hold Limit16=3: the export has to
    // give the stored values of a filter that was never current.
    EXPECT_EQ(problems->Filter(14).Rules[16].Limit, 0);  // loaded when it becomes current
    const std::u16string ansi = dir.U16("mine.flt");
    const std::u16string wide = dir.U16("wide.flt");
    // Each export takes two answers in this order, the file name for the dialog and then OK for
    // the message.
    prompts.AnswerFile(ansi).Answer(MsgBoxResult::vbOK).AnswerFile(wide).Answer(MsgBoxResult::vbOK);
    problems->FilterExport(14);
    problems->FilterExport(-15);
    prompts.ExpectPrompts(
        {Prompt::Save(u"Export problem filter 'Mine'", u"Problem filters (*.flt)|*.flt|All files|*.*"),
         Information(u"Filter 'Mine' exported to file " + ansi),
         Prompt::Save(u"Export problem filter 'Фильтр'", u"Problem filters (*.flt)|*.flt|All files|*.*"),
         Information(u"Filter 'Фильтр' exported to file " + wide)});
    // Compared byte for byte: CRLF line ends, values in stored order, and False written out rather
    // than left out. This name fits the ANSI code page, so the file has no byte order mark.
    EXPECT_EQ(
        dir.Read("mine.flt"),
        "[Codrovan problem filter]\r\nVersion=1\r\n[Filter]\r\nName=Mine\r\nEnabled14=True\r\nLimit16=3\r\n"
        "Flag1=True\r\nFlag16=False\r\nFlag3=False\r\n");
    // A name the ANSI code page cannot hold is written in UTF-8.
    EXPECT_EQ(dir.Read("wide.flt").substr(0, 3), "\xEF\xBB\xBF");

    // Built-in filters are not exported; a round trip keeps every value.
    problems->FilterExport(-10);
    Ok(1);
    const int32_t back = problems->FilterImport(wide);
    ASSERT_GT(back, 0);
    EXPECT_EQ(problems->Filter(back).Name, u"Фильтр (2)");
    prompts.ExpectPrompts({Information(u"Problem filter \"Фильтр (2)\" imported.")});
    Values original = Settings().ReadSection(u"Options\\Problems\\UserDefinedFilter2");
    Values copy = Settings().ReadSection(u"Options\\Problems\\" + problems->Filter(back).Key);
    // The names differ, "Фильтр" against "Фильтр (2)". Name is the first value in both sections,
    // so removing it leaves the rule values to compare, among them Flag1=False.
    original.erase(original.begin());
    copy.erase(copy.begin());
    EXPECT_EQ(copy, original);
}

TEST_F(ProblemFiltersTest, FailedExportNeverSaysExported) {
    StoreUserFilter(1, u"Mine", {{u"Enabled14", u"True"}});
    Fresh();
    dir.MakeDir("locked");
    const std::u16string path = dir.U16("locked/mine.flt");
    dir.Write("existing", "x");
    // A path that leads through an ordinary file fails for root as well, so this half of the test
    // runs before the permission check that may skip the rest.
    const std::u16string inFile = dir.U16("existing/mine.flt");  // a file where a folder should be
    // A failed export shows two messages after the dialog, a warning and then the numbered error,
    // and each needs its OK.
    prompts.AnswerFile(inFile).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    problems->FilterExport(14);
    prompts.ExpectPrompts(
        {Prompt::Save(u"Export problem filter 'Mine'", u"Problem filters (*.flt)|*.flt|All files|*.*"),
         Warning(u"Could not export filter to " + inFile + u"\r\nNot a directory"),
         Prompt::Message(u"Codrovan",
                         u"Error #76 exporting filter to file " + inFile + u":\r\nNot a directory",
                         MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});

    testing::Unprivileged unprivileged;
    if (!unprivileged.Active()) GTEST_SKIP() << "root could not give up its capabilities";
    // Mode 0555 keeps new files out of the folder. The mode is put back right after the export,
    // before an assertion can end the test.
    ASSERT_EQ(::chmod(dir.Native("locked").c_str(), 0555), 0);
    prompts.AnswerFile(path).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    problems->FilterExport(14);
    ::chmod(dir.Native("locked").c_str(), 0755);
    const auto& shown = prompts.Prompts();
    // Asserted before the list is indexed. The three are the dialog and the two messages of this
    // export; the earlier prompts were already checked off by ExpectPrompts.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], Warning(u"Could not export filter to " + path + u"\r\nPermission denied"));
    // No empty or partly written file may be left behind by the failed export.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Native("locked")));
}

}  // namespace
}  // namespace codrovan
