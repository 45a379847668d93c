// The diagram window once through its widgets: the style box, the lists, the buttons, the labels
// and the print preview, over tables filled as the analysis leaves them; a grab of the window is
// saved as PNG.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/modLogModule.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/printing/PrinterSystem.h"
#include "toolkit/widgets/IconLib.h"
#include "windows/diagrams/ui/Diagrams.h"
#include "windows/pictures/ui/PreviewWindow.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

// Reads column 0 of the list's model in row order, so rows scrolled out of view are included and
// the result is the text the view shows.
std::vector<std::string> Rows(QListView& list) {
    std::vector<std::string> rows;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        rows.push_back(list.model()->index(row, 0).data().toString().toStdString());
    return rows;
}

// Three modules in two projects, with calls running Alpha to Beta to Gamma, give a graph of three
// nodes and two links. The steps build on each other: each block starts from the lists and
// selection the one before it left.
TEST(DiagramsWindow, TheWidgetsMirrorTheModel) {
    // Qt needs its application object before the first widget is created.
    testing_qt::App();
    TableBuilder tb;
    const std::int32_t first = tb.Project(u"First", u"/src/First.vbp");
    const std::int32_t second = tb.Project(u"Second", u"/src/Second.vbp");
    std::vector<std::int32_t> procs;
    // Each pass adds one module with a single procedure, so procs[0], procs[1] and procs[2] are
    // the Run procedures of Alpha, Beta and Gamma.
    for (auto [name, project] :
         {std::pair{u"Alpha", first}, std::pair{u"Beta", first}, std::pair{u"Gamma", second}}) {
        const std::int32_t file =
            tb.File(u"/src/" + std::u16string(name) + u".bas", FileKind::Module, project);
        const std::int32_t module = tb.Module(name, file);
        tb.Declarations(module);
        procs.push_back(TableBuilder::Proc(module, u"Run"));
    }
    // The tables have to be complete before the window exists, because its lists are filled from
    // them.
    modLogModule::BuildLogModules();
    Procs()[procs[0]].Callees = {procs[1]};
    Procs()[procs[1]].Callees = {procs[2]};
    // Runs after both Callees lists are set, since the caller lists are the same calls seen from
    // the other end.
    ProcModule::BuildCallerLists();

    ScriptedPrompts prompts;
    NoPrinterSystem noPrinter;
    // Installed before the window is created and destroyed after it, as locals go in reverse
    // order; the print step below runs without a printer.
    ScopedPrinterSystem installed(noPrinter);
    Diagrams window;
    window.resize(900, 560);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Enterprise Diagrams"));
    // The icon of the analyzer's graph window; F1 shows the window's page of the help.
    EXPECT_EQ(window.windowIcon().pixmap(32, 32).toImage(),
              IconLib::ProgramIcon(IconLib::Program::Analyzer, 104).pixmap(32, 32).toImage());
    // Keeps the topic of each call and reports success, so no real help viewer is started.
    // ShowContext records nothing; a help request by number would leave topics empty and fail the
    // comparison below.
    struct RecordingHelp final : htmlhelp::HelpViewer {
        std::vector<std::u16string> topics;
        bool ShowTopic(const std::u16string&, const std::u16string& topic, const std::u16string&) override {
            topics.push_back(topic);
            return true;
        }
        bool ShowContext(const std::u16string&, std::int32_t, const std::u16string&) override {
            return false;
        }
    } help;
    {
        TestHost::Use<htmlhelp::HelpViewer> helpInUse(TestHost::Instance().helpViewer_, help);
        // The help file is one setting shared by the whole process, so the old value is kept and
        // put back once the key has been sent.
        const std::u16string helpFile = htmlhelp::GetHelpFile();
        htmlhelp::SetHelpFile(u"/opt/codrovan/dazavaz.chm");
        // The key goes to a list rather than to the window, which shows that F1 works while a
        // child control has the focus.
        QTest::keyClick(&window.AllList(), Qt::Key_F1);
        htmlhelp::SetHelpFile(helpFile);
    }
    // Comparing the whole vector also catches a second call for the same key press.
    EXPECT_EQ(help.topics, std::vector<std::u16string>{u"www/enterprisediagrams.html"});
    // The styles are numbered 0 to 17, so the index 11 picked below is within the box.
    EXPECT_EQ(window.StyleBox().count(), 18);
    EXPECT_EQ(window.LevelsBox().currentText(), QStringLiteral("1 level"));
    EXPECT_EQ(window.Label("lblNodes").text(), QStringLiteral("0 node(s)"));
    EXPECT_FALSE(window.Button("cmdDraw").isEnabled());

    // "Procedure calls": the style box's pick builds the graph, ">>" puts every item in.
    window.StyleBox().setCurrentIndex(11);
    // Setting the index from code does not emit activated in Qt, which reserves it for a user's
    // choice; the signal is therefore sent by hand.
    emit window.StyleBox().activated(11);
    ASSERT_EQ(Rows(window.AllList()).size(), 3u);
    // A click on a disabled button does nothing in Qt, so the counts below also show that the
    // button was enabled.
    window.Button("cmdAll").click();
    EXPECT_EQ(Rows(window.AllList()).size(), 0u);
    EXPECT_EQ(Rows(window.SelectedList()).size(), 3u);
    EXPECT_EQ(window.Label("lblNodes").text(), QStringLiteral("3 node(s)"));
    // The links are Alpha to Beta and Beta to Gamma.
    EXPECT_EQ(window.Label("lblEdges").text(), QStringLiteral("2 link(s)"));
    for (const char* name : {"cmdDraw", "cmdSave", "cmdPrint", "cmdVisio", "cmdRemoveUnconnected"})
        EXPECT_TRUE(window.Button(name).isEnabled()) << name;
    // Nothing is selected in Diagram items yet, and this button needs a selection.
    EXPECT_FALSE(window.Button("cmdFindFrom").isEnabled());

    // A selection made in the view reaches the model and the buttons; "<" takes it out.
    QListView& selected = window.SelectedList();
    selected.selectionModel()->select(selected.model()->index(0, 0), QItemSelectionModel::Select);
    EXPECT_TRUE(window.Button("cmdFindFrom").isEnabled());
    // One selected item is enough for cmdFindFrom but not for cmdJoinSelected.
    EXPECT_FALSE(window.Button("cmdJoinSelected").isEnabled());
    EXPECT_EQ(window.Model().Selected().SelectedCount(), 1);
    window.Button("cmdRemove").click();
    // The removed item goes back to the other list: 3 and 0 become 2 and 1.
    EXPECT_EQ(Rows(window.SelectedList()).size(), 2u);
    EXPECT_EQ(Rows(window.AllList()).size(), 1u);
    // Puts the removed item back, so the picture printed below has all three nodes again.
    window.Button("cmdAll").click();

    // Print hands the picture to the preview.
    std::u16string previewCaption;
    // The runner only reads the title and returns, so the click below does not wait for someone to
    // close the preview. The title is captured by reference and has to outlive the window's use of
    // the runner.
    window.SetPreviewRunner(
        [&](PreviewWindow& preview) { previewCaption = preview.windowTitle().toStdU16String(); });
    window.Button("cmdPrint").click();
    // The string starts out empty, so text in it proves that the runner was called.
    EXPECT_FALSE(previewCaption.empty());

    window.show();
    const std::string png = testing::TestTempPath("diagrams-window.png");
    EXPECT_TRUE(window.grab().save(QString::fromStdString(png)));
    window.close();
    // Checked last, so it covers all the steps above: none of them may have asked the user
    // anything.
    prompts.ExpectPrompts({});
}

