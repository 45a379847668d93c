// The print preview window offscreen: opened by an owner that answers with its picture, without a
// printer and with the PDF test printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "windows/pictures/ui/PreviewWindow.h"

namespace codrovan {
namespace {

// A new 24-bit bitmap that the caller owns.
BitmapHandle New24BitBitmap(int32_t width, int32_t height) {
    // A failed Create gives a null handle instead of a bitmap.
    Bitmap bitmap;
    return bitmap.Create(width, height, 24) ? bitmap.GetHandle() : nullptr;
}

// Fills the bitmap with a checkerboard of 20-pixel squares and wraps it as a picture. The square
// indices are added and an odd sum gives white: pixel (25, 5) has 1 + 0 = 1 and is white, pixel
// (25, 25) has 1 + 1 = 2 and is coloured.
StdPicture Drawing(int32_t w, int32_t h) {
    BitmapHandle dib = New24BitBitmap(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) dib->SetPixelRgb(x, y, (x / 20 + y / 20) % 2 ? 0xFFFFFF : 0x2040C0);
    return Picture::FromBitmap(dib);
}

// Answers a request for an image with the picture set beforehand and a fixed title; the float
// argument is ignored. The title comes back in the window caption that the first test checks.
struct Owner : PreviewOwner {
    StdPicture answer;
    void RequireImage(StdPicture& picture, std::u16string& title, float) override {
        picture = answer;
        title = u"Diagram 1";
    }
};

TEST(PreviewWindowTest, NoPrinterShowsA4PagesWithPrintDisabled) {
    testing_qt::App();
    // Declared before the scope that installs it, so it is destroyed after that scope ends.
    NoPrinterSystem none;
    ScopedPrinterSystem installed(none);
    PrintDialog printer;
    Owner owner;
    owner.answer = Drawing(1200, 500);
    PreviewWindow window(printer, &owner);
    window.resize(900, 600);
    QImage shot;
    QString title, zoom;
    QStringList orientations;
    bool printEnabled = true;
    QString typed;
    double typedZoom = 0, keypadZoom = 0;
    // The runner stands in for the modal loop: ShowModal calls it between show() and hide(). It
    // therefore runs inside Display, records what it sees in the locals, and the expectations
    // follow once Display has returned.
    window.SetModalRunner([&](PreviewWindow& w) {
        // Delivers the pending show and resize events, so the grab sees the finished layout.
        QApplication::processEvents();
        shot = w.grab().toImage();
        title = w.windowTitle();
        zoom = w.ZoomBox().currentText();
        for (int i = 0; i < w.OrientationBox().count(); ++i) orientations << w.OrientationBox().itemText(i);
        printEnabled = w.PrintButton().isEnabled();
        // Typed letters are dropped; digits and Enter apply the zoom.
        w.ZoomBox().setFocus();
        w.ZoomBox().lineEdit()->clear();
        for (const char* text : {"x", "7", "5"}) {
            // The key code is 0, so the window's filter cannot take these for Enter and judges
            // them by their text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(text));
            QApplication::sendEvent(w.ZoomBox().lineEdit(), &press);
        }
        typed = w.ZoomBox().lineEdit()->text();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(w.ZoomBox().lineEdit(), &enter);
        typedZoom = w.Model().Zoom();
        // Keypad plus zooms by ten points from anywhere in the window.
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        QApplication::sendEvent(&w.PrintButton(), &plus);
        keypadZoom = w.Model().Zoom();
    });
    // No picture is passed, so the one shown has to come from the owner.
    window.Display(true, u"Codrovan 1.0", nullptr, u"", false);
    shot.save(QString::fromStdString(testing::TestTempPath("preview.png")));
    EXPECT_EQ(title.toStdString(), "Print preview - Diagram 1");
    EXPECT_EQ(zoom.toStdString(), "100% 2x1 pages");
    EXPECT_EQ(orientations.join(QStringLiteral(",")).toStdString(), "Portrait,Landscape");
    EXPECT_FALSE(printEnabled);
    EXPECT_EQ(typed.toStdString(), "75");  // the letter was dropped
    EXPECT_DOUBLE_EQ(typedZoom, 0.75);
    EXPECT_NEAR(keypadZoom, 0.85, 1e-9);
    EXPECT_DOUBLE_EQ(window.Model().PageWidth(), 210);
    EXPECT_FALSE(window.RelayoutButton().isVisible());
    // The pages lie white on the workspace colour inside the preview area.
    const QPoint inside = window.Area().geometry().center();
    // Samples every fourth pixel along the middle row of the area; more than 10 hits stand for
    // roughly 40 white pixels. The mask drops the alpha byte before the comparison.
    int white = 0;
    for (int x = window.Area().x(); x < window.Area().x() + window.Area().width(); x += 4)
        white += (shot.pixel(x, inside.y()) & 0xFFFFFF) == 0xFFFFFF;
    EXPECT_GT(white, 10);
}

// Display must give its message and return without reaching ShowModal, so the runner count stays
// 0.
TEST(PreviewWindowTest, ZeroSizePictureShowsTheEmptyMessage) {
    testing_qt::App();
    NoPrinterSystem none;
    ScopedPrinterSystem installed(none);
    ScriptedPrompts prompts;
    // The reply is queued before Display, which asks for it while it runs.
    prompts.Answer(MsgBoxResult::vbOK);
    PrintDialog printer;
    PreviewWindow window(printer);
    int shown = 0;
    window.SetModalRunner([&](PreviewWindow&) { ++shown; });
    window.Display(false, u"Codrovan", Picture::OfType(PictureType::Bitmap, 0, 100), u"", false);
    EXPECT_EQ(shown, 0);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"Print-out is empty. There is nothing to print.");
    EXPECT_EQ(prompts.Prompts()[0].icon, MsgBoxIcon::vbInformation);
}

TEST(PreviewWindowTest, PdfPrinterNamesItsPaperAndPrints) {
    testing_qt::App();
    const std::string pdf = testing::TestTempPath("window.pdf");
    PdfPrinterSystem system(QString::fromStdString(pdf));
    ScopedPrinterSystem installed(system);
    PrintDialog printer;
    PreviewWindow window(printer);
    QString orientation;
    bool printEnabled = false;
    window.SetModalRunner([&](PreviewWindow& w) {
        orientation = w.OrientationBox().currentText();
        printEnabled = w.PrintButton().isEnabled();
        // click() runs the connected print handler before it returns, so the caption and the PDF
        // are ready to check after Display.
        w.PrintButton().click();
    });
    window.Display(false, u"Codrovan", Drawing(300, 200), u"Picture", true);
    // With a printer the entry carries the paper name; without one, the first test gets plain
    // "Portrait".
    EXPECT_EQ(orientation.toStdString(), "A4 - Portrait");
    EXPECT_TRUE(printEnabled);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" - Printed")));
    QFile file(QString::fromStdString(pdf));
    EXPECT_TRUE(file.exists());
}

}  // namespace
}  // namespace codrovan
