// The problem panel offscreen over a store the tests fill: the list's header, keys, sorting and
// jumps, the limitation button, the tabs, copying, column widths and the file selection.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "passes/naming/ui/DialogSupport.h"
#include "passes/problems/Problems.h"
#include "platform/InternalError.h"
#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QuilTabPages.h"
#include "toolkit/widgets/Resources.h"
#include "vbruntime/Colors.h"
#include "vbruntime/PROFILE32.h"
#include "windows/problemlist/ProbView.h"
#include "windows/problemlist/ProblemListModel.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

// Drives a single ProbView through its public calls, key events and header signals, and reads the
// outcome from its model, tabs and buttons. Rows get into the list in two ways: through the store,
// with Add, ShowAll and then Populate in that order, or straight into the model with Rows, which
// needs no tables. Where the panel would make the program show code or a module, the fixture's
// callbacks append to jumps and modules instead, and Jump compares by value so that a whole call
// is checked at once. The problem store and the settings are shared by the process, so SetUp
// clears them before it builds the panel.
struct Jump {
    int32_t type, nr;
    std::u16string text;
    int32_t line;
    bool selectLine, highlight;
    int32_t numLines;
    bool operator==(const Jump&) const = default;
};

// Holds what one test needs: the tables, the panel and the record of its outgoing events. A test
// that calls Problems::CreateNew halfway must fill the new store and call Populate again before it
// looks at the list.
class ProbViewTest : public ::testing::Test {
  protected:
    // The order matters. The application object must exist before any widget, the info panel
    // makers must be installed before the ProbView constructor runs, since it throws without them,
    // and old filter settings must be gone before CreateNew reads the user filters.
    void SetUp() override {
        testing_qt::App();
        // The info panels of the layers above are not there: the pages are the stand-ins.
        InstallStandInInfoPanels();
        SettingsStore::Instance().DeleteSection(u"Options\\Problems");
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        DetectionServices services;
        // An empty key and a false answer give the detection services fixed results, so that no
        // test depends on a loaded analysis.
        services.FindOptionsKey = [] { return std::u16string(); };
        services.HasVBADazavaz = [] { return false; };
        Problems::SetDetection({}, services);
        Problems::CreateNew();
        view = std::make_unique<ProbView>();
        view->Services.AnalysisPhase = [] { return 2; };
        // Records the arguments in the field order of Jump, so a test can compare an entry with a
        // braced Jump value.
        view->Events.ShowHypertextLocation = [this](int32_t type, int32_t nr, const std::u16string& text,
                                                    int32_t line, bool selectLine, bool highlight,
                                                    int32_t lines) {
            jumps.push_back({type, nr, text, line, selectLine, highlight, lines});
        };
        view->Events.ShowVBModule = [this](int32_t module) { modules.push_back(module); };
        view->resize(700, 260);
    }
    // The panel is destroyed first, so it does not outlive the directive query that SetUp
    // installed for it.
    void TearDown() override {
        view.reset();
        Problems::SetDirectiveQuery(nullptr);
    }
    // Asks for the current store at each use, so the helpers keep working on the right one after a
    // test has called CreateNew.
    Problems& Store() { return Problems::Current(); }
    // Gives the lowest rule number with this severity, so that tests need no fixed rule numbers.
    // Rules are counted from 1, which leaves 0 free to mean that no rule has it; a test that
    // relies on a rarer severity should check for 0 first.
    int32_t RuleOfSeverity(int32_t severity) {
        for (int32_t kind = 1; kind <= Store().pkMaxProblem; ++kind)
            if (Store().GetSeverity(kind) == severity) return kind;
        return 0;
    }
    // Appends one problem and returns the store's new count, which is also the number of the added
    // record, since records are numbered from 1. The problem is not in the list yet: ShowAll and
    // Populate must follow.
    int32_t Add(int32_t kind, int32_t fileNr, int32_t lineNr, int32_t reference = 0,
                ProblemRefType refType = ProblemRefType::None) {
        Store().Add(kind, fileNr, 0, lineNr, reference, refType, 0, u"", 0, 0);
        return Store().CountStored();
    }
    // Sets the flag on the records by hand instead of going through a filter, so the tests do not
    // depend on which rules the current filter lets pass. The sort must come after the flags,
    // because it orders by them.
    void ShowAll() {
        for (int32_t n = 1; n <= Store().CountStored(); ++n) Store().Record(n).Visible = true;
        Store().SortVisibleFirst();
    }
    // A list of hand-made rows with these problem texts and types.
    void Rows(const std::vector<std::pair<std::u16string, std::u16string>>& texts) {
        ProblemListRows rows;
        rows.Enabled = true;
        int32_t n = 0;
        // The parts of a braced list are evaluated from left to right, so the second n already has
        // the raised value: the first row gets 1 in both places, the second row 2.
        for (const auto& [text, type] : texts) rows.Rows.push_back({++n, text, u"Main.bas", type, u"", n, 1});
        view->Model().SetRows(std::move(rows));
    }
    // Sends the key straight to the list, which therefore needs neither focus nor a visible
    // window. The event is handled before the call returns, so the selection can be checked on the
    // next line.
    void Key(int key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(&view->List(), &press);
    }
    // Returns -1 both for no selected row and for more than one, so a comparison with a row number
    // also proves that it is the sole selection.
    int Selected() const {
        const QModelIndexList rows = view->List().selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.front().row() : -1;
    }
    // The Rows flag stretches the selection over all columns. Without it one cell would be
    // selected, and selectedRows, which reports rows selected across their full width, would not
    // see the row.
    void Select(int row) {
        view->List().selectionModel()->select(
            view->Model().index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Joins the cells of a column from top to bottom, as in "1,2,3". Tests split the result at the
    // commas again, so it suits columns whose texts hold no comma.
    QString Column(int column) const {
        QStringList cells;
        for (int r = 0; r < view->Model().rowCount(); ++r) cells << view->Model().CellText(r, column);
        return cells.join(QLatin1Char(','));
    }
    // Tests count tabs from 1, as SelectedTab does, while TabText counts from 0.
    QString Caption(int tab) const { return view->Tabs().TabText(tab - 1); }

    TableBuilder tables;
    std::unique_ptr<ProbView> view;
    std::vector<Jump> jumps;
    std::vector<int32_t> modules;
};

// A problem panel whose program installed no info panels is assembled wrongly: the program's own
// fault, not pages that quietly show a path.
TEST_F(ProbViewTest, WithoutInfoPanelMakersThePanelIsAnInternalFault) {
    InfoPanelMakers() = {};
    EXPECT_THROW(ProbView view, InternalFault);
    InstallStandInInfoPanels();
    InfoPanelMakers().Proc = nullptr;
    EXPECT_THROW(ProbView view, InternalFault);
}

// The built-in filter's name brings its own angle brackets into the header, while the name of a
// user filter is put in parentheses.
TEST_F(ProbViewTest, ProblemHeaderNamesTheFilter) {
    view->Populate();
    EXPECT_EQ(view->Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Problem <Default>"));
    // A user filter needs two entries: its name in the list of filters, and a section of its own
    // that holds its values.
    SettingsStore::Instance().Write(u"Options\\Problems\\UserDefinedFilters", u"UserDefinedFilter1",
                                    u"My checks");
    SettingsStore::Instance().ReplaceSection(u"Options\\Problems\\UserDefinedFilter1",
                                             {{u"Name", u"My checks"}});
    // User filters are read from the settings when a store is created, so the store made in SetUp
    // does not know this one.
    Problems::CreateNew();
    ASSERT_GT(Store().SelectFilter(u"My checks"), 0);
    view->Populate();
    EXPECT_EQ(view->Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Problem (My checks)"));
    const QStringList captions{QStringLiteral("Nr"), QStringLiteral("Location"), QStringLiteral("Type"),
                               QStringLiteral("Comment")};
    int i = 0;
    for (int column : {0, 2, 3, 4})
        EXPECT_EQ(view->Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                  captions[i++]);
    SettingsStore::Instance().DeleteSection(u"Options\\Problems");
}

TEST_F(ProbViewTest, FirstLetterSearchWrapsAndKeepsCase) {
    // In either case, rows 0, 2 and 3 begin with the letter c; row 2 alone begins with a capital
    // C. The search starts after the selected row, which is why repeated keys walk through the
    // matches.
    Rows({{u"cat", u""}, {u"Dog", u""}, {u"Cow", u""}, {u"cell", u""}, {u"bee", u""}});
    Key(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(Selected(), 0);  // nothing selected: from the top
    Key(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(Selected(), 2);  // "Cow": a lower-case letter finds either case
    Key(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(Selected(), 3);
    Key(Qt::Key_C, QStringLiteral("c"));
    EXPECT_EQ(Selected(), 0);  // wrapped
    Key(Qt::Key_C, QStringLiteral("C"), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), 2);  // the capital skips "cell" and "cat"
    // From row 2 the search passes "cell", wraps over "cat" and ends at the row where it began, so
    // the starting row is itself a candidate.
    Key(Qt::Key_C, QStringLiteral("C"), Qt::ShiftModifier);
    EXPECT_EQ(Selected(), 2);  // the only one: found again
    Key(Qt::Key_Z, QStringLiteral("z"));
    EXPECT_EQ(Selected(), 2);  // no match leaves the selection
}

TEST_F(ProbViewTest, TypeSortsUpThenDownAndNrRestoresStoreOrder) {
    tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, 1);
    const int32_t info = RuleOfSeverity(0), warning = RuleOfSeverity(1);
    // Two problems of one rule stand around one of another, so a sort by type has to move rows,
    // and the return to store order can be told from the sorted order.
    Add(info, file, 3);
    Add(warning, file, 1);
    Add(info, file, 2);
    ShowAll();
    view->Populate();
    const QString storeOrder = Column(0);
    EXPECT_EQ(storeOrder, QStringLiteral("1,2,3"));
    const QString storeTypes = Column(3);
    EXPECT_FALSE(view->List().header()->isSortIndicatorShown());
    // Emits the header's signal directly, which takes the same path as a mouse click without
    // depending on pixel positions.
    view->List().header()->sectionClicked(3);
    EXPECT_TRUE(view->Model().Sorted());
    EXPECT_FALSE(view->Model().Descending());
    // The arrow stands on the sorted column, pointing the way it sorts.
    EXPECT_TRUE(view->List().header()->isSortIndicatorShown());
    EXPECT_EQ(view->List().header()->sortIndicatorSection(), 3);
    EXPECT_EQ(view->List().header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QStringList up = Column(3).split(QLatin1Char(','));
    // The comparison ignores case and is a strict "less than", so equal neighbours, such as the
    // two problems of the same rule, count as sorted.
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }));
    view->List().header()->sectionClicked(3);
    EXPECT_TRUE(view->Model().Descending());
    EXPECT_EQ(view->List().header()->sortIndicatorOrder(), Qt::DescendingOrder);
    QStringList down = Column(3).split(QLatin1Char(','));
    // Turned round, the descending column must equal the ascending one. The texts of equal types
    // are the same, so this says nothing about the order of rows within one type.
    std::reverse(down.begin(), down.end());
    EXPECT_EQ(down, up);
    // A click on Nr does not sort by number: it drops the sort, hides the arrow and brings back
    // the rows as the store has them.
    view->List().header()->sectionClicked(0);
    EXPECT_FALSE(view->Model().Sorted());
    EXPECT_FALSE(view->List().header()->isSortIndicatorShown());
    EXPECT_EQ(Column(0), storeOrder);
    EXPECT_EQ(Column(3), storeTypes);
}

TEST_F(ProbViewTest, FirstTabCountsTheListedProblems) {
    view->Populate();
    EXPECT_EQ(Caption(1), QStringLiteral("Problems"));  // "No problems" is no problem
    tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, 1);
    for (int32_t line = 1; line <= 3; ++line) Add(RuleOfSeverity(1), file, line);
    ShowAll();
    view->Populate();
    EXPECT_EQ(Caption(1), QStringLiteral("Problems (3)"));
    // Emptying the panel must take the count out of the caption too, or it would go on naming
    // three problems that are no longer listed.
    view->Clear(true);
    EXPECT_EQ(Caption(1), QStringLiteral("Problems"));
}

TEST_F(ProbViewTest, NrFitsSixDigitsAndCommentKeepsItsWidthAfterHideAndShow) {
    QTreeView& list = view->List();
    const QFontMetrics metrics(list.font());
    // The column must hold the severity picture beside the number, so the width of the text alone
    // is not enough.
    EXPECT_GT(list.columnWidth(0),
              list.iconSize().width() + metrics.horizontalAdvance(QStringLiteral("100000")));
    view->resize(1000, 260);
    view->show();
    // Pending layout and resize events set the column widths, so they must be handled before a
    // width is read. The same holds after hiding and showing the panel below.
    QApplication::processEvents();
    const int comment = list.columnWidth(4);
    EXPECT_GT(comment, 50);
    // Collapsed and hidden by the host, then shown again at the same size.
    view->GoDownsized();
    view->hide();
    QApplication::processEvents();
    view->GoUpsized();
    view->show();
    QApplication::processEvents();
    EXPECT_EQ(list.columnWidth(4), comment);
    // A stored width too narrow for five digits is widened when it is read.
    const QString key = QStringLiteral("Test.ProbView.Nr");
    // The narrow width goes through the settings: it is saved as it stands, and LoadSettings has
    // to correct it.
    list.setColumnWidth(0, 20);
    view->SaveSettings(key);
    view->LoadSettings(key);
    EXPECT_GT(list.columnWidth(0), metrics.horizontalAdvance(QStringLiteral("100000")));
}

TEST_F(ProbViewTest, JumpsToControlsAndCode) {
    tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = tables.File(u"/src/Main.frm", FileKind::Form, 1);
    const int32_t module = tables.Module(u"Main", form);
    const int32_t formCtrl = tables.Ctrl(form, u"Form", u"Main");
    // The level tells the two targets apart: 0 is the form itself, which leads to its code, and 1
    // is a control on it, which leads to the module page.
    Ctrls()[formCtrl].Level = 0;
    const int32_t button = tables.Ctrl(form, u"CommandButton", u"cmdOK");
    Ctrls()[button].Level = 1;
    const int32_t kind = RuleOfSeverity(1);
    Add(kind, form, 0, formCtrl, ProblemRefType::Control);
    ShowAll();
    view->Populate();
    Select(0);
    Key(Qt::Key_Return, QString());
    // The form itself: its code, at line 0 without a line to mark.
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0], (Jump{1, form, u"", 0, false, true, 1}));
    EXPECT_TRUE(modules.empty());

