// The metrics window offscreen, over tables filled as a finished analysis leaves them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/metrics/ui/Metrics.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "testsupport/QtTestApp.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using testing::MetricsTables;

// Opens the real metrics window and works it as a user would, by key, focus and mouse events sent
// straight to its widgets. Results are read from widgets found by object name, from the window's
// items, from the stored settings and from the calls a report makes on the recording device. The
// fake image source returns empty icons and notes the numbers asked for, which shows what was put
// in the list and in which order. Minima are kept in a limits object that the fixture shares
// between windows, while the settings section behind it is deleted around a test.
class FakeImages : public MetricsImages {
  public:
    QIcon GetFileImage(int32_t fileNr) override {
        files.push_back(fileNr);
        return {};
    }
    QIcon GetProcImage(int32_t procNr) override {
        procs.push_back(procNr);
        return {};
    }
    std::vector<int32_t> files, procs;
};

// Delivers press and release synchronously, so the effects are there on return, and the widget
// need not hold the focus. A key that should insert a character has to bring it in the text
// argument.
void Key(QWidget* widget, Qt::Key key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}
// The user replaces the text of the box by typing.
void Type(QLineEdit* box, const QString& text) {
    // Without selecting and deleting first, the typed characters would be added to the minimum
    // already shown.
    box->selectAll();
    Key(box, Qt::Key_Backspace);
    // The line edit inserts the text of the event, so the key code does not matter for ordinary
    // characters.
    for (QChar c : text) Key(box, Qt::Key_unknown, QString(c));
}
// Stands in for leaving the widget with Tab; for the minimum box this is the moment the typed text
// is corrected and applied.
void FocusOut(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

class MetricsWindowTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
        // Qt needs an application object before the first widget is constructed.
        testing_qt::App();
        PROFILE32::DeleteSetting(MetricLimits::kSection);
        const int32_t proj = tb.Project(u"Shop", u"/src/Shop.vbp");
        file = tb.File(u"/src/Basket.bas", FileKind::Module, proj);
        mod = tb.Module(u"Basket", file);
        tb.Declarations(mod);
    }
    void TearDown() override {
        PROFILE32::DeleteSetting(MetricLimits::kSection);
        ReportTest::TearDown();
    }
    // Procedures P1, P2 ... of Basket with the values of one metric field.
    std::vector<int32_t> Procedures(const std::vector<int32_t>& values, int32_t ProcRecord::*field) {
        return tb.ProceduresWith(mod, values, field);
    }
    // Finds a widget by its Qt object name, so renaming one in the window breaks the tests here.
    // The check is an EXPECT because the fatal ASSERT macros cannot be used in a function that
    // returns a value.
    template <class W>
    W* Child(Metrics& window, const char* name) {
        W* widget = window.findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    std::vector<int32_t> Listed(const Metrics& window) const {
        std::vector<int32_t> nrs;
        for (const MetricListItem& item : window.Items()) nrs.push_back(item.Nr);
        return nrs;
    }
    // The fallback "none" tells a minimum that was not stored from any number.
    std::string Setting(int32_t metric) const {
        return ToUtf8(
            PROFILE32::ReadSetting(MetricLimits::kSection, FromUtf8(std::to_string(metric)), u"none"));
    }

    MetricsTables tb;
    // The minima of one program run, shared by every window a test opens.
    MetricLimits limits;
    int32_t file = 0, mod = 0;
    // Lives in the fixture because windows get its address in Display and are destroyed at the end
    // of the test body, before it.
    FakeImages images;
};

TEST_F(MetricsWindowTest, MinimumTextsAreCorrected) {
    Procedures({1, 2, 3, 4}, &ProcRecord::LLOC);
    Metrics window(limits);
    window.Display(&images);
    auto* min = Child<QLineEdit>(window, "Min");
    EXPECT_EQ(min->text(), "67");  // the default limit of lines of code
    const struct {
        const char* typed;
        const char* shown;
        size_t listed;
    } table[] = {{"abc", "1", 4}, {"40000", "32000", 0}, {"2.5", "2", 3}, {"3.5", "4", 1}, {"-3", "1", 4}};
    // The rows run in one window, so each typed text replaces the corrected value the row before
    // left in the box.
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed);
        Type(min, row.typed);
        FocusOut(min);
        EXPECT_EQ(min->text(), row.shown);
        EXPECT_EQ(window.Items().size(), row.listed);
        // The corrected minimum is stored under the metric's number.
        EXPECT_EQ(Setting(1), row.shown);
    }
}

