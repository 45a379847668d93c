#include "common/VBCodeManipulator.h"

#include <algorithm>
#include <string_view>

#include "common/UnitSearch.h"

namespace codrovan::VBCodeManipulator {

namespace {

bool IsReplacedSpace(char16_t c, bool replaceNoBreakSpace) {
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000 ||
           (c == 0x00A0 && replaceNoBreakSpace);
}

// The place of the first unit that normalising changes, or the text's size. Most files are
// normalised already (CR LF and no tabs, as the IDE writes them): they are kept as they are, not
// copied.
std::size_t FirstChange(std::u16string_view text, bool replaceSpaces, bool replaceNoBreakSpace) {
    const std::size_t n = text.size();
    // Printable ASCII never changes: only the units outside it are looked at.
    for (std::size_t i = UnitSearch::FindNonPrintableAscii(text, 0); i < n;
         i = UnitSearch::FindNonPrintableAscii(text, i + 1)) {
        const char16_t c = text[i];
        if (c >= 0x80) {
            if (c == u'\u2028' || c == u'\u2029' ||
                (replaceSpaces && IsReplacedSpace(c, replaceNoBreakSpace)))
                return i;
            continue;
        }
        if (c == u'\t' || c == u'\n') return i;
        if (c == u'\r') {
            if (i + 1 >= n || text[i + 1] != u'\n') return i;
            ++i;  // a CR LF stays
        }
    }
    return n;
}

}  // namespace

void NormalizeText(std::u16string& text, bool replaceSpaces, bool replaceNoBreakSpace) {
    const std::size_t n = text.size();
    std::size_t i = FirstChange(text, replaceSpaces, replaceNoBreakSpace);
    if (i == n) return;
    const char16_t* const from = text.data();
    // A CR LF stays as it is: it goes over with the run around it.
    const auto kept = [&](std::size_t j) {
        const char16_t c = from[j];
        if (c >= 0x80)
            return c != u'\u2028' && c != u'\u2029' &&
                   !(replaceSpaces && IsReplacedSpace(c, replaceNoBreakSpace));
        if (c == u'\r') return j + 1 < n && from[j + 1] == u'\n';
        return c != u'\n' && c != u'\t';
    };
    std::u16string out;
    out.reserve(n + n / 16);
    out.append(text, 0, i);
    while (i < n) {
        // The units up to the next one that changes go over as one run.
        std::size_t j = std::min(UnitSearch::FindNonPrintableAscii(text, i), n);
        while (j < n && kept(j)) {
            if (from[j] == u'\r') ++j;
            j = std::min(UnitSearch::FindNonPrintableAscii(text, j + 1), n);
        }
        out.append(from + i, j - i);
        if (j == n) break;
        i = j + 1;
        switch (from[j]) {
            case u'\r':
                out.append(u"\r\n", 2);
                if (i < n && from[i] == u'\n') ++i;
                break;
            case u'\n':
            case u'\u2028':
            case u'\u2029':
                out.append(u"\r\n", 2);
                break;
            case u'\t': {
                // Indentation is a run of tabs: four blanks for each, in one append.
                std::size_t tabs = 1;
                while (i < n && from[i] == u'\t') ++i, ++tabs;
                out.append(4 * tabs, u' ');
                break;
            }
            default:
                out.push_back(u' ');  // a replaced blank
                break;
        }
    }
    text = std::move(out);
}

}  // namespace codrovan::VBCodeManipulator
