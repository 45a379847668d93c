/*
 * Exercises a message box with tab-aligned columns in two ways: as a window, where its text, font
 * and closing keys are checked, and on paper, where a fake printer records each piece with its
 * position. Filled gives both tests the same three lines, so one can pin the exact alignment and
 * the other can look for a known word. The print test installs its own printer source in the
 * TestHost and queues an answer before each Print, because both a finished and a failed print end
 * in a message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "devices/formats/TabMsgBoxPrint.h"
#include "devices/formats/ui/TabMsgBox.h"
#include "platform/VBError.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"

namespace codrovan {
namespace {

// An A4 page in twips that records every printed piece with its position.
class PagePrinter final : public PrinterObject {
  public:
    double CurrentX() const override { return x_; }
    double CurrentY() const override { return y_; }
    void SetCurrentX(double x) override { x_ = x; }
    void SetCurrentY(double y) override { y_ = y; }
    double ScaleWidth() const override { return 11906; }
    double ScaleHeight() const override { return 16838; }
    // Each character is 100 twips wide, so "Columns" measures 700. The right margin check below
    // repeats this 100; change both together.
    double TextWidth(std::u16string_view text) const override { return 100.0 * text.size(); }
    double TextHeight(std::u16string_view) const override { return 200; }
    void Print(std::u16string_view text) override {
        // Stored before x_ moves on, so a piece keeps its left edge.
        pieces.push_back({x_, y_, std::u16string(text)});
        x_ += TextWidth(text);
    }
    void EndLine() override {
        // Back to 0, not to the margin: the printing code has to set the left margin again for
        // each line, or the x check below fails.
        x_ = 0;
        y_ += 200;
        ++lineEnds;
    }
    void NewPage() override { ++pages; }
    struct Piece {
        double x, y;
        std::u16string text;
    };
    std::vector<Piece> pieces;
    int lineEnds = 0, pages = 0;

  private:
    double x_ = 0, y_ = 0;
};

// The widest first cell, "abcd", sets the column: 4 characters plus 2 blanks put "x" and "y" at
// offset 6. "between" is longer but has no tab cell, so it does not widen the column.
TabMsgBox& Filled(TabMsgBox& box) {
    box.AddTabLine(u"a", u"x");
    box.AddLine(u"between");
    box.AddTabLine(u"abcd", u"y");
    box.Prepare(QStringLiteral("Columns"));
    return box;
}

TEST(TabMsgBox, ShowsTheAlignedTextReadOnlyAndClosesWithEnterAndEsc) {
    testing_qt::App();
    TabMsgBox box;
    Filled(box);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Columns"));
    EXPECT_EQ(box.Text().toPlainText(), QStringLiteral("a     x\nbetween\nabcd  y\n"));
    EXPECT_TRUE(box.Text().isReadOnly());
    EXPECT_TRUE(box.Text().font().fixedPitch());
    EXPECT_TRUE(box.CloseButton().isDefault());
    for (const int key : {Qt::Key_Escape, Qt::Key_Return}) {
        TabMsgBox shown;
        Filled(shown);
        // exec() blocks in its own event loop, so the key press is queued beforehand and delivered
        // once that loop runs. A key that did not close the box would leave the test hanging here.
        QTimer::singleShot(0, &shown, [&] {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&shown, &press);
        });
        shown.exec();
        EXPECT_FALSE(shown.isVisible()) << key;
    }
}

TEST(TabMsgBox, PrintsTheCaptionAndTextInsideTheMarginsThenTells) {
    testing_qt::App();
    auto printer = std::make_shared<PagePrinter>();
    struct Printers final : TabMsgBoxPrinters {
        std::shared_ptr<PrinterObject> NewPrinter(const QFont& font) override { return make(font); }
        std::function<std::shared_ptr<PrinterObject>(const QFont&)> make;
    } printers;
    printers.make = [&](const QFont& font) -> std::shared_ptr<PrinterObject> {
        EXPECT_TRUE(font.fixedPitch());
        return printer;
    };
    TestHost::Use<TabMsgBoxPrinters> installed(TestHost::Instance().messagePrinters_, printers);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    TabMsgBox box;
    Filled(box);
    box.Print();
    ASSERT_FALSE(printer->pieces.empty());
    const double margin = TabMsgBoxPrint::kMarginTwips;
    // 2 cm at 1440 twips to the inch: 2 / 2.54 * 1440 = 1133.86.
    EXPECT_NEAR(margin, 1133.86, 0.01);
    EXPECT_EQ(printer->pieces.front().text.substr(0, 7), u"Columns");
    EXPECT_NEAR(printer->pieces.front().x, margin, 1);
    EXPECT_NEAR(printer->pieces.front().y, margin, 1);
    std::u16string all;
    for (const auto& piece : printer->pieces) {
        EXPECT_GE(piece.x, margin - 1);
        EXPECT_LE(piece.x + 100.0 * piece.text.size(), 11906 - margin + 100);  // the last blank may overhang
        all += piece.text;
    }
    EXPECT_NE(all.find(u"between"), std::u16string::npos);
    EXPECT_GE(printer->lineEnds, 4);  // after the caption, the empty line and the lines of text
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Columns printed.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKOnly)});

    // The installed source is this same object, so replacing its function is enough to make the
    // next Print fail.
    printers.make = [](const QFont&) -> std::shared_ptr<PrinterObject> {
        throw VBError(482, "Printer", "Printer error");
    };
    // Shown first, so that the last check can tell that a failed print leaves the window open.
    box.show();
    prompts.Answer(MsgBoxResult::vbOK);
    box.Print();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Error #482 occurred while printing: Printer error",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(box.isVisible());
}

}  // namespace
}  // namespace codrovan
