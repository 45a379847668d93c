// The graph window once through its widgets, offscreen: opened on a procedure, driven through its
// lists, tabs and keys, and grabbed as a picture whose graph area is drawn.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/graph/ui/LinkGraphWidget.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/QuilTab.h"
#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/ui/GraphavelForm.h"

namespace codrovan {
namespace {

// Answers the graph window's questions about the current item: the procedure is whatever the test
// puts in proc, file and module are 0. The test sets proc before ShowGraphavel, because opening is
// when the window asks for it.
class StubMain final : public GraphavelMainWindow {
  public:
    int32_t CurProc() const override { return proc; }
    int32_t CurFile() const override { return 0; }
    int32_t CurModule() const override { return 0; }
    void SetCurrentView(int32_t value, int32_t viewType) override { views.push_back({value, viewType}); }
    void Focus() override {}
    int32_t proc = 0;
    std::vector<std::pair<int32_t, int32_t>> views;
};

TEST(GraphavelForm, OpensOnAProcedureAndDrawsItsGraph) {
    testing_qt::App();
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                "/toolkit/graph/tests/fixtures/Calls/Calls.vbp"),
                                       false, host),
              AnalysisStartResult::Completed);
    // The options are shared by the whole process, so values left by an earlier test would change
    // the direction and the hidden nodes expected below.
    GraphOptions::Current() = GraphOptions{};
    GraphavelWindow::AboutShown() = true;
    ScriptedPrompts prompts;
    StubMain main;
    // Procedure numbers run from 1. If no procedure is called Q, proc stays 0 and the check of the
    // procedure list fails further down.
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].Name == u"Q") main.proc = p;
    GraphavelForm form(main, nullptr);
    form.resize(900, 560);
    form.Logic().ShowGraphavel();
    // Lets the pending show and layout events run, so that visibility and geometry are settled
    // before they are read.
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Graphavel - Procedure call tree"));
    // Its own icon, not the desktop's blank one.
    EXPECT_EQ(form.windowIcon().pixmap(32).toImage(),
              IconLib::ProgramIcon(IconLib::Program::Analyzer, 104).pixmap(32).toImage());
    EXPECT_EQ(form.ListBox(GraphavelList::Proc).currentText(), QStringLiteral("Q"));
    EXPECT_TRUE(form.ListBox(GraphavelList::File).isVisible());
    EXPECT_FALSE(form.ListBox(GraphavelList::LogModule).isVisible());
    EXPECT_EQ(form.Tabs().Logic().TabCount(), 8);
    EXPECT_EQ(form.Tabs().Logic().SelectedTab(), 2);
    EXPECT_EQ(form.ListBox(GraphavelList::Levels).currentText(), QStringLiteral("2 levels"));

    // Keys go to the window first: Shift+3 picks 3 levels, Ctrl+1 the backward direction.
    QTest::keyClick(&form.GraphWidget(), Qt::Key_3, Qt::ShiftModifier);
    EXPECT_EQ(form.ListBox(GraphavelList::Levels).currentText(), QStringLiteral("3 levels"));
    QTest::keyClick(&form.GraphWidget(), Qt::Key_1, Qt::ControlModifier);
    // The stored direction is the digit less one: Ctrl+1 gives 0 and the Ctrl+2 below gives 1.
    EXPECT_EQ(GraphOptions::Current().LinkDirection, 0);
    EXPECT_TRUE(form.Action(u"mOptionsDirection(0)")->isChecked());
    QTest::keyClick(&form.GraphWidget(), Qt::Key_2, Qt::ControlModifier);

    // A user's choice in the procedure list rebuilds.
    QComboBox& procs = form.ListBox(GraphavelList::Proc);
    const int main_ = procs.findText(QStringLiteral("Main"));
    ASSERT_GE(main_, 0);
    procs.setCurrentIndex(main_);
    // Qt sends activated for a user's interaction and not for setCurrentIndex, so the signal is
    // emitted by hand to play the user's choice.
    emit procs.activated(main_);
    EXPECT_EQ(Graphavel::TagOf(*form.GraphWidget().Graph().SelectedNode()),
              form.Logic().Graphs().CurrentProc);
    EXPECT_EQ(Procs()[form.Logic().Graphs().CurrentProc].Name, u"Main");

    // The grab: the graph area holds more than its white background.
    QApplication::processEvents();
    const QImage grab = form.grab().toImage();
    const std::string png = testing::TestTempPath("graphavel.png");
    ASSERT_TRUE(grab.save(QString::fromStdString(png), "PNG"));
    // The pixels are taken from the file just written, so the check covers the saved PNG and not
    // the image in memory.
    const QImage read(QString::fromStdString(png));
    // The widget's geometry is relative to its parent. Adding the central widget's position turns
    // it into form coordinates, which match the pixels of the grab as long as the device pixel
    // ratio is 1.
    const QRect area = form.GraphWidget().geometry().translated(form.centralWidget()->pos());
    int dark = 0;
    // Looks at one pixel in four, every second one across and down; more than 20 with a grey value
    // below 128 must come from boxes, lines or text.
    for (int y = area.top(); y < area.bottom(); y += 2)
        for (int x = area.left(); x < area.right(); x += 2)
            if (qGray(read.pixel(x, y)) < 128) ++dark;
    EXPECT_GT(dark, 20);

    // Esc closes and clears the control.
    QTest::keyClick(&form.GraphWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.GraphWidget().Graph().Nodes().Count(), 0u);
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
