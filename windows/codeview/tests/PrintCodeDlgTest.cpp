// The print code dialog: its stored options, the printer and PDF captions, the choice of files,
// the confirmation rules and the font tip; the form offscreen with every control inside.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdlib>

#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/codeview/PrintCodeDlgLogic.h"
#include "windows/codeview/ui/PrintCodeDlg.h"

namespace codrovan {
namespace {

// The settings section through which the tests put in stored values and read back what the dialog
// logic has saved.
constexpr std::u16string_view kSection = u"Options\\PrintCode";

// Runs the dialog's logic on doubles for the font, the page and the two file dialogs, so the rules
// can be checked without a printer or a window. A test steers the doubles through the fields below
// and reads from chooserTitles when the chooser was opened.
class PrintCodeDlgTest : public ::testing::Test {
  protected:
    // The section is cleared before a test as well as after it, since values left by a run that
    // broke off would hide the defaults of a first use.
    PrintCodeDlgTest() { SettingsStore::Instance().DeleteSection(kSection); }
    ~PrintCodeDlgTest() override { SettingsStore::Instance().DeleteSection(kSection); }
    // An empty optional means that the key was never written, which differs from a stored empty
    // text.
    std::optional<std::u16string> Stored(std::u16string_view key) {
        return SettingsStore::Instance().Read(kSection, key);
    }
    // A font of `size` points whose characters are 0.2 cm wide per 10 points, on a page of
    // 17 x 25.7 cm (A4 less the default margins).
    PrintCodeDlgLogic::Services Doubles(double size) {
        PrintCodeDlgLogic::Services s;
        s.FontSize = [size] { return size; };
        // At 10 points a character is 0.02 * 10 = 0.2 cm wide, so 60 characters take 12 cm.
        s.TextWidthCm = [size](std::u16string_view t) { return 0.02 * size * static_cast<double>(t.size()); };
        s.PrintableSizeCm = [](double& w, double& h) {
            w = 17;
            h = 25.7;
        };
        // The lambda reads the fixture's fields when it is called, so a test can change
        // tickOnChoose after building the logic. It holds the fixture's address, so the services
        // must not outlive the test.
        s.ChooseFilesDialog = [this](ChooseFiles& files, const std::u16string& title) {
            chooserTitles.push_back(title);
            if (tickOnChoose && files.ListCount() > 0) files.SetItemSelected(0, true);
            return 1;
        };
        s.AskPdfFilename = [this] { return pdfAnswer; };
        return s;
    }

