// The wizard's window offscreen: its pages and controls follow the steps, the target follows the
// output options, and the placement of the last time comes back without a window state.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <cstdlib>
#include <filesystem>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "reports/documentation/ui/Tomewright.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

// Finds a control by its object name, so the names set in the wizard's constructor must stay in
// step with the ones used here. A missing control is recorded as a failure under its name, and the
// test goes on with a null pointer.
template <class T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

using QtText::U;

// Gives each test an emptied report folder and tables with one parsed module in one project, so
// that the wizard has a file to offer.
class TomewrightTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        testing_qt::App();
        reportFolder = testing::TestTempPath("tomewright-window");
        std::filesystem::remove_all(reportFolder);
        std::filesystem::create_directories(reportFolder);
        // The options are shared by the whole process, so the old folder is kept here for TearDown
        // to put back. Otherwise later tests would report into this one's folder.
        savedFolder = OptionsModule::Options().ReportDirectory;
        OptionsModule::Options().ReportDirectory = FromUtf8(reportFolder);
        Report::InstallReportDirectory();
        const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
        const int32_t file = tables.File(u"/src/modA.bas", FileKind::Module, proj);
        Files()[file].CodeParsed = true;
        tables.Declarations(tables.Module(u"modA", file));
        AnalysisState().AnalysisPhase = 2;
    }
    void TearDown() override {
        OptionsModule::Options().ReportDirectory = savedFolder;
        ReportTest::TearDown();
    }
    testing::TableBuilder tables;
    std::string reportFolder;
    std::u16string savedFolder;
};

TEST_F(TomewrightTest, PagesTargetAndOptionsFollowTheSteps) {
    Tomewright wizard;
    // Start gets a handler that does nothing, so no documentation is produced if the logic calls
    // it.
    wizard.Logic().Start = [](const TomesmithOptions&, bool) {};
    wizard.show();
    auto* target = Child<QLineEdit>(wizard, "Filename");
    auto* next = Child<QPushButton>(wizard, "Continue");
    auto* back = Child<QPushButton>(wizard, "Back");
    EXPECT_FALSE(back->isEnabled());
    next->click();
    Child<QRadioButton>(wizard, "optCommentsOnly")->setChecked(true);
    next->click();
    Child<QRadioButton>(wizard, "oDevice6")->setChecked(true);
    // setChecked emits toggled at once, and its handler selects the output and runs Sync. The new
    // target can therefore be read without running an event loop.
    EXPECT_TRUE(U(target->text()).ends_with(u"/*.pdf"));
    Child<QRadioButton>(wizard, "oDevice7")->setChecked(true);
    EXPECT_TRUE(U(target->text()).ends_with(u"/*.txt"));
    // The printer takes no target, so the field is disabled. Choosing the HTML directory next has
    // to enable it again.
    Child<QRadioButton>(wizard, "oDevice1")->setChecked(true);
    EXPECT_FALSE(target->isEnabled());
    Child<QRadioButton>(wizard, "oDevice3")->setChecked(true);
    EXPECT_TRUE(U(target->text()).ends_with(u"/*"));
    EXPECT_TRUE(target->isEnabled());
    next->click();
    EXPECT_EQ(next->text(), QStringLiteral("&Report"));
    // The unformatted manual to a site.
    for (const char* name : {"cIncoming", "cOutgoing", "cDoReports"}) {
        EXPECT_TRUE(Child<QCheckBox>(wizard, name)->isEnabled()) << name;
        EXPECT_FALSE(Child<QCheckBox>(wizard, name)->isChecked()) << name;
    }
    EXPECT_FALSE(Child<QCheckBox>(wizard, "cUnescaped")->isEnabled());
    EXPECT_FALSE(Child<QRadioButton>(wizard, "optScope2")->isEnabled());
    const QImage picture = wizard.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    picture.save(QString::fromStdString(testing::TestTempPath("tomewright.png")));
    back->click();
    // Steps count from 0, so 2 is the page titled "Step 3 of 4".
    EXPECT_EQ(wizard.Logic().Step(), 2);
    Child<QPushButton>(wizard, "Cancel")->click();
    EXPECT_FALSE(wizard.isVisible());
}

TEST_F(TomewrightTest, PlacementComesBackWithoutTheWindowState) {
    QPoint where;
    {
        Tomewright first;
        first.show();
        // Moved away from the default position, since a second window placed by default could
        // otherwise pass for a restored one.
        first.move(first.pos() + QPoint(37, 23));
        where = first.pos();
        // The position is noted before minimising, and the close that follows saves the placement
        // of a minimised window. This is the case in which a restored state would show.
        first.setWindowState(Qt::WindowMinimized);
        first.close();
    }
    Tomewright second;
    EXPECT_EQ(second.windowState(), Qt::WindowNoState);
    // Offscreen windows have a frame of a few pixels that the stored edges include or not.
    EXPECT_LE((second.pos() - where).manhattanLength(), 4) << second.pos().x() << "," << second.pos().y();
    // 312 and 339 are the form's 4680 / 15 and 5085 / 15 pixels. They are lower bounds because the
    // wizard grows when its pages need more room.
    EXPECT_GE(second.width(), 312);
    EXPECT_GE(second.height(), 339);
    EXPECT_EQ(second.minimumSize(), second.maximumSize());
}

}  // namespace
}  // namespace codrovan