TEST_F(MetricsWindowTest, ComplexityListAtItsLimitAndStatisticsOverAll) {
    const auto nrs = Procedures({3, 11, 15, 10, 12}, &ProcRecord::CC);
    Metrics window(limits);
    window.Display(&images);
    window.ShowList(6);
    EXPECT_EQ(window.windowTitle(), "Cyclomatic complexity");
    EXPECT_EQ(Child<QLineEdit>(window, "Min")->text(), "11");
    // The limit 11 is inclusive: 15, 12 and 11 are listed in falling order, 10 and 3 are not.
    EXPECT_EQ(Listed(window), (std::vector<int32_t>{nrs[2], nrs[4], nrs[1]}));
    EXPECT_EQ(window.Statistics().Count(), 5);
    EXPECT_EQ(Child<QLabel>(window, "Nr")->text(), "3 / 5 procedures");
    // Taken over all five values, not the three listed: 51 / 5 = 10.2, the middle of 3, 10, 11,
    // 12, 15 is 11, and the range starts at the unlisted 3.
    EXPECT_EQ(Child<QLabel>(window, "lblMean")->text(), "10.2");
    EXPECT_EQ(Child<QLabel>(window, "lblMedian")->text(), "11.0");
    EXPECT_EQ(Child<QLabel>(window, "lblRange")->text(), "3...15");
    EXPECT_EQ(Child<QLabel>(window, "MinLabel1")->text(), "&Procedures with complexity >=");
    EXPECT_EQ(Child<QLabel>(window, "InfoText")->text(),
              "This metric estimates understandability, complexity and effort needed for testing");
    // Icons are requested for listed procedures in list order. The metric shown first by Display
    // adds none, since no procedure here reaches its 67 lines.
    EXPECT_EQ(images.procs, (std::vector<int32_t>{nrs[2], nrs[4], nrs[1]}));
    auto* list = Child<QTreeWidget>(window, "ListView");
    EXPECT_EQ(list->topLevelItem(0)->text(0), "P3 (Basket)");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "15");
}

TEST_F(MetricsWindowTest, EqualValuesFollowTheSwapOrder) {
    // The order of ties is not stable. For 5, 5, 7 the 7 changes places with the first 5, which
    // lands behind the second one: 2, 1, 0. For 1, 2, 3, 3 the swaps bring entry 2 and then entry
    // 3 forward, and a last one puts the 2 before the 1: 2, 3, 1, 0.
    const struct {
        std::vector<int32_t> values;
        std::vector<size_t> order;
    } table[] = {{{5, 5, 7}, {2, 1, 0}}, {{5, 5, 1}, {0, 1, 2}}, {{1, 2, 3, 3}, {2, 3, 1, 0}}};
    for (const auto& row : table) {
        std::vector<MetricListItem> items;
        for (size_t i = 0; i < row.values.size(); ++i)
            items.push_back({static_cast<int32_t>(i), u"", row.values[i]});
        MetricsListLogic::SortItems(items);
        std::vector<size_t> order;
        for (const auto& item : items) order.push_back(static_cast<size_t>(item.Nr));
        EXPECT_EQ(order, row.order);
    }
    // The same order as the selection sort itself on many values with ties.
    std::mt19937 random(61);
    std::vector<MetricListItem> items;
    // Forty possible values for 2000 entries guarantee many ties.
    for (int32_t i = 0; i < 2000; ++i) items.push_back({i, u"", static_cast<int32_t>(random() % 40)});
    std::vector<MetricListItem> expected = items;
    // The plain quadratic selection sort serves as the reference. Its strict comparison picks the
    // first of equal largest values; with >= it would pick the last and give another order.
    for (size_t i = 0; i < expected.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < expected.size(); ++j)
            if (expected[j].Value > expected[best].Value) best = j;
        std::swap(expected[i], expected[best]);
    }
    MetricsListLogic::SortItems(items);
    // Compares the entry numbers, because equal values would hide a wrong order among ties.
    for (size_t i = 0; i < items.size(); ++i) ASSERT_EQ(items[i].Nr, expected[i].Nr) << i;

    // Through the window: 5, 5, 7 list as 7, the second 5, the first 5.
    const auto nrs = Procedures({5, 5, 7}, &ProcRecord::LLOC);
    // Must be stored before the window reads its minima; with the default of 67, none of these
    // procedures would be listed.
    EXPECT_TRUE(PROFILE32::WriteSetting(MetricLimits::kSection, u"1", 1));
    Metrics window(limits);
    window.Display(&images);
    EXPECT_EQ(Listed(window), (std::vector<int32_t>{nrs[2], nrs[1], nrs[0]}));
}