    ScriptedPrompts prompts;
    // Declared after prompts, so it is destroyed first and the scripted answers are still there
    // while it is installed.
    ScopedUserPrompts install{prompts};
    std::vector<std::u16string> chooserTitles;
    bool tickOnChoose = false;
    std::u16string pdfAnswer;
};

TEST_F(PrintCodeDlgTest, FirstUseStoredColumnsAndBrackets) {
    PrintCodeDlgLogic first(Doubles(9));
    // The argument is the line number setting of the code view; it decides Linenums here because
    // nothing is stored yet.
    first.Load(true);
    EXPECT_TRUE(first.Highlight);
    EXPECT_TRUE(first.Brackets());
    EXPECT_FALSE(first.Monochrome);
    EXPECT_EQ(first.Columns(), 1);
    EXPECT_TRUE(first.Linenums);  // as the code view's
    PrintCodeDlgLogic off(Doubles(9));
    off.Load(false);
    EXPECT_FALSE(off.Linenums);
    // A stored 7 reads as 4.
    SettingsStore::Instance().Write(kSection, u"Columns", u"7");
    PrintCodeDlgLogic seven(Doubles(9));
    seven.Load(true);
    EXPECT_EQ(seven.Columns(), 4);
    EXPECT_TRUE(seven.LandscapeVisible());
    // Brackets not permitted: unticked, disabled, and the stored value kept on confirming.
    SettingsStore::Instance().Write(kSection, u"Brackets", u"1");
    // Going by the results in these tests, the flags after the kind of output say whether there is
    // a file, a selection and a view, and whether brackets are permitted. The narrowest choice on
    // offer is preselected: selection, then view, then file, then several files.
    seven.Prepare(0, true, false, true, false, true);
    EXPECT_FALSE(seven.Brackets());
    EXPECT_FALSE(seven.BracketsEnabled());
    EXPECT_EQ(seven.Chosen(), PrintCodeDlgLogic::View);
    EXPECT_FALSE(seven.OptionEnabled(PrintCodeDlgLogic::Selected));
    // Confirming takes two steps: ClickPrint checks the choice, and Finish then stores the
    // options.
    ASSERT_TRUE(seven.ClickPrint());
    EXPECT_TRUE(seven.Finish());
    // The box was unticked because brackets were not permitted, not by the user, so the 1 stays.
    // Columns is written back as the 4 in use and replaces the 7.
    EXPECT_EQ(Stored(u"Brackets"), u"1");
    EXPECT_EQ(Stored(u"Columns"), u"4");
    EXPECT_EQ(Stored(u"Linenums"), u"1");
    EXPECT_EQ(Stored(u"Highlight"), u"1");
}

TEST_F(PrintCodeDlgTest, PrinterAndPDFCaptionsAndACancelledFileDialog) {
    PrintCodeDlgLogic printer(Doubles(9));
    printer.Load(true);
    printer.Prepare(0, true, true, true, true, true);
    EXPECT_EQ(printer.WindowCaption(u"Office"), u"Print code - Office");
    EXPECT_EQ(printer.OptionCaption(PrintCodeDlgLogic::Files), u"Print s&everal files");
    EXPECT_EQ(printer.PrintCaption(), u"&Print");
    EXPECT_EQ(printer.Chosen(), PrintCodeDlgLogic::Selected);
    PrintCodeDlgLogic pdf(Doubles(9));
    pdf.Load(true);
    pdf.Prepare(1, true, false, false, true, true);
    EXPECT_EQ(pdf.WindowCaption(u"Office"), u"Export code as PDF");
    EXPECT_EQ(pdf.OptionCaption(PrintCodeDlgLogic::Files), u"Export s&everal files");
    EXPECT_EQ(pdf.OptionCaption(PrintCodeDlgLogic::FullFile), u"Export f&ile");
    EXPECT_EQ(pdf.OptionCaption(PrintCodeDlgLogic::View), u"Export &view");
    EXPECT_EQ(pdf.OptionCaption(PrintCodeDlgLogic::Selected), u"Export selected c&ode");
    EXPECT_EQ(pdf.PrintCaption(), u"E&xport...");
    EXPECT_EQ(pdf.Chosen(), PrintCodeDlgLogic::FullFile);
    // Confirmed, then the file dialog cancelled: False, nothing stored.
    ASSERT_TRUE(pdf.ClickPrint());
    // pdfAnswer is still empty, which stands for a cancelled file dialog.
    EXPECT_FALSE(pdf.Finish());
    EXPECT_FALSE(Stored(u"Columns").has_value());
    pdfAnswer = u"/tmp/out.pdf";
    // The same object is confirmed again, so a cancelled file dialog must leave the logic ready
    // for another try.
    ASSERT_TRUE(pdf.ClickPrint());
    EXPECT_TRUE(pdf.Finish());
    EXPECT_EQ(pdf.Filename(), u"/tmp/out.pdf");
}

TEST_F(PrintCodeDlgTest, SeveralFilesNeedAChoice) {
    FreshAnalysis analysis;
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    // The chooser lists files of the analysis, so a real project has to be analysed before it is
    // opened.
    ASSERT_EQ(
        Analysis1::StartAnalysis(
            FromUtf8(CODROVAN_SOURCE_ROOT "/testsupport/fixtures/Inventory/Inventory.vbg"), false, host),
        AnalysisStartResult::Completed);
    PrintCodeDlgLogic logic(Doubles(9));
    logic.Load(true);
    logic.Prepare(0, false, false, false, true, true);
    EXPECT_EQ(logic.Chosen(), PrintCodeDlgLogic::Files);
    // The chooser does not exist until it is first needed; after the prompts below it does.
    EXPECT_EQ(logic.FileChooser(), nullptr);
    // None chosen: the message; the dialog stays; OK opens the chooser, Cancel does not.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbCancel);
    // OK opens the chooser, but the double ticks nothing, so the click still does not confirm. The
    // second click takes the Cancel answer and leaves the number of titles at one.
    EXPECT_FALSE(logic.ClickPrint());
    EXPECT_EQ(chooserTitles, std::vector<std::u16string>{u"Select files to print"});
    EXPECT_FALSE(logic.ClickPrint());
    EXPECT_EQ(chooserTitles.size(), 1u);
    prompts.ExpectPrompts({Prompt::Message(u"", u"Select some files to print.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKCancel),
                           Prompt::Message(u"", u"Select some files to print.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKCancel)});
    // The chooser offers parsed source files only.
    ASSERT_NE(logic.FileChooser(), nullptr);
    for (const ChooseFiles::Item& item : logic.FileChooser()->Items()) {
        EXPECT_TRUE(Files()[item.FileNr].CodeParsed);
        EXPECT_FALSE(Files()[item.FileNr].IsBinary);
    }
    tickOnChoose = true;
    logic.ClickSelectFiles();
    // Succeeds only with a ticked file. As the double ticks the first item of a list that is not
    // empty, this also shows that the loop above had files to check.
    EXPECT_TRUE(logic.ClickPrint());
    // The PDF wording.
    PrintCodeDlgLogic pdf(Doubles(9));
    pdf.Load(true);
    pdf.Prepare(1, false, false, false, true, true);
    tickOnChoose = false;
    prompts.Answer(MsgBoxResult::vbCancel);
    EXPECT_FALSE(pdf.ClickPrint());
    prompts.ExpectPrompts({Prompt::Message(u"", u"Select some files to export.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKCancel)});
    // Files is already the chosen option here; clicking it again still opens the chooser, now with
    // the export title.
    pdf.ClickOption(PrintCodeDlgLogic::Files);
    EXPECT_EQ(chooserTitles.back(), u"Select files to export");
}

TEST_F(PrintCodeDlgTest, TheFontTip) {
    struct Case {
        double size;
        int32_t columns;
        bool tip;
    };
    // 60 characters of a 14-point font need 16.8 cm; four landscape columns of 25.7 cm hold 6.3.
    for (const Case& c : {Case{6, 4, false}, Case{5, 1, false}, Case{14, 4, true}, Case{9, 1, false},
                          Case{14, 1, false}, Case{16, 1, true}, Case{12, 2, true}, Case{8, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.size) + " pt, " + std::to_string(c.columns) + " columns");
        PrintCodeDlgLogic logic(Doubles(c.size));
        // Line numbers and brackets are both off, so the text has the column to itself and the
        // widths above hold.
        logic.Load(false);
        logic.SetBrackets(false);
        logic.SetColumns(c.columns);
        EXPECT_EQ(logic.TipVisible(), c.tip);
    }
}

TEST_F(PrintCodeDlgTest, TheFormShowsEveryControlInside) {
    testing_qt::App();
    FakePrinterSystem printers;
    // A font of 14 points with the four columns set below is a case in which the tip about the
    // font has to show.
    PrintCodeDlg dialog(nullptr, Doubles(14));
    dialog.Prepare(1, true, true, true, false, true);
    dialog.Logic().SetColumns(4);
    // The columns were set on the logic behind the form's back, so the controls have to be brought
    // in line before they are checked.
    dialog.SyncControls();
    dialog.show();
    // Lets Qt handle the show and layout events first, so that visibility and positions are final
    // when they are read.
    QApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Export code as PDF"));
    EXPECT_EQ(dialog.cmdPrint->text(), QStringLiteral("E&xport..."));
    EXPECT_TRUE(dialog.optSelected->isChecked());
    EXPECT_FALSE(dialog.chkBrackets->isEnabled());
    EXPECT_FALSE(dialog.chkBrackets->isChecked());
    EXPECT_TRUE(dialog.Landscape->isVisible());
    EXPECT_TRUE(dialog.SmallFont->isVisible());
    EXPECT_EQ(dialog.Columns->count(), 4);
    const QImage picture = dialog.grab().toImage();
    // The picture is written to a file when the environment variable names one; otherwise it is
    // dropped.
    if (const char* out = std::getenv("PRINTCODE_PICTURE")) picture.save(QString::fromLocal8Bit(out));
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Hidden controls are passed over, since what is not shown cannot be cut off.
        if (!w->isVisible() || w->parentWidget() == nullptr) continue;
        // The search also returns nested widgets, whose positions are relative to their own
        // parents. Mapping them to the dialog makes them comparable with its rectangle.
        const QRect r(w->mapTo(&dialog, QPoint(0, 0)), w->size());
        EXPECT_TRUE(dialog.rect().contains(r))
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    dialog.hide();
}

}  // namespace
}  // namespace codrovan
