// The tab strip offscreen in DejaVu Sans 8 without antialiasing, grabbed and read by pixel; the
// places to read come from the control's own drawing plan.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <set>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/PPQuilTab.h"
#include "toolkit/widgets/QuilTab.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

QRgb Rgb(uint32_t color) {
    const int32_t c = Colors::SysColorToRGB(static_cast<int32_t>(color));
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

std::unique_ptr<QuilTab> MakeTab(int32_t style, const std::vector<std::u16string>& captions, QSize size) {
    testing_qt::App();
    auto tab = std::make_unique<QuilTab>(style);
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleStrategy(QFont::NoAntialias);
    tab->setFont(font);
    tab->resize(size);
    tab->SetCaptions(captions);
    return tab;
}

// The text step of tab n in the current plan.
TabPaintOp CaptionOf(const QuilTab& tab, int32_t n) {
    int32_t seen = 0;
    for (const TabPaintOp& op : tab.Logic().PlanControl())
        if (op.kind == TabPaintOp::Text && ++seen == n) return op;
    return {};
}

// The colours inside a caption's rectangle.
std::set<QRgb> ColoursIn(const QImage& image, const TabPaintOp& text) {
    std::set<QRgb> colours;
    for (int y = text.clipTop; y < text.clipBottom; ++y)
        for (int x = text.clipLeft; x < text.clipRight; ++x) colours.insert(image.pixel(x, y));
    return colours;
}

QImage Grab(QuilTab& tab) {
    return tab.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// 400 x 120 pixels = 6000 x 1800 twips. DejaVu Sans 8 at 96 dpi: lines 13 pixels high; in bold
// "Problems" 58 pixels wide, "File" 22, "WW" 24. The column is as wide as "ProblemsWW" (82 pixels,
// 1230 twips) plus the border line; a row is 6 pixels of padding, 13 of text and 2 of lines high;
// tabs in a row take 5 pixels of margin and 5 of indent beside the caption, one pixel apart.
TEST(QuilTab, GeometryInThePinnedFont) {
    const struct {
        int32_t style;
        float left, top, width, height;
    } cases[] = {{0, 1245, 15, 4740, 1770}, {1, 15, 315, 5970, 1485}, {2, 15, 15, 5970, 1485}};
    for (const auto& c : cases) {
        auto tab = MakeTab(c.style, {u"Problems", u"File"}, QSize(400, 120));
        ASSERT_EQ(QFontMetrics(tab->font()).height(), 13);
        EXPECT_FLOAT_EQ(tab->Logic().ClientLeft(), c.left) << c.style;
        EXPECT_FLOAT_EQ(tab->Logic().ClientTop(), c.top) << c.style;
        EXPECT_FLOAT_EQ(tab->Logic().ClientWidth(), c.width) << c.style;
        EXPECT_FLOAT_EQ(tab->Logic().ClientHeight(), c.height) << c.style;
        EXPECT_EQ(tab->Logic().GetTabExtent(1, 3).right, 68);
        EXPECT_EQ(tab->Logic().GetTabExtent(2, 3).left, 69);
        EXPECT_EQ(tab->Logic().GetTabExtent(2, 3).right, 101);
    }
}

TEST(QuilTab, RowOfFlatTabs) {
    auto tab = MakeTab(1, {u"Problems", u"File", u"Module", u"Procedure"}, QSize(400, 120));
    tab->Logic().Flat(true);
    tab->Logic().BorderLine(false);
    tab->Logic().SelectedTabColor(0x00C0FF);
    tab->Logic().SelectedTab(2);
    const QImage image = Grab(*tab);
    const auto extent = tab->Logic().GetTabExtent(2, 3);
    EXPECT_EQ(image.pixel(extent.left + 3, 4) & 0xFFFFFF, qRgb(0xFF, 0xC0, 0) & 0xFFFFFF);
    // The client area below the row shows the background; the row's separating line above it.
    const QRect client = tab->ClientRect();
    EXPECT_EQ(client.top(), tab->Logic().TabRowHeight(3) + 1);
    EXPECT_EQ(image.pixel(200, client.top() + 5), Rgb(0x80000005u));
    // Bold for the selected caption: its text step, and black pixels inside it.
    EXPECT_TRUE(CaptionOf(*tab, 2).bold);
    EXPECT_FALSE(CaptionOf(*tab, 1).bold);
    EXPECT_TRUE(ColoursIn(image, CaptionOf(*tab, 2)).count(qRgb(0, 0, 0)));

    // Unselected captions in the blend of ForeColor and the caption grey when they are not bold.
    tab->Logic().SelectedTabBold(false);
    const QImage plain = Grab(*tab);
    const auto grey = ColoursIn(plain, CaptionOf(*tab, 1));
    EXPECT_TRUE(grey.count(qRgb(0x30, 0x30, 0x30)));
    EXPECT_FALSE(grey.count(qRgb(0, 0, 0)));
    EXPECT_TRUE(ColoursIn(plain, CaptionOf(*tab, 2)).count(qRgb(0, 0, 0)));
}

TEST(QuilTab, FlatColumnWithInsetPanelHoverAndFocus) {
    auto tab = MakeTab(0, {u"Files", u"Procedures", u"Inherits+Implements"}, QSize(300, 200));
    tab->Logic().Flat(true);
    tab->Logic().BorderLine(false);
    tab->Logic().InsetTabPanel(true);
    tab->Logic().TabColor(0x80000010u);
    tab->Logic().TabBehindColor(0x80000010u);
    tab->Logic().SelectedTabColor(0xFFFFFF);
    tab->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tab.get()));
    const int32_t top = tab->Logic().TopMargin(), h = tab->Logic().TabRowHeight(3);
    QImage image = Grab(*tab);
    // The selected block: a highlight line on top, a dark line at the bottom, the fill between.
    EXPECT_EQ(image.pixel(10, top), Rgb(QuilTabLogic::k3DHighlight));
    EXPECT_EQ(image.pixel(10, top + h - 1), Rgb(QuilTabLogic::k3DDarkShadow));
    EXPECT_EQ(image.pixel(2, top + 2), qRgb(255, 255, 255));
    // The others: blocks one pixel narrower on each side, the sunken frame of the strip beside them.
    EXPECT_EQ(image.pixel(0, top + 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(0, top + h + 3), Rgb(QuilTabLogic::k3DDarkShadow));
    EXPECT_EQ(image.pixel(1, top + h + 3), Rgb(0x80000010u));

    // Hover: the hot tab's caption white and underlined; the selected one never hot.
    QTest::mouseMove(tab.get(), QPoint(20, top + h + h / 2));
    EXPECT_EQ(tab->Logic().HotTab(), 2);
    image = Grab(*tab);
    TabPaintOp second = CaptionOf(*tab, 2);
    EXPECT_TRUE(ColoursIn(image, second).count(qRgb(255, 255, 255)));
    QTest::mouseMove(tab.get(), QPoint(20, top + h / 2));
    EXPECT_EQ(tab->Logic().HotTab(), 1);
    image = Grab(*tab);
    EXPECT_FALSE(ColoursIn(image, second).count(qRgb(255, 255, 255)));
    QTest::mouseMove(tab.get(), QPoint(290, 190));
    tab->clearFocus();  // a window shown alone gives its one control the focus
    QApplication::processEvents();
    ASSERT_FALSE(tab->Logic().HasFocus());
    const QImage unfocused = Grab(*tab);

    // The focus mark around the selected caption only, and gone again with the focus.
    tab->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(tab->Logic().HasFocus());
    const QImage focused = Grab(*tab);
    EXPECT_NE(focused, unfocused);
    const TabPaintOp first = CaptionOf(*tab, 1);
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != unfocused.pixel(x, y)) {
                EXPECT_TRUE(x >= first.clipLeft - 1 && x < first.clipRight + 2 && y >= first.clipTop &&
                            y < first.clipBottom)
                    << x << "," << y;
            }
    tab->clearFocus();
    QApplication::processEvents();
    EXPECT_EQ(Grab(*tab), unfocused);

    // Disabled looks the same; with refreshing disabled, a new selection changes nothing seen.
    tab->Logic().Enabled(false);
    EXPECT_EQ(Grab(*tab), unfocused);
    tab->Logic().Enabled(true);
    tab->Logic().RefreshDisabled(true);
    tab->Logic().SelectedTab(3);
    EXPECT_EQ(Grab(*tab), unfocused);
    tab->Logic().RefreshDisabled(false);
    EXPECT_NE(Grab(*tab), unfocused);
}