    // With a new store the rows start again at 0: the problem of the button is row 0 and the one
    // without a control is row 1.
    Problems::CreateNew();
    Add(kind, form, 0, button, ProblemRefType::Control);
    Add(kind, form, 0);  // no text, no area, line -1 in the file
    ShowAll();
    view->Populate();
    jumps.clear();
    Select(0);
    // Emits the list's signal instead of sending a key, so both ways to open a problem, Enter and
    // a double click, are covered by this test.
    view->List().doubleClicked(view->Model().index(0, 0));
    EXPECT_EQ(modules, std::vector<int32_t>{module});
    EXPECT_EQ(view->SelectedTab(), 3);
    EXPECT_TRUE(jumps.empty());
    Select(1);
    view->List().doubleClicked(view->Model().index(1, 0));
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(jumps[0], (Jump{1, form, u"", 0, false, true, 1}));
}

TEST_F(ProbViewTest, LimitationButtonShowsOnlyBesideOtherProblems) {
    tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Main.bas", FileKind::Module, 1);
    const int32_t limitation = RuleOfSeverity(3), warning = RuleOfSeverity(1);
    // RuleOfSeverity answers 0 if there is no such rule, and the cases below would then add
    // problems of no rule.
    ASSERT_GT(limitation, 0);
    struct Case {
        std::vector<int32_t> kinds;
        bool shown;
    };
    // The button offers to show limitations apart from the rest, so an empty list and a list of
    // nothing but limitations give it no use. One problem of another severity is enough to bring
    // it up.
    for (const Case& c :
         {Case{{}, false}, Case{{limitation, limitation}, false}, Case{{limitation, warning}, true}}) {
        Problems::CreateNew();
        int32_t line = 0;
        for (int32_t kind : c.kinds) Add(kind, file, ++line);
        ShowAll();
        view->Populate();
        // The panel is not shown in this test, so isVisible would be false for the button in any
        // state. isVisibleTo asks whether it would show if the panel did.
        EXPECT_EQ(view->InternalButton().isVisibleTo(view.get()), c.shown) << c.kinds.size();
    }
    // The last case leaves the button showing, so this proves that Clear hides it. With the cases
    // in another order the check could pass without Clear doing anything.
    view->Clear(false);
    EXPECT_FALSE(view->InternalButton().isVisibleTo(view.get()));
}

