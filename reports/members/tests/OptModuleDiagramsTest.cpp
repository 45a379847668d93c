// "Module members report – Select type": the controller's logic, and the form offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <utility>
#include <vector>

#include "phase1/AnalysisState.h"
#include "reports/members/OptModuleDiagramsController.h"
#include "reports/members/ui/OptModuleDiagrams.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/logic/OptionsModule.h"

namespace codrovan {
namespace {

using Runs = std::vector<std::pair<int32_t, int32_t>>;

// The options and the analysis state are shared by the whole program. The options are therefore
// saved and put back around each test, so that a choice stored by one test cannot change what the
// next one loads.
class OptModuleDiagramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = OptionsModule::Options();
        AnalysisState() = AnalysisStateRecord();
    }
    void TearDown() override {
        OptionsModule::Options() = saved;
        AnalysisState() = AnalysisStateRecord();
    }
    // Stands in for the report writer, so a run only leaves its pair of style and type in runs.
    // The function holds a pointer to the fixture and must not outlive it.
    OptModuleDiagramsController::Runner Recorder() {
        return [this](int32_t params, int32_t type) { runs.emplace_back(params, type); };
    }
    ProgramOptions saved;
    Runs runs;
};

TEST_F(OptModuleDiagramsTest, AfterPhaseOneTheCompleteAnalysisTypesAreOffAndAStoredOneFallsBack) {
    struct Case {
        int32_t phase, stored, shown;
    };
    // Phase, stored type and the type expected on opening. After phase 1 the stored 16 and 4 fall
    // back to 0 while 9 is kept; after phase 2 the same 16 is kept.
    for (const Case& c : {Case{1, 16, 0}, Case{1, 4, 0}, Case{1, 9, 9}, Case{2, 16, 16}}) {
        AnalysisState().AnalysisPhase = c.phase;
        // Must be set before Load, which reads the options once and copies them.
        OptionsModule::Options().ModuleDiagram = c.stored;
        OptionsModule::Options().ModuleDiagramStyle = 2;
        OptModuleDiagramsController controller(Recorder());
        controller.Load();
        EXPECT_EQ(controller.State().Type, c.shown) << c.phase << " " << c.stored;
        EXPECT_EQ(controller.State().ParamStyle, 2);
        std::vector<int32_t> off;
        for (int32_t t = 0; t <= 16; ++t)
            if (!controller.State().Enabled[static_cast<size_t>(t)]) off.push_back(t);
        const std::vector<int32_t> expected =
            c.phase == 1 ? std::vector<int32_t>{1, 2, 4, 5, 16} : std::vector<int32_t>{};
        EXPECT_EQ(off, expected);
    }
    // A double-click on a type the analysis does not allow runs nothing.
    AnalysisState().AnalysisPhase = 1;
    // The last case left 16 and style 2 in the options. Load therefore shows type 0 with style 2,
    // and that style is the first number of the run expected below.
    OptModuleDiagramsController controller(Recorder());
    controller.Load();
    EXPECT_FALSE(controller.DoubleClick(5));
    EXPECT_TRUE(controller.DoubleClick(13));
    // A single entry shows that the refused type 5 never reached the runner.
    EXPECT_EQ(runs, (Runs{{2, 13}}));
    // The double-click replaced the stored 16, so it saves its choice just as OK does.
    EXPECT_EQ(OptionsModule::Options().ModuleDiagram, 13);
}

TEST_F(OptModuleDiagramsTest, TheFormRunsOnOKAndOnADoubleClickAndCancelKeepsTheChoices) {
    // Qt needs an application object before the first widget is created.
    testing_qt::App();
    AnalysisState().AnalysisPhase = 1;
    OptionsModule::Options().ModuleDiagram = 2;  // needs the complete analysis: type 0 is shown
    OptionsModule::Options().ModuleDiagramStyle = 0;
    {
        OptModuleDiagrams form(nullptr, Recorder());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Module members report \u2013 Select type"));
        auto* style = form.findChild<QComboBox*>(QStringLiteral("cboParamStyle"));
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->count(), 3);
        EXPECT_EQ(style->itemText(1), QStringLiteral("Detailed with param types"));
        EXPECT_EQ(style->currentIndex(), 0);
        // The constructor names each button after its type number, which is how the tests find it.
        EXPECT_TRUE(form.findChild<QRadioButton*>(QStringLiteral("Type(0)"))->isChecked());
        EXPECT_FALSE(form.findChild<QRadioButton*>(QStringLiteral("Type(16)"))->isEnabled());
        EXPECT_EQ(form.findChild<QRadioButton*>(QStringLiteral("Type(12)"))->text(),
                  QStringLiteral("&Methods (Subs and Functions)"));
        EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("OK"))->isDefault());
        // No caption is cut, whatever the width of this system's dialog font.
        for (int t = 0; t <= 16; ++t) {
            const auto* button = form.findChild<QRadioButton*>(QStringLiteral("Type(%1)").arg(t));
            EXPECT_GE(button->width(), button->sizeHint().width()) << t;
            EXPECT_LE(button->geometry().right(), form.width()) << t;
        }
        form.show();
        form.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        EXPECT_TRUE(runs.empty());
        // The form showed type 0, but the stored 2 survives: falling back changes only the
        // dialog's state, and the options are written only by a run.
        EXPECT_EQ(OptionsModule::Options().ModuleDiagram, 2);
        EXPECT_EQ(OptionsModule::Options().ModuleDiagramStyle, 0);
    }
    {
        OptModuleDiagrams form(nullptr, Recorder());
        form.show();
        form.findChild<QComboBox*>(QStringLiteral("cboParamStyle"))->setCurrentIndex(2);
        // Checking one radio button clears the others of the same parent, so OK finds 7 as the
        // only choice.
        form.findChild<QRadioButton*>(QStringLiteral("Type(7)"))->setChecked(true);
        form.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        EXPECT_EQ(runs, (Runs{{2, 7}}));
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    {
        // Only the record of runs is cleared. The options still hold style 2 from the OK above, so
        // the form opens with it and the double-click is expected to run with 2 although the list
        // is not touched.
        runs.clear();
        OptModuleDiagrams form(nullptr, Recorder());
        form.show();
        auto* events = form.findChild<QRadioButton*>(QStringLiteral("Type(13)"));
        // Sent to the button itself, so it reaches the form only through its event filter.
        QTest::mouseDClick(events, Qt::LeftButton);
        EXPECT_EQ(runs, (Runs{{2, 13}}));
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(OptionsModule::Options().ModuleDiagram, 13);
        EXPECT_EQ(OptionsModule::Options().ModuleDiagramStyle, 2);
    }
}

}  // namespace
}  // namespace codrovan
