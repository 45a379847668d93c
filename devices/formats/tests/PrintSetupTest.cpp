// The "Print setup" dialog offscreen over the test printer (A4, 600 dpi): the locale's unit, the
// corrections of the margin boxes, storing, and the page preview as a user sees it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "devices/formats/ui/PrintSetup.h"
#include "platform/LocaleNumbers.h"
#include "platform/SettingsStore.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestTemp.h"
#include "toolkit/printing/PageSetup.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

// Drives the dialog through its widgets: the tests set or type box texts, send key and focus
// events and click buttons, then check texts, stored settings or a grabbed image. The settings
// section and the locale's paper are shared state outside the dialog, so the fixture sets them
// before a test and clears them afterwards. Whatever a dialog should start from, such as a stored
// margin or another paper, has to be in place before the dialog is built.
constexpr std::u16string_view kSection = u"Options\\Printer";

// The printer system is a member, so it exists before SetUp runs and outlives TearDown and the
// dialogs built in the test bodies.
class PrintSetupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is built.
        testing_qt::App();
        // A margin left in the store would show up instead of the defaults of 10 and 20 mm that
        // the tests expect.
        SettingsStore::Instance().DeleteSection(kSection);
        LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{210, 297, 1});
    }
    void TearDown() override {
        LocaleNumbers::SetPaper(std::nullopt);
        SettingsStore::Instance().DeleteSection(kSection);
    }
    // Delivers the focus-out event directly, so the correction runs at once, without the box
    // having had the focus or the dialog being shown.
    static void Leave(QLineEdit* box) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // The key code is 0 and the character travels only as the event's text, so the filter has to
    // judge by that text.
    static void Type(QLineEdit* box, QChar c) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
    FakePrinterSystem printers;
};

// The defaults are 10 mm above and below and 20 mm at the sides. A limit is a third of the paper:
// 297 / 3 = 99 for top and bottom, 210 / 3 = 70 for left and right.
TEST_F(PrintSetupTest, MetricLocaleShowsMillimetresAndCorrectsTheBoxes) {
    PrintSetup dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print setup - Office Laser"));
    EXPECT_EQ(dialog.Model().UnitText(), u"mm");
    // Margins are numbered top, bottom, left, right, in this test and in the others.
    const char* shown[4] = {"10", "10", "20", "20"};
    for (int margin = 0; margin < 4; ++margin)
        EXPECT_EQ(dialog.MarginBox(margin)->text(), QString::fromLatin1(shown[margin]));
    EXPECT_EQ(dialog.MarginBox(0)->maxLength(), 6);
    EXPECT_EQ(dialog.Model().Limit(PrintSetupModel::Top), 99);
    EXPECT_EQ(dialog.Model().Limit(PrintSetupModel::Left), 70);
    // A label with a buddy is the caption of a box; those without one show the unit.
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->buddy() == nullptr) {
            EXPECT_EQ(label->text(), QStringLiteral("mm"));
        }

    struct Case {
        int margin;
        QString typed;
        QString after;
    };
    // Values above the limit fall to it, and the limit itself and fractions stay. A negative
    // number, an empty box and text that is no number become 0, so "1.2.3" does not end as 1.2.
    const Case cases[] = {
        {0, "150", "99"}, {1, "99", "99"}, {2, "100", "70"},  {3, "12.5", "12.5"},
        {0, "-5", "0"},   {1, "", "0"},    {2, "1.2.3", "0"},
    };
    // The cases share one dialog, so a box may still hold the result of an earlier case; selecting
    // everything first makes the insertion replace it.
    for (const Case& c : cases) {
        QLineEdit* box = dialog.MarginBox(c.margin);
        // As pasted: the key filter sees no keys.
        box->selectAll();
        box->insert(c.typed);
        // The box keeps the pasted text as it is; only leaving it corrects the value.
        EXPECT_EQ(box->text(), c.typed);
        Leave(box);
        EXPECT_EQ(box->text(), c.after) << c.typed.toStdString();
    }
    // A letter is swallowed, digits and the point are taken.
    QLineEdit* box = dialog.MarginBox(3);
    box->setText("1");
    // The cursor goes behind the "1", so the accepted keys append: "15", "15.", "15.2". The "a"
    // and the "-" change nothing.
    box->end(false);
    Type(box, 'a');
    Type(box, '5');
    Type(box, '.');
    Type(box, '-');
    Type(box, '2');
    EXPECT_EQ(box->text(), QStringLiteral("15.2"));
}