TEST_F(ProbViewTest, ToolbarButtonsAreHoverButtonsWithTooltips) {
    // No analysis is loaded, so not every file counts as selected: the select-files button shows its
    // first picture.
    const struct {
        const char* name;
        const char* tip;
        const char* picture;
    } buttons[] = {{"hbOptions", "Problem options", "hbOptions"},
                   {"hbProblemReport", "Problem reports", "hbProblemReport"},
                   {"hbSelectFiles", "Select files", nullptr}};
    // The panel needs a size and a finished layout before the grab, because the buttons are cut
    // out of the picture at their positions.
    view->resize(600, 300);
    view->show();
    QApplication::processEvents();
    const QImage grabbed = view->grab().toImage();
    for (const auto& b : buttons) {
        auto* button = view->findChild<HoverButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip));
        EXPECT_EQ(button->size(), QSize(22, 22)) << b.name;
        if (b.picture) {
            EXPECT_EQ(button->Picture(), Resources::ToolbarIcon(QString::fromLatin1(b.picture))) << b.name;
        } else {
            EXPECT_TRUE(button->Picture() == Resources::ToolbarIcon(QStringLiteral("imgSelectFiles0")) ||
                        button->Picture() == Resources::ToolbarIcon(QStringLiteral("imgSelectFiles1")));
        }
        // What the panel shows of the button is the button's own drawing.
        const QPoint at = button->mapTo(view.get(), QPoint(0, 0));
        const QImage shown = grabbed.copy(QRect(at, button->size()));
        // Stops on a different size, since comparing pixels would then read outside one of the
        // images.
        ASSERT_EQ(shown.size(), button->Drawing().size()) << b.name;
        // Counts the differing pixels rather than checking them one by one, so a wrong picture
        // gives one failure with its extent instead of hundreds.
        int differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differ += shown.pixel(x, y) != button->Drawing().pixel(x, y);
        EXPECT_EQ(differ, 0) << b.name;
    }
    // The limitations button is hidden here, but says what it does when it shows.
    auto* internal = view->findChild<HoverButton*>(QStringLiteral("hbInternal"));
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->toolTip(),
              QStringLiteral("Show only the analyzer's limitations (filter <Hide all problems>)"));
}

