// Metric limit sets against a settings store in a temporary folder: the built-in sets, rule texts
// and the value tests, user sets stored and loaded, the current set, and .mtl files written,
// read back and refused, hostile ones included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/MetricRead.h"
#include "tallyscope/tests/ScopedLimitEditors.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/Profile32INI.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the line ends as they are, so a comparison also notices \r\n turned into \n. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// CalcStats comes after the last value, since the limit tests use the finished statistics of the
// series.
CStats Series(std::initializer_list<double> values) {
    CStats stats;
    for (double v : values) stats.AddValue(v);
    stats.CalcStats();
    return stats;
}

// Keeps entries as pairs of text and data, so a whole list can be compared at once. An entry added
// without data gets 0, and a search returns the first match or -1.
class RecordingList final : public ListTarget {
  public:
    void Clear() override { items.clear(); }
    void AddItem(const std::u16string& text) override { items.push_back({text, 0}); }
    void AddItemWithData(const std::u16string& text, int32_t data) override { items.push_back({text, data}); }
    int32_t FindItemData(int32_t data) const override {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].second == data) return static_cast<int32_t>(i);
        return -1;
    }
    void Select(int32_t index) override { selected = index; }
    int32_t GetSelectedItemData() const override {
        return selected >= 0 ? items[size_t(selected)].second : 0;
    }
    void SetTag(const std::u16string&) override {}
    std::vector<std::pair<std::u16string, int32_t>> items;
    // Differs from -1 and from every valid index, so a list on which Select was not called can be
    // told apart.
    int32_t selected = -2;
};

// The editor window as a test scripts it: records what it is given, answers with set rules.
class ScriptedEditor final : public LimitSetEditor {
  public:
    // Lives in the fixture rather than in the editor, because the editor object is gone once Edit
    // returns. The test sets the answers here before the call and reads what was recorded after
    // it.
    struct Script {
        std::vector<LimitRule> given;
        std::u16string shownName;
        bool shownEditable = false;
        bool accept = false;
        std::vector<LimitRule> result;
        std::u16string resultName;
        int displays = 0;
    };
    // Each new editor starts with an empty list, so the script shows the rules given to the latest
    // one and not a sum over several edits.
    explicit ScriptedEditor(Script& script) : script_(script) { script_.given.clear(); }
    void AddRule(const LimitRule& rule) override { script_.given.push_back(rule); }
    bool Display(std::u16string_view name, bool editable) override {
        ++script_.displays;
        script_.shownName = std::u16string(name);
        script_.shownEditable = editable;
        // A read-only display answers false even when the script accepts, so viewing a set cannot
        // lead to a save.
        return editable && script_.accept;
    }
    int32_t GetRules() const override { return static_cast<int32_t>(script_.result.size()); }
    // Positions count from 1. With at(), position 0 or one past the end throws instead of reading
    // outside the vector.
    LimitRule GetRule(int32_t position) const override { return script_.result.at(size_t(position - 1)); }
    std::u16string Name() const override { return script_.resultName; }

  private:
    Script& script_;
};

class MetricLimitsTest : public ::testing::Test {
  protected:
    // Removes what an earlier run left, because free ids are given out by what the store holds and
    // the tests expect the first one to be 1.
    void SetUp() override {
        folder = testing::TestTempPath("limits");
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = std::make_unique<SettingsStore>((folder / "settings.ini").string());
        editors.emplace([this] { return std::make_unique<ScriptedEditor>(script); });
    }
    // Members are destroyed in reverse order, so the script would go before the editors declared
    // ahead of it. The reset removes the factory that refers to the script while the script still
    // exists.
    void TearDown() override { editors.reset(); }
    std::optional<ScopedLimitEditors> editors;

    // A user set written straight into the store, as an older version or another program left it.
    void StoreSet(int id, const std::vector<std::pair<std::u16string, std::u16string>>& values,
                  const std::vector<std::vector<std::pair<std::u16string, std::u16string>>>& rules) {
        // Sections nest by backslash: set 1 is "Limits\1" and its first rule "Limits\1\Rule1",
        // counted from 1 while the vector counts from 0. The values go in unchecked, so a test can
        // store a wrong count, a missing key or a bad type.
        const std::u16string section = u"Limits\\" + FromUtf8(std::to_string(id));
        for (const auto& [k, v] : values) store->Write(section, k, v);
        for (size_t n = 0; n < rules.size(); ++n)
            for (const auto& [k, v] : rules[n])
                store->Write(section + u"\\Rule" + FromUtf8(std::to_string(n + 1)), k, v);
    }

