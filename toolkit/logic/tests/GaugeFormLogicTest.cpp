#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/logic/GaugeFormLogic.h"

namespace codrovan {
namespace {

// A window that records what it is asked; showing it activates it twice (a second activation
// comes, for example, after a message box) and returns when closed.
class FakeWindow : public GaugeFormWindow {
  public:
    GaugeFormLogic* logic = nullptr;
    std::vector<std::string> log;
    int yields = 0;
    bool shown = false;
    bool cancelEnabled = false;
    std::u16string title = u"Please wait...";
    std::function<void()> onYield;

    void ShowModal() override {
        shown = true;
        log.push_back("ShowModal");
        logic->Activated();
        if (shown) logic->Activated();
        shown = false;
    }
    void Close() override {
        shown = false;
        log.push_back("Close");
    }
    bool IsShown() const override { return shown; }
    void SetTitle(const std::u16string& t) override { title = t; }
    std::u16string Title() const override { return title; }
    void EnableCancel(bool enabled) override { cancelEnabled = enabled; }
    void ClearBar() override { log.push_back("Clear"); }
    void FillBar(double fraction) override { log.push_back("Fill " + std::to_string(fraction).substr(0, 4)); }
    void Yield() override {
        ++yields;
        if (onYield) onYield();
    }
};

class AutoFixRecorder : public AutoFixRun {
  public:
    int runs = 0;
    GaugeFormLogic* logic = nullptr;
    void RunAutoFix() override {
        ++runs;
        logic->Quit();
    }
};

TEST(GaugeFormLogic, InitWithMaxZeroWorksWithMaxOne) {
    FakeWindow window;
    GaugeFormLogic form(&window);
    window.logic = &form;
    int starts = 0;
    form.OnStart = [&] {
        ++starts;
        EXPECT_TRUE(form.Working());
        form.Add(1);
        form.Quit();
    };
    form.Init(0, 0, u"Exporting");
    EXPECT_EQ(form.Max(), 1);
    EXPECT_EQ(starts, 1);  // the second activation starts nothing
    EXPECT_EQ(form.Caption(), u"Exporting");
    EXPECT_EQ(form.ForeColor(), GaugeFormLogic::kBarColor);
    EXPECT_TRUE(window.cancelEnabled);
    EXPECT_FALSE(form.StopNow);
    EXPECT_EQ(window.log, (std::vector<std::string>{"Fill 0.00", "ShowModal", "Fill 1.00", "Close"}));
    EXPECT_EQ(window.yields, 2);
}

TEST(GaugeFormLogic, CancelStopsTheLoopAndTheYields) {
    FakeWindow window;
    GaugeFormLogic form(&window);
    window.logic = &form;
    int steps = 0;
    // The user presses Cancel during the third step's yield.
    window.onYield = [&] {
        if (steps == 3) form.KeyDown(3, 2);
    };
    form.OnStart = [&] {
        while (!form.StopNow && steps < 100) {
            ++steps;
            form.Add(1);
        }
        form.Quit();
    };
    form.Init(100, 1);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(form.StopNow);
    EXPECT_FALSE(window.cancelEnabled);
    EXPECT_FALSE(form.CancelEnabled());
    EXPECT_EQ(window.log.back(), "Close");
    // After a cancel the bar still draws but no longer yields.
    const int yields = window.yields;
    window.log.clear();
    form.Add(10);
    EXPECT_EQ(window.log, (std::vector<std::string>{"Fill 0.13"}));
    EXPECT_EQ(window.yields, yields);
    // Other keys do not cancel; Cancel itself does.
    GaugeFormLogic other(&window);
    other.KeyDown(19, 0);
    other.KeyDown(27, 0);
    EXPECT_FALSE(other.StopNow);
    other.Cancel();
    EXPECT_TRUE(other.StopNow);
}

TEST(GaugeFormLogic, AutoFixKindRunsTheAutoFixInsteadOfStart) {
    FakeWindow window;
    GaugeFormLogic form(&window);
    window.logic = &form;
    AutoFixRecorder autoFix;
    autoFix.logic = &form;
    form.SetAutoFix(&autoFix);
    int starts = 0;
    form.OnStart = [&] { ++starts; };
    form.Init(5, GaugeFormLogic::kAutoFixKind);
    EXPECT_EQ(autoFix.runs, 1);
    EXPECT_EQ(starts, 0);
}

TEST(GaugeFormLogic, BarFractionAndTheInterface) {
    FakeWindow window;
    GaugeFormLogic form(&window);
    window.logic = &form;
    form.Max(4);
    form.Value(3);
    EXPECT_DOUBLE_EQ(form.Fraction(), 0.75);
    form.Value(9);  // not clamped, but the bar ends at the right edge
    EXPECT_EQ(form.Value(), 9);
    EXPECT_DOUBLE_EQ(form.Fraction(), 1.0);
    form.Value(-2);
    EXPECT_DOUBLE_EQ(form.Fraction(), 0.0);
    form.Max(0);  // set after Init: no division by zero, an empty bar
    EXPECT_DOUBLE_EQ(form.Fraction(), 0.0);
    form.Max(4);
    window.log.clear();
    form.Value(2);
    form.Value(1);  // smaller: cleared first
    form.Draw(0, true);
    EXPECT_EQ(form.Value(), 0);
    EXPECT_EQ(window.log,
              (std::vector<std::string>{"Fill 0.50", "Clear", "Fill 0.25", "Clear", "Fill 0.00"}));
    form.Caption(u"ignored");
    EXPECT_EQ(form.Caption(), u"Please wait...");
    EXPECT_FALSE(form.Working());
    EXPECT_EQ(form.UpdateInterval(), 0);
}

}  // namespace
}  // namespace codrovan
