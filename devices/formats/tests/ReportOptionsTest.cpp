// "Configure reports": the controller's rows, folder and footer, and the dialog over it.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "devices/formats/ReportOptionsController.h"
#include "devices/formats/Viewer.h"
#include "devices/formats/ui/ReportOptions.h"
#include "platform/ClassesRoot.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

DazavazMainModule::TitleFacts Facts() {
    DazavazMainModule::TitleFacts facts;
    facts.ProgramVersion = u"10.3.02";
    return facts;
}

// PDF files open with a program the classes store names; nothing is registered for the rest.
class RegisteredPdfViewer {
  public:
    // The lookup takes two steps: .pdf names the class Test.PdfFile, and that class's
    // shell\open\command holds the program. The store is one shared instance, so the entries have
    // to be in place before a controller loads its rows.
    RegisteredPdfViewer() {
        ClassesRoot::Instance().LoadRegText(
            u"REGEDIT4\r\n[HKEY_CLASSES_ROOT\\.pdf]\r\n@=\"Test.PdfFile\"\r\n"
            u"[HKEY_CLASSES_ROOT\\Test.PdfFile\\shell\\open\\command]\r\n@=\"pdfshow \\\"%1\\\"\"\r\n");
    }
    // Empties the whole store, not just the two keys added above, so a test cannot keep other
    // entries across this object's lifetime.
    ~RegisteredPdfViewer() { ClassesRoot::Instance().Clear(); }
};

// Rows are addressed by number, and the number is also the suffix of the stored settings: row 2 is
// described by Default2 and Program2 under Editors. Row 1 stands for PDF and gets its command from
// the classes store.
TEST(ReportOptionsTest, RowsFolderAndFooter) {
    RegisteredPdfViewer registered;
    // Both settings must be stored before Viewer::LoadSettings reads them; written later, row 2
    // would not show rtfedit.
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Editors", u"Default2", false));
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Editors", u"Program2", std::u16string(u"rtfedit %1")));
    Viewer::LoadSettings();
    // A reference to the program-wide options, so the checks after Confirm see what the controller
    // stored.
    auto& options = OptionsModule::Options();
    options.ReportDirectory.clear();
    // The v in front of the version belongs to the value of %v: the template "%n %v" becomes
    // "MyProgram v1.2.3" although it holds no letter v of its own outside the placeholder.
    options.Footer = u"%n %v";

    // The default folder is passed as a function, which lets the second controller below offer a
    // different one.
    ReportOptionsController dialog([] { return std::u16string(u"/home/u/Codrovan reports/"); }, Facts());
    dialog.Load();
    // An empty option shows the default folder.
    EXPECT_EQ(dialog.OutputDir(), u"/home/u/Codrovan reports/");
    // A ticked Default locks the editor box and shows the registered command, with its %1 left
    // unexpanded. Row 2 is the opposite case: unticked, editable, and filled from the stored
    // setting.
    EXPECT_TRUE(dialog.RowOf(1).Default);
    EXPECT_FALSE(dialog.RowOf(1).EditorEnabled);
    EXPECT_EQ(dialog.RowOf(1).Command, u"pdfshow \"%1\"");
    EXPECT_FALSE(dialog.RowOf(2).Default);
    EXPECT_TRUE(dialog.RowOf(2).EditorEnabled);
    EXPECT_EQ(dialog.RowOf(2).Command, u"rtfedit %1");
    // The example uses sample project facts; a template without placeholders is its own example.
    EXPECT_EQ(dialog.FooterExample(), u"MyProgram v1.2.3");
    dialog.SetFooter(u"Printed by us");
    EXPECT_EQ(dialog.FooterExample(), u"Printed by us");
    EXPECT_EQ(ReportOptionsController::SyntaxText(),
              u"%d = date\n%n = project name\n%v = project version\n%p = Codrovan with version");

    // Unticking keeps the system's program for editing; ticking puts it back.
    dialog.SetDefault(1, false);
    EXPECT_TRUE(dialog.RowOf(1).EditorEnabled);
    EXPECT_EQ(dialog.RowOf(1).Command, u"pdfshow \"%1\"");
    // A command typed by hand lasts only while Default is unticked: "mine" gives way to the
    // registered pdfshow when the tick returns.
    dialog.SetCommand(1, u"mine");
    dialog.SetDefault(1, true);
    EXPECT_EQ(dialog.RowOf(1).Command, u"pdfshow \"%1\"");
    // A chosen program is quoted; a cancelled choice changes nothing.
    dialog.ProgramChosen(2, u"/usr/bin/rtf viewer");
    EXPECT_EQ(dialog.RowOf(2).Command, u"\"/usr/bin/rtf viewer\"");
    dialog.ProgramChosen(2, u"");
    EXPECT_EQ(dialog.RowOf(2).Command, u"\"/usr/bin/rtf viewer\"");

    // OK without a folder change still stores the default folder shown, and asks for the format again.
    dialog.Confirm();
    EXPECT_TRUE(dialog.ResetReportFormat());
    EXPECT_EQ(options.ReportDirectory, u"/home/u/Codrovan reports/");
    EXPECT_EQ(options.Footer, u"Printed by us");
    // Confirm writes the command through to the stored settings with its quotes, which keep a path
    // with a space in one piece.
    EXPECT_EQ(PROFILE32::ReadSetting(u"Editors", u"Program2", std::u16string()), u"\"/usr/bin/rtf viewer\"");

    // The option now holds a folder, so the new default /elsewhere/ stays unused until
    // ResetOutputDir asks for it.
    ReportOptionsController again([] { return std::u16string(u"/elsewhere/"); }, Facts());
    again.Load();
    EXPECT_EQ(again.OutputDir(), u"/home/u/Codrovan reports/");
    again.ResetOutputDir();
    EXPECT_EQ(again.OutputDir(), u"/elsewhere/");
    // Putting the stored folder back before Confirm leaves no net change, so the report format is
    // not asked for again. The first dialog differed: its option was empty and became the folder
    // shown.
    again.SetOutputDir(u"/home/u/Codrovan reports/");
    again.Confirm();
    EXPECT_FALSE(again.ResetReportFormat());
    // The options outlive the test, so the folder and footer it changed are set again by hand.
    options.ReportDirectory.clear();
    options.Footer = u"%p (%d) %n %v";
}

