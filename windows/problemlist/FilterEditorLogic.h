#pragma once
// The problem filter editor without its widget: which page is shown and its help topic, the text
// size, the rules that tie boxes to each other, the limit boxes shown in red and the checks before
// saving. The pages themselves are rows (passes/problems/FilterPages.h); the widget
// (ui/ProbFilterConfig) lays them out and drives this logic.
#include <cstdint>
#include <string_view>
#include <vector>

namespace codrovan {

// What the editor keeps from one use to the next: the page shown and the text size. The main
// window owns one, so that every editor opened over it starts where the last one was left.
struct FilterEditorMemory {
    int page = 0;
    int points = 8;
};

class FilterEditorLogic {
  public:
    static constexpr int kMinPoints = 4, kMaxPoints = 18, kStartPoints = 8;

    explicit FilterEditorLogic(FilterEditorMemory& memory) : memory_(memory) {}

    int PageCount() const;
    int Page() const { return memory_.page; }
    // False for a page that does not exist; the page shown stays.
    bool ShowPage(int index);
    // The help topic of the page shown (Help opens nothing on this platform).
    int32_t HelpTopic() const;

    // The text size in points, 4 to 18; false when the change goes beyond either end.
    int Points() const { return memory_.points; }
    bool ChangePoints(int delta);

    // The boxes that clearing `box` clears, and those that ticking it ticks (only when the user
    // ticks it, not while a filter is shown).
    static std::vector<std::u16string_view> ClearedWith(std::u16string_view box);
    static std::vector<std::u16string_view> TickedWith(std::u16string_view box);
    // The limit boxes shown in red while their number is not above their floor.
    static std::vector<std::u16string_view> FlooredBoxes();
    static bool BelowFloor(std::u16string_view box, std::u16string_view text);

    // What saving under `name` asks first: nothing, a name, or (a new filter keeps the "<...>"
    // name of the built-in filter it came from) another name.
    enum class NameCheck { Ok, Missing, NewNameNeeded };
    static NameCheck CheckName(std::u16string_view name, bool saveAsNew);

  private:
    FilterEditorMemory& memory_;
};

}  // namespace codrovan