    fs::path folder;
    std::unique_ptr<SettingsStore> store;
    ScriptedEditor::Script script;
};

TEST_F(MetricLimitsTest, BuiltInSetsAndTheirRuleTexts) {
    MetricLimits limits(*store);
    // Built-in sets have negative ids from -1 to -4, and 0 is the set without limits. User sets
    // count up from 1.
    ASSERT_TRUE(limits.Load(-1));
    EXPECT_EQ(limits.GetName(), u"<Default limits>");
    ASSERT_EQ(limits.Rules().size(), 17u);
    EXPECT_EQ(limits.Rules().front(), (LimitRule{1404, 0, 5, 0}));
    EXPECT_EQ(limits.Rules().back(), (LimitRule{4030, 0, 5, 0}));
    EXPECT_TRUE(limits.ReadOnly());
    // The flag puts the short metric name in front. The number loses its leading zero, so .99 and
    // not 0.99.
    EXPECT_EQ(limits.GetRuleString(3012, true), u"LCOM3 <= .99");
    EXPECT_EQ(limits.GetRuleString(3001, true), u"WMC in [1, 50]");
    EXPECT_EQ(limits.GetRuleString(4001, false), u"<= 66");
    EXPECT_EQ(limits.GetRuleString(4120, true), u"CC <= 10");
    // A metric without a rule gives an empty text.
    EXPECT_EQ(limits.GetRuleString(9999, true), u"");

    ASSERT_TRUE(limits.Load(-2));
    ASSERT_EQ(limits.Rules().size(), 5u);
    EXPECT_EQ(limits.GetRuleString(1016, false), u">= .2");
    EXPECT_EQ(limits.GetRuleString(1014, false), u"[.1, .3]");

    MetricDefinitions definitions;
    ASSERT_TRUE(limits.Load(-3));
    int supported = 0;
    // The expected count comes from the definitions, so it follows when metrics are added. It
    // starts at 1002 because the outlier sets leave out 1000 and 1001, as the two checks below
    // confirm.
    for (int32_t id = 1002; id <= 5101; ++id) supported += definitions.MetricSupported(id) ? 1 : 0;
    EXPECT_EQ(int(limits.Rules().size()), supported);
    EXPECT_FALSE(limits.RuleExists(1000));
    EXPECT_FALSE(limits.RuleExists(1001));
    EXPECT_TRUE(std::is_sorted(limits.Rules().begin(), limits.Rules().end(),
                               [](const LimitRule& a, const LimitRule& b) { return a.Metric < b.Metric; }));
    EXPECT_EQ(limits.GetLimitType(4120), 3);
    ASSERT_TRUE(limits.Load(-4));
    EXPECT_EQ(limits.GetRuleString(4001, true), u"LINES Extreme outliers");

    ASSERT_TRUE(limits.Load(0));
    EXPECT_TRUE(limits.Rules().empty());
    const CStats series = Series({1, 2, 1000});
    // Without a rule every value is inside, even 1e9, and none of the series counts as outside.
    EXPECT_TRUE(limits.IsInsideLimits(4120, 1e9, series));
    EXPECT_EQ(limits.CalcOutsideLimits(series, 4120), 0);
    // 0 is also the type of an "at most" rule, so this answer alone does not tell whether a rule
    // exists. RuleExists does.
    EXPECT_EQ(limits.GetLimitType(4120), 0);
}