TEST_F(MetricsWindowTest, FileListsShowNoneAndBrowseWithEnter) {
    const int32_t order = tb.File(u"/src/Order.cls", FileKind::Class, Files()[file].ProjNr);
    Files()[file].LLOC = 40;
    Files()[order].LLOC = 600;
    Metrics window(limits);
    QObject::connect(&window, &Metrics::ShowProc, [](int32_t) { FAIL() << "ShowProc on a file list"; });
    std::vector<int32_t> shown;
    QObject::connect(&window, &Metrics::ShowFile, [&](int32_t nr) { shown.push_back(nr); });
    window.Display(&images);
    auto* list = Child<QTreeWidget>(window, "ListView");
    window.ShowList(11);  // nothing depends on either file
    // The one row is a placeholder, not an item: the list is disabled and the count stays at 0.
    EXPECT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "None");
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(Child<QLabel>(window, "Nr")->text(), "0 / 2 files");
    EXPECT_FALSE(Child<QComboBox>(window, "Type")->isVisible());
    EXPECT_EQ(Child<QComboBox>(window, "MainType")->currentIndex(), 1);

    window.ShowList(10);
    ASSERT_EQ(Listed(window), (std::vector<int32_t>{order}));
    // The placeholder row shown before asked for no icon, so the listed file is the sole request.
    EXPECT_EQ(images.files, (std::vector<int32_t>{order}));
    // Enter opens the current entry, so one has to be made current first.
    list->setCurrentItem(list->topLevelItem(0));
    Key(list, Qt::Key_Return);
    EXPECT_EQ(shown, (std::vector<int32_t>{order}));
}

TEST_F(MetricsWindowTest, ReportAllPrintsElevenSectionsAndKeepsTheMetric) {
    Procedures({70, 2}, &ProcRecord::LLOC);
    Metrics window(limits);
    window.Display(&images);
    window.ShowList(7);
    // Drops the calls made so far, so the headings collected below come from this report alone.
    calls.clear();
    Child<QPushButton>(window, "ShowReportAll")->click();
    std::vector<std::string> headings;
    for (const std::string& call : calls)
        if (call.rfind("Heading(2|", 0) == 0) headings.push_back(call);
    // The last three headings repeat the titles of the first three, this time for the file lists.
    // The whole sequence is therefore compared, since a search for a title could not tell the two
    // apart.
    EXPECT_EQ(headings, (std::vector<std::string>{
                            "Heading(2|Logical lines of code)", "Heading(2|Structural fan-in)",
                            "Heading(2|Structural fan-out)", "Heading(2|Informational fan-in x fan-out)",
                            "Heading(2|Informational complexity)", "Heading(2|Cyclomatic complexity)",
                            "Heading(2|Depth of looping)", "Heading(2|Depth of conditional nesting)",
                            "Heading(2|Logical lines of code)", "Heading(2|Structural fan-in)",
                            "Heading(2|Structural fan-out)"}));
    // The report goes through the other metrics and has to leave the window on the one the user
    // had chosen.
    EXPECT_EQ(window.CurrentMetric(), 7);
    EXPECT_EQ(window.windowTitle(), "Depth of looping");

    // One section: the list, its minimum, the count and the statistics.
    window.ShowList(1);
    calls.clear();
    Child<QPushButton>(window, "ShowReport")->click();
    std::string text;
    for (const std::string& call : calls) text += call + "\n";
    EXPECT_NE(
        text.find(
            "Title(Metrics|)\nHeading(2|Logical lines of code)\nItalics(1)\n"
            "PrintLine(Procedures with at least 67 lines of code)\nItalics(0)\nPrintLine()\nTableStart(0)\n"),
        std::string::npos)
        << text;
    // P2 with 2 lines stays below 67 and gets no row, but it still counts in the total and the
    // statistics that follow.
    EXPECT_NE(text.find("TablePrint(0|P1 (Basket)|70)\n"), std::string::npos);
    EXPECT_NE(text.find("Bold(1)\nPrintLine(1 / 2 procedures)\nBold(0)\nPrintLine()\n"), std::string::npos);
    // Mean and median of 70 and 2 are both 36. The deviation divides by the number of values: both
    // lie 34 from the mean, which gives 34.0, where dividing by one less would give 48.1.
    EXPECT_NE(text.find("PrintLine(Mean: 36.0, StdDev: 34.0, Median: 36.0, Range: 2...70, 5%...95%: 2...70)"),
              std::string::npos)
        << text;
}