TEST_F(PrintSetupTest, TheFormsTextsAsUsersSeeThem) {
    PrintSetup dialog;
    const QList<QGroupBox*> frames = dialog.findChildren<QGroupBox*>();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]->title(), QStringLiteral("Page margins"));
    const char* const labels[4] = {"&Top:", "&Bottom:", "&Left:", "&Right:"};
    for (int margin = 0; margin < 4; ++margin) {
        QLabel* label = nullptr;
        // The caption is found through its buddy, which also proves that its Alt shortcut leads to
        // the right box.
        for (QLabel* candidate : frames[0]->findChildren<QLabel*>())
            if (candidate->buddy() == dialog.MarginBox(margin)) label = candidate;
        ASSERT_NE(label, nullptr) << margin;
        EXPECT_EQ(label->text(), QString::fromLatin1(labels[margin]));
    }
    EXPECT_EQ(dialog.ResetButton()->text(), QStringLiteral("Re&set"));
    EXPECT_EQ(dialog.OkButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dialog.PrinterButton()->text(), QStringLiteral("&Printer..."));
    EXPECT_TRUE(dialog.OkButton()->isDefault());
    // The Tab key visits the margin boxes in their order, then "Re&set".
    auto next = [](QWidget* widget) {
        // The focus chain is a ring that also holds labels and the frame, so widgets the Tab key
        // skips are passed over. Starting from a box that takes the Tab focus, the loop ends at
        // that box at the latest.
        do widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus));
        return widget;
    };
    for (int margin = 0; margin < 3; ++margin)
        EXPECT_EQ(next(dialog.MarginBox(margin)), dialog.MarginBox(margin + 1)) << margin;
    EXPECT_EQ(next(dialog.MarginBox(3)), dialog.ResetButton());
}

