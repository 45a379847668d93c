/*
 * Drives the real list dialog through Qt: it is filled, shown, and then operated with synthetic
 * keys and mouse events. The tests read the outcome from the window size, the enabled state of the
 * buttons and the dialog's Tag. The dialog is shown without exec, so control returns to the test
 * after show.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "testsupport/QtTestApp.h"
#include "toolkit/dialogs/ui/ListSelect.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

class ListSelectTest : public ::testing::Test {
  protected:
    void SetUp() override { testing_qt::App(); }
    static void Fill(ListSelect& select, int count) {
        // Added from the highest number down, so that only sorting can put Project01 first.
        // Two-digit padding makes text order match number order: Project02 comes before Project10.
        for (int i = count; i > 0; --i)
            select.AddItemWithData(QStringLiteral("Project%1").arg(i, 2, 10, QChar(u'0')), i);
    }
    static QPushButton* Button(ListSelect& select, const char* name) {
        return select.findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(ListSelectTest, SizesToItsEntriesWhenFirstShown) {
    ListSelect five;
    Fill(five, 5);
    five.show();
    const int designed = VISUALFX::TwipsToPixelsY(3600);
    EXPECT_EQ(five.height(), designed);
    EXPECT_EQ(five.List()->item(0)->text(), QStringLiteral("Project01"));  // sorted

    ListSelect twelve;
    Fill(twelve, 12);
    twelve.show();
    EXPECT_GT(twelve.height(), designed);
    EXPECT_GE(twelve.frameGeometry().top(), 0);

    ListSelect wide;
    wide.AddItemWithData(QString(200, u'M'), 1);
    wide.show();
    EXPECT_GT(wide.width(), VISUALFX::TwipsToPixelsX(4800));
}

TEST_F(ListSelectTest, OkWaitsForASelectionAndEveryWayOutButOkLeavesNoTag) {
    ListSelect select;
    Fill(select, 3);
    select.show();
    EXPECT_FALSE(Button(select, "bOK")->isEnabled());
    select.List()->setFocus();
    QTest::keyClick(select.List(), Qt::Key_Down);
    EXPECT_TRUE(Button(select, "bOK")->isEnabled());
    Button(select, "bOK")->click();
    EXPECT_EQ(select.Tag(), QStringLiteral("OK"));
    EXPECT_FALSE(select.isVisible());

    // Cancel, Esc and the close box.
    const std::function<void(ListSelect&)> ways[] = {
        [](ListSelect& s) { Button(s, "bCancel")->click(); },
        [](ListSelect& s) { QTest::keyClick(&s, Qt::Key_Escape); },
        [](ListSelect& s) { s.close(); },
    };
    for (const auto& way : ways) {
        select.show();
        // A row is selected first, so an empty Tag comes from the way out and not from a missing
        // selection. The dialog is reused, so the earlier "OK" must be gone too.
        select.List()->setCurrentRow(1);
        way(select);
        EXPECT_TRUE(select.Tag().isEmpty());
        EXPECT_FALSE(select.isVisible());
    }

    // A double click confirms at once.
    select.show();
    const QRect item = select.List()->visualItemRect(select.List()->item(2));
    // Item views take mouse input on their viewport, and visualItemRect is in its coordinates.
    QTest::mouseClick(select.List()->viewport(), Qt::LeftButton, {}, item.center());
    QTest::mouseDClick(select.List()->viewport(), Qt::LeftButton, {}, item.center());
    EXPECT_EQ(select.Tag(), QStringLiteral("OK"));
    // Row 2 of the sorted list is Project03, whose data is 3.
    EXPECT_EQ(select.GetSelectedItemData(), 3);
}

}  // namespace
}  // namespace codrovan
