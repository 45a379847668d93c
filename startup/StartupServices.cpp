/*
 * Flattens a tab message to plain text: CR LF between lines, a tab before a second column.
 */
#include "startup/StartupServices.h"

namespace codrovan {

std::u16string TabMessage::PlainText() const {
    std::u16string text;
    for (const Line& line : lines) {
        if (!text.empty()) text += u"\r\n";
        text += line.first;
        if (line.twoColumns) text += u'\t' + line.second;
    }
    return text;
}

}  // namespace codrovan