TEST(QuilTab, CaptionsCutByWholeCharactersAndShinyRows) {
    auto tab = MakeTab(0, {u"Procedures", u"Vars"}, QSize(200, 100));
    tab->Logic().ScaleMode(3);
    tab->Logic().LeftWidth(40);
    // Two pixels of the not flat column's left margin, one more for the selected tab's fill.
    const TabPaintOp cut = CaptionOf(*tab, 1);
    EXPECT_FALSE(cut.text.empty());
    EXPECT_LT(cut.text.size(), 10u);
    EXPECT_EQ(std::u16string(u"Procedures").substr(0, cut.text.size()), cut.text);
    EXPECT_LE(cut.clipRight, 40);
    const QImage image = Grab(*tab);
    for (int y = 0; y < 40; ++y) EXPECT_NE(image.pixel(41, y) & 0xFFFFFF, qRgb(0, 0, 0) & 0xFFFFFF) << y;

    // Shiny fills: the pixels of a tab's column follow the gradient's rows.
    tab->Logic().TabCaption(1, u"Vars");
    tab->Logic().LeftWidth(100);
    tab->Logic().Shiny(true);
    tab->Logic().SelectedTabColor(0x808080);
    const QImage shiny = Grab(*tab);
    const int32_t top = tab->Logic().TopMargin(), h = tab->Logic().TabRowHeight(3) + 1;
    int checked = 0;
    for (const TabPaintOp& op : tab->Logic().PlanControl())
        // The rows of tab 1 that no edge covers: from the one below its top edge to three above its end.
        if (op.kind == TabPaintOp::Line && op.y1 == op.y2 && op.x1 == 3 && op.x2 == 101 && op.y1 > top &&
            op.y1 <= top + h - 3) {
            EXPECT_EQ(shiny.pixel(90, op.y1), Rgb(op.color)) << op.y1;
            ++checked;
        }
    EXPECT_GT(checked, 10);
}

