// The limit-set window and the two pickers offscreen, driven by their buttons: the limit-set
// window writes the sets' .mtl file and reads it back, the picker returns what its boxes show,
// and the pair dialog places its controls and reports through its tag.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/tests/LimitWindowFakes.h"
#include "tallyscope/ui/LimitWindows.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using namespace testing_limits;
using namespace VISUALFX;

// Binary mode keeps line ends as they are in the file, so two files can be compared byte for byte.
// A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(LimitMaintenanceWindow, ExportsTheRequireCommentsSetAndImportsItBack) {
    // Qt needs its application object before the first widget is built.
    testing_qt::App();
    const fs::path folder = testing::TestTempPath("limitwindow-ui");
    // The row counts below hold only for a store without user sets.
    fs::remove_all(folder);
    fs::create_directories(folder);
    SettingsStore store((folder / "settings.ini").string());
    EditorScript script;
    EditorInstalled editor(script);
    ScriptedPrompts prompts;
    FakeFileDialogs dialogs;

    LimitMaintenanceWindow window(store);
    window.show();
    QListWidget* list = window.LimitList();
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->currentItem()->text(), "<No limits>");

    // Viewing "<Require comments>" hands its rules to the editor; a copy is added as a user set.
    list->setCurrentRow(1);
    // Changing the row in the widget is enough to update the caption and the buttons.
    EXPECT_EQ(window.bEdit()->text(), "&View");
    EXPECT_FALSE(window.bExport()->isEnabled());
    EXPECT_FALSE(window.bRemove()->isEnabled());
    window.bEdit()->click();
    ASSERT_EQ(script.given.size(), 5u);
    EXPECT_FALSE(script.shownEditable);
    script.accept = true;
    // The rules the editor was shown go back as its result, which turns the built-in set into a
    // user set with the same five rules.
    script.result = script.given;
    // A user set may bear a built-in set's name; the two rows are told apart by their ids.
    script.resultName = u"<Require comments>";
    window.bAdd()->click();
    ASSERT_EQ(list->count(), 6);
    // Adding a set leaves the selection on "<No limits>", not on the new row.
    EXPECT_EQ(list->currentRow(), 2);

    list->setCurrentRow(5);
    EXPECT_EQ(window.bEdit()->text(), "&Edit");
    // Clicking a disabled button does nothing in Qt, and the queued file name would then be left
    // for the wrong dialog.
    ASSERT_TRUE(window.bExport()->isEnabled());
    const fs::path file = folder / "require.mtl";
    dialogs.Answer(FromUtf8(file.string()));
    window.bExport()->click();
    // The exported file must match the committed one in every byte, line ends included.
    EXPECT_EQ(ReadBytes(file),
              ReadBytes(fs::path(CODROVAN_SOURCE_ROOT) / "tallyscope/tests/fixtures/RequireComments.mtl"));

    // The earlier answer was used up by the export, so the same path is queued again for the
    // import.
    dialogs.Answer(FromUtf8(file.string()));
    prompts.AnswerInput(u"Back");
    window.bImport()->click();
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->item(6)->text(), "Back");
    // The id is kept in the item's user data and is not the row number; Load needs the id.
    const int id = list->item(6)->data(Qt::UserRole).toInt();
    MetricLimits imported(store), original(store);
    ASSERT_TRUE(imported.Load(static_cast<int16_t>(id)));
    // -2 is the id of "<Require comments>", so the rules that went through the file are compared
    // with the built-in ones.
    original.Load(-2);
    EXPECT_EQ(imported.Rules(), original.Rules());
    window.grab().save(QString::fromStdString(testing::TestTempPath("limitwindow.png")));

    list->setCurrentRow(6);
    window.bSelect()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(store.Read(u"Limits", u"CurrentLimit"), FromUtf8(std::to_string(id)));
    // Export and Select ask nothing; the one prompt is the import's name.
    prompts.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Import as:")});
}

void FillBox(ListTarget& box) {
    box.AddItemWithData(u"<None>", 0);
    box.AddItemWithData(u"LLOC", 1002);
    box.AddItemWithData(u"CC", 2003);
}

