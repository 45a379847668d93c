/*
 * Checks how CoordSave writes a window's rectangle and state to the settings store and brings them
 * back, with FakeWindow standing in for a real window so that monitors, buttons and border can
 * vary. The fixture's helpers write keys under the name the window reports, RestoreWindowPlacement
 * reads them and changes the window, and the test then looks at its fields. The store is shared
 * between tests and between table rows, so the restore tables call SetUp again before each row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/SettingsStore.h"
#include "toolkit/dialogs/CoordSave.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using CoordSave::Rect;

// A window on two monitors side by side: 0..1919 (work area without a 40-pixel panel at the
// bottom) and 1920..3199 x 0..1023.
class FakeWindow final : public CoordSave::PlacementWindow {
  public:
    std::u16string Name() const override { return u"Refs"; }
    int WindowState() const override { return state; }
    void SetWindowState(int value) override { state = value; }
    std::optional<Rect> NormalRect() const override { return rect; }
    void SetNormalRect(const Rect& value) override { rect = value; }
    bool Sizable() const override { return sizable; }
    bool MaxButton() const override { return maxButton; }
    bool MinButton() const override { return minButton; }
    Rect NearestWorkArea(const Rect& r) const override {
        // The monitor holding the rectangle's centre, else the one its centre is nearer to.
        const int centre = (r.Left + r.Right) / 2;
        return centre < 1920 ? monitors[0] : monitors[1];
    }

    // Both edges belong to the area: 0 to 1919 is 1920 pixels wide. A rectangle that is pushed
    // back therefore ends exactly on 1919 or 1039, not one beyond.
    std::vector<Rect> monitors{{0, 0, 1919, 1039}, {1920, 0, 3199, 1023}};
    int state = 0;
    std::optional<Rect> rect = Rect{100, 100, 499, 399};
    bool sizable = true, maxButton = true, minButton = true;
};

class CoordSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With an empty application name the placements go to the program's own store, which is
        // also the one the helpers below write to.
        CoordSave::SetPlacementAppName(u"");
        PROFILE32::DeleteSetting(SettingsStore::Instance(), CoordSave::kSection);
    }
    void Store(std::u16string_view key, int value) {
        EXPECT_TRUE(PROFILE32::WriteSetting(SettingsStore::Instance(), CoordSave::kSection, key, value));
    }
    void StoreRect(const Rect& r) {
        Store(u"Refs.Left", r.Left);
        Store(u"Refs.Top", r.Top);
        Store(u"Refs.Right", r.Right);
        Store(u"Refs.Bottom", r.Bottom);
    }
};

// A rectangle that fits in size is shifted whole. For the one at 3400 to 3799, the centre 3599
// picks the second monitor; its right edge is 600 past 3199, so both sides move left by 600, to
// 2800 and 3199.
TEST_F(CoordSaveTest, KeepsTheRectangleOnTheNearestWorkArea) {
    struct Case {
        const char* what;
        Rect stored;
        // When true, the stored rectangle gives just its extent: 1299 - 1000 = 299 and 799 - 600 =
        // 199 are added to the window's own left and top of 100, giving 399 and 299.
        bool sizeOnly;
        Rect expected;
    } cases[] = {
        {"fits", {200, 150, 799, 649}, false, {200, 150, 799, 649}},
        {"larger than the area: its left and top, cut at right and bottom",
         {-50, -20, 2100, 1500},
         false,
         {0, 0, 1919, 1039}},
        {"on a detached monitor to the right: moved onto the nearest, not resized",
         {3400, 300, 3799, 599},
         false,
         {2800, 300, 3199, 599}},
        {"below the panel: moved up", {100, 900, 499, 1199}, false, {100, 740, 499, 1039}},
        {"size only keeps the opening left and top", {1000, 600, 1299, 799}, true, {100, 100, 399, 299}},
    };
    for (const Case& c : cases) {
        // Empties the section, so that no key of the row before can reach this one.
        SetUp();
        FakeWindow window;
        StoreRect(c.stored);
        CoordSave::RestoreWindowPlacement(window, false, -1, -1, c.sizeOnly);
        EXPECT_EQ(window.rect, c.expected) << c.what;
    }
    // Never saved: the present rectangle, kept on the screen.
    SetUp();
    FakeWindow window;
    // The centre is 1849, so the first monitor is the nearest; the right edge is 80 past 1919, and
    // the window moves left by 80 to 1620.
    window.rect = Rect{1700, 10, 1999, 209};
    CoordSave::RestoreWindowPlacement(window, false, -1);
    EXPECT_EQ(window.rect, (Rect{1620, 10, 1919, 209}));
}

// The stored state is tested for its range first, then against the buttons the window has: a state
// that its missing button could not produce is not applied. Where the stored value is absent or
// out of range, defaultState takes its place.
TEST_F(CoordSaveTest, StateRules) {
    struct Case {
        int stored;  // -1: none stored
        bool asNormal, maxButton, minButton;
        int defaultState, before, expected;
    } cases[] = {
        {3, false, true, true, 2, 0, 2},  // outside 0-2: the caller's default
        {7, true, true, true, 0, 1, 0},   {2, false, false, true, 0, 0, 0},  // no maximise button: unchanged
        {2, false, true, true, 0, 0, 2},  {1, true, true, true, 2, 0, 0},    // minimised comes back normal
        {1, false, true, false, 0, 0, 0},                                    // no minimise button: unchanged
        {1, false, true, true, 0, 0, 1},  {0, false, true, true, 2, 2, 0},
        {-1, true, true, true, 2, 0, 2},  // never saved: the default
    };
    for (const Case& c : cases) {
        SetUp();
        // A row with -1 writes nothing, which leaves the key absent rather than holding a negative
        // number.
        if (c.stored >= 0) Store(u"Refs.WindowState", c.stored);
        FakeWindow window;
        window.state = c.before;
        window.maxButton = c.maxButton;
        window.minButton = c.minButton;
        CoordSave::RestoreWindowPlacement(window, c.asNormal, c.defaultState);
        EXPECT_EQ(window.state, c.expected) << "stored " << c.stored;
    }
    // A negative default leaves the state alone.
    SetUp();
    // The stored 2 is within range, yet the window stays at 0.
    Store(u"Refs.WindowState", 2);
    FakeWindow window;
    CoordSave::RestoreWindowPlacement(window, true, -1);
    EXPECT_EQ(window.state, 0);
}

TEST_F(CoordSaveTest, SaveWritesKeysByBorderAndInstance) {
    SettingsStore& store = SettingsStore::Instance();
    FakeWindow window;
    window.state = 2;
    // The instance number becomes part of each key, as in "Refs(3).Left", so several windows of
    // one name keep separate placements. Without it the keys start with plain "Refs.".
    CoordSave::SaveWindowPlacement(window, 3);
    EXPECT_EQ(store.ReadSection(CoordSave::kSection),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"Refs(3).WindowState", u"2"},
                                                                      {u"Refs(3).Left", u"100"},
                                                                      {u"Refs(3).Top", u"100"},
                                                                      {u"Refs(3).Right", u"499"},
                                                                      {u"Refs(3).Bottom", u"399"}}));
    // The counts below take in every key of the section, including those of instance 3, so it has
    // to be empty before each save.
    SetUp();
    window.sizable = false;
    CoordSave::SaveWindowPlacement(window);
    EXPECT_EQ(store.ReadSection(CoordSave::kSection).size(), 3u);
    // The size of a window with a fixed border is not stored, so Right is absent.
    EXPECT_FALSE(store.Read(CoordSave::kSection, u"Refs.Right"));
    // A window system that cannot tell the placement: the state only.
    SetUp();
    window.rect.reset();
    CoordSave::SaveWindowPlacement(window);
    EXPECT_EQ(store.ReadSection(CoordSave::kSection).size(), 1u);
}

// Text without leading digits counts as a stored 0 and does not bring the fallback. The fallback
// of 77 is used for 99999999999, which exceeds the 32-bit maximum of 2147483647, and the 5 below
// for a key that is absent.
TEST_F(CoordSaveTest, ReadsLeadingNumbersAndFallsBack) {
    const struct {
        const char16_t* text;
        int expected;
    } cases[] = {{u"120", 120}, {u"-8", -8}, {u"12abc", 12}, {u"abc", 0}, {u"2.5", 2}, {u"99999999999", 77}};
    for (const auto& c : cases) {
        EXPECT_TRUE(PROFILE32::WriteText(SettingsStore::Instance(), CoordSave::kSection, u"K", c.text));
        EXPECT_EQ(CoordSave::ReadPlacementValue(u"K", 77), c.expected);
    }
    EXPECT_EQ(CoordSave::ReadPlacementValue(u"Missing", 5), 5);
}

TEST_F(CoordSaveTest, TheViewerKeepsItsOwnPlacementsAndTheResetLeavesThem) {
    Store(u"Dazavaz.HSplit", 300);
    Store(u"Refs.ListView.Width", 1200);
    FakeWindow window;
    // From here on, saves go to the store of "tallyscope" and no longer to the program's own, as
    // the two reads after the save show.
    CoordSave::SetPlacementAppName(u"Metrovan");
    CoordSave::SaveWindowPlacement(window);
    SettingsStore& viewer = SettingsStore::ForApplication("tallyscope");
    EXPECT_EQ(viewer.Read(CoordSave::kSection, u"Refs.Left"), u"100");
    EXPECT_FALSE(SettingsStore::Instance().Read(CoordSave::kSection, u"Refs.Left"));

    // The name is still set at this point: the reset clears the program's own store even so, and
    // leaves the other one as it was.
    CoordSave::ResetWindowPlacements();
    EXPECT_FALSE(SettingsStore::Instance().Read(CoordSave::kSection, u"Dazavaz.HSplit"));
    EXPECT_FALSE(SettingsStore::Instance().Read(CoordSave::kSection, u"Refs.ListView.Width"));
    EXPECT_EQ(viewer.Read(CoordSave::kSection, u"Refs.Left"), u"100");
    // The name is shared state, and tests outside this fixture have no SetUp here that would clear
    // it.
    CoordSave::SetPlacementAppName(u"");
}

}  // namespace
}  // namespace codrovan
