// The bookmark deletion dialog as a user works it, through Bookmarks.Delete and the bookmark menu
// over a plain Qt menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/MenuControlArray.h"
#include "windows/codeview/Bookmarks.h"
#include "windows/codeview/ui/Deletion.h"

namespace codrovan {
namespace {

using Values = std::vector<std::pair<std::u16string, std::u16string>>;

// The bookmark menu over a plain Qt menu: "&Delete...", the separator and the bookmark items.
class QtBookmarkMenu final : public BookmarkMenu {
  public:
    // The members are initialised in the order they are declared, and that order builds the menu
    // from the top down: "&Delete...", the separator, then the bookmark items. The body then hides
    // or disables everything, so whatever a test later finds visible or enabled was switched on
    // through this interface by Bookmarks.
    explicit QtBookmarkMenu(QMenu& menu)
        : menu_(menu),
          delete_(menu.addAction(QStringLiteral("&Delete..."))),
          separator_(menu.addSeparator()),
          items_(menu, QStringLiteral("mViewBookmarksList"), 0, nullptr) {
        separator_->setVisible(false);
        delete_->setEnabled(false);
        items_.SetCaption(0, u".");
        items_.SetVisible(0, false);
        menu_.menuAction()->setEnabled(false);
    }
    MenuItemArray& BookmarkItems() override { return items_; }
    void SetSeparatorVisible(bool visible) override { separator_->setVisible(visible); }
    void SetDeleteEnabled(bool enabled) override { delete_->setEnabled(enabled); }
    void SetMenuEnabled(bool enabled) override { menu_.menuAction()->setEnabled(enabled); }
    QAction* DeleteItem() const { return delete_; }
    QAction* Separator() const { return separator_; }
    MenuControlArray& Items() { return items_; }

