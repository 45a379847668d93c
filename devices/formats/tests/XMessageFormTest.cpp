// The report window offscreen: keys reach the logic from every control, a low window hides its
// bars, the canvas shows the document, and the placement is saved on close and restored.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QScrollBar>
#include <memory>

#include "devices/formats/XDisplay.h"
#include "devices/formats/ui/XMessageForm.h"
#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/CoordSave.h"

namespace codrovan {
namespace {

// Filling starts at the count the title has left, so the heading's own lines are part of the
// total: Document(300) adds items only until LineCount reaches 300.
std::shared_ptr<XDisplay> Document(int lines) {
    auto doc = std::make_shared<XDisplay>();
    doc->StartDoc(u"", false);
    doc->Title(u"Stock list", u"");
    for (int i = doc->LineCount(); i < lines; ++i) doc->PrintLine(u"Item " + U16(std::to_string(i)));
    return doc;
}

// Sends the key straight to the widget and returns once it is handled. The target needs no focus,
// and the checks can follow at once.
void Press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
}

TEST(XMessageFormTest, KeysScrollFromEveryControlAndALowWindowHidesTheBars) {
    testing_qt::App();
    XMessageForm form;
    form.Display(Document(300));
    form.resize(600, 400);
    // Lets the pending resize and layout events run, so the bars have their final range before
    // they are read.
    QApplication::processEvents();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Stock list"));
    EXPECT_TRUE(form.VScrollBar()->isVisible());
    EXPECT_EQ(form.VScrollBar()->maximum(), 290);
    const int page = form.Controller().VScroll().LargeChange;
    EXPECT_GT(page, 5);
    Press(form.CanvasWidget(), Qt::Key_PageDown);
    // The first line is numbered 1, not 0, so one page down from the top gives 1 + page.
    EXPECT_EQ(form.VScrollBar()->value(), 1 + page);
    // With Ctrl the same key moves sideways, from 0 to 8, and leaves the vertical position alone.
    Press(form.HScrollBar(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(form.HScrollBar()->value(), 8);
    Press(form.VScrollBar(), Qt::Key_End);
    EXPECT_EQ(form.Controller().FirstLine(), 290);
    Press(form.CanvasWidget(), Qt::Key_Home);
    EXPECT_EQ(form.VScrollBar()->value(), 1);
    EXPECT_EQ(form.HScrollBar()->value(), 0);
    EXPECT_GT(form.LinesPainted(), 10);
    ASSERT_TRUE(form.grab().save(QString::fromStdString(testing::TestTempPath("xmessageform.png"))));

    // Home has set the position back to 1. Key_Down must still make it 2 although both bars are
    // now hidden.
    form.resize(600, 60);
    QApplication::processEvents();
    EXPECT_FALSE(form.VScrollBar()->isVisible());
    EXPECT_FALSE(form.HScrollBar()->isVisible());
    Press(form.CanvasWidget(), Qt::Key_Down);
    EXPECT_EQ(form.Controller().VScroll().Value, 2);
}

TEST(XMessageFormTest, ThePlacementIsSavedOnCloseAndRestored) {
    testing_qt::App();
    {
        XMessageForm form;
        form.Display(Document(20));
        form.setGeometry(40, 50, 500, 300);
        QApplication::processEvents();
        // Escape closes the form, and closing it is what writes the placement.
        Press(form.CanvasWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    // -12345 is the fallback passed to the read, so getting it back means that nothing was stored
    // under that key.
    for (const char16_t* key : {u"XMessageForm.WindowState", u"XMessageForm.Left", u"XMessageForm.Top",
                                u"XMessageForm.Right", u"XMessageForm.Bottom"})
        EXPECT_NE(CoordSave::ReadPlacementValue(key, -12345), -12345) << ToUtf8(key);
    XMessageForm again;
    // Right is the last column inside the window, hence the + 1: a left edge of 40 and a width of
    // 500 give 539, and 539 - 40 + 1 is 500.
    EXPECT_EQ(again.width(), CoordSave::ReadPlacementValue(u"XMessageForm.Right", 0) -
                                 CoordSave::ReadPlacementValue(u"XMessageForm.Left", 0) + 1);
}

}  // namespace
}  // namespace codrovan