// The property page as a dialog: its buttons and boxes reach the control through the page's logic.
TEST(QuilTab, PropertyPage) {
    auto tab = MakeTab(0, {u"A", u"B", u"C", u"D"}, QSize(200, 100));
    PPQuilTab page(*tab);
    auto* list = page.findChild<QListWidget*>(QStringLiteral("TabCaptions"));
    auto* caption = page.findChild<QLineEdit*>(QStringLiteral("txtTabCaption"));
    ASSERT_TRUE(list && caption);
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(caption->text(), QStringLiteral("A"));
    EXPECT_EQ(page.findChild<QLineEdit*>(QStringLiteral("txtSelectedTab"))->text(), QStringLiteral("1"));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(caption->text(), QStringLiteral("C"));
    page.findChild<QPushButton*>(QStringLiteral("bAdd"))->click();
    caption->setText(QStringLiteral("Third"));  // the item still selected is C
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Third"));
    ASSERT_TRUE(page.Apply());
    EXPECT_EQ(tab->Logic().TabCount(), 5);
    EXPECT_EQ(tab->Logic().TabCaption(3), u"New");
    EXPECT_EQ(tab->Logic().TabCaption(4), u"Third");
}

// A dialog's strip: "&" marks the access key, drawn as an underline below its character only,
// and Alt with it selects the tab and gives the strip the focus.
TEST(QuilTab, AccessKeysUnderlinedAndReachedByAlt) {
    testing_qt::App();
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleStrategy(QFont::NoAntialias);
    const auto make = [&](bool keys, const std::vector<std::u16string>& captions) {
        auto tab = std::make_unique<QuilTab>(QuilTabLogic::kAtTop);
        tab->setFont(font);
        tab->resize(400, 120);
        tab->ShowAccessKeys(keys);
        tab->SetCaptions(captions);
        return tab;
    };
    auto marked = make(true, {u"&Dead", u"Cl&asses", u"A&&B"});
    auto plain = make(false, {u"Dead", u"Classes", u"A&B"});
    EXPECT_EQ(marked->Logic().TabCaption(2), u"Classes");
    EXPECT_EQ(marked->Logic().TabCaption(3), u"A&B");
    EXPECT_EQ(marked->Logic().TabAccessKey(2), 2);
    EXPECT_EQ(marked->Logic().TabAccessKey(3), -1);
    const QImage withKeys = Grab(*marked), without = Grab(*plain);
    ASSERT_EQ(withKeys.size(), without.size());
    // Where the two pictures differ: one underline per marked caption, under its key character.
    const auto under = [&](int32_t n, bool bold) {
        const TabPaintOp text = CaptionOf(*marked, n);
        QFont f = font;
        f.setBold(bold);
        const QFontMetrics metrics(f);
        const QString shown = QString::fromStdU16String(text.text);
        const int left = text.x1 + metrics.horizontalAdvance(shown.left(text.accessKey));
        return QRect(left, text.y1 + metrics.ascent() + metrics.underlinePos(),
                     metrics.horizontalAdvance(shown.mid(text.accessKey, 1)), 1);
    };
    const QRect d = under(1, true), a = under(2, false);
    int inD = 0, inA = 0, elsewhere = 0;
    for (int y = 0; y < withKeys.height(); ++y)
        for (int x = 0; x < withKeys.width(); ++x) {
            if (withKeys.pixel(x, y) == without.pixel(x, y)) continue;
            if (d.contains(x, y))
                ++inD;
            else if (a.contains(x, y))
                ++inA;
            else
                ++elsewhere;
        }
    EXPECT_EQ(inD, d.width());
    EXPECT_EQ(inA, a.width());
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(withKeys.pixel(d.left(), d.top()), qRgb(0, 0, 0));

    // Alt+A selects "Cl&asses"; Alt+B names no tab ("&&" is no key) and changes nothing.
    QWidget window;
    window.resize(420, 140);
    marked->setParent(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 125);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    std::vector<int32_t> selected;
    marked->Logic().TabSelectedEvent = [&](int32_t n) { selected.push_back(n); };
    QTest::keyClick(other, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(marked->Logic().SelectedTab(), 2);
    EXPECT_TRUE(marked->hasFocus());
    QTest::keyClick(marked.get(), Qt::Key_B, Qt::AltModifier);
    QTest::keyClick(marked.get(), Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(selected, (std::vector<int32_t>{2, 1}));
    marked->setParent(nullptr);
    marked.reset();
}

}  // namespace
}  // namespace codrovan