TEST_F(MetricLimitsTest, ValuesAgainstTheFirstRuleOfTheirMetric) {
    // The metric 4120 has two rules, 10 and then 20, to show that the first one decides. The third
    // rule is of the outlier type and needs no limit.
    StoreSet(1, {{u"Name", u"Mine"}, {u"Version", u"1.0"}, {u"Rules", u"3"}},
             {{{u"Metric", u"4120"}, {u"LimitType", u"0"}, {u"Limit", u"10"}},
              {{u"Metric", u"4120"}, {u"LimitType", u"0"}, {u"Limit", u"20"}},
              {{u"Metric", u"4001"}, {u"LimitType", u"3"}}});
    MetricLimits limits(*store);
    ASSERT_TRUE(limits.Load(1));
    EXPECT_FALSE(limits.ReadOnly());
    const CStats three = Series({5, 10, 15});
    // The limit itself is inside: of 5, 10 and 15 just 15 is above 10.
    EXPECT_EQ(limits.CalcOutsideLimits(three, 4120), 1);
    EXPECT_TRUE(limits.IsInsideLimits(4120, 10, three));
    EXPECT_FALSE(limits.IsInsideLimits(4120, 15, three));  // the second rule (20) never answers
    EXPECT_EQ(limits.GetRuleString(4120, true), u"CC <= 10");

    // Fewer than ten values have no outliers; with ten the tails judge.
    const CStats nine = Series({1, 1, 1, 1, 1, 1, 1, 1, 500});
    // 500 is far from the eight ones, yet it passes because nine values are too few to judge. The
    // same value fails below in a series of ten.
    EXPECT_TRUE(limits.IsInsideLimits(4001, 500, nine));
    EXPECT_EQ(limits.CalcOutsideLimits(nine, 4001), 0);
    const CStats ten = Series({1, 2, 3, 4, 5, 6, 7, 8, 9, 500});
    EXPECT_FALSE(limits.IsInsideLimits(4001, 500, ten));
    EXPECT_EQ(limits.CalcOutsideLimits(ten, 4001), 1);
}

TEST_F(MetricLimitsTest, StoredSetsLoadOnlyWithVersionOneAndDropRulesTheyCannotUse) {
    // The first three rules are dropped in turn: type 7 is unknown, the second has no type, and
    // 123 is not a supported metric. Version 1.9 still loads, since the major number decides.
    StoreSet(1, {{u"Name", u"Old"}, {u"Version", u"1.9"}, {u"Rules", u"4"}},
             {{{u"Metric", u"4120"}, {u"LimitType", u"7"}},
              {{u"Metric", u"4120"}},
              {{u"Metric", u"123"}, {u"LimitType", u"0"}, {u"Limit", u"1"}},
              {{u"Metric", u"3001"}, {u"LimitType", u"1"}, {u"LimitMin", u".5"}, {u"LimitMax", u"-.5"}}});
    StoreSet(2, {{u"Name", u"Future"}, {u"Version", u"2"}, {u"Rules", u"0"}}, {});
    StoreSet(4, {{u"Name", u"No version"}}, {});
    MetricLimits limits(*store);
    ASSERT_TRUE(limits.Load(1));
    ASSERT_EQ(limits.Rules().size(), 1u);
    // Loading keeps the limits as stored, even with .5 above -.5. The check of their order belongs
    // to saving a rule in the editor window.
    EXPECT_EQ(limits.Rules()[0], (LimitRule{3001, 1, 0.5, -0.5}));

    for (int16_t id : {2, 4}) {
        MetricLimits failing(*store);
        EXPECT_FALSE(failing.Load(id));
        EXPECT_EQ(failing.ErrorMessage, u"Unsupported version number");
        // A failed load leaves the object as a new, empty set with a free id, so nothing of the
        // refused set shows through and a later save would not overwrite it.
        EXPECT_EQ(failing.GetName(), u"New limits");
        EXPECT_EQ(failing.ID(), 3);  // the free one between 1, 2 and 4
        EXPECT_TRUE(failing.Rules().empty());
    }
}

