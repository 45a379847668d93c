/*
 * Drives the analysis-error dialog through Qt events and checks its text, its frame and the answer
 * left by a key, a button or a refused close. The fixture makes sure an application object exists
 * before a test body builds a widget, and a global environment destroys it at the end of the run.
 * The key tests queue their key press first and then enter the blocking Show call, whose event
 * loop delivers it. The other tests show the dialog without blocking and look at its child widgets
 * by object name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "phase1/classic/tests/Phase1TestSupport.h"
#include "phase1/ui/ErrorMessageDialog.h"
#include "testsupport/TestTemp.h"

namespace codrovan::testing {
namespace {

// The test program has one application object; another test may have made it already.
class ErrorDialogQt final : public ::testing::Environment {
  public:
    // Destroys the application after the last test but before main returns, so that Qt is not torn
    // down during static destruction. When another test made the application, own is empty and the
    // reset does nothing.
    void TearDown() override { own.reset(); }
    static void Ensure() {
        // Qt allows one application object per process, so an existing one is reused and repeated
        // calls change nothing.
        if (QCoreApplication::instance() != nullptr) return;
        // QApplication keeps a reference to argc and uses argv for as long as it lives; as plain
        // locals these would dangle once Ensure returns.
        static int argc = 1;
        static char name[] = "analysis_tests";
        static char* argv[] = {name, nullptr};
        own = std::make_unique<QApplication>(argc, argv);
    }
    // Set when Ensure had to make the application itself; otherwise it stays null and ownership
    // lies elsewhere.
    static inline std::unique_ptr<QApplication> own;
};
// Registered during static initialization, before the tests run. GoogleTest takes ownership of the
// environment, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const errorDialogQt =
    ::testing::AddGlobalTestEnvironment(new ErrorDialogQt);

// sendEvent handles both events before it returns and does not take ownership, which is why the
// events can live on the stack.
void Key(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Presses a key in the modal dialog as soon as it is shown.
AnalysisErrorAction AnswerWithKey(Qt::Key key) {
    // Must be queued before Show, which blocks until the dialog ends. The timer fires once an
    // event loop runs, and here that is the dialog's own.
    QTimer::singleShot(0, [key] {
        auto* dialog = qobject_cast<ErrorMessageDialog*>(QApplication::activeModalWidget());
        // The cast gives null both when no modal widget is active and when the active one is of
        // another class.
        if (dialog == nullptr) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        Key(dialog, key);
    });
    QtAnalysisErrorDialog window;
    return window.Show(u"Codrovan v10.3.02\r\nError #5: x");
}

class ErrorMessageDialogTest : public Phase1Test {
  protected:
    void SetUp() override {
        // The base prepares its state first; the application must then exist before a test
        // constructs a widget, because Qt aborts on a QWidget without one.
        Phase1Test::SetUp();
        ErrorDialogQt::Ensure();
    }
};

TEST_F(ErrorMessageDialogTest, ShowsTheErrorLines) {
    int32_t fileNr = FileModule::AddFile(u"/home/dev/Projekt/frmMain.frm", FileKind::Form);
    ProcRecord proc;
    proc.Name = u"Form_Load";
    int32_t procNr = Procs().Append(proc);
    std::u16string text = ErrorMessage::ComposeErrorText(u"Error #13: Type mismatch", 1, fileNr, procNr, 12,
                                                         u"    Caption = \"Gr\u00fc\u00dfe\" & Count");

    ErrorMessageDialog dialog;
    // The length is passed so that the conversion does not depend on a terminating zero.
    dialog.SetErrorText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Codrovan: An error occurred during analysis"));
    EXPECT_EQ(dialog.size(), QSize(482, 270));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);

    auto* errorStr = dialog.findChild<QPlainTextEdit*>(QStringLiteral("ErrorStr"));
    ASSERT_NE(errorStr, nullptr);
    // toPlainText separates lines with a single line feed, so the CR LF pairs of the composed text
    // leave no carriage return behind.
    const QStringList lines = errorStr->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("Codrovan v10.3.02"));
    EXPECT_EQ(lines[1], QStringLiteral("Error #13: Type mismatch"));
    EXPECT_EQ(lines[3], QStringLiteral("Phase: 1/2"));
    EXPECT_EQ(lines[4], QStringLiteral("File: /home/dev/Projekt/frmMain.frm"));
    EXPECT_EQ(lines[5], QStringLiteral("Procedure: Form_Load"));
    EXPECT_EQ(lines[6], QStringLiteral("Line: 12"));
    // Five blanks follow the colon: one from the label and four from the indent of the source
    // line, which is kept.
    EXPECT_EQ(lines[7], QString::fromUtf8("Code:     Caption = \"Gr\u00fc\u00dfe\" & Count"));
    EXPECT_EQ(lines[9], QStringLiteral("To hide this message run Codrovan as"));
    EXPECT_EQ(lines[10], QStringLiteral("dazavaz /ERRORIGNORE"));

    auto* ignore = dialog.findChild<QPushButton*>(QStringLiteral("Ignore"));
    auto* skip = dialog.findChild<QPushButton*>(QStringLiteral("Skip"));
    ASSERT_NE(ignore, nullptr);
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(ignore->text(), QStringLiteral("&Continue analysis"));
    EXPECT_TRUE(ignore->isDefault());
    EXPECT_EQ(skip->text(), QStringLiteral("&Skip rest of file"));
    auto* label = dialog.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("support@codrovan.example")));

    // What the user sees, for a look by eye.
    QImage image = dialog.grab().toImage();
    // Holds at a device pixel ratio of 1; at a ratio of 2 the grabbed image would be 964 by 540
    // pixels.
    EXPECT_EQ(image.size(), QSize(482, 270));
    // A folder named in the environment must exist already, since QImage::save creates no
    // directories and the check below would fail.
    const QString png =
        std::getenv("CODROVAN_GRAB_DIR")
            ? QString::fromUtf8(std::getenv("CODROVAN_GRAB_DIR")) + QStringLiteral("/ErrorMessageDialog.png")
            : QString::fromStdString(TestTempPath("ErrorMessageDialog.png"));
    EXPECT_TRUE(image.save(png));
}

TEST_F(ErrorMessageDialogTest, EscapeSkipsAndEnterContinues) {
    EXPECT_EQ(AnswerWithKey(Qt::Key_Escape), AnalysisErrorAction::SkipRestOfFile);
    EXPECT_EQ(AnswerWithKey(Qt::Key_Return), AnalysisErrorAction::ContinueAnalysis);
}

TEST_F(ErrorMessageDialogTest, ButtonsStoreTheirAnswer) {
    // The pairs deduce const char* for the names, so both have the same type although the literals
    // differ in length.
    for (auto [name, expected] : {std::pair{"Skip", AnalysisErrorAction::SkipRestOfFile},
                                  std::pair{"Ignore", AnalysisErrorAction::ContinueAnalysis}}) {
        ErrorMessageDialog dialog;
        dialog.show();
        // click() runs the connected slots before it returns, so the answer can be read without an
        // event loop.
        dialog.findChild<QPushButton*>(QString::fromLatin1(name))->click();
        EXPECT_EQ(dialog.Answer(), expected);
        // The dialog's result code is the numeric value of the answer, so the two must stay in
        // step.
        EXPECT_EQ(dialog.result(), static_cast<int>(expected));
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The window manager's close does not end the dialog.
TEST_F(ErrorMessageDialogTest, CloseIsRefused) {
    ErrorMessageDialog dialog;
    dialog.show();
    // close() returns false when the widget ignores the close event. The dialog goes away here
    // when it leaves scope.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace codrovan::testing