TEST_F(MetricsWindowTest, MinimaAreReadOnceAndStoredWhenApplied) {
    Procedures({4, 9}, &ProcRecord::CC);
    EXPECT_TRUE(PROFILE32::WriteSetting(MetricLimits::kSection, u"6", 5));
    Metrics window(limits);
    window.Display(&images);
    window.ShowList(6);
    auto* min = Child<QLineEdit>(window, "Min");
    EXPECT_EQ(min->text(), "5");
    Type(min, "8");
    FocusOut(min);
    EXPECT_EQ(Setting(6), "8");
    // Enter moves on to the list, whose focus-out applies the minimum.
    Type(min, "20");
    Key(min, Qt::Key_Return);
    // The focus change is sent by hand, as the synthetic keys do not depend on real focus. The
    // minimum 20 then lies above both 4 and 9 and empties the list.
    FocusOut(min);
    EXPECT_TRUE(window.Items().empty());
    EXPECT_EQ(Setting(6), "20");
    // Confirmed with Enter while the list is empty: used at once, and stored as well.
    Type(min, "30");
    // No focus-out follows this time, so the two checks below hold only if Enter itself applies
    // and stores the minimum.
    Key(min, Qt::Key_Return);
    EXPECT_EQ(min->text(), "30");
    EXPECT_EQ(Setting(6), "30");
    // The minima of the run outlive the window; the settings are not read again.
    EXPECT_TRUE(PROFILE32::WriteSetting(MetricLimits::kSection, u"6", 2));
    // A second window on the same limits shows 30; reading the settings again would show the 2
    // just written.
    Metrics again(limits);
    again.Display(&images);
    again.ShowList(6);
    EXPECT_EQ(Child<QLineEdit>(again, "Min")->text(), "30");
}

TEST_F(MetricsWindowTest, BrowsesBeyondSixteenBitProcedureNumbers) {
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    // Built after the fresh context, so the list holds the generated procedures without the
    // fixture's module.
    MetricsTables many;
    // More entries than a signed 16-bit number can count, whose largest value is 32767.
    const int32_t first = many.GenerateProcedures(40000);
    EXPECT_TRUE(PROFILE32::WriteSetting(MetricLimits::kSection, u"1", 1));
    Metrics window(limits);
    std::vector<int32_t> shown;
    QObject::connect(&window, &Metrics::ShowProc, [&](int32_t nr) { shown.push_back(nr); });
    window.Display(&images);
    auto* list = Child<QTreeWidget>(window, "ListView");
    ASSERT_EQ(list->topLevelItemCount(), 40000);
    // Largest first: procedure i has i lines, so P39000 stands at row 40000 - 39000.
    QTreeWidgetItem* item = list->topLevelItem(1000);
    EXPECT_EQ(item->text(0), "P39000 (Many)");
    // The row must be scrolled into view before its rectangle is taken, or the click would fall
    // outside the visible area.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    // A click needs both events, and they go to the viewport, the widget of an item view that
    // receives the mouse and whose coordinates the rectangle uses.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &click);
    }
    auto* view = Child<QPushButton>(window, "View");
    // The click has to have selected the row: the button is expected to be enabled at this point.
    ASSERT_TRUE(view->isEnabled());
    view->click();
    // P39000 is the 39000th generated procedure, hence first + 38999, a number beyond the 16-bit
    // range that must reach the signal uncut.
    EXPECT_EQ(shown, (std::vector<int32_t>{first + 38999}));
}

}  // namespace
}  // namespace codrovan
