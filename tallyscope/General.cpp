/*
 * Builds the version and caption texts from the constants below and turns 14-digit stamps into
 * date serials, whole days plus a fraction of a day.
 */
#include "tallyscope/General.h"

#include <algorithm>

#include "vbruntime/DateFunc.h"
#include "vbruntime/TextView.h"

namespace codrovan::General {
namespace {

constexpr int kMajor = 4;
constexpr int kMinor = 2;
constexpr int kRevision = 2;

}  // namespace

std::u16string VersionText(bool withRevision) {
    std::u16string text = u"v" + TextView::Number(kMajor) + u"." + TextView::Number(kMinor);
    // The revision is padded to two digits: 2 gives ".02", 12 would give ".12".
    if (withRevision) text += (kRevision < 10 ? u".0" : u".") + TextView::Number(kRevision);
    return text;
}

std::u16string MainWindowCaption() {
    return std::u16string(kViewerTitle) + u" " + VersionText(false);
}

double ParseTimestamp14(std::u16string_view text) {
    // The length is tested first, so that part reads inside the text and meets digits alone.
    if (text.size() != 14 ||
        !std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    auto part = [text](size_t at, size_t length) {
        int64_t value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - u'0');
        return value;
    };
    int64_t year = part(0, 4), month = part(4, 2);
    // Months beyond December carry into the years; month 0 is December of the year before.
    year += (month - 1 >= 0 ? (month - 1) / 12 : -1);
    // Month 13 gives 12 % 12 + 1 = 1; month 0 gives (-1 + 12) % 12 + 1 = 12.
    month = ((month - 1) % 12 + 12) % 12 + 1;
    const int64_t day = DateFunc::DayNumber(year, month, part(6, 2));
    // Hour 24 gives 86400 seconds, a whole day more.
    const int64_t seconds = part(8, 2) * 3600 + part(10, 2) * 60 + part(12, 2);
    return static_cast<double>(day) + static_cast<double>(seconds) / 86400.0;
}

}  // namespace codrovan::General