TEST_F(ProbViewTest, TabsFollowTheShownCodeAndTheCollapsedState) {
    // Zero stands for no file, no module and no procedure, and each caption then says "(none)".
    view->UpdateCurrentView(0, 0, 0);
    EXPECT_EQ(Caption(1), QStringLiteral("Problems"));
    EXPECT_EQ(Caption(2), QStringLiteral("File (none)"));
    EXPECT_EQ(Caption(3), QStringLiteral("Module (none)"));
    EXPECT_EQ(Caption(4), QStringLiteral("Procedure (none)"));

    tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Parser.bas", FileKind::Module, 1);
    const int32_t module = tables.Module(u"Parser", file);
    const int32_t parse = tables.Proc(module, u"Parse", {.isFunction = true, .line = 3, .lastLine = 9});
    view->UpdateCurrentView(file, module, parse);
    EXPECT_EQ(Caption(2), QStringLiteral("File Parser.bas"));
    EXPECT_EQ(Caption(4), QStringLiteral("Function Parse"));
    // The panel's tabs draw their captions as they stand: an "&" of a file name is no access key.
    const int32_t both = tables.File(u"/src/Save&Load.bas", FileKind::Module, 1);
    view->UpdateCurrentView(both, 0, 0);
    EXPECT_EQ(Caption(2), QStringLiteral("File Save&Load.bas"));
    // The result -1 means that the tab has no access key; otherwise it is the position of the
    // key's letter in the caption.
    EXPECT_EQ(view->Tabs().Bar()->Logic().TabAccessKey(2), -1);
    view->UpdateCurrentView(file, module, parse);
    // Where the two commands lead depends on the shown code. With a procedure, call trees open its
    // page, tab 4; with a declarations section they open the file page, tab 2.
    view->GotoCallTrees();
    EXPECT_EQ(view->SelectedTab(), 4);
    view->UpdateCurrentView(file, module, tables.Declarations(module));
    view->GotoInfo();
    EXPECT_EQ(view->SelectedTab(), 3);  // a declarations section: the module page
    view->GotoCallTrees();
    EXPECT_EQ(view->SelectedTab(), 2);

    const int32_t ident = tables.Ident(module, u"mCount");
    Add(RuleOfSeverity(1), file, 2);
    Add(RuleOfSeverity(1), file, 5);
    ShowAll();
    view->Populate();
    // Counting starts just before the panel collapses, so earlier changes of size are left out.
    int resized = 0;
    view->Events.Resized = [&] { ++resized; };
    view->GoDownsized();
    // Going to an identifier picks the module page but leaves the panel collapsed, while going to
    // a problem line opens it up, since the row has to be seen.
    view->GotoIdent(ident);
    EXPECT_EQ(view->SelectedTab(), 3);
    EXPECT_TRUE(view->Downsized());
    EXPECT_EQ(modules, std::vector<int32_t>{module});
    view->GotoLine(file, 5);
    EXPECT_EQ(Selected(), 1);
    EXPECT_FALSE(view->Downsized());
    EXPECT_EQ(view->SelectedTab(), 1);
    // Of the calls since counting began, one collapsed the panel and one opened it, and the total
    // must be two: the jump to the identifier adds none.
    EXPECT_EQ(resized, 2);
}