// Keys through the event filter, drops through the lists' own drop events, and the layout of
// the real window.
TEST(DiagramsWindow, KeysDropsAndLayout) {
    testing_qt::App();
    TableBuilder tb;
    const std::int32_t project = tb.Project(u"First", u"/src/First.vbp");
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) {
        const std::int32_t file =
            tb.File(u"/src/" + std::u16string(name) + u".bas", FileKind::Module, project);
        // The modules have no procedures or calls; the style the window starts with lists files,
        // hence names such as "B.bas" below.
        tb.Declarations(tb.Module(name, file));
    }
    modLogModule::BuildLogModules();
    ScriptedPrompts prompts;
    Diagrams window;
    window.resize(1000, 600);
    window.show();
    // The list is filled without a pick in the style box. The test stops here on a wrong count, as
    // later steps address rows by number.
    ASSERT_EQ(Rows(window.AllList()).size(), 5u);

    // Ctrl+A selects all of Available items, Insert adds them; Shift+Delete in Diagram items with
    // two selected keeps them; Ctrl+Minus empties the diagram.
    QListView& all = window.AllList();
    all.setFocus();
    QTest::keyClick(&all, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(all.selectionModel()->selectedIndexes().size(), 5);
    QTest::keyClick(&all, Qt::Key_Insert);
    EXPECT_EQ(Rows(window.SelectedList()).size(), 5u);
    QListView& selected = window.SelectedList();
    // Rows 1 and 3 are B and D. The Select flag adds to the selection instead of replacing it, so
    // both are selected when the key arrives.
    selected.selectionModel()->select(selected.model()->index(1, 0), QItemSelectionModel::Select);
    selected.selectionModel()->select(selected.model()->index(3, 0), QItemSelectionModel::Select);
    QTest::keyClick(&selected, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Rows(window.SelectedList()), (std::vector<std::string>{"B.bas", "D.bas"}));
    QTest::keyClick(&selected, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Rows(window.SelectedList()).size(), 0u);
    EXPECT_FALSE(window.Button("cmdDraw").isEnabled());
    // Right with nothing selected does nothing.
    all.clearSelection();
    QTest::keyClick(&all, Qt::Key_Right);
    prompts.ExpectPrompts({});

    // A drop of Available items onto Diagram items adds the selected entries; one onto itself
    // does nothing.
    const auto drop = [](QListView& target) {
        // The data stays empty: what the drop does depends on the list named in StartDrag, not on
        // what the event carries.
        QMimeData data;
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Drag events for a scroll area arrive at its viewport, and a real drop is preceded by an
        // enter event, so both are sent there in that order.
        QApplication::sendEvent(target.viewport(), &enter);
        QDropEvent dropped(QPointF(at), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target.viewport(), &dropped);
        return dropped.isAccepted();
    };
    // Ctrl+Minus brought all five files back here, so row 0 is A.bas.
    all.selectionModel()->select(all.model()->index(0, 0), QItemSelectionModel::Select);
    window.Model().StartDrag(DiagramList::Available);
    // The refused drop must leave the drag running, because the next drop relies on the same
    // StartDrag.
    EXPECT_FALSE(drop(all));
    EXPECT_TRUE(drop(selected));
    window.Model().EndDrag();
    EXPECT_EQ(Rows(window.SelectedList()), (std::vector<std::string>{"A.bas"}));
    window.Model().StartDrag(DiagramList::Linked);
    // A drag that starts in the Linked list is not accepted by Available items either.
    EXPECT_FALSE(drop(all));
    window.Model().EndDrag();
    EXPECT_EQ(window.Model().DragSourceList(), DiagramList::None);

    // The controls lie where the layout puts them, inside the window.
    QApplication::processEvents();
    // Layout works in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so a width
    // of 1000 pixels is passed as 15000.
    const double tpp = 1440.0 / window.logicalDpiX();
    for (const DiagramPlace& place :
         DiagramsModel::Layout(window.width() * tpp, window.height() * tpp, false, tpp)) {
        // Each place is matched to its control by the widget's object name, so a renamed control
        // fails the check below.
        QWidget* control = window.findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(control, nullptr) << place.name;
        // One pixel of tolerance absorbs the rounding from twips to whole pixels.
        EXPECT_NEAR(control->x(), place.left / tpp, 1) << place.name;
        EXPECT_NEAR(control->y(), place.top / tpp, 1) << place.name;
        // A hidden control still has to be at its place, but it may reach outside the window.
        if (control->isVisible()) {
            EXPECT_TRUE(window.rect().contains(control->geometry())) << place.name;
        }
    }
    const std::string png = testing::TestTempPath("diagrams-window-layout.png");
    EXPECT_TRUE(window.grab().save(QString::fromStdString(png)));
    window.close();
}

}  // namespace
}  // namespace codrovan
