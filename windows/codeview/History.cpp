/*
 * Keeps visited views in a vector with a 1-based current position and fills a menu from it. Add
 * writes behind the current position, while Move only shifts that position and reports the entry
 * through OnMove. moving_ links the two, so that showing an old view is not recorded as a new one.
 */
#include "windows/codeview/History.h"

#include <string>

#include "tables/CodeAtLine.h"

namespace codrovan {
namespace {

constexpr int32_t kListed = 20;
// The list starts this many entries before the current one.
constexpr int32_t kListedBefore = 9;

std::u16string Number(int32_t n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void History::Add(int32_t Number, int32_t ViewType, int32_t LineNr) {
    // Without this, going back would overwrite the entries that Forwards needs.
    if (moving_) {
        moving_ = false;
        return;
    }
    ++current_;
    // This drops the forward entries: at position 3 of 5, Add makes 4 both current and last, and
    // the old fifth stays in the vector, out of reach.
    last_ = current_;
    if (entries_.size() < static_cast<size_t>(current_)) entries_.resize(static_cast<size_t>(current_));
    entries_[static_cast<size_t>(current_ - 1)] = {Number, ViewType, LineNr};
}

void History::Clear() {
    current_ = 0;
    last_ = 0;
    moving_ = false;
}

void History::Move(int32_t NewPosition) {
    // Backwards from 1 and Forwards from the last position end here.
    if (NewPosition <= 0 || NewPosition > last_) return;
    current_ = NewPosition;
    moving_ = true;
    // A copy, because the handler may call Add, which can reallocate the vector.
    const HistoryEntry entry = entries_[static_cast<size_t>(current_ - 1)];
    if (OnMove) OnMove(entry.Number, entry.ViewType, entry.LineNr);
    // Needed when the handler added nothing; otherwise the next new view would be swallowed.
    moving_ = false;
}

void History::UpdateHistory(int32_t y) {
    if (current_ > 0) entries_[static_cast<size_t>(current_ - 1)].LineNr = y;
}

void History::List(MenuItemArray& mHistory) const {
    for (int32_t n = 1; n <= kListed; ++n) {
        if (n > mHistory.UBound()) mHistory.Load(n);
        mHistory.SetChecked(n, false);
    }
    int32_t filled = 0;
    // With current 15 the list starts at position 6; with current 3 it would start at -6, and
    // positions below 1 are skipped without using up an item.
    for (int32_t i = current_ - kListedBefore; filled < kListed && i <= last_; ++i) {
        if (i <= 0) continue;
        const HistoryEntry& entry = entries_[static_cast<size_t>(i - 1)];
        if (entry.Number < 1) break;
        const int32_t n = ++filled;
        // The digits 1 to 9 are the items' access keys; later numbers have none.
        std::u16string caption = (n <= 9 ? u"&" : u"") + Number(n) + u" ";
        caption += MenuCaptionText(DazavazMainModule::GetLocationText(entry.Number, entry.ViewType));
        mHistory.SetCaption(n, caption);
        mHistory.SetVisible(n, true);
        mHistory.SetEnabled(n, true);
        // The tag holds the history position, not the item number: with current 15, item 1 carries
        // "6".
        mHistory.SetTag(n, Number(i));
        mHistory.SetChecked(n, i == current_);
    }
    if (filled > 0) {
        for (int32_t n = filled + 1; n <= kListed; ++n) mHistory.SetVisible(n, false);
        return;
    }
    mHistory.SetCaption(1, u"(No history)");
    mHistory.SetEnabled(1, false);
    mHistory.SetVisible(1, true);
    mHistory.SetTag(1, u"");
    for (int32_t n = 2; n <= kListed; ++n) mHistory.SetVisible(n, false);
}

}  // namespace codrovan