TEST_F(MetricLimitsTest, CurrentSetAndTheList) {
    MetricLimits limits(*store);
    EXPECT_EQ(limits.GetCurrentLimitID(), 0);  // nothing stored: no limits
    limits.SetCurrentLimitID(-2);
    EXPECT_EQ(limits.GetCurrentLimitID(), -2);
    StoreSet(3, {{u"Name", u"Third"}, {u"Version", u"1.0"}, {u"Rules", u"0"}}, {});
    // Stored without a name on purpose; the list below shows it as "New rules".
    StoreSet(1, {{u"Version", u"1.0"}}, {});
    limits.SetCurrentLimitID(3);
    EXPECT_EQ(limits.GetCurrentLimitID(), 3);

    RecordingList list;
    limits.FillList(list);
    // The built-in sets come first in a fixed order that does not follow their ids. The user sets
    // follow with 3 before 1, the order in which they were stored above.
    const std::vector<std::pair<std::u16string, int32_t>> expected = {
        {u"<Default limits>", -1}, {u"<Require comments>", -2},  {u"<No limits>", 0},
        {u"<Outliers>", -3},       {u"<Outliers, extreme>", -4}, {u"Third", 3},
        {u"New rules", 1}};
    EXPECT_EQ(list.items, expected);
    // Position 5 is the entry with data 3, the current set: FillList selects by id, not by
    // position.
    EXPECT_EQ(list.selected, 5);

    limits.Delete(3);
    // This differs from an empty store, which gives 0 as checked at the start of the test.
    EXPECT_EQ(limits.GetCurrentLimitID(), -1);  // a deleted set falls back to the default limits
    limits.Delete(-1);                          // built-in sets are nothing to delete
    limits.FillList(list);
    // Seven entries less the deleted one. The list was filled before, so this also shows that
    // FillList clears it first.
    EXPECT_EQ(list.items.size(), 6u);
    EXPECT_EQ(list.selected, 0);
}

TEST_F(MetricLimitsTest, EditSavesTheAcceptedRulesAndViewChangesNothing) {
    MetricLimits limits(*store);
    limits.Generate();
    EXPECT_EQ(limits.ID(), 1);
    script.accept = true;
    // One rule for each way of storing limits: a single Limit, the pair LimitMin and LimitMax, and
    // none at all for outliers.
    script.result = {{4120, 0, 10, 0}, {3001, 1, 1, 50}, {4001, 3, 0, 0}};
    script.resultName = u"Team rules";
    ASSERT_TRUE(limits.Edit());
    // The editor is shown the name from before the edit. The accepted name replaces it afterwards.
    EXPECT_EQ(script.shownName, u"New limits");
    EXPECT_TRUE(script.shownEditable);
    EXPECT_EQ(store->Read(u"Limits\\1", u"Rules"), u"3");
    EXPECT_EQ(store->Read(u"Limits\\1\\Rule2", u"LimitMax"), u"50");
    EXPECT_EQ(store->Read(u"Limits\\1\\Rule3", u"Limit"), std::nullopt);  // outliers store no limit

    MetricLimits again(*store);
    ASSERT_TRUE(again.Load(1));
    EXPECT_EQ(again.GetName(), u"Team rules");
    EXPECT_EQ(again.Rules(), script.result);

    // A shorter set replaces the old one whole: no rule section of the old set is left behind.
    script.result = {{4120, 2, 1, 0}};
    ASSERT_TRUE(again.Edit());
    // The editor received the three stored rules even though the script answers with one, so Edit
    // hands over the old set before it takes the new one.
    EXPECT_EQ(script.given.size(), 3u);
    EXPECT_EQ(store->EnumSubKeys(u"Limits\\1"), std::vector<std::u16string>{u"Rule1"});

    script.accept = false;
    EXPECT_FALSE(again.Edit());
    // After a refused edit the object still has the one rule from the edit before.
    EXPECT_EQ(again.Rules().size(), 1u);

    // Read-only sets are only viewed, and saving one writes nothing.
    MetricLimits builtIn(*store);
    builtIn.Load(-1);
    builtIn.View();
    EXPECT_FALSE(script.shownEditable);
    EXPECT_EQ(script.given.size(), 17u);
    // Saving a built-in set reports success although nothing is written. The store still holds
    // just set 1.
    EXPECT_TRUE(builtIn.Save());
    EXPECT_EQ(store->EnumSubKeys(u"Limits"), std::vector<std::u16string>{u"1"});
}