// The panel's tabs are the program's own flat tab strip, drawn as a user sees them.
TEST_F(ProbViewTest, FourFlatTabsWithTheSelectedOneBold) {
    view->UpdateCurrentView(0, 0, 0);
    view->show();
    QApplication::processEvents();
    QuilTab& strip = *view->Tabs().Bar();
    const QuilTabLogic& tabs = strip.Logic();
    EXPECT_EQ(tabs.Style(), QuilTabLogic::kAtTop);
    EXPECT_TRUE(tabs.Flat());
    EXPECT_FALSE(tabs.BorderLine());
    EXPECT_EQ(tabs.RightWidth(), 300);
    ASSERT_EQ(tabs.TabCount(), 4);
    const QImage grabbed = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString png = QString::fromStdString(testing::TestTempPath("probview-tabs.png"));
    ASSERT_TRUE(grabbed.save(png));
    // The checks read the file that was just written, so the picture left in the test folder shows
    // just what was tested. The RGB32 format makes pixels opaque, as the values from qRgb are;
    // with another alpha, equal colours would compare as different.
    const QImage shown = QImage(png).convertToFormat(QImage::Format_RGB32);
    const QPoint at = strip.mapTo(view.get(), QPoint(0, 0));
    // The colour value keeps red in its lowest byte and blue in its third, the reverse of Qt's
    // order. 0xFF8040 is thus red 0x40, green 0x80 and blue 0xFF.
    const auto colour = [](uint32_t c) {
        const int32_t rgb = Colors::SysColorToRGB(static_cast<int32_t>(c));
        return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    };
    // Flat tabs: the separator line at the right end of each tab but the selected one.
    for (int32_t n = 2; n <= 4; ++n)
        EXPECT_EQ(shown.pixel(at + QPoint(tabs.GetTabExtent(n, 3).right, 6)),
                  colour(QuilTabLogic::kAppWorkspace))
            << n;
    EXPECT_EQ(shown.pixel(at + QPoint(tabs.GetTabExtent(1, 3).left + 2, 2)), colour(tabs.SelectedTabColor()));
    // A bold "Problems" adds 1 and any other bold text adds 100, so a sum of 1 means that this
    // caption is bold, is drawn bold once, and that no other is. A second bold tab would give 101.
    int32_t bold = 0;
    for (const TabPaintOp& op : tabs.PlanControl())
        if (op.kind == TabPaintOp::Text) bold += op.bold ? (op.text == u"Problems" ? 1 : 100) : 0;
    EXPECT_EQ(bold, 1);
}

