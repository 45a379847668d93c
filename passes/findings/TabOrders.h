#pragma once
// The tab order check of a form or other classic designer: the steps of the Tab key that look
// wrong. A step that jumps back up or before the current control in reading order, a label with an
// access key that does not lead to the control beside or below it, and a container that is not
// followed by one of its own children.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::TabOrders {

// The findings of the file, joined with ", " and closed by "..." after the third; empty when
// nothing is questionable. The single farthest backward step of the order is left out: on a form
// visited from the top left to the bottom right it is the wrap-around from the last control to the
// first, which every form has.
std::u16string CheckTabOrder(int32_t fileNr);
// Sets the list to the item when it is empty, else appends ", " and the item.
void AppendListItem(std::u16string& list, std::u16string_view item);

}  // namespace codrovan::TabOrders
