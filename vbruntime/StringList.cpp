#include "vbruntime/StringList.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using TextView::IsDigit;

// Runs of digits compare by value (leading zeros ignored), everything else without regard to case.
int CompareLogical(std::u16string_view a, std::u16string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            size_t si = i, sj = j;
            while (si < a.size() && a[si] == u'0') ++si;
            while (sj < b.size() && b[sj] == u'0') ++sj;
            size_t ei = si, ej = sj;
            while (ei < a.size() && IsDigit(a[ei])) ++ei;
            while (ej < b.size() && IsDigit(b[ej])) ++ej;
            if (ei - si != ej - sj) return ei - si < ej - sj ? -1 : 1;
            int r = a.substr(si, ei - si).compare(b.substr(sj, ej - sj));
            if (r != 0) return r < 0 ? -1 : 1;
            i = ei, j = ej;
            continue;
        }
        char16_t x = CaseFold::Fold(a[i]), y = CaseFold::Fold(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Without regard to case: unit by unit, in capitals, so "_" and the other characters between "Z"
// and "a" sort after the letters. One fixed order, independent of any locale: saved metrics
// databases keep their items in it and the viewer's rows follow it.
int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = CaseFold::Fold(a[i]), y = CaseFold::Fold(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

std::u16string StringListCaseKey(std::u16string_view text) {
    std::u16string key(text);
    for (char16_t& c : key) c = CaseFold::Fold(c);
    return key;
}

int StringListCompare(std::u16string_view a, std::u16string_view b, int mode) {
    switch (mode) {
        case 0:
            return CaseFold::CompareBinary(a, b);
        case 1:
            return CompareNoCase(a, b);
        case 3: {
            int r = CompareLogical(a, b);
            if (r != 0) return r;
            [[fallthrough]];
        }
        default: {
            int r = CompareNoCase(a, b);
            return r != 0 ? r : CaseFold::CompareBinary(a, b);
        }
    }
}

}  // namespace codrovan