TEST_F(MetricLimitsTest, AStoreThatCannotBeWrittenKeepsTheOldSet) {
    MetricLimits limits(*store);
    limits.Generate();
    script.accept = true;
    script.result = {{4120, 0, 10, 0}};
    script.resultName = u"Kept";
    ASSERT_TRUE(limits.Edit());
    // The store's lock is a folder now: every change fails, reading still works.
    fs::remove(folder / "settings.ini.lock");
    fs::create_directories(folder / "settings.ini.lock");
    script.result = {{4001, 0, 66, 0}, {4030, 0, 5, 0}};
    script.resultName = u"Lost";
    EXPECT_FALSE(limits.Edit());
    // The name in memory is back to the old one too. If the object kept "Lost", it would show a
    // set that the store does not hold.
    EXPECT_EQ(limits.GetName(), u"Kept");
    // Loading with a new object checks the store itself: neither the new name nor either of the
    // new rules got in.
    MetricLimits stored(*store);
    ASSERT_TRUE(stored.Load(1));
    EXPECT_EQ(stored.GetName(), u"Kept");
    EXPECT_EQ(stored.Rules(), (std::vector<LimitRule>{{4120, 0, 10, 0}}));
}

TEST_F(MetricLimitsTest, ExportWritesTheFileFormatAndImportReadsItBack) {
    ScriptedPrompts prompts;
    MetricLimits limits(*store);
    limits.Load(-2);
    const fs::path golden = fs::path(CODROVAN_SOURCE_ROOT) / "tallyscope/tests/fixtures/RequireComments.mtl";
    const fs::path out = folder / "require.mtl";
    // The temporary stream closes at the end of this statement, so "old" is on disk before Export
    // has to replace it.
    std::ofstream(out) << "old";
    limits.Export(FromUtf8(out.string()));
    // Compares every byte, line ends included, so any change of the file format needs a new
    // fixture file.
    EXPECT_EQ(ReadBytes(out), ReadBytes(golden));

    limits.Load(0);
    const fs::path empty = folder / "empty.mtl";
    // A set without rules still gets its full header with Rules=0 and a closing blank line.
    limits.Export(FromUtf8(empty.string()));
    EXPECT_EQ(
        ReadBytes(empty),
        "[MTL Metric limits]\r\n; Saved by Tallyscope\r\nVersion=1.0\r\nName=<No limits>\r\nRules=0\r\n\r\n");

    // Answers are used in the order of the imports. Importing the same file twice makes two sets
    // with ids 1 and 2 instead of replacing the first.
    prompts.AnswerInput(u"Imported").AnswerInput(u"Twice");
    EXPECT_EQ(limits.Import(FromUtf8(out.string())), 1);
    EXPECT_EQ(limits.Import(FromUtf8(out.string())), 2);
    ASSERT_EQ(prompts.Requests().size(), 2u);
    // The name from the file is offered as the default, but the typed name is the one stored, as
    // the loaded set shows below.
    EXPECT_EQ(std::get<InputBoxRequest>(prompts.Requests()[0]).defaultText, u"<Require comments>");
    prompts.ExpectPrompts(
        {Prompt::Input(u"Tallyscope", u"Import as:"), Prompt::Input(u"Tallyscope", u"Import as:")});
    MetricLimits imported(*store);
    ASSERT_TRUE(imported.Load(1));
    EXPECT_EQ(imported.GetName(), u"Imported");
    MetricLimits original(*store);
    original.Load(-2);
    EXPECT_EQ(imported.Rules(), original.Rules());

    // Cancelled: nothing stored.
    prompts.CancelInput();
    // 0 means that nothing was imported. The two sets from before are still the only ones in the
    // store.
    EXPECT_EQ(limits.Import(FromUtf8(out.string())), 0);
    EXPECT_EQ(store->EnumSubKeys(u"Limits").size(), 2u);
}

