/*
 * Exercises the Qt dialogs of the toolkit as a user would: by finding their child widgets by
 * object name, setting them and clicking the buttons. Dialogs that block are handled by a callback
 * that WhenModal schedules beforehand, while OptionsDialog is driven directly without being run.
 * Results are read from return values, from the shared OptionsModule::Options() and from the
 * settings store. Both of those outlive a test, so the options fixture puts them into a known
 * state first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/CoordSave.h"
#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/ui/ColorDlg.h"
#include "toolkit/dialogs/ui/OptionsDialog.h"
#include "toolkit/dialogs/ui/QtPrompts.h"
#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/CodepageLib.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Runs check on the modal window once it is up (the dialog's exec() waits meanwhile).
void WhenModal(std::function<void(QWidget&)> check) {
    // A zero timer fires once an event loop runs, here the one inside the dialog's exec().
    // WhenModal therefore has to be called before the dialog is opened, and the check must close
    // the window, or exec() does not return.
    QTimer::singleShot(0, [check] {
        if (QWidget* window = QApplication::activeModalWidget())
            check(*window);
        else
            ADD_FAILURE() << "no modal window";
    });
}

// Looks a widget up by its object name, so renaming one in a dialog breaks the tests that use it.
// A failed lookup is recorded with that name.
template <typename T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(QtPromptsTest, FiltersBecomeNameFilters) {
    testing_qt::App();
    // A filter string alternates descriptions and patterns between bars. Semicolons between
    // patterns turn into the spaces Qt expects, and "*.*" becomes "*", which also matches names
    // without a dot.
    EXPECT_EQ(QtPrompts::NameFilters(u"Projects|*.vbp;*.vbg|All files|*.*"),
              (QStringList{QStringLiteral("Projects (*.vbp *.vbg)"), QStringLiteral("All files (*)")}));
    EXPECT_TRUE(QtPrompts::NameFilters(u"").isEmpty());
    // A description that names its patterns already shows them once.
    EXPECT_EQ(QtPrompts::NameFilters(u"Problem filters (*.flt)|*.flt|All files|*.*"),
              (QStringList{QStringLiteral("Problem filters (*.flt)"), QStringLiteral("All files (*)")}));
    EXPECT_EQ(QtPrompts::NameFilters(u"Text (*.txt;*.log)|*.txt;*.log"),
              (QStringList{QStringLiteral("Text (*.txt *.log)")}));
}

TEST(QtPromptsTest, MessageBoxAnswersWithTheButtonPressed) {
    testing_qt::App();
    QtPrompts prompts;
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            // Escape chooses the Cancel button of the Retry and Cancel pair, hence vbCancel below.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &press);
        }
    });
    EXPECT_EQ(prompts.MsgBox(u"Retry?", MsgBoxButtons::vbRetryCancel, MsgBoxIcon::vbCritical, u""),
              MsgBoxResult::vbCancel);
}

// The file dialogs of every UserPrompts caller share FileDlg's last folder.
TEST(QtPromptsTest, FileDialogsGoThroughFileDlg) {
    testing_qt::App();
    struct Fake final : FileDialogBackend {
        FileDialogOutcome Show(const FileDialogCall& call) override {
            folders.push_back(call.initialFolder);
            // The path's folder is what FileDlg has to remember, and the 2 is the filter index
            // that the answer must carry back.
            return {0, u"/chosen/by/prompts.vbp", 2, 0};
        }
        // The start folder of each call, in order.
        std::vector<std::u16string> folders;
    } fake;
    ScopedFileDialogs useFake(fake);
    FileDlg::LastDirectory() = u"/before";
    QtPrompts prompts;
    FileDialogRequest request;
    request.filter = u"Projects|*.vbp|All files|*.*";
    const FileDialogAnswer answer = prompts.FileDialog(request);
    EXPECT_EQ(answer.path, u"/chosen/by/prompts.vbp");
    EXPECT_EQ(answer.filterIndex, 2);
    int32_t index = 1;
    uint32_t flags = 0;
    // This call bypasses the prompts and gives no folder, so its start folder shows what the
    // dialog before left behind: "/chosen/by", the folder of the chosen file.
    FileDlg::GetSaveFilename(u"", u"All|*.*", index, u"", u"", flags, u"");
    EXPECT_EQ(fake.folders, (std::vector<std::u16string>{u"/before", u"/chosen/by"}));
}

// A folder dialog that must be empty is the folder picker in its empty-folder form.
TEST(QtPromptsTest, FolderDialogsAreTheFolderPicker) {
    testing_qt::App();
    const fs::path folder = testing::TestTempPath("picked");
    // The subfolder makes "picked" a folder that is not empty, which is what the warning and the
    // disabled OK button depend on.
    fs::create_directories(folder / "sub");
    QtPrompts prompts;
    FolderDialogRequest request;
    request.title = u"Select empty directory";
    request.startFolder = FromUtf8(folder.string());
    request.requireEmpty = true;
    WhenModal([](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Select empty directory"));
        auto* warn = Child<QLabel>(window, "WarnNotEmpty");
        // isVisibleTo asks whether the label would show if the window did, so the result does not
        // depend on the window being on screen yet.
        EXPECT_TRUE(warn->isVisibleTo(&window));
        EXPECT_EQ(warn->text(), QStringLiteral("Directory has subdirs"));
        EXPECT_FALSE(Child<QPushButton>(window, "OK")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(window, "bKill")->isVisibleTo(&window));
        Child<QPushButton>(window, "Cancel")->click();
    });
    EXPECT_EQ(prompts.FolderDialog(request), u"");

    // A subfolder typed into the name box is taken as typed.
    request.requireEmpty = false;
    WhenModal([&](QWidget& window) {
        auto* name = Child<QLineEdit>(window, "DirName");
        name->setText(QString::fromStdString((folder / "sub").string()));
        // setText does not emit textEdited, which Qt reserves for input by the user, so the signal
        // is sent by hand to make the dialog treat the text as typed.
        emit name->textEdited(name->text());
        Child<QPushButton>(window, "OK")->click();
    });
    EXPECT_EQ(prompts.FolderDialog(request), FromUtf8((folder / "sub").string()));
}

// Colours are Windows values (0x00BBGGRR) in and out; Cancel leaves the colour as it was.
TEST(ColorDlgTest, ChosenColourComesBackCancelKeepsIt) {
    testing_qt::App();
    // The lowest byte is red, so 0x0000FF must appear in the dialog as QColor(255, 0, 0).
    int32_t color = 0x0000FF;
    WhenModal([](QWidget& window) {
        auto* dialog = qobject_cast<QColorDialog*>(&window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentColor(), QColor(255, 0, 0));
        dialog->setCurrentColor(QColor(0, 0x80, 0xFF));
        dialog->accept();
    });
    EXPECT_TRUE(ColorDlg::SelectColor(nullptr, color));
    // Red 0, green 0x80 and blue 0xFF go into the low, middle and high byte: 0xFF8000.
    EXPECT_EQ(color, 0xFF8000);
    WhenModal([](QWidget& window) { qobject_cast<QDialog*>(&window)->reject(); });
    EXPECT_FALSE(ColorDlg::SelectColor(nullptr, color));
    EXPECT_EQ(color, 0xFF8000);
}

// Gives each test default options and empty "Options" and "General" sections, so a key found there
// afterwards was written by the dialog under test.
class OptionsDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        SettingsStore::Instance().DeleteSection(u"Options");
        SettingsStore::Instance().DeleteSection(u"General");
        OptionsModule::Options() = OptionsModule::DefaultOptions();
        // A recognisable value that lets a test tell whether OK replaced the directory.
        OptionsModule::Options().DazavazDirectory = u"/projects/before";
    }
    // Options() is shared by the whole process, so changes made by a test are undone here.
    void TearDown() override { OptionsModule::Options() = OptionsModule::DefaultOptions(); }
    // The first hook returns an empty string whatever it is given; the second counts the resets.
    // It captures the fixture, so a dialog holding these hooks must not outlive it.
    OptionsDialogLogic::Hooks Hooks() {
        return {[](const std::u16string&) { return std::u16string(); }, [this] { ++resets; }};
    }
    // An empty optional means that the key is absent, which differs from a key stored with empty
    // text.
    static std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view key) {
        return SettingsStore::Instance().Read(section, key);
    }
    int resets = 0;
};

TEST_F(OptionsDialogTest, LastUsedDirectoryIgnoresAMissingPath) {
    OptionsDialog dialog(nullptr, Hooks());
    EXPECT_TRUE(Child<QRadioButton>(dialog, "optLastDir")->isChecked());
    auto* fixed = Child<QLineEdit>(dialog, "FixedDir");
    EXPECT_FALSE(fixed->isEnabled());
    // The folder does not exist, but the path is neither checked nor taken over while optLastDir
    // is selected: OK still accepts.
    fixed->setText(QStringLiteral("/no/such/folder"));
    Child<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(OptionsModule::Options().DazavazDirectory, u"/projects/before");
    EXPECT_FALSE(Stored(u"General", u"DazavazDirectory"));
}

TEST_F(OptionsDialogTest, AFixedFolderIsWrittenAtOnceTheRestOnlyInMemory) {
    ScriptedPrompts prompts;
    const std::u16string folder = FromUtf8(testing::TestTempFolder());
    OptionsDialog dialog(nullptr, Hooks());
    Child<QRadioButton>(dialog, "optFixedDir")->setChecked(true);
    auto* fixed = Child<QLineEdit>(dialog, "FixedDir");
    EXPECT_TRUE(fixed->isEnabled());
    fixed->setText(QString::fromStdU16String(folder + u"/missing"));
    prompts.Answer(MsgBoxResult::vbOK);
    // OK reports the missing folder and leaves the options alone; the same dialog then takes a
    // corrected path and a second click.
    Child<QPushButton>(dialog, "OK")->click();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Directory " + folder + u"/missing does not exist.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(OptionsModule::Options().FixedDirectory);

    fixed->setText(QString::fromStdU16String(folder));
    Child<QRadioButton>(dialog, "oModuleName0")->setChecked(true);
    Child<QRadioButton>(dialog, "oLateBinding0")->setChecked(true);
    Child<QPushButton>(dialog, "OK")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Stored(u"General", u"DazavazDirectory"), folder);
    const ProgramOptions& options = OptionsModule::Options();
    EXPECT_EQ(options.DazavazDirectory, folder);
    EXPECT_TRUE(options.FixedDirectory);
    EXPECT_FALSE(options.UseModuleName);
    EXPECT_TRUE(options.IgnoreLateBound);
    // UseModuleName and FixedDirectory changed in Options() above but have no key in the store; of
    // the values checked here, just the directory was written.
    EXPECT_FALSE(Stored(u"Options", u"UseModuleName"));
    EXPECT_FALSE(Stored(u"General", u"FixedDirectory"));
}

TEST_F(OptionsDialogTest, OnlyCodePagesThisSystemConvertsAreOffered) {
    // The test needs a code page that the system cannot convert; if 10001 were valid, its absence
    // from the list would prove nothing.
    ASSERT_FALSE(CodepageLib::IsValidCodepage(10001));
    OptionsModule::Options().DefaultCodepage = 10001;
    OptionsDialog dialog(nullptr, Hooks());
    auto* list = Child<QComboBox>(dialog, "cboEncoding");
    // A configured code page that is not offered falls back to the first entry, the default, whose
    // data is 0.
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Default (1252 (ANSI - Latin I))"));
    EXPECT_EQ(list->itemData(0).toInt(), 0);
    // Starts at 1 because entry 0 stands for the default and carries 0 instead of a code page
    // number.
    for (int i = 1; i < list->count(); ++i)
        EXPECT_TRUE(CodepageLib::IsValidCodepage(list->itemData(i).toInt()))
            << list->itemText(i).toStdString();
    // findData returns -1 when nothing matches, so at least 1 means that 1250 is listed, and after
    // the default entry.
    EXPECT_GE(list->findData(1250), 1);
    EXPECT_EQ(list->findData(10001), -1);
    OptionsModule::Options().DefaultCodepage = 1251;
    // A second dialog is built because the first one was filled before the option changed.
    OptionsDialog again(nullptr, Hooks());
    auto* second = Child<QComboBox>(again, "cboEncoding");
    EXPECT_EQ(second->currentText(), QStringLiteral("1251 (ANSI - Cyrillic)"));
}

TEST_F(OptionsDialogTest, ResetDisablesItselfAndCancelKeepsIt) {
    ScriptedPrompts prompts;
    OptionsDialog dialog(nullptr, Hooks());
    auto* reset = Child<QPushButton>(dialog, "ResetWindowCoordinates");
    prompts.Answer(MsgBoxResult::vbOK);
    reset->click();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Coordinates cleared.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(reset->isEnabled());
    // With OK this choice would turn UseModuleName off; after Cancel it has to be still on. The
    // reset is not taken back by Cancel, so its count stays at 1.
    Child<QRadioButton>(dialog, "oModuleName0")->setChecked(true);
    Child<QPushButton>(dialog, "Cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(OptionsModule::Options().UseModuleName);
}

TEST_F(OptionsDialogTest, ResetWithoutAHookClearsTheProgramsWindowPlacements) {
    SettingsStore::Instance().Write(CoordSave::kSection, u"Dazavaz.HSplit", u"300");
    OptionsDialogLogic::Hooks hooks = Hooks();
    // With an empty hook the dialog clears the placements in the program's own settings store
    // itself, which the key written above makes visible.
    hooks.resetPlacements = nullptr;
    ScriptedPrompts prompts;
    OptionsDialog dialog(nullptr, hooks);
    prompts.Answer(MsgBoxResult::vbOK);
    Child<QPushButton>(dialog, "ResetWindowCoordinates")->click();
    EXPECT_FALSE(Stored(CoordSave::kSection, u"Dazavaz.HSplit"));
}

}  // namespace
}  // namespace codrovan