// Widgets are found by object name, with the row number as suffix for those of a row, so renaming
// one in the dialog breaks these lookups. The pickers are replaceable functions, which spares the
// test a real file dialog.
TEST(ReportOptionsTest, TheDialogShowsTheControllerAndItsPickers) {
    Viewer::LoadSettings();
    // Differs from the default passed to the dialog, so the text in the box shows which of the two
    // was used.
    OptionsModule::Options().ReportDirectory = u"/tmp/reports/";
    ReportOptions dialog(
        nullptr, [] { return std::u16string(u"/default/"); }, Facts());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configure reports"));
    auto* outputDir = dialog.findChild<QLineEdit*>(QStringLiteral("OutputDir"));
    ASSERT_NE(outputDir, nullptr);
    EXPECT_EQ(outputDir->text(), QStringLiteral("/tmp/reports/"));
    // Three line breaks separate the four placeholder lines of the syntax text.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Syntax"))->text().count(QLatin1Char('\n')), 3);
    auto* footer = dialog.findChild<QLineEdit*>(QStringLiteral("FooterString"));
    // Setting the text is enough to refresh the example; no further call is needed.
    footer->setText(QStringLiteral("%n!"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("FooterExample"))->text(),
              QStringLiteral("MyProgram!"));
    // A cancelled folder picker changes nothing; a chosen one replaces the box.
    dialog.PickFolder = [](const std::u16string&) { return std::u16string(); };
    // An empty string from the picker stands for a cancelled choice.
    dialog.SelectOutputDir();
    EXPECT_EQ(outputDir->text(), QStringLiteral("/tmp/reports/"));
    // The picker receives the folder now in the box: "/tmp/reports/" plus "sub/" gives the text
    // expected below.
    dialog.PickFolder = [](const std::u16string& start) { return start + u"sub/"; };
    dialog.SelectOutputDir();
    EXPECT_EQ(outputDir->text(), QStringLiteral("/tmp/reports/sub/"));
    dialog.ResetOutputDir();
    EXPECT_EQ(outputDir->text(), QStringLiteral("/default/"));
    // A long folder is shown whole, from its start.
    dialog.PickFolder = [](const std::u16string&) {
        return std::u16string(u"/home/someone/Documents/Visual Basic projects/Reports of the analyses/");
    };
    dialog.SelectOutputDir();
    // The box must be at least as wide as its text, measured in its own font, and the cursor at 0
    // keeps the start of the path in view.
    EXPECT_GE(outputDir->minimumWidth(), outputDir->fontMetrics().horizontalAdvance(outputDir->text()));
    EXPECT_EQ(outputDir->cursorPosition(), 0);
    dialog.show();
    ASSERT_TRUE(dialog.grab().save(QString::fromStdString(testing::TestTempPath("reportoptions.png"))));
    // Returns to the default folder, which is the one Confirm is expected to store further down.
    dialog.ResetOutputDir();
    // The text row: untick, then browse a program.
    auto* textDefault = dialog.findChild<QCheckBox*>(QStringLiteral("Default0"));
    auto* textEditor = dialog.findChild<QLineEdit*>(QStringLiteral("EditorFile0"));
    // A click emits the clicked signal as a user's would; setChecked would not emit it.
    textDefault->click();
    EXPECT_TRUE(textEditor->isEnabled());
    dialog.PickProgram = [] { return std::u16string(u"/usr/bin/less"); };
    dialog.findChild<QPushButton*>(QStringLiteral("Browse0"))->click();
    // The path is quoted even though it has no space.
    EXPECT_EQ(textEditor->text(), QStringLiteral("\"/usr/bin/less\""));
    dialog.Confirm();
    EXPECT_TRUE(dialog.Controller().ResetReportFormat());
    EXPECT_EQ(OptionsModule::Options().ReportDirectory, u"/default/");
    EXPECT_EQ(OptionsModule::Options().Footer, u"%n!");
    // Confirm also updates the viewer's configuration in memory, so it can be read here without
    // another LoadSettings.
    EXPECT_EQ(Viewer::Config(0).Program, u"\"/usr/bin/less\"");
    EXPECT_FALSE(Viewer::Config(0).UseDefault);
    OptionsModule::Options().ReportDirectory.clear();
    OptionsModule::Options().Footer = u"%p (%d) %n %v";
}

}  // namespace
}  // namespace codrovan
