// The constants and enums model after a real analysis of a small project: the six styles, value
// display and comparison, a removed local record, the commands on an item and both reports.
#include <string>
#include <vector>

#include "tables/ReferencesOpener.h"
#include "tables/StructMod.h"
#include "tables/tests/ScopedReferencesOpener.h"
#include "windows/code/ConstantAnalysisController.h"
#include "windows/code/tests/CodeAnalysisFixture.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

class ConstantAnalysisTest : public CodeAnalysisTest {
  protected:
    S Shown(const ConstantAnalysisController& model, bool declarations = false) const {
        S out;
        for (const int32_t i : model.ShownEntries())
            out.push_back(ToUtf8(declarations ? model.Entry(i).Declaration : model.Entry(i).Name));
        return out;
    }
};

// Installs itself as the program's references window and records what it is asked to show.
class RecordingOpener {
  public:
    std::vector<std::vector<int32_t>> calls;

  private:
    XRefModule::ScopedReferencesOpener installed_{[this](int32_t targetNr, int32_t targetKind) {
        calls.push_back({targetNr, targetKind});
    }};
};

TEST_F(ConstantAnalysisTest, Styles) {
    Analyze("Consts/Consts.vbp");
    ConstantAnalysisController model;
    model.BuildEntries();
    ASSERT_EQ(model.EntryCount(), 18);
    struct Case {
        int32_t style;
        S names;
    };
    const std::vector<Case> cases = {
        {0,
         {"Alpha", "Alpha", "Beta", "clBlue", "clGreen", "clRed", "HexSixteen", "LIMIT", "Limit", "Odd",
          "Sixteen", "szLarge", "szMedium", "szSmall", "Text", "Weight", "Weight", "Weight"}},
        // Names that differ only in case are the same name.
        {1, {"Alpha", "Alpha", "LIMIT", "Limit", "Weight", "Weight", "Weight"}},
        // Implicit enum values 0, 1, 2 of two enums; 16 and &H10 side by side, the hexadecimal first;
        // the unevaluable expression beside the string of its upper-cased text.
        {2,
         {"clRed", "szSmall", "clGreen", "szMedium", "Weight", "Weight", "clBlue", "szLarge", "Weight",
          "LIMIT", "Limit", "Alpha", "Alpha", "Beta", "HexSixteen", "Sixteen", "Text", "Odd"}},
        {3, {"Alpha", "Alpha", "LIMIT", "Limit", "Weight", "Weight"}},
        {4, {"Weight", "Weight"}},
        {5,
         {"clRed", "szSmall", "clGreen", "szMedium", "Weight", "clBlue", "szLarge", "Weight", "Alpha", "Beta",
          "HexSixteen", "Sixteen", "Text", "Odd"}},
    };
    for (const Case& c : cases) {
        model.SetStyle(c.style);
        EXPECT_EQ(Shown(model), c.names) << c.style;
    }
    // Style 4 over 1, 1, 2: the second and the third; style 5 over Alpha, Alpha, Beta: the second
    // Alpha and Beta.
    model.SetStyle(4);
    EXPECT_EQ(Shown(model, true), (S{"Public Const Weight = 1", "Private Const Weight = 2"}));
    model.SetStyle(5);
    const S declarations = Shown(model, true);
    EXPECT_NE(std::find(declarations.begin(), declarations.end(), "Public Const Alpha = 7"),
              declarations.end());
    EXPECT_EQ(std::find(declarations.begin(), declarations.end(), "Const Alpha = 7"), declarations.end());
    model.SetStyle(2);
    const std::vector<int32_t> shown = model.ShownEntries();
    const auto entry = [&](std::u16string_view name) {
        for (const int32_t i : shown)
            if (model.Entry(i).Name == name) return i;
        return 0;
    };
    EXPECT_EQ(model.Entry(entry(u"HexSixteen")).DisplayValue, u"&H10 (16)");
    EXPECT_EQ(model.Entry(entry(u"Sixteen")).DisplayValue, u"16");
    EXPECT_EQ(model.Entry(entry(u"Odd")).DisplayValue, u"Unknown.Thing + 1");
    EXPECT_TRUE(model.ValuesEqual(entry(u"Odd"), entry(u"Text")));
    EXPECT_EQ(model.Entry(entry(u"clGreen")).Declaration, u"Colours.clGreen");
    EXPECT_EQ(model.CompareValues(entry(u"HexSixteen"), entry(u"Sixteen")), -1);
    // The cleared end record of a removed local is never listed.
    IdentRecord removed = LocalIdents()[LocalIdents().Count()];
    removed.IsRemoved = true;
    LocalIdents().Append(std::move(removed));
    model.BuildEntries();
    EXPECT_EQ(model.EntryCount(), 18);
}

