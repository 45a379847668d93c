#pragma once
// The back-and-forward list of the views the main window has shown. The window adds a view each
// time the shown view changes, keeps the code view's top line in the current entry, moves back and
// forward, fills its History menu from here and shows what OnMove reports. The history holds
// numbers only and knows no window.
#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/logic/MenuItemArray.h"

namespace codrovan {

struct HistoryEntry {
    int32_t Number = 0;    // the file, module or procedure shown
    int32_t ViewType = 0;  // 1 file, 2 module, 3 procedure
    int32_t LineNr = 0;    // 0-based row of the view's first visible line
};

class History {
  public:
    // Adds a view after the current one; the entries after it are dropped. The add that the
    // owner's OnMove handler causes is swallowed (a second one in the same handler is kept).
    void Add(int32_t Number, int32_t ViewType, int32_t LineNr);
    bool HistoryEnabled() const { return last_ > 0; }
    // Fills the History submenu "mHistory" (element 1 exists in the layout): up to 20 entries from
    // nine before the current one, the current one checked; "(No history)" disabled when empty.
    void List(MenuItemArray& mHistory) const;
    bool BackEnabled() const { return current_ > 1; }
    bool ForwardEnabled() const { return current_ < last_; }
    void Clear();
    void Backwards() { Move(current_ - 1); }
    void Forwards() { Move(current_ + 1); }
    // Makes the entry at the position current and raises OnMove; nothing outside 1 to the last.
    void Move(int32_t NewPosition);
    // The current entry's top line; nothing when the history is empty.
    void UpdateHistory(int32_t y);

    // Current and last position (0 when none).
    int32_t Current() const { return current_; }
    int32_t Last() const { return last_; }
    // Entry at a position 1 to Last().
    const HistoryEntry& Entry(int32_t position) const { return entries_[static_cast<size_t>(position - 1)]; }

    // Raised by Move with the entry moved to.
    std::function<void(int32_t Number, int32_t ViewType, int32_t LineNr)> OnMove;

  private:
    // Positions are 32-bit: a long session never runs out of them.
    std::vector<HistoryEntry> entries_;  // position n at n - 1; never shrinks
    int32_t current_ = 0;
    int32_t last_ = 0;
    bool moving_ = false;
};

}  // namespace codrovan
