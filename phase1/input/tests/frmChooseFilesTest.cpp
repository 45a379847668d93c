// The modal file chooser over a copy of a selection: what the user ticks reaches the selection
// only through OK, and the answer tells whether the save box was ticked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "phase1/input/ui/ChooseFilesList.h"
#include "phase1/input/ui/frmChooseFiles.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/logic/FontLogic.h"

namespace codrovan {
namespace {

// Three files, all selected, counting the selection events of their owner.
struct Selection {
    Selection() {
        testing::RequireEmptyTables("Selection");
        for (const char16_t* path : {u"/src/A.bas", u"/src/B.bas", u"/src/C.bas"})
            FileModule::AddFile(path, FileKind::Module);
        files.OnAddFile = [](int32_t, bool& cancel) { cancel = false; };
        files.Populate(true);
        files.SelectionChanged = [this] { ++changes; };
    }
    ChooseFiles files;
    int changes = 0;
};

// Runs the dialog, acting on it once it is shown.
int ShowChooser(ChooseFiles& files, int style, bool preset, int minimum,
                const std::function<void(QWidget&)>& act) {
    testing_qt::App();
    QTimer::singleShot(0, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) act(*dialog);
    });
    return frmChooseFiles::Display(files, QStringLiteral("List problems for files"), style, preset, minimum);
}

TEST(frmChooseFilesTest, OKCopiesTheTicksBackAndCancelDoesNot) {
    Selection s;
    ASSERT_EQ(s.files.ListCount(), 3);
    // Untick the second file, tick the save box, OK.
    EXPECT_EQ(ShowChooser(s.files, 1, false, 0,
                          [](QWidget& dialog) {
                              auto* list = dialog.findChild<ChooseFilesList*>(QStringLiteral("lstFiles"));
                              list->Files().SetItemSelected(1, false);
                              auto* save = dialog.findChild<QCheckBox*>(QStringLiteral("Checkbox"));
                              EXPECT_EQ(save->text(), QStringLiteral("&Save selection for future analyses"));
                              EXPECT_EQ(dialog.windowTitle(), QStringLiteral("List problems for files"));
                              save->setChecked(true);
                              dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                          }),
              2);
    EXPECT_EQ(s.files.SelectedCount(), static_cast<int32_t>(s.files.ListCount()) - 1);
    EXPECT_FALSE(s.files.Items()[1].Selected);
    EXPECT_GT(s.changes, 0);

    // Everything unticked, then cancelled: the selection stays.
    EXPECT_EQ(ShowChooser(s.files, 1, true, 0,
                          [](QWidget& dialog) {
                              dialog.findChild<QPushButton*>(QStringLiteral("cmdNone"))->click();
                              dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
                          }),
              0);
    EXPECT_EQ(s.files.SelectedCount(), static_cast<int32_t>(s.files.ListCount()) - 1);

    // Without the box, OK answers 1; with too few files ticked OK is off.
    EXPECT_EQ(ShowChooser(s.files, 0, false, 1,
                          [](QWidget& dialog) {
                              EXPECT_EQ(dialog.findChild<QCheckBox*>(), nullptr);
                              auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"));
                              dialog.findChild<QPushButton*>(QStringLiteral("cmdNone"))->click();
                              EXPECT_FALSE(ok->isEnabled());
                              dialog.findChild<QPushButton*>(QStringLiteral("cmdAll"))->click();
                              ok->click();
                          }),
              1);
    EXPECT_EQ(s.files.SelectedCount(), s.files.ListCount());
}

// "Show all files" lists every analysed file while ticked; clearing it goes back to the caller's
// files with the ticks the user gave them.
TEST(frmChooseFilesTest, ShowAllFilesKeepsTheUsersTicks) {
    Selection s;
    s.files.OnAddFile = [](int32_t fileNr, bool& cancel) { cancel = fileNr == 3; };
    s.files.Populate(true);
    ASSERT_EQ(s.files.ListCount(), 2);
    EXPECT_EQ(ShowChooser(s.files, 2, false, 1,
                          [](QWidget& dialog) {
                              auto* list = dialog.findChild<ChooseFilesList*>(QStringLiteral("lstFiles"));
                              auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("Checkbox"));
                              EXPECT_EQ(box->text(), QStringLiteral("&Show all files"));
                              box->setChecked(true);
                              ASSERT_EQ(list->count(), 3);
                              EXPECT_FALSE(list->Files().Selected(3));  // newly listed: unticked
                              list->Files().Selected(1, false);
                              box->setChecked(false);
                              EXPECT_EQ(list->count(), 2);
                              EXPECT_FALSE(list->Files().Selected(1));
                              EXPECT_TRUE(list->Files().Selected(2));
                              dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
                          }),
              1);
    EXPECT_EQ(s.files.ListCount(), 2);
    EXPECT_FALSE(s.files.Selected(1));
    EXPECT_TRUE(s.files.Selected(2));
}

// The list's colours and border as a host keeps them; every write names the property changed.
TEST(ChooseFilesListTest, ColoursBorderAndEnabledTellTheHost) {
    testing_qt::App();
    Selection selection;
    ChooseFilesList list(selection.files);
    EXPECT_EQ(list.BackColor(), int32_t(0x80000005u));
    EXPECT_EQ(list.ForeColor(), int32_t(0x80000008u));
    EXPECT_EQ(list.BorderStyle(), 0);
    EXPECT_EQ(list.frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(list.Enabled());
    std::vector<std::u16string> changed;
    list.PropertyChanged = [&](std::u16string_view property) { changed.emplace_back(property); };
    list.SetBackColor(0x00FFFF);
    list.SetForeColor(0x800000);
    list.SetBorderStyle(1);
    list.SetEnabled(false);
    EXPECT_EQ(list.palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(list.frameShape(), QFrame::Box);
    EXPECT_FALSE(list.Enabled());
    EXPECT_EQ(changed, (std::vector<std::u16string>{u"BackColor", u"ForeColor", u"BorderStyle", u"Enabled"}));
}

TEST(ChooseFilesListTest, TakesTheFontOfCodeInDialogFields) {
    testing_qt::App();
    FontSettings::SaveFont(1, u"DejaVu Sans Mono", 12, 1);
    Selection selection;
    ChooseFilesList list(selection.files);
    EXPECT_EQ(list.font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(list.font().pointSizeF(), 12.0);
    FontSettings::ResetFont(1);
    list.UpdateFonts();
    EXPECT_EQ(list.font().pointSizeF(), FontSettings::FontSize(1));
}

}  // namespace
}  // namespace codrovan