TEST_F(ProbViewTest, CopyAndColumnWidths) {
    Rows({{u"First problem", u"Style"}, {u"Second problem", u"Logic"}});
    view->show();
    view->List().setFocus();
    // With no row selected, Copy takes the whole list. Cells are parted by tabs and rows by line
    // breaks, and the tab at the end of a row stands before its empty comment.
    view->CopyToClipboard();
    const QString header =
        QStringLiteral("Nr\t") + view->Model().ProblemCaption() + QStringLiteral("\tLocation\tType\tComment");
    EXPECT_EQ(
        QApplication::clipboard()->text(),
        header + QStringLiteral(
                     "\r\n1\tFirst problem\tMain.bas\tStyle\t\r\n2\tSecond problem\tMain.bas\tLogic\t"));
    // With a row picked, Copy takes that row alone under the header.
    Select(1);
    view->CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(),
              header + QStringLiteral("\r\n2\tSecond problem\tMain.bas\tLogic\t"));
    // Drops the picked row, so that the width checks below start without a selection.
    view->List().clearSelection();

    const QString key = QStringLiteral("Dazavaz.ProbView.ProblemListView");
    QTreeView& list = view->List();
    list.setColumnWidth(1, 222);
    view->SaveSettings(key);
    const int savedWidth = list.width();
    // Columns are stored under their number counted from 1, so column 1 of the list is found under
    // ".2". The width of the whole list is stored next to them and decides later whether the
    // columns are taken over.
    EXPECT_EQ(PROFILE32::ReadSetting(u"WindowPlacement", key.toStdU16String() + u".2", int32_t{0}), 222);
    EXPECT_EQ(PROFILE32::ReadSetting(u"WindowPlacement", key.toStdU16String() + u".Width", int32_t{0}),
              savedWidth);
    // A width other than the saved 222 shows whether LoadSettings touched the column: it stays 50
    // while the list is wider than when saved, and becomes 222 once the list is back at its old
    // width.
    list.setColumnWidth(1, 50);
    view->resize(view->width() + 200, view->height());  // wider than when saved: widths stay
    QApplication::processEvents();
    ASSERT_GT(list.width(), savedWidth);
    view->LoadSettings(key);
    EXPECT_EQ(list.columnWidth(1), 50);
    view->resize(view->width() - 200, view->height());
    QApplication::processEvents();
    view->LoadSettings(key);
    EXPECT_EQ(list.columnWidth(1), 222);
}