  private:
    QMenu& menu_;
    QAction* delete_;
    QAction* separator_;
    MenuControlArray items_;
};

// Copies the row texts out, so a test can compare them after the dialog has closed.
QStringList Texts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
    return texts;
}

// Member order matters here. The application comes first because the QMenu below needs one to
// exist, and bookmarks comes after the store and the menu it works with, so it is destroyed before
// them.
class DeletionTest : public ::testing::Test {
  protected:
    DeletionTest()
        : app(testing_qt::App()),
          store(codrovan::testing::TestTempPath(
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "/settings.ini") {
        const int32_t proj = tables.Project(u"Shop", u"/src/Shop.vbp");
        // Four bookmarks on modules, stored in an order the menu sorts.
        int n = 0;
        // The keys follow this order: Gamma is "1", alpha "2", Delta "3" and Beta "4". A value is
        // path, name, an empty part and a line, split by tabs, as in "/src/Gamma.bas", "Gamma",
        // "", "0". Sorted without regard to case the menu shows alpha, Beta, Delta, Gamma, so a
        // row number never equals the key less one by accident except for Delta.
        for (const char16_t* name : {u"Gamma", u"alpha", u"Delta", u"Beta"}) {
            const std::u16string path = u"/src/" + std::u16string(name) + u".bas";
            const int32_t file = tables.File(path, FileKind::Module, proj);
            FileModule::SetModuleName(file, name);
            tables.Module(name, file);
            stored.emplace_back(FromUtf8(std::to_string(++n)), path + u"\t" + name + u"\t\t0");
        }
        store.ReplaceSection(u"Bookmarks", stored);
        bookmarks = std::make_unique<Bookmarks>(store);
        // The caller owns the dialog. The fixture only keeps a plain pointer to it, which Delete
        // below clears again once the call is over.
        bookmarks->CreateDeletion = [this] {
            auto made = std::make_unique<Deletion>();
            dialog = made.get();
            return made;
        };
        bookmarks->List(menu);
    }

    // Runs Bookmarks.Delete with the user's part played by work once the dialog is up.
    void Delete(std::function<void()> work) {
        // Bookmarks.Delete returns only when the dialog has closed, so the user's steps must be
        // queued before the call. The timer fires in the dialog's own event loop. A failed ASSERT
        // leaves only this lambda, not the test.
        QTimer::singleShot(0, [this, work] {
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(dialog->isVisible());
            work();
            // Whatever the steps did, the dialog goes.
            if (dialog->isVisible()) dialog->reject();
        });
        bookmarks->Delete(menu);
        // List, Click and Select go through this pointer, so they may be used only inside work.
        dialog = nullptr;
    }

    QListWidget& List() const { return dialog->List(); }
    // Looks the button up by its Qt object name, not by its caption. A name that matches no button
    // gives null, which is dereferenced here, so the name must exist.
    void Click(const char* button) const {
        dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
    }
    // Clears first, so that exactly one row is selected whatever was selected before. The row
    // counts in the list as it stands now, after earlier removals.
    void Select(int row) const {
        List().clearSelection();
        List().item(row)->setSelected(true);
    }

    QApplication& app;
    testing::TableBuilder tables;
    SettingsStore store;
    Values stored;
    QMenu qmenu;
    QtBookmarkMenu menu{qmenu};
    std::unique_ptr<Bookmarks> bookmarks;
    Deletion* dialog = nullptr;
    ScriptedPrompts prompts;
};

TEST_F(DeletionTest, TakesOutTheSelectedEntriesAndDeletesThemOnSave) {
    ASSERT_TRUE(menu.DeleteItem()->isEnabled());
    ASSERT_TRUE(menu.Separator()->isVisible());
    // The answer has to be ready before the dialog opens, because the message comes up in the
    // middle of Delete.
    prompts.Answer(MsgBoxResult::vbOK);
    QStringList shown, left;
    bool allSelected = false;
    Delete([&] {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Delete bookmarks"));
        shown = Texts(List());
        Click("Delete");  // nothing selected
        // From alpha, Beta, Delta, Gamma the Delete key takes alpha at row 0, the keypad minus
        // takes Beta, now at row 0, and the plain minus takes Gamma, now at row 1. Delta is left.
        Select(0);
        QTest::keyClick(&List(), Qt::Key_Delete);
        Select(0);
        QTest::keyClick(&List(), Qt::Key_Minus, Qt::KeypadModifier);
        Select(1);
        QTest::keyClick(&List(), Qt::Key_Minus);
        // Delta is selected when Save is clicked and must still survive: what counts on saving is
        // which entries left the list, not which are selected.
        List().clearSelection();
        QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
        allSelected = List().item(0)->isSelected();
        left = Texts(List());
        Click("Save");
    });
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Nothing selected to delete.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    // The menu's order, with " - " for the tab.
    ASSERT_EQ(shown.size(), 4);
    for (const QString& text : shown) EXPECT_FALSE(text.contains(QLatin1Char('\t'))) << text.toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("alpha - "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Beta - ")));
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("Gamma - ")));
    // shown[2] is Delta, the one row that the keys did not take.
    EXPECT_EQ(left, QStringList{shown[2]});
    EXPECT_TRUE(allSelected);
    // alpha, Beta and Gamma (keys 2, 4 and 1) went; Delta stays, in the menu too.
    Values expected = stored;
    // The indexes are in storage order, the key less one. A deleted bookmark keeps its key with an
    // empty value, so the other keys do not shift.
    expected[0].second.clear();
    expected[1].second.clear();
    expected[3].second.clear();
    EXPECT_EQ(store.ReadSection(u"Bookmarks"), expected);
    std::vector<QString> visible;
    // Element 0 is the hidden one set up by the menu's constructor, so bookmarks count from 1.
    // Items can stay in the array hidden, which is why visible ones are counted and not UBound.
    for (int32_t k = 1; k <= menu.Items().UBound(); ++k)
        if (menu.Items().Visible(k)) visible.push_back(menu.Items().Action(k)->text());
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_TRUE(visible[0].startsWith(QStringLiteral("Delta\t")));
    // The next bookmark reuses the first free slot.
    bookmarks->Add(u"/src/Beta.bas", u"Beta", u"", 9);
    EXPECT_EQ(store.ReadSection(u"Bookmarks")[0].second, u"/src/Beta.bas\tBeta\t\t9");
}

TEST_F(DeletionTest, CancelDeletesNothingEvenAfterEntriesWentFromTheList) {
    int leftAfterRemoving = -1;
    Delete([&] {
        // Removing entries changes only the dialog's list. It is empty before Cancel, yet the
        // store and all four menu items must be as before.
        QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&List(), Qt::Key_Delete);
        leftAfterRemoving = List().count();
        Click("Cancel");
    });
    EXPECT_EQ(leftAfterRemoving, 0);
    EXPECT_EQ(store.ReadSection(u"Bookmarks"), stored);
    int visible = 0;
    for (int32_t k = 1; k <= menu.Items().UBound(); ++k) visible += menu.Items().Visible(k);
    EXPECT_EQ(visible, 4);
}

TEST_F(DeletionTest, MenuCaptionsShowAmpersandsAsWritten) {
    const int32_t proj = Projs().Count();
    const int32_t file = tables.File(u"/src/R&D.bas", FileKind::Module, proj);
    // Without a name the caption starts with the file name, here "R&D.bas".
    bookmarks->Add(u"/src/R&D.bas", u"", u"", 0);
    bookmarks->List(menu);
    QStringList shown;
    // For an action with no icon text of its own, iconText gives the caption with the access key
    // marks resolved, "&&" becoming "&". An undoubled ampersand would show here as "RD.bas". The
    // entry is last because R sorts after Gamma.
    for (int32_t k = 1; k <= menu.Items().UBound(); ++k)
        if (menu.Items().Visible(k)) shown << menu.Items().Action(k)->iconText();
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("R&D.bas")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_GT(file, 0);
    // An empty menu hides its separator and disables "&Delete...".
    for (int32_t n = 1; n <= bookmarks->Count(); ++n) bookmarks->Deletion_Delete(n);
    bookmarks->List(menu);
    EXPECT_FALSE(menu.Separator()->isVisible());
    EXPECT_FALSE(menu.DeleteItem()->isEnabled());
    // The menu itself stays enabled even with no bookmarks. The constructor of QtBookmarkMenu
    // disabled it, so this also shows that Bookmarks enabled it.
    EXPECT_TRUE(qmenu.menuAction()->isEnabled());
}

}  // namespace
}  // namespace codrovan
