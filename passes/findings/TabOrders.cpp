/*
 * Walks the controls of a form in tab order and compares each with the one that comes next, by
 * position, neighbours and containment. A control yields at most one finding, since each later
 * test is skipped once an earlier one has failed. Backward steps pass through a one-place buffer
 * that holds the longest back from the list.
 */
#include "passes/findings/TabOrders.h"

#include <cmath>
#include <optional>
#include <vector>

#include "tables/CtrlMod.h"
#include "tables/Tables.h"

namespace codrovan::TabOrders {

namespace {

constexpr int32_t kMaxFindings = 3;

// A step from c to n goes back against the reading order of the form.
bool IsBackwardStep(const CtrlRecord& c, const CtrlRecord& n, bool rightToLeft) {
    if (rightToLeft)
        return (n.AbsRight > c.AbsRight && n.AbsTop <= c.AbsTop) ||
               (n.AbsRight == c.AbsRight && n.AbsTop < c.AbsTop);
    // A step to the left counts only when it does not also go down: from left 100, top 50 to left
    // 20, top 50 is backward, but to left 20, top 80 is not.
    return (n.AbsLeft < c.AbsLeft && n.AbsTop <= c.AbsTop) || (n.AbsLeft == c.AbsLeft && n.AbsTop < c.AbsTop);
}

}  // namespace

void AppendListItem(std::u16string& list, std::u16string_view item) {
    if (!list.empty()) list += u", ";
    list += item;
}

std::u16string CheckTabOrder(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return {};
    const bool rightToLeft = Files()[fileNr].RightToLeft;
    const std::vector<int32_t> order = CtrlMod::GetTabOrder(fileNr);
    if (order.empty()) return {};

    std::u16string list;
    int16_t findings = 0;
    float farthest = 0;
    std::optional<std::u16string> pending;  // the farthest backward step so far, not yet listed
    for (size_t p = 0; p < order.size(); ++p) {
        const int32_t cNr = order[p];
        const CtrlRecord& c = Ctrls()[cNr];
        const std::u16string cls = CtrlMod::GetShortClass(cNr);
        bool positionTest = true, neighbourTest = false, containerTest = false;
        if (cls == u"label" || cls == u"shape") {
            // Only a label that gives its access key to the control after it takes part.
            positionTest = neighbourTest = !c.NoMnemonic && !CtrlMod::GetHotkey(c.Caption).empty();
        } else if (cls == u"frame") {
            containerTest = !CtrlMod::GetHotkey(c.Caption).empty() && CtrlMod::HasChildren(cNr);
        } else {
            containerTest = CtrlMod::HasFocusableChild(cNr);
        }

        bool fine = true;
        // 0 stands for no next control and switches off all the tests below, which is also how a
        // label without an access key is passed over.
        int32_t nNr = 0;
        if (positionTest) {
            const int32_t next = CtrlMod::NextInTabOrder(order, static_cast<int32_t>(p));
            if (next >= 0) nNr = order[static_cast<size_t>(next)];
        }
        if (nNr != 0 && IsBackwardStep(c, Ctrls()[nNr], rightToLeft)) {
            const CtrlRecord& n = Ctrls()[nNr];
            fine = false;
            const std::u16string step = CtrlMod::GetDisplayName(cNr) + u"->" + CtrlMod::GetDisplayName(nNr);
            const float dx = c.AbsRight - n.AbsLeft, dy = c.AbsBottom - n.AbsTop;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // Only a longer step releases the one held so far. With distances 50, 200 and 120, the
            // 50 is held, then listed when 200 takes its place, and 120 is listed at once; 200 is
            // still held at the end and is dropped, so findings is 2.
            if (distance > farthest) {
                if (pending) {
                    AppendListItem(list, *pending);
                    ++findings;
                }
                farthest = distance;
                pending = step;
            } else {
                AppendListItem(list, step);
                ++findings;
            }
        }
        if (neighbourTest && fine && nNr != 0) {
            const int32_t beside = rightToLeft ? CtrlMod::FindLeftNeighbour(order, cNr)
                                               : CtrlMod::FindRightNeighbour(order, cNr);
            if (nNr != beside && nNr != CtrlMod::FindLowerNeighbour(order, cNr)) {
                ++findings;
                fine = false;
                AppendListItem(list, CtrlMod::GetDisplayName(cNr) + u"->" + CtrlMod::GetDisplayName(nNr));
            }
        }
        if (containerTest && fine && nNr != 0 && !CtrlMod::IsInside(nNr, cNr)) {
            AppendListItem(list, CtrlMod::GetDisplayName(cNr) + u" doesn't precede children");
            ++findings;
            fine = false;
        }
        // Each control adds at most one to findings, so the loop ends right at the third, and the
        // dots follow even if no further finding would have come.
        if (!fine && findings >= kMaxFindings) {
            AppendListItem(list, u"...");
            break;
        }
    }
    return list;
}

}  // namespace codrovan::TabOrders