TEST_F(ProbViewTest, SavedFileSelectionStoresTheUnselectedFiles) {
    tables.Project(u"App", u"/src/App.vbp", {.withFileEntry = false});
    const int32_t a = tables.File(u"/src/A.bas", FileKind::Module, 1);
    const int32_t b = tables.File(u"/src/B.bas", FileKind::Module, 1);
    Problems::CreateNew();
    Store().SelectedFiles.Populate(true);
    // The project was added without a file entry, so the two modules are what the list should
    // offer.
    ASSERT_EQ(Store().SelectedFiles.ListCount(), 2);
    std::vector<bool> presets;
    // Plays the user: it notes whether the box came up ticked, takes file B out of the selection
    // and closes with the answer 2.
    view->Services.ChooseFilesDisplay = [&](ChooseFiles& files, const QString& title, int style, bool preset,
                                            int minimum) {
        EXPECT_EQ(title, QStringLiteral("List problems for files"));
        EXPECT_EQ(style, 1);
        presets.push_back(preset);
        files.Selected(b, false);
        return 2;
    };
    view->Services.GetOptionsKey = [] { return std::u16string(u"AnalysisOptions\\1"); };
    view->SelectFiles();
    // The excluded files are stored, numbered from 1, and not the selected ones. B is the one file
    // taken out, so ExcludeFile1 names it and there is no ExcludeFile2.
    EXPECT_EQ(SettingsStore::Instance().Read(u"AnalysisOptions\\1\\Problems", u"ExcludeFile1"),
              std::u16string(u"/src/B.bas"));
    EXPECT_FALSE(
        SettingsStore::Instance().Read(u"AnalysisOptions\\1\\Problems", u"ExcludeFile2").has_value());
    EXPECT_TRUE(Store().SelectedFiles.Selected(a));
    view->Services.GetOptionsKey = [] { return std::u16string(); };
    view->SelectFiles();  // nowhere to store: the box starts unticked next time
    view->SelectFiles();
    // The first call stores the selection, so the second starts ticked. The second has an empty
    // key and cannot store, so the third starts unticked again.
    EXPECT_EQ(presets, (std::vector<bool>{false, true, false}));
    SettingsStore::Instance().DeleteSection(u"AnalysisOptions\\1\\Problems");
}

