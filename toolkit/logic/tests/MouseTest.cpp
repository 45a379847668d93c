/*
 * Feeds raw input numbers to Mouse and Keyboard and checks what comes out. Mouse answers through a
 * MouseEvents receiver, which here turns a call into a line of text, so one comparison covers both
 * the arguments and the order of the events. Wheel deltas add up inside a Mouse until they reach a
 * step of 120, which is why a table case gets a Mouse of its own. The Keyboard functions are
 * judged by their return value and by the shift state they write back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/logic/Keyboard.h"
#include "toolkit/logic/Mouse.h"

namespace codrovan {
namespace {

// Writes each event as a line, in the order raised.
class RecordingEvents : public MouseEvents {
  public:
    std::vector<std::string> Log;
    void Wheeled(int32_t s, int32_t b, int32_t k) override { Add("Wheeled", s, b, k); }
    void Zoom(int32_t s) override { Log.push_back("Zoom(" + std::to_string(s) + ")"); }
    void BackwardForwardMove(int32_t s) override {
        Log.push_back("BackwardForwardMove(" + std::to_string(s) + ")");
    }
    void BackwardForwardClick(int32_t s) override {
        Log.push_back("BackwardForwardClick(" + std::to_string(s) + ")");
    }
    void Scroll(int32_t x, int32_t y, bool page) override {
        Log.push_back("Scroll(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                      (page ? "True" : "False") + ")");
    }

  private:
    void Add(const char* name, int32_t a, int32_t b, int32_t c) {
        Log.push_back(std::string(name) + "(" + std::to_string(a) + ", " + std::to_string(b) + ", " +
                      std::to_string(c) + ")");
    }
};

TEST(Mouse, WheelStepsBecomeEvents) {
    struct Case {
        std::vector<int32_t> deltas;
        int32_t buttons, shift, lines;
        std::vector<std::string> expected;
    };
    // Scroll takes steps times lines with the sign turned: 240 at 3 lines is 2 steps, so -6. Shift
    // bit 1 makes the scroll sideways and raises BackwardForwardMove before it, also when bit 2 is
    // set too (shift 3). Shift 2 alone zooms and scrolls nothing. A line count of -1 scrolls by
    // one page, and 0 leaves just Wheeled.
    const Case cases[] = {
        {{120}, 0, 0, 3, {"Wheeled(1, 0, 0)", "Scroll(0, -3, False)"}},
        {{-120}, 0, 0, 3, {"Wheeled(-1, 0, 0)", "Scroll(0, 3, False)"}},
        {{240}, 0, 0, 3, {"Wheeled(2, 0, 0)", "Scroll(0, -6, False)"}},
        {{120}, 0, 1, 3, {"Wheeled(1, 0, 1)", "BackwardForwardMove(-1)", "Scroll(-3, 0, False)"}},
        {{120}, 0, 3, 3, {"Wheeled(1, 0, 3)", "BackwardForwardMove(-1)", "Scroll(-3, 0, False)"}},
        {{120}, 0, 1, -1, {"Wheeled(1, 0, 1)", "BackwardForwardMove(-1)", "Scroll(-1, 0, True)"}},
        {{-120}, 0, 2, 3, {"Wheeled(-1, 0, 2)", "Zoom(1)"}},
        {{120}, 0, 0, -1, {"Wheeled(1, 0, 0)", "Scroll(0, -1, True)"}},
        {{120}, 0, 0, 0, {"Wheeled(1, 0, 0)"}},
        {{120}, 5, 0, 1, {"Wheeled(1, 5, 0)", "Scroll(0, -1, False)"}},
        {{60, 60}, 0, 0, 3, {"Wheeled(1, 0, 0)", "Scroll(0, -3, False)"}},
        {{40, 40, 40}, 0, 0, 3, {"Wheeled(1, 0, 0)", "Scroll(0, -3, False)"}},
        {{60, -60}, 0, 0, 3, {}},
        {{180, 60},
         0,
         0,
         3,
         {"Wheeled(1, 0, 0)", "Scroll(0, -3, False)", "Wheeled(1, 0, 0)", "Scroll(0, -3, False)"}},
        {{-119}, 0, 0, 3, {}},
    };
    for (const Case& c : cases) {
        RecordingEvents events;
        Mouse mouse(&events, [&] { return c.lines; });
        // One Mouse takes the whole list of a case, so remainders carry over: 180 makes a step and
        // leaves 60, and the next 60 completes a second step. 60 followed by -60 makes none.
        for (int32_t delta : c.deltas) mouse.Wheel(delta, c.buttons, c.shift);
        EXPECT_EQ(events.Log, c.expected) << ::testing::PrintToString(c.deltas) << " shift " << c.shift;
    }
}

TEST(Mouse, CarryKeepsWhatMadeNoStep) {
    RecordingEvents events;
    Mouse mouse(&events);
    EXPECT_EQ(mouse.Carry(), 0);
    // 150 is one step of 120 with 30 left over.
    mouse.Wheel(150, 0, 0);
    EXPECT_EQ(mouse.Carry(), 30);
    // With the 30 dropped, -250 is two steps and -10. Had it been kept, -220 would make one step.
    mouse.Wheel(-250, 0, 0);  // the other way: the remainder is dropped
    EXPECT_EQ(mouse.Carry(), -10);
    // The same direction adds up, -10 - 50 = -60, which is still short of a step, so the log below
    // gains nothing from it.
    mouse.Wheel(-50, 0, 0);
    EXPECT_EQ(mouse.Carry(), -60);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"Wheeled(1, 0, 0)", "Scroll(0, -3, False)",
                                                    "Wheeled(-2, 0, 0)", "Scroll(0, 6, False)"}));
    // Huge deltas and line counts stop at the 32-bit limit instead of overflowing.
    Mouse big(&events, [] { return 32767; });
    // INT32_MIN / 120 is -17895697 steps, and times 32767 lines that is far outside 32 bits. The
    // log is shared with the first mouse, hence the look at its last entry.
    big.Wheel(INT32_MIN, 0, 0);
    EXPECT_EQ(events.Log.back(), "Scroll(0, 2147483647, False)");
}

TEST(Mouse, BackAndForwardButtons) {
    RecordingEvents events;
    Mouse mouse(&events);
    EXPECT_TRUE(mouse.AppCommand(Mouse::kBrowserBackward));
    EXPECT_TRUE(mouse.AppCommand(Mouse::kBrowserForward));
    // False means the command was not taken; the log below shows that 3 and 0 raised nothing.
    EXPECT_FALSE(mouse.AppCommand(3));
    EXPECT_FALSE(mouse.AppCommand(0));
    EXPECT_EQ(events.Log, (std::vector<std::string>{"BackwardForwardClick(-1)", "BackwardForwardMove(-1)",
                                                    "BackwardForwardClick(1)", "BackwardForwardMove(1)"}));
    Mouse silent;  // no receiver: nothing to raise, nothing breaks
    silent.Wheel(120, 0, 0);
    // The answer depends on the command, not on whether anyone receives the events.
    EXPECT_TRUE(silent.AppCommand(1));
}

TEST(Keyboard, ContextMenuKey) {
    const struct {
        int16_t key, shift;
        bool expected;
    } cases[] = {{93, 0, true},   {93, 4, true},   {121, 1, true},  {121, 3, true},
                 {121, 0, false}, {121, 2, false}, {120, 1, false}, {0, 1, false}};
    // Key 93 counts with or without a shift state, but 121 needs bit 1 of it: 1 and 3 pass, 0 and
    // 2 do not.
    for (const auto& c : cases)
        EXPECT_EQ(Keyboard::IsContextMenuKey(c.key, c.shift), c.expected) << c.key << " " << c.shift;
}

TEST(Keyboard, VirtualKeyOfCharacterOnTheUsLayout) {
    const struct {
        char character;
        uint8_t key, shift;
    } cases[] = {{'+', 187, 1}, {'-', 189, 0}, {'a', 65, 0},    {'Z', 90, 1},   {'7', 55, 0}, {'!', 49, 1},
                 {' ', 32, 0},  {'\r', 13, 0}, {'\x01', 65, 2}, {'\x7f', 0, 0}, {'\0', 0, 0}};
    for (const auto& c : cases) {
        // No case expects 99, so the check after the call proves that shift is written even when
        // no key is found.
        uint8_t shift = 99;
        EXPECT_EQ(Keyboard::GetVirtualKey(static_cast<uint8_t>(c.character), shift), c.key)
            << int(c.character);
        EXPECT_EQ(shift, c.shift) << int(c.character);
    }
    uint8_t shift = 99;
    // A character beyond ASCII has no key on this layout and clears the shift state as well.
    EXPECT_EQ(Keyboard::GetVirtualKey(0xE9, shift), 0);
    EXPECT_EQ(shift, 0);
}

}  // namespace
}  // namespace codrovan
