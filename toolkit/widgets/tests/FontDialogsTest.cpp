// The font picker, the role fonts on controls and the font options window, offscreen, with the
// settings in the test environment's temporary folder and the faces of FontFiles.h.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/FontEnumeratorModule.h"
#include "toolkit/widgets/FontPick.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/NumBox.h"
#include "toolkit/widgets/tests/FontFiles.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

class FontDialogsTest : public ::testing::Test {
  protected:
    // Roles 0 to 4 are the font roles the tests use. Their stored settings outlast a single test,
    // so deleting the sections makes each test start from the default fonts.
    void SetUp() override {
        testing_qt::App();
        // The face lists, sizes and pitches expected below depend on these files, so a test does
        // not go on without them.
        ASSERT_TRUE(testing_fonts::LoadFontFiles());
        for (FontSettings::FontRole role = 0; role <= 4; ++role)
            PROFILE32::DeleteSetting(FontSettings::Section(role));
    }
    static std::vector<QString> Items(const QListWidget& list) {
        std::vector<QString> items;
        for (int i = 0; i < list.count(); ++i) items.push_back(list.item(i)->text());
        return items;
    }
    // Reads the number kept with each item instead of parsing its text.
    static std::vector<int> SizeItems(const QListWidget& list) {
        std::vector<int> sizes;
        for (int i = 0; i < list.count(); ++i) sizes.push_back(list.item(i)->data(Qt::UserRole).toInt());
        return sizes;
    }
    static FontChoice Font(const char16_t* name, double size, int32_t charSet = 0) {
        return FontChoice{name, size, charSet};
    }
    // Runs the action on the modal dialog once it is shown.
    static void OnModal(std::function<void(FontPick&)> action) {
        // Must be called before the call that opens the dialog, because that call blocks. The zero
        // timer fires once the dialog's own event loop runs. The action has to close the dialog,
        // by OK or Cancel, or the blocked call does not return.
        QTimer::singleShot(0, [action] {
            // The cast gives null when no window is modal or when the modal one is not a FontPick;
            // the action is then skipped and the test fails.
            auto* dialog = qobject_cast<FontPick*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
    }
    static bool Contains(const std::vector<QString>& items, const char* text) {
        return std::find(items.begin(), items.end(), QString::fromLatin1(text)) != items.end();
    }
    // Every control lies inside the window.
    static void ExpectControlsInside(const QWidget& window) {
        // Direct children only: geometry() is relative to the parent, so the rectangles of deeper
        // widgets could not be compared with the window's own.
        for (const QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A control hidden on purpose, such as the size box for a role of fixed size, may keep
            // any geometry and is left out.
            if (child->isHidden()) continue;
            EXPECT_TRUE(window.rect().contains(child->geometry())) << child->metaObject()->className();
        }
    }
};

TEST_F(FontDialogsTest, PickerListsSuitableFacesAndTheirSizes) {
    {
        FontPick pick;
        pick.Prepare(Font(u"DejaVu Sans Mono", 10), 6, 14, true, true, false, QStringLiteral("T"), false);
        const std::vector<QString> fixed = Items(pick.FontList());
        ASSERT_FALSE(fixed.empty());
        // Checks the faces by the enumerator's own answer instead of a list of names, so further
        // fixed faces on the machine do no harm.
        for (const QString& face : fixed)
            EXPECT_TRUE(FontEnumeratorModule::IsFixedPitch(face)) << face.toStdString();
        EXPECT_FALSE(Contains(fixed, "DejaVu Sans"));
        EXPECT_TRUE(pick.FixedOnly().isChecked());
        EXPECT_FALSE(pick.FixedOnly().isEnabled());
        // The tick is forced here and the box disabled, so a click must change neither the tick
        // nor the faces listed.
        QTest::mouseClick(&pick.FixedOnly(), Qt::LeftButton);
        EXPECT_TRUE(pick.FixedOnly().isChecked());
        EXPECT_EQ(Items(pick.FontList()), fixed);
        EXPECT_EQ(ListBoxFunc::GetSelectedText(pick.FontList()), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(pick.windowTitle(), QStringLiteral("T"));
    }
    // Both cases ask for 6 to 14 points; only the printer list offers 6 and 7, while the screen
    // list starts at 8. 13 is in neither, as it is not one of the standard sizes, though it can be
    // typed.
    struct Case {
        bool printer;
        float min, max;
        std::vector<int> sizes;
    } const cases[] = {{true, 6, 14, {6, 7, 8, 9, 10, 11, 12, 14}}, {false, 6, 14, {8, 9, 10, 11, 12, 14}}};
    for (const Case& c : cases) {
        FontPick pick;
        // The face asked for does not exist, so the row chosen below has to refill the size list
        // and the sample by itself.
        pick.Prepare(Font(u"NoSuchFace", 9), c.min, c.max, true, false, false, QString(), c.printer);
        const std::vector<QString> faces = Items(pick.FontList());
        EXPECT_EQ(pick.FontList().currentRow(), 0);  // an uninstalled face opens on the first
        EXPECT_TRUE(Contains(faces, "DejaVu Sans"));
        EXPECT_TRUE(Contains(faces, "MS Sans Serif"));  // a raster face with sizes in range
        pick.FontList().setCurrentRow(ListBoxFunc::FindText(pick.FontList(), QStringLiteral("DejaVu Sans")));
        EXPECT_EQ(SizeItems(pick.SizeList()), c.sizes);
        EXPECT_EQ(pick.Sample().SampleFont().family(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(pick.Sample().FirstLine(), QStringLiteral("DejaVu Sans"));
    }
    FontPick large;
    // The raster face has sizes up to 12 only, so a range of 20 to 40 drops it from the list,
    // while an outline face stays.
    large.Prepare(Font(u"DejaVu Sans", 20), 20, 40, true, false, false, QString(), false);
    EXPECT_FALSE(Contains(Items(large.FontList()), "MS Sans Serif"));  // its sizes lie below 20
}

TEST_F(FontDialogsTest, PickerSizeBoxAndOutcomes) {
    FontPick pick;
    pick.Prepare(Font(u"DejaVu Sans", 9, 204), 6, 14, true, false, false, QString(), false);
    // The script is carried through the picker: 204, the Cyrillic one, is preselected here and
    // comes back in the result below.
    EXPECT_EQ(ListBoxFunc::GetSelectedItemData(pick.Scripts()), 204);
    EXPECT_EQ(ListBoxFunc::GetSelectedText(pick.SizeList()), QStringLiteral("9"));
    // 13 is within the range but not in the list. Typing it clears the list's selection, and the
    // typed number still becomes the result.
    pick.SizeBox().SetText(QStringLiteral("13"));
    EXPECT_TRUE(pick.SizeList().selectedItems().isEmpty());
    FontChoice font = Font(u"kept", 5);
    // Finish reports false and leaves its argument alone until OK has been pressed, so a caller
    // can pass its current font without keeping a copy.
    EXPECT_FALSE(pick.Finish(font));  // not confirmed yet
    EXPECT_EQ(font.Name, u"kept");
    QTest::mouseClick(&pick.OkButton(), Qt::LeftButton);
    ASSERT_TRUE(pick.Finish(font));
    EXPECT_EQ(font.Name, u"DejaVu Sans");
    EXPECT_EQ(font.Size, 13);
    EXPECT_EQ(font.CharSet, 204);

    FontPick keys;
    keys.Prepare(Font(u"DejaVu Sans", 12), 6, 14, true, false, false, QString(), false);
    QLineEdit& box = keys.SizeBox().TextBox();
    // The arrow keys in the text box step through the list, not through the numbers: from 12 the
    // next size is 14, and Up goes back to 12.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(keys.SizeBox().Text(), QStringLiteral("14"));
    QTest::keyClick(&box, Qt::Key_Down);  // at the last size nothing changes
    EXPECT_EQ(keys.SizeBox().Text(), QStringLiteral("14"));
    EXPECT_EQ(keys.SizeList().currentRow(), keys.SizeList().count() - 1);
    QTest::keyClick(&box, Qt::Key_Up);
    EXPECT_EQ(keys.SizeBox().Text(), QStringLiteral("12"));

    // Cancel, and OK with an empty list, leave the font as it was.
    FontChoice untouched = Font(u"DejaVu Sans", 10, 0);
    // Display blocks until the dialog closes, so the click has to be queued first.
    OnModal([](FontPick& dialog) { QTest::mouseClick(&dialog.CancelButton(), Qt::LeftButton); });
    EXPECT_FALSE(FontPick::Display(untouched, 6, 14, true, false, false, QString(), false));
    OnModal([](FontPick& dialog) {
        // With no face left there is nothing to return, so even OK counts as no choice and Display
        // gives false.
        dialog.FontList().clear();
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    EXPECT_FALSE(FontPick::Display(untouched, 6, 14, true, false, false, QString(), false));
    EXPECT_EQ(untouched.Name, u"DejaVu Sans");
    EXPECT_EQ(untouched.Size, 10);
}

TEST_F(FontDialogsTest, RolesOnControlsAndThroughThePicker) {
    // The cap is an upper limit for the size shown: a stored 12 under a cap of 10 shows as 10, and
    // a stored 8 stays 8. A cap of 0 means no limit, so 12 stays 12.
    struct Case {
        const char16_t* stored;
        double cap;
        double size;
    } const cases[] = {{u"12", 10, 10}, {u"8", 10, 8}, {u"12", 0, 12}};
    for (const Case& c : cases) {
        EXPECT_TRUE(
            PROFILE32::WriteSetting(FontSettings::Section(1), u"DefaultSize", std::u16string(c.stored)));
        QLabel control;
        QFont bold = control.font();
        // Made bold beforehand to show that the role's font replaces the control's font as a
        // whole, not just its name and size.
        bold.setBold(true);
        control.setFont(bold);
        FontSettings::Show(1, control, c.cap);
        EXPECT_EQ(control.font().pointSizeF(), c.size);
        // Arial is this role's default face, as only a size was stored. family() returns the name
        // asked for, so the check holds even where another face stands in for it.
        EXPECT_EQ(control.font().family(), QStringLiteral("Arial"));
        EXPECT_FALSE(control.font().bold());
    }
    EXPECT_TRUE(FontSettings::IsFixedFont(0));  // Courier New, through Liberation Mono
    EXPECT_FALSE(FontSettings::IsFixedFont(3));

    // Role 2 offers fixed faces; role 3 keeps its size whatever the picker had.
    OnModal([](FontPick& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select font: Report fixed"));
        for (const QString& face : Items(dialog.FontList()))
            EXPECT_TRUE(FontEnumeratorModule::IsFixedPitch(face));
        // Selecting the row comes before typing the size, since a change of face refills the size
        // list.
        dialog.FontList().setCurrentRow(
            ListBoxFunc::FindText(dialog.FontList(), QStringLiteral("DejaVu Sans Mono")));
        dialog.SizeBox().SetText(QStringLiteral("11"));
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(FontSettings::SelectFont(2, QStringLiteral("Report fixed")));
    EXPECT_EQ(FontSettings::FontNameSize(2), u"DejaVu Sans Mono (Western) 11 pt");  // the script picked
    OnModal([](FontPick& dialog) {
        // Without a size box the picker cannot change this role's size; only the face is taken
        // from it.
        EXPECT_TRUE(dialog.SizeBox().isHidden());
        dialog.FontList().setCurrentRow(
            ListBoxFunc::FindText(dialog.FontList(), QStringLiteral("DejaVu Sans")));
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(FontSettings::SelectFont(3, QStringLiteral("Report proportional")));
    // The size stays 9 and, as the last check shows, no DefaultSize entry is written for this
    // role.
    EXPECT_EQ(FontSettings::FontSize(3), 9);
    EXPECT_EQ(FontSettings::Fontname(3), u"DejaVu Sans");
    EXPECT_FALSE(PROFILE32::ReadText(SettingsStore::Instance(), FontSettings::Section(3), u"DefaultSize"));
}

TEST_F(FontDialogsTest, FontOptionsWindow) {
    FontOptions options;
    std::vector<std::pair<QString, int>> items;
    // Each row carries its role number as item data. The rows are ordered by caption, so row and
    // role differ: row 0 is role 1 and row 1 is role 0. Go from a row to a role through the data,
    // not the index.
    for (int i = 0; i < options.List().count(); ++i)
        items.emplace_back(options.List().item(i)->text(),
                           options.List().item(i)->data(Qt::UserRole).toInt());
    EXPECT_EQ(items, (std::vector<std::pair<QString, int>>{{QStringLiteral("Code (dialogs)"), 1},
                                                           {QStringLiteral("Code (hypertext)"), 0},
                                                           {QStringLiteral("Code (print & PDF)"), 4},
                                                           {QStringLiteral("Report fixed"), 2},
                                                           {QStringLiteral("Report proportional"), 3}}));
    // The window opens on its first row, which is role 1.
    EXPECT_EQ(options.CurrentRole(), 1);
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Font options"));
    EXPECT_EQ(options.SelectButton().toolTip(), QStringLiteral("Select font"));
    EXPECT_EQ(options.ResetButton().toolTip(), QStringLiteral("Reset to default font"));

    // Saved directly, past the window; selecting the role afterwards makes the window read the
    // stored font and show it in the sample.
    FontSettings::SaveFont(0, std::u16string(u"DejaVu Sans Mono"), 11.0, 204);
    options.SelectRole(0);
    EXPECT_EQ(
        options.Description().text(),
        QStringLiteral("Code font for hypertext view, Export code and Tomewright. Either fixed-width or "
                       "proportional font."));
    EXPECT_EQ(options.Sample().FirstLine(), QStringLiteral("DejaVu Sans Mono (Cyrillic) 11 pt"));
    EXPECT_EQ(options.Sample().SampleFont().family(), QStringLiteral("DejaVu Sans Mono"));
    // Shown before the geometry is checked, so that the layout has been applied.
    options.show();
    ExpectControlsInside(options);
    EXPECT_TRUE(options.grab().save(QString::fromStdString(testing::TestTempPath("font-options.png"))));
    QTest::mouseClick(&options.ResetButton(), Qt::LeftButton);
    // Reset removes the role's stored values instead of writing the defaults, so the sample falls
    // back to the built-in Courier New at 8 points, here without a script name.
    EXPECT_TRUE(SettingsStore::Instance().ReadSection(FontSettings::Section(0)).empty());
    EXPECT_EQ(options.Sample().FirstLine(), QStringLiteral("Courier New 8 pt"));

    // The picker of a role, as the list's double-click opens it.
    OnModal([](FontPick& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select font: Code (hypertext)"));
        dialog.FontList().setCurrentRow(
            ListBoxFunc::FindText(dialog.FontList(), QStringLiteral("DejaVu Sans")));
        ExpectControlsInside(dialog);
        const QImage shot = dialog.grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromStdString(testing::TestTempPath("select-font.png"))));
        EXPECT_EQ(dialog.Sample().SampleFont().family(), QStringLiteral("DejaVu Sans"));
        QTest::mouseClick(&dialog.OkButton(), Qt::LeftButton);
    });
    // Row 1 is role 0. The row is made current first so that the window and the double-clicked
    // item agree on the role.
    options.List().setCurrentRow(1);
    // Emitting the signal runs the picker within this statement: it returns after the queued
    // action has pressed OK, so the new font can be checked right below.
    emit options.List().itemDoubleClicked(options.List().item(1));
    EXPECT_EQ(FontSettings::Fontname(0), u"DejaVu Sans");
    // Only the face was changed in the picker, so the default 8 points remain; the script is named
    // now because the picker stored one.
    EXPECT_EQ(options.Sample().FirstLine(), QStringLiteral("DejaVu Sans (Western) 8 pt"));
}

}  // namespace
}  // namespace codrovan
