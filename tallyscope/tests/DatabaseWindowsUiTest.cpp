// The header editor dialog and the database manager window, offscreen: what they show of their
// controllers, and the placement of the manager under its name.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/ui/MTXEditDialog.h"
#include "tallyscope/ui/MetricDatabasesWindow.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/IconLib.h"

namespace codrovan {
namespace {

// The tests copy this fixture into a scratch folder before opening it, so the one in the source
// tree stays unchanged.
std::string Sample() {
    return std::string(CODROVAN_SOURCE_ROOT) + "/passes/metrics/tests/fixtures/sample.mtx";
}

TEST(MTXEditDialog, ShowsTheHeaderAndChecksTheDate) {
    testing_qt::App();
    testing::ScratchDir scratch;
    std::filesystem::copy_file(Sample(), scratch.Native("s.mtx"));
    ScriptedPrompts prompts;
    int writes = 0;
    MTXEdit::Services services;
    services.prompts = &prompts;
    // Takes the place of the header write: it counts its calls and succeeds only for the title
    // "Saved", so one dialog can go through a failing and then a succeeding save by a change of
    // title alone.
    services.editHeader = [&](const std::u16string&, const std::u16string& title, const std::u16string&,
                              double) {
        ++writes;
        return title == u"Saved";
    };
    MTXEditDialog dialog(services);
    ASSERT_TRUE(dialog.Prepare(scratch.U16("s.mtx")));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Edit s.mtx");
    // Its own icon, not the desktop's blank one.
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(),
              IconLib::ProgramIcon(IconLib::Program::Tallyscope, 2).pixmap(32).toImage());
    EXPECT_EQ(dialog.txtTitle()->text(), "Sample v1.0.0");
    EXPECT_EQ(dialog.txtDazavaz()->text(), "Sample.vbp");
    EXPECT_EQ(dialog.txtDate()->text(), "2024-05-06");
    EXPECT_EQ(dialog.txtTitle()->maxLength(), 214);
    EXPECT_EQ(dialog.lblVersion()->text(), "MTX file version: 3.0");
    EXPECT_EQ(dialog.lblFileFlags()->text(), "Flags: Sorted, UTF8");
    EXPECT_TRUE(dialog.lblSaved()->text().startsWith("File saved by Codrovan"));