TEST(MetricPickerWindow, ReturnsWhatTheBoxesShow) {
    testing_qt::App();
    ScriptedPrompts prompts;
    MetricPickerWindow window(FillBox, 2003);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Select metrics to plot");
    EXPECT_EQ(window.cboMetric(0)->currentText(), "CC");
    EXPECT_EQ(window.cboMetric(4)->currentText(), "<None>");
    // Setting box 0 back to "<None>" leaves no metric in the boxes, so OK warns and the window
    // stays open.
    window.cboMetric(0)->setCurrentIndex(0);
    prompts.Answer(MsgBoxResult::vbOK);
    window.bOK()->click();
    EXPECT_TRUE(window.isVisible());
    // Box 3 is set before box 1, but the order of choosing does not matter, and the metric chosen
    // twice is kept twice.
    window.cboMetric(3)->setCurrentIndex(1);
    window.cboMetric(1)->setCurrentIndex(1);
    window.bOK()->click();
    EXPECT_FALSE(window.isVisible());
    std::vector<int32_t> selected;
    // The choice can still be read after the window has closed.
    EXPECT_TRUE(window.Logic().Result(selected));
    EXPECT_EQ(selected, (std::vector<int32_t>{1002, 1002}));
    // The warning is the only prompt; the second OK passes silently.
    EXPECT_EQ(prompts.Prompts().size(), 1u);
}

TEST(MetricPickerWindow, DisplayAnswersAfterTheModalDialogCloses) {
    testing_qt::App();
    // Display blocks in its own event loop until the dialog closes, so the click has to be queued
    // beforehand. The timer fires inside that loop, where the dialog is the active modal widget.
    const auto press = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* window = qobject_cast<MetricPickerWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            (ok ? window->bOK() : window->bCancel())->click();
        });
    };
    std::vector<int32_t> selected{9};
    press(false);
    EXPECT_FALSE(MetricPickerWindow::Display(FillBox, 1002, selected));
    // A cancelled dialog leaves the caller's vector alone; the confirmed one below replaces the 9.
    EXPECT_EQ(selected, (std::vector<int32_t>{9}));
    press(true);
    EXPECT_TRUE(MetricPickerWindow::Display(FillBox, 1002, selected));
    EXPECT_EQ(selected, (std::vector<int32_t>{1002}));
}

TEST(ProjectPairWindow, OkNeedsTwoDatabasesAndTheListsFollowTheWidth) {
    testing_qt::App();
    ProjectPairWindow window;
    for (int i = 0; i < 2; ++i) {
        ListBoxFunc::AddItemWithData(*window.List(i), "First.mtx", 1);
        ListBoxFunc::AddItemWithData(*window.List(i), "Second.mtx", 2);
    }
    window.show();
    EXPECT_FALSE(window.OK()->isEnabled());
    window.List(0)->setCurrentRow(0);
    EXPECT_TRUE(window.OK()->isEnabled());
    // Both lists now stand on "First.mtx", so there is no pair to compare.
    window.List(1)->setCurrentRow(0);
    EXPECT_FALSE(window.OK()->isEnabled());
    window.List(1)->setCurrentRow(1);
    EXPECT_TRUE(window.OK()->isEnabled());

    // The layout is reckoned in twips, but Qt sizes windows in pixels.
    window.resize(TwipsToPixelsX(12000), TwipsToPixelsY(5205));
    // The resize has to be delivered before the lists' new geometry can be read.
    QApplication::processEvents();
    const QRect a = window.List(0)->geometry(), b = window.List(1)->geometry();
    EXPECT_EQ(a.width(), b.width());
    // QRect's right() is left + width - 1, so 1 is added to get the true edge: a list at 10 that
    // is 100 wide has right() 109 and ends at 110.
    EXPECT_NEAR(b.left() - (a.right() + 1), a.left(), 1);
    EXPECT_NEAR(window.width() - (b.right() + 1), a.left(), 1);
    EXPECT_EQ(window.lblCompareTo()->x(), b.x());
    window.grab().save(QString::fromStdString(testing::TestTempPath("projectpair.png")));

    // Never smaller than 4000 x 3000 twips.
    window.resize(40, 30);
    QApplication::processEvents();
    // The minimum is checked on the outer size, window frame included.
    EXPECT_GE(window.frameGeometry().width(), TwipsToPixelsX(4000));
    EXPECT_GE(window.frameGeometry().height(), TwipsToPixelsY(3000));

    // Closing without OK leaves the tag empty. The same window can be shown again, with its rows
    // still chosen and OK therefore enabled.
    window.close();
    EXPECT_EQ(window.Tag(), u"");
    window.show();
    window.OK()->click();
    EXPECT_EQ(window.Tag(), u"OK");
}

}  // namespace
}  // namespace codrovan