TEST_F(ConstantAnalysisTest, NoConstants) {
    Analyze("None/None.vbp");
    ConstantAnalysisController model;
    model.BuildEntries();
    for (int32_t style = 0; style <= 5; ++style) {
        model.SetStyle(style);
        EXPECT_TRUE(model.ShownEntries().empty()) << style;
    }
}

TEST_F(ConstantAnalysisTest, CommandsOnAnItem) {
    Analyze("Consts/Consts.vbp");
    ConstantAnalysisController model;
    RecordingOpener opener;
    std::vector<std::string> events;
    model.IdentSelected = [&](int32_t nr) { events.push_back("I" + std::to_string(nr)); };
    model.LocalIdentSelected = [&](int32_t nr) { events.push_back("L" + std::to_string(nr)); };
    model.EnumSelected = [&](int32_t s, int32_t e) {
        events.push_back("S" + std::to_string(s) + "E" + std::to_string(e));
    };
    model.BuildEntries();
    std::vector<int32_t> picked;
    for (const char16_t* prefix : {u"I", u"L", u"S"})
        for (int32_t i = 1; i <= model.EntryCount(); ++i)
            if (model.Entry(i).Key.starts_with(prefix)) {
                picked.push_back(i);
                break;
            }
    ASSERT_EQ(picked.size(), 3U);
    for (const int32_t i : picked) {
        model.ViewDeclaration(i);
        model.ShowItemReferences(i);
    }
    // No selection: nothing happens.
    model.ViewDeclaration(0);
    model.ShowItemReferences(0);
    ASSERT_EQ(events.size(), 3U);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(events[k], ToUtf8(model.Entry(picked[k]).Key));
    int32_t structNr = 0, entryNr = 0;
    ASSERT_EQ(std::sscanf(events[2].c_str(), "S%dE%d", &structNr, &entryNr), 2);
    EXPECT_EQ(opener.calls,
              (std::vector<std::vector<int32_t>>{{std::stoi(events[0].substr(1)), 1},
                                                 {std::stoi(events[1].substr(1)), 2},
                                                 {StructMod::GetEntryNr(structNr, entryNr), 4}}));
    EXPECT_TRUE(ConstantAnalysisController::ReferencesEnabled(true));
    EXPECT_FALSE(ConstantAnalysisController::ReferencesEnabled(false));
    AnalysisState().AnalysisPhase = 1;
    EXPECT_FALSE(ConstantAnalysisController::ReferencesEnabled(true));
}

TEST_F(ConstantAnalysisTest, Reports) {
    Analyze("Consts/Consts.vbp");
    ConstantAnalysisController model;
    model.BuildEntries();
    model.SetStyle(4);
    // The list sorted by a column the other way round: the tabular report follows it, an empty row
    // before each group, the first group too.
    std::vector<int32_t> rows = model.ShownEntries();
    std::reverse(rows.begin(), rows.end());
    model.TabularReport(rows);
    const S table = {"TablePrint(1|Constant|Value|Declaration)", "TablePrint(0|||)",
                     "TablePrint(0|Weight|2|Private Const Weight = 2)",
                     "TablePrint(0|Weight|1|Public Const Weight = 1)"};
    S got;
    for (const std::string& row : Rows())
        if (row.starts_with("TablePrint(")) got.push_back(row);
    EXPECT_EQ(got, table);
    EXPECT_TRUE(Has("Title(Constants and Enums|)"));
    EXPECT_TRUE(Has("PrintLine(Same name, different value)"));
    calls.clear();
    model.SetStyle(2);
    std::vector<int32_t> twoRows = {model.ShownEntries()[15],
                                    model.ShownEntries()[14]};  // Sixteen, HexSixteen
    model.TabularReport(twoRows);
    got.clear();
    for (const std::string& row : Rows())
        if (row.starts_with("TablePrint(")) got.push_back(row);
    EXPECT_EQ(got, (S{"TablePrint(1|Constant|Value|Declaration)", "TablePrint(0|||)",
                      "TablePrint(0|Sixteen|16|Public Const Sixteen = 16)",
                      "TablePrint(0|HexSixteen|&H10 (16)|Public Const HexSixteen = &H10)"}));
    // The list report keeps the model's order: a sub-heading per value, the first group too.
    calls.clear();
    model.ListReport();
    S headings;
    for (const std::string& row : Rows())
        if (row.starts_with("Heading(3|")) headings.push_back(row);
    EXPECT_EQ(headings, (S{"Heading(3|0)", "Heading(3|1)", "Heading(3|2)", "Heading(3|5)", "Heading(3|7)",
                           "Heading(3|&H10 (16))", "Heading(3|\"UNKNOWN.THING + 1\")"}));
    EXPECT_TRUE(Has("PrintLine( modOne.Main)"));
    EXPECT_TRUE(Has("PrintLine( modTwo)"));
}

}  // namespace
}  // namespace codrovan