    // Typing turns the date red and back.
    const QColor normal = dialog.txtDate()->palette().color(QPalette::Text);
    // Selecting everything first makes the typed text replace the old date; the key events take
    // the same way through the field as a user's typing. The month and day without leading zeros
    // make the date wrong.
    dialog.txtDate()->selectAll();
    QTest::keyClicks(dialog.txtDate(), "2023-2-3");
    EXPECT_EQ(dialog.txtDate()->palette().color(QPalette::Text), QColor(255, 0, 0));
    // The answer is queued before the click, because the message comes up while the click is
    // handled.
    prompts.Answer(MsgBoxResult::vbOK);
    dialog.bSave()->click();
    prompts.ExpectPrompts({Prompt::Message(u"", u"Date is not in required format.", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
    // Offscreen the window may not be active, and then no widget has the focus at all; the
    // controller's FocusField is set in either case.
    EXPECT_TRUE(dialog.txtDate()->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_EQ(dialog.Logic().FocusField, MTXEdit::Field::Date);
    dialog.txtDate()->selectAll();
    QTest::keyClicks(dialog.txtDate(), "2023-02-03");
    EXPECT_EQ(dialog.txtDate()->palette().color(QPalette::Text), normal);
    // The refused date ended the save before it reached the write.
    EXPECT_EQ(writes, 0);
    // A failed write keeps the dialog open with the database reopened; a good one closes it.
    dialog.bSave()->click();
    // The title is still "Sample v1.0.0", for which the scripted write returns false.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.Logic().IsOpen());
    dialog.txtTitle()->setText("Saved");
    dialog.bSave()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Logic().Saved());

    // A file that is no database: its warning, no dialog.
    scratch.Write("bad.mtx", "x");
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(MTXEditDialog::Display(scratch.U16("bad.mtx"), services));
    // Only the last message is compared, and only its beginning, so the text after the path may
    // vary.
    EXPECT_TRUE(prompts.Prompts().back().text.starts_with(u"Cannot open file:\r\n" + scratch.U16("bad.mtx")));
    prompts.ExpectPrompts(prompts.Prompts());
}

// The first window lives in an inner block and is gone before the second is built. Both share one
// settings store, which must outlive them and is what carries the size across.
TEST(MetricDatabasesWindow, ListsSortsAndKeepsItsSize) {
    testing_qt::App();
    testing::ScratchDir scratch;
    scratch.MakeDir("dbs");
    // Copied with b first, so that finding a.mtx on top shows sorting and not the order of
    // creation.
    for (const char* name : {"dbs/b.mtx", "dbs/a.mtx"})
        std::filesystem::copy_file(Sample(), scratch.Native(name));
    SettingsStore settings(scratch.Native("config/settings.ini"));
    settings.Write(u"Databases", u"Path1", scratch.U16("dbs"));
    ScriptedPrompts prompts;
    MetricDatabases::Services services;
    services.settings = &settings;
    // Both folders lie in the scratch folder under names the test never creates, which keeps
    // databases of the machine out of the counts below.
    services.read.currentFolder = scratch.U16("cwd");
    services.read.programFolder = scratch.U16("program");
    services.prompts = &prompts;
    {
        MetricDatabasesWindow window(services);
        window.show();
        EXPECT_EQ(window.windowTitle(), "Tallyscope Databases (*.mtx)");
        // Its own icon, not the desktop's blank one.
        EXPECT_EQ(window.windowIcon().pixmap(32).toImage(),
                  IconLib::ProgramIcon(IconLib::Program::Tallyscope, 2).pixmap(32).toImage());
        // A fatal check, since item(0) of an empty list would be null on the next line.
        ASSERT_EQ(window.PathList()->count(), 1);
        EXPECT_EQ(window.PathList()->item(0)->text().toStdU16String(), scratch.U16("dbs"));
        ASSERT_EQ(window.FileList()->topLevelItemCount(), 2);
        EXPECT_EQ(window.FileList()->topLevelItem(0)->text(0), "a.mtx");
        EXPECT_EQ(window.FileList()->topLevelItem(0)->text(2), "Sample.vbp");
        // Emits the header's signal directly, with no mouse position needed. The list starts
        // ascending by name, so this click turns it round.
        window.FileList()->header()->sectionClicked(0);
        EXPECT_EQ(window.FileList()->topLevelItem(0)->text(0), "b.mtx");
        // Delete with Shift held does nothing; without a selection neither.
        QTest::keyClick(window.FileList(), Qt::Key_Delete);
        // Selects a row first, so that Shift alone is what keeps the second Delete from asking.
        window.Logic().ClickRow(0);
        QTest::keyClick(window.FileList(), Qt::Key_Delete, Qt::ShiftModifier);
        EXPECT_TRUE(prompts.Prompts().empty());
        // The layout follows the size; the window cannot be smaller than 8000 x 5000 twips.
        window.resize(800, 600);
        // Lets pending resize and layout events run before the geometry is read.
        QApplication::processEvents();
        // One pixel is 15 twips: 800 * 15 - 60 = 11940, or 796 pixels, a gap of 4 at the right.
        // QRect::right() is left + width - 1, hence the + 1.
        EXPECT_EQ(window.bClose()->geometry().right() + 1, (800 * 15 - 60) / 15);
        EXPECT_EQ(window.FileList()->geometry().width(), (800 * 15 - 120) / 15);
        // 8000 / 15 and 5000 / 15 cut to whole pixels.
        EXPECT_EQ(window.minimumSize(), QSize(533, 333));
        // Writes a picture only when the variable names a folder; getenv gives null when it is
        // unset.
        if (const char* keep = std::getenv("TALLYSCOPE_KEEP_PICTURES"))
            window.grab().save(QString(keep) + "/databases.png");
        window.bClose()->click();
    }
    // This window is never shown, so the size must already be restored when it is constructed.
    MetricDatabasesWindow again(services);
    EXPECT_EQ(again.size(), QSize(800, 600));
}

}  // namespace
}  // namespace codrovan