TEST_F(MetricLimitsTest, ImportRefusesOtherVersionsAndStoresOnlyTheSet) {
    ScriptedPrompts prompts;
    MetricLimits limits(*store);
    struct Case {
        const char* version;
        bool accepted;
    } cases[] = {{"Version=1.7\r\n", true}, {"Version=2.0\r\n", false}, {"", false}};
    // Goes up for accepted files alone, so a refused file must not use up an id.
    int16_t expectedId = 1;
    for (const Case& c : cases) {
        const fs::path file = folder / "v.mtl";
        // The file promises three rules but has sections 1 and 3 only, which tests a gap in the
        // numbering along with the version.
        std::ofstream(file, std::ios::binary)
            << "[MTL Metric limits]\r\n"
            << c.version
            << "Name=Short\r\nRules=3\r\n\r\n[Rule1]\r\nMetric=4120\r\nLimitType=0\r\nLimit=10\r\n"
               "[Rule3]\r\nMetric=4001\r\nLimitType=0\r\nLimit=66\r\n";
        const std::u16string name = FromUtf8(file.string());
        // The answer has to be queued before Import runs, and its kind depends on the outcome: an
        // accepted file asks for a name, a refused one shows a message.
        if (c.accepted)
            prompts.AnswerInput(u"Short");
        else
            prompts.Answer(MsgBoxResult::vbOK);
        const int16_t id = limits.Import(name);
        if (c.accepted) {
            EXPECT_EQ(id, expectedId++) << c.version;
            prompts.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Import as:")});
        } else {
            EXPECT_EQ(id, 0) << c.version;
            prompts.ExpectPrompts(
                {Prompt::Message(u"Tallyscope", u"Unsupported file format or version in " + name,
                                 MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
        }
    }
    // "Rules=3" with two rule sections gives the two rules, in order.
    MetricLimits loaded(*store);
    ASSERT_TRUE(loaded.Load(1));
    EXPECT_EQ(loaded.Rules(), (std::vector<LimitRule>{{4120, 0, 10, 0}, {4001, 0, 66, 0}}));

    // A hostile file: odd section names, thousands of other sections, extra keys, a huge count.
    std::ostringstream hostile;
    // The count of 40000 does not fit a 16-bit integer, and "Rule1\x" would become a nested
    // section if its name were copied into the store. Just [Rule1] is a usable rule.
    hostile
        << "[MTL Metric limits]\r\nVersion=1.0\r\nName=Big\r\nRules=40000\r\nExtra=1\r\n"
        << "[Rule1\\x]\r\nMetric=1\r\n[Rule1]\r\nMetric=4120\r\nLimitType=0\r\nLimit=10\r\nSecret=yes\r\n";
    for (int i = 0; i < 5000; ++i) hostile << "[Other" << i << "]\r\nKey=value\r\n";
    const fs::path bad = folder / "hostile.mtl";
    std::ofstream(bad, std::ios::binary) << hostile.str();
    prompts.AnswerInput(u"Big");
    const int16_t id = limits.Import(FromUtf8(bad.string()));
    ASSERT_EQ(id, 2);
    EXPECT_EQ(store->EnumSubKeys(u"Limits\\2"), std::vector<std::u16string>{u"Rule1"});
    // The header is written anew from the rules that were read, so the count is 1 and not 40000,
    // and the key Extra is gone.
    EXPECT_EQ(store->ReadSection(u"Limits\\2"),
              (std::vector<std::pair<std::u16string, std::u16string>>{
                  {u"Version", u"1.0"}, {u"Name", u"Big"}, {u"Rules", u"1"}}));
    // Metric, LimitType and Limit; the key Secret is not copied.
    EXPECT_EQ(store->ReadSection(u"Limits\\2\\Rule1").size(), 3u);
    // None of the 5000 other sections reached the store, not even beside the sets.
    EXPECT_EQ(store->EnumSubKeys(u"").size(), 1u);  // "Limits" only
}

TEST_F(MetricLimitsTest, AFailedExportKeepsTheOldFile) {
    ScriptedPrompts prompts;
    MetricLimits limits(*store);
    limits.Load(-1);
    // Each failed export shows one message, so two answers are needed.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    // A folder cannot be replaced by the file.
    const fs::path asFolder = folder / "taken.mtl";
    fs::create_directories(asFolder);
    // The name is taken by a folder, so Export fails while clearing the way, before any file is
    // created.
    limits.Export(FromUtf8(asFolder.string()));
    // A target in a folder that does not exist cannot be created.
    const fs::path missing = folder / "missing" / "x.mtl";
    // Here there is nothing to delete, and the failure comes at creation. The message then ends
    // with the reason given by the system.
    limits.Export(FromUtf8(missing.string()));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Tallyscope", u"Cannot delete existing file: " + FromUtf8(asFolder.string()),
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Tallyscope",
                         u"Cannot create file " + FromUtf8(missing.string()) + u": No such file or directory",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The folder is still there after the first failure, and the second left no file behind.
    EXPECT_TRUE(fs::is_directory(asFolder));
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace codrovan