// Margins are stored in twips and shown in the locale's unit: 1440 twips are one inch, shown as
// 25.4 mm.
TEST_F(PrintSetupTest, ResetThenCancelStoresNothingAndOkStoresTwips) {
    EXPECT_TRUE(PROFILE32::WriteSetting(kSection, u"Margin.Top", 1440.0));
    {
        PrintSetup dialog;
        EXPECT_EQ(dialog.MarginBox(0)->text(), QStringLiteral("25.4"));
        dialog.ResetButton()->click();
        EXPECT_EQ(dialog.MarginBox(0)->text(), QStringLiteral("10"));
        dialog.CancelButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    // Reset changed only the boxes, so the old value is still stored, and the left margin, which
    // had no entry, has not gained one.
    EXPECT_EQ(PROFILE32::ReadSetting(kSection, u"Margin.Top", std::u16string()), u"1440");
    EXPECT_FALSE(PROFILE32::ReadText(SettingsStore::Instance(), kSection, u"Margin.Left").has_value());
    {
        PrintSetup dialog;
        // Setting the text by code causes no focus loss, so the 500 is still uncorrected when OK
        // is clicked.
        dialog.MarginBox(0)->setText("12.7");
        dialog.MarginBox(2)->setText("500");  // corrected to the limit when confirmed
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A new object reads the margins back from the store: 12.7 mm are 720 twips, the untouched 10
    // and 20 mm are 566.929 and 1133.858, and 500 was cut to 70 mm.
    PageSetup stored;
    EXPECT_NEAR(stored.MarginTop, 720, 0.01);
    EXPECT_NEAR(stored.MarginBottom, 566.929, 0.01);
    EXPECT_NEAR(stored.MarginLeft, 70 * 56.692913, 0.01);
    EXPECT_NEAR(stored.MarginRight, 1133.858, 0.01);
}

TEST_F(PrintSetupTest, UsLocaleShowsInches) {
    // Replaces the fixture's A4 paper before the dialog picks its unit. The default margins stay
    // the same lengths: 10 mm is 0.39 inches, 20 mm is 0.79.
    LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{216, 279, 2});
    PrintSetup dialog;
    EXPECT_EQ(dialog.Model().UnitText(), u"inches");
    EXPECT_EQ(dialog.MarginBox(0)->text(), QStringLiteral("0.39"));
    EXPECT_EQ(dialog.MarginBox(2)->text(), QStringLiteral("0.79"));
    // The printer's A4 paper, in inches: 11.69 / 3 and 8.27 / 3.
    EXPECT_EQ(dialog.Model().Limit(PrintSetupModel::Top), 4);
    // Limits are rounded to whole units, here 2.76 up to 3, as 3.90 above becomes 4.
    EXPECT_EQ(dialog.Model().Limit(PrintSetupModel::Left), 3);
}

TEST_F(PrintSetupTest, PrinterButtonChoosesAnotherPrinterAndChecksAgainstItsPaper) {
    PrintSetup dialog;
    // 98 is allowed on the A4 paper, whose limit is 99, and too much for the next printer.
    dialog.MarginBox(0)->setText("98");
    // The answer has to be waiting before the click, because the printer dialog is asked and
    // answered within it.
    printers.AnswerConfirm(u"Draft");
    dialog.PrinterButton()->click();
    ASSERT_EQ(printers.Requests().size(), 1u);
    EXPECT_EQ(printers.Requests()[0].Kind, PrinterDialogKind::PrintSetup);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print setup - Draft"));
    // Draft prints on Letter: 279.4 mm high, a third is 93.
    EXPECT_EQ(dialog.MarginBox(0)->text(), QStringLiteral("93"));
    // Letter is 215.9 mm wide, and a third of that, 71.97, rounds to 72.
    EXPECT_EQ(dialog.Model().Limit(PrintSetupModel::Left), 72);
}

TEST_F(PrintSetupTest, PageSetupShowOpensIt) {
    PrintSetupForm form;
    ScopedPageSetupForm installed(form);
    QString title;
    // Show does not return while the dialog is open, so the timer is started first and fires
    // inside the dialog's own event loop. Cancel then lets Show return. With no such dialog active
    // the title stays empty and the check below fails.
    QTimer::singleShot(0, [&title] {
        auto* dialog = qobject_cast<PrintSetup*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->windowTitle();
        dialog->CancelButton()->click();
    });
    PageSetup().Show();
    EXPECT_EQ(title, QStringLiteral("Print setup - Office Laser"));
}

TEST_F(PrintSetupTest, PreviewShowsPagePrintableAreaAndDottedMargins) {
    PrintSetup dialog;
    dialog.show();
    const QImage image = dialog.grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(testing::TestTempPath("printsetup.png"))));
    const PrintSetupModel::Preview preview = dialog.Model().Geometry();
    // 15 twips make a pixel, at 1440 twips and 96 pixels an inch. The results index the grabbed
    // image directly, which holds as long as one image pixel is one widget pixel.
    auto px = [](double twips) { return static_cast<int>(std::lround(twips / 15)); };
    // A4 stands: 1601 twips high.
    EXPECT_NEAR(preview.Page.Height, 1601, 0.5);
    const int left = px(preview.Page.Left), top = px(preview.Page.Top);
    const int right = px(preview.Page.Left + preview.Page.Width),
              bottom = px(preview.Page.Top + preview.Page.Height);
    // The white page, with the shadow beyond its lower right corner.
    EXPECT_EQ(image.pixelColor(left + 3, top + 3), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(right + 3, bottom + 3), QColor(Qt::white));
    // Comparing rgb() values compares 8 bits a channel, not how the two colours are stored.
    EXPECT_EQ(image.pixelColor(right + 3, bottom + 3).rgb(), dialog.palette().color(QPalette::Dark).rgb());
    // The printable area in light grey, the margins in dotted grey: along the margin's left edge
    // grey and white alternate.
    const QRect printable(px(preview.Printable.Left), px(preview.Printable.Top), px(preview.Printable.Width),
                          px(preview.Printable.Height));
    EXPECT_EQ(image.pixelColor(printable.left(), printable.center().y()), QColor(192, 192, 192));
    const int marginX = px(preview.Margins.Left);
    int grey = 0, white = 0;
    // Two pixels at both ends are left out, to stay clear of the corners where the horizontal
    // lines meet this one.
    for (int y = px(preview.Margins.Top) + 2; y < px(preview.Margins.Top + preview.Margins.Height) - 2; ++y) {
        const QColor c = image.pixelColor(marginX, y);
        if (c == QColor(128, 128, 128))
            ++grey;
        else if (c == QColor(Qt::white))
            ++white;
    }
    // Both counts are needed: a solid line would give no white, and a line that was not drawn no
    // grey.
    EXPECT_GT(grey, 5);
    EXPECT_GT(white, 5);
}

}  // namespace
}  // namespace codrovan
