// The hyperlink control: placing its caption, clicks with and without an address, the context
// menu and a failing address, with a recording launcher and scripted prompts.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/LinkLabel.h"
#include "toolkit/widgets/LinkLabelLogic.h"

namespace codrovan {
namespace {

TEST(LinkLabelLogicTest, CaptionPlacement) {
    LinkLabelLogic logic;
    const struct {
        // Alignment 0 is left, 1 right and 2 centred. Right takes the whole spare width, 100 - 40
        // = 60, and centred takes half, 30; the odd 101 - 40 = 61 also gives 30. A caption wider
        // than the control gets a negative left when right-aligned (-10) or centred (-5), but
        // stays at 0 when left-aligned.
        int alignment, inner, label, left;
    } cases[] = {{0, 100, 40, 0},  {1, 100, 40, 60}, {2, 100, 40, 30}, {2, 101, 40, 30},
                 {1, 30, 40, -10}, {2, 30, 40, -5},  {0, 30, 40, 0}};
    for (const auto& c : cases) {
        logic.Alignment = c.alignment;
        EXPECT_EQ(logic.LabelLeft(c.inner, c.label), c.left) << c.alignment << " " << c.inner;
    }
    EXPECT_EQ(LinkLabelLogic::LabelTop(30, 16), 7);
    // A caption taller than the control is still centred: (10 - 16) / 2 = -3.
    EXPECT_EQ(LinkLabelLogic::LabelTop(10, 16), -3);
}

TEST(LinkLabelLogicTest, ClicksRaiseClickThenOpenTheAddress) {
    // The logic is never handed this launcher, yet its launches are recorded here, so the launcher
    // has to exist before the first click.
    RecordingLauncher launcher;
    std::vector<std::string> order;
    LinkLabelLogic logic;
    // Each entry stores how many launches had happened when Click was raised. The second "Click:0"
    // therefore shows that Click comes before the launch of its own click.
    logic.OnClick = [&] { order.push_back("Click:" + std::to_string(launcher.Calls().size())); };
    logic.ClickLabel();
    EXPECT_TRUE(launcher.Calls().empty());
    logic.URL = u"https://example.org/help";
    logic.ClickLabel();
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", "https://example.org/help"}));
    // The menu's choice raises Click without launching, so the count stays at 1 and the entry
    // reads "Click:1".
    logic.ChooseOpen();
    EXPECT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"Click:0", "Click:0", "Click:1"}));

    // An address that cannot be opened: Click first, then the failure.
    ScriptedPrompts prompts;
    // The failing launch opens a box during ClickLabel, so its answer is set before the click.
    prompts.Answer(MsgBoxResult::vbOK);
    launcher.FailWith(ENOENT);
    logic.ClickLabel();
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"Cannot execute command or open file:\r\nhttps://example.org/help\r\n\r\n" +
                             FromUtf8(std::strerror(ENOENT)),
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The failing address raised Click too, once.
    EXPECT_EQ(order.size(), 4u);
}

TEST(LinkLabelTest, WidgetPlacesItsCaptionAndClicks) {
    testing_qt::App();
    RecordingLauncher launcher;
    QWidget form;
    form.resize(300, 100);
    LinkLabel link(&form);
    link.setGeometry(10, 10, 200, 30);
    link.SetCaption(QStringLiteral("Tutorial"));
    EXPECT_TRUE(link.Label().font().underline());
    EXPECT_EQ(link.Label().x(), 0);
    link.SetAlignment(1);
    // Right-aligned, the caption's right edge meets the link's width of 200.
    EXPECT_EQ(link.Label().x() + link.Label().width(), 200);
    EXPECT_EQ(link.PopupOpen().text(), QStringLiteral("&Open"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QSignalSpy clicks(&link, &LinkLabel::Click);
    // The click goes to the inner label, which covers the caption, and must come out as the outer
    // control's signal.
    QTest::mouseClick(&link.Label(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(launcher.Calls().empty());
    link.SetURL(QStringLiteral("https://example.org/"));
    QTest::mouseClick(&link.Label(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 2);
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", "https://example.org/"}));
    // As in the logic, the menu entry adds a Click, from 2 to 3, and no launch.
    link.PopupOpen().trigger();
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(launcher.Calls().size(), 1u);
    QTest::mouseMove(&link.Label(), QPoint(3, 3));
    EXPECT_EQ(link.Label().cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace codrovan
