/*
 * Opens the exporter's Qt windows, acts on their widgets and checks what reaches the form model,
 * the options and a recording service object. For the main window a test builds a ShownWindow,
 * whose constructor loads the form, then constructs ExporterMainForm on its logic and calls
 * Activate. Widget events go through MainFormLogic to the shared form, options and services, so
 * both ends of that path can be checked. The about, automatic directory and usage boxes are tested
 * without the main window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "devices/formats/ui/TabMsgBox.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "plugvale/ui/AutoDirDialog.h"
#include "plugvale/ui/MainForm.h"
#include "plugvale/ui/UsageBox.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/AboutGeneral.h"
#include "toolkit/widgets/IconLib.h"

namespace codrovan {
namespace {

// The window's world: Excel and Word are installed, exports are recorded.
struct WindowServices final : MainFormServices {
    bool IsHostInstalled(std::u16string_view application) override {
        if (failInstalled) throw VBError(429, "test", "ActiveX component can't create object");
        // Visio is the one host reported missing, so four of the five hosts the form knows end up
        // in its list.
        return application != u"Visio";
    }
    void SetupAssociations(bool automatic) override { associations.push_back(automatic); }
    bool ExportFromOfficeFile(const std::u16string&, const std::u16string& outputFolder, ExportLog& log,
                              bool) override {
        folders.push_back(outputFolder);
        log.Replace(u"exported\r\n");
        return true;
    }
    bool ExportFromRunningApplication(ExportLog&, const std::u16string&, const std::u16string&) override {
        return false;
    }
    bool AnalyzeExportedDazavaz() override { return true; }
    void ShowAutoDir() override {}
    void ShowAbout(const ExporterAboutRequest&) override {}
    void UnloadMainForm() override {}
    bool failInstalled = false;
    std::vector<bool> associations;
    std::vector<std::u16string> folders;
};

// Builds the model side of a main window and loads it, leaving the window itself to the test.
// Members are initialised in declaration order: options takes the store, and logic takes form,
// options and services, so logic must stay last. The failure switch is set before FormLoad, which
// already asks for the installed hosts.
struct ShownWindow {
    explicit ShownWindow(const std::string& name, bool failInstalled = false)
        : store(testing::TestTempPath(name + ".ini")), options(store) {
        testing_qt::App();
        services.failInstalled = failInstalled;
        logic.FormLoad(u"/opt/codrovan");
    }
    SettingsStore store;
    ExporterOptions options;
    MainFormModel form;
    WindowServices services;
    MainFormLogic logic{form, options, services};
};

// Focus and geometry are not settled right after show(), hence the wait for exposure. A failed
// ASSERT_TRUE returns from this helper but not from the calling test, which carries on with the
// failure recorded.
void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST(ExporterWindows, TheMainWindowShowsWhatTheCommandLineChose) {
    ShownWindow shown("window");
    const std::string book = testing::TestTempPath("Book1.xls");
    std::ofstream(book) << "x";
    shown.form.SetFilename(FromUtf8(book));
    shown.form.SetOutputFolder(u"/d/out");
    ExporterMainForm window(shown.logic);
    Activate(window);
    EXPECT_EQ(window.windowTitle(), "Plugvale v3.0");
    // Its own icon, not the desktop's blank one.
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage(),
              IconLib::ProgramIcon(IconLib::Program::Plugvale, 101).pixmap(32).toImage());
    EXPECT_TRUE(window.ReadFileOption()->isChecked());
    EXPECT_EQ(window.FilenameBox()->text(), QString::fromStdString(book));
    EXPECT_TRUE(window.ExportButton()->isEnabled());
    EXPECT_EQ(window.OutputDirBox()->text(), "/d/out");
    EXPECT_EQ(window.ConnectToBox()->count(), 4);
    EXPECT_FALSE(window.ConnectToBox()->isEnabled());
    EXPECT_TRUE(window.LogBox()->toPlainText().startsWith("This program exports VBA projects"));
    // Ticked before the switch so that the later checks can tell a box that is merely disabled
    // from one that lost its value.
    window.MultiprojectBox()->setChecked(true);
    window.ConnectOption()->setChecked(true);
    EXPECT_EQ(shown.form.VBASource(), MainFormModel::Source::ConnectToRunning);
    EXPECT_TRUE(window.ConnectToBox()->isEnabled());
    EXPECT_FALSE(window.FilenameBox()->isEnabled());
    EXPECT_FALSE(window.MultiprojectBox()->isEnabled());
    EXPECT_TRUE(window.MultiprojectBox()->isChecked());
    window.ReadFileOption()->setChecked(true);
    // The extra letter turns Book1.xls into Book1.xlsx, a file this test does not create, so the
    // name turns red and exporting is disabled.
    QTest::keyClicks(window.FilenameBox(), "x");
    EXPECT_EQ(window.FilenameBox()->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_FALSE(window.ExportAnalyzeButton()->isEnabled());
    window.ConstAction(1)->trigger();
    EXPECT_TRUE(shown.options.CompilerConstant(1));
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    menus[0]->menu()->actions()[0]->trigger();
    // FormLoad already asked for the associations with true (automatic); the menu entry adds the
    // false.
    EXPECT_EQ(shown.services.associations, (std::vector<bool>{true, false}));
}

TEST(ExporterWindows, ATypedFolderIsUsedAndAClearedOneShowsThePlaceholder) {
    ShownWindow shown("typed");
    const std::string book = testing::TestTempPath("Typed.xlsm");
    std::ofstream(book) << "x";
    const std::string folder = testing::TestTempPath("typed-out");
    // Clears what an earlier run may have left, because exporting into a folder that holds files
    // is refused.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    shown.form.SetFilename(FromUtf8(book));
    ExporterMainForm window(shown.logic);
    Activate(window);
    // Focus replaces the placeholder by the real folder, which is still empty. Focus changes
    // arrive through the event loop, so the test waits before reading the text.
    window.OutputDirBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.OutputDirBox()->hasFocus(); }));
    EXPECT_EQ(window.OutputDirBox()->text(), "");
    QTest::keyClicks(window.OutputDirBox(), QString::fromStdString(folder));
    // click() does not move the focus, so the output box is still being edited and the export has
    // to pick up its typed text.
    window.ExportButton()->click();
    EXPECT_EQ(shown.services.folders, std::vector<std::u16string>{FromUtf8(folder)});
    EXPECT_EQ(window.LogBox()->toPlainText(), "exported\n");
    window.OutputDirBox()->clear();
    window.FilenameBox()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.FilenameBox()->hasFocus(); }));
    EXPECT_EQ(window.OutputDirBox()->text(), "(Automatic new directory)");
    EXPECT_EQ(window.OutputDirBox()->palette().color(QPalette::Text), QColor(0, 0, 0x80));
    EXPECT_EQ(shown.form.OutputDirTag(), u"");
}

TEST(ExporterWindows, TheMainWindowKeepsItsLeastSize) {
    ShownWindow shown("size");
    ExporterMainForm window(shown.logic);
    Activate(window);
    window.resize(200, 100);
    QTest::qWait(50);
    // Sizes are kept in twips at 15 to the pixel: 8700 / 15 gives a least outer width of 580
    // pixels, frame included. The least height leaves 2000 twips, about 133 pixels, below the top
    // of the log.
    EXPECT_EQ(window.frameGeometry().width(), 8700 / 15);
    EXPECT_EQ(window.frameGeometry().height(), (window.LogTopTwips() + 2000) / 15);
    const int left = window.LogBox()->x();
    EXPECT_EQ(window.LogBox()->width(), window.centralWidget()->width() - 2 * left);
    window.resize(900, 600);
    QTest::qWait(50);
    EXPECT_EQ(window.width(), 900);
    EXPECT_EQ(window.LogBox()->width(), window.centralWidget()->width() - 2 * left);
    // QRect::bottom() is y + height - 1, so 1 is added to get the edge. The margin below the log
    // equals the one at its left.
    EXPECT_EQ(window.LogBox()->geometry().bottom() + 1, window.centralWidget()->height() - left);
}

TEST(ExporterWindows, TheAboutBoxShowsPlugvalesNameAndDescription) {
    testing_qt::App();
    QString title, version, description;
    bool logo = false;
    // ShowExporterAbout blocks in a modal loop, so the inspection is queued first and runs from
    // inside that loop. The texts are copied out before OK is clicked, since the box may be gone
    // once the call returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<AboutGeneral*>(QApplication::activeModalWidget());
        if (!box) return;
        title = box->ProgName()->text();
        version = box->VersionString()->text();
        description = box->Description()->text();
        logo = !box->Logo()->pixmap().isNull();
        box->OK()->click();
    });
    ShowExporterAbout(MainFormLogic::AboutRequest(), nullptr);
    EXPECT_EQ(title, "Plugvale");
    EXPECT_EQ(version, "v3.0.00");
    EXPECT_EQ(description, "Plugvale for Codrovan v10\n\nThis program requires Codrovan v10.");
    EXPECT_TRUE(logo);
}

TEST(ExporterWindows, AFailingLoadStepShowsItsBoxAndTheWindowOpens) {
    ScriptedPrompts prompts;
    // The answer must be queued before ShownWindow is built, because its constructor runs FormLoad
    // and so raises the box.
    prompts.Answer(MsgBoxResult::vbOK);
    ShownWindow shown("failing", true);
    prompts.ExpectPrompts({Prompt::Message(
        u"Form_Load", u"Error #429 checking installed programs:\r\nActiveX component can't create object",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    ExporterMainForm window(shown.logic);
    Activate(window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Plugvale v3.0");
    // The failing check leaves the list of five hosts unfiltered, where a working one removes
    // Visio and leaves 4.
    EXPECT_EQ(window.ConnectToBox()->count(), 5);
}

TEST(ExporterWindows, TheAutoDirDialogShowsARelativeTextRed) {
    testing_qt::App();
    SettingsStore store(testing::TestTempPath("dialog.ini"));
    ExporterOptions options(store);
    AutoDirDialog dialog(options);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Automatic output directory");
    EXPECT_TRUE(dialog.TemporaryOption()->isChecked());
    dialog.AutoDirBox()->setFocus();
    // Emitting textEdited by hand runs the connected handlers without typing; the signal itself
    // does not alter the text in the box. The state is judged after the second one, which follows
    // GotFocus.
    dialog.AutoDirBox()->textEdited("relative");
    dialog.Logic().GotFocus();
    dialog.AutoDirBox()->textEdited("relative");
    EXPECT_TRUE(dialog.SpecificOption()->isChecked());
    EXPECT_EQ(dialog.AutoDirBox()->palette().color(QPalette::Text), QColor(255, 0, 0));
    dialog.accept();
}

TEST(ExporterWindows, TheUsageBoxHoldsTheUsageLines) {
    testing_qt::App();
    TabMsgBox box;
    FillUsageBox(box, {});
    EXPECT_EQ(box.windowTitle(), "Plugvale command line options");
    const QString text = box.Text().toPlainText();
    EXPECT_TRUE(text.startsWith("plugvale [input [outdir]] [/A|/E|/M:\"macro.cvm\"] [/Q]"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Export and run macro.cvm"));
    EXPECT_TRUE(text.contains("Output directory in double quotation marks"));
}

}  // namespace
}  // namespace codrovan