TEST_F(ProbViewTest, UnconnectedDialogsAreInternalErrors) {
    // Nothing has set ProblemOptionsDisplay yet, and a direct call lets the fault through to the
    // caller.
    EXPECT_THROW(view->Options(), InternalFault);
    int options = 0, refreshed = 0;
    // Answers true at the first call and false at the second, so one refresh in total shows that
    // the code view is refreshed after a change and left alone without one.
    view->Services.ProblemOptionsDisplay = [&] { return ++options == 1; };
    view->Events.RequireHypertextRefresh = [&] { ++refreshed; };
    EXPECT_TRUE(view->Options());
    EXPECT_FALSE(view->Options());
    EXPECT_EQ(refreshed, 1);
    // From the menu the fault ends the command and is recorded as an internal error, which the
    // window that shows the record shows: the command adds no box of its own. The program goes on.
    ScriptedPrompts prompts;
    // Faults recorded before this point belong to other tests, so the entries are read from this
    // count on.
    const int recorded = InternalError::Count();
    for (QAction* action : view->PopupMenu().actions())
        if (action->text() == QStringLiteral("Problem &report...")) action->trigger();
    const std::vector<InternalError::Entry> entries = InternalError::Recorded(recorded);
    // This also guards the loop above: if no menu action had that text, nothing would be triggered
    // and no entry would be found.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Text, "ProbView.ProblemReport: the problem report is not connected");
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
