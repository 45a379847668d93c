/*
 * Turns free text into file names in two independent ways. MakeValidFilename works on the text
 * alone, while GetUniqueFilename cleans the base name with ValidName, appends numbers from Number
 * and asks Filename::PathExists about one candidate after another. No file is created here; the
 * caller gets only a path, and an empty one means that none was found.
 */
#include "vbruntime/FilenameMaker.h"

#include <string>

#include "vbruntime/Filename.h"

namespace codrovan::FilenameMaker {
namespace {

constexpr size_t kMaxPath = 260;

std::u16string ValidName(std::u16string_view name) {
    std::u16string valid(name);
    for (char16_t& c : valid)
        if (c < 32 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'_';
    return valid;
}

// Zeros are put in front until the width is reached, and a longer number is not cut: 7 with 3
// digits gives "007", 1234 with 3 digits stays "1234".
std::u16string Number(int32_t n, int32_t digits) {
    std::u16string text;
    for (char c : std::to_string(n)) text += char16_t(c);
    while (static_cast<int32_t>(text.size()) < digits) text.insert(text.begin(), u'0');
    return text;
}

bool IsDeviceName(std::u16string_view name) {
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    auto is = [&](std::u16string_view word) {
        if (name.size() != word.size()) return false;
        for (size_t i = 0; i < word.size(); ++i)
            if (upper(name[i]) != word[i]) return false;
        return true;
    };
    if (is(u"CON") || is(u"PRN") || is(u"AUX") || is(u"NUL") || is(u"CLOCK$")) return true;
    // Only the digits 1 to 9 make a port name, so "COM0" and "COM10" are ordinary names.
    if (name.size() == 4 && name[3] >= u'1' && name[3] <= u'9')
        return is(std::u16string(u"COM") + name[3]) || is(std::u16string(u"LPT") + name[3]);
    return false;
}

}  // namespace

std::u16string MakeValidFilename(std::u16string_view text) {
    std::u16string valid;
    // The extra unit leaves room for the "#" that may be inserted at the end.
    valid.reserve(text.size() + 1);
    for (char16_t c : text) {
        if (c < 32 || c == 127) continue;
        switch (c) {
            case u' ':
                c = u'_';
                break;
            case u'<':
                c = u'{';
                break;
            case u'>':
                c = u'}';
                break;
            case u':':
                c = u'=';
                break;
            case u'"':
                c = u'\'';
                break;
            case u'/':
            case u'\\':
                c = u'-';
                break;
            case u'|':
                c = u'!';
                break;
            case u'*':
            case u'?':
                c = u'+';
                break;
            default:
                break;
        }
        valid += c;
    }
    if (valid == u".") return u"-";
    if (valid == u"..") return u"--";
    // A device name stays one with any extension ("CON.txt"), so the mark goes behind the stem.
    const size_t dot = valid.find(u'.');
    // The stem ends at the first dot, not the last: "com1.tar.gz" has the stem "com1" and becomes
    // "com1#.tar.gz".
    const size_t stem = dot == std::u16string::npos ? valid.size() : dot;
    if (IsDeviceName(std::u16string_view(valid).substr(0, stem))) valid.insert(stem, u"#");
    return valid;
}

std::u16string GetUniqueFilename(std::u16string_view folder, std::u16string_view baseName,
                                 std::u16string_view extension, int32_t digits) {
    std::u16string head(folder);
    if (!head.empty() && head.back() != u'/' && head.back() != u'\\') head += u'/';
    const std::u16string tail = extension.empty() ? std::u16string() : u"." + std::u16string(extension);
    const std::u16string base = ValidName(baseName);
    constexpr int32_t kTries = 10000;
    for (int32_t attempt = 0; attempt < kTries; ++attempt) {
        std::u16string suffix;
        if (digits <= 0) {
            if (attempt > 0) suffix = Number(attempt + 1, 0);
        } else {
            suffix = Number(attempt + 1, digits);
        }
        const size_t room = head.size() + suffix.size() + tail.size();
        // The folder, number and extension are never shortened, so when they alone fill the limit
        // there is no answer.
        if (room >= kMaxPath) return {};
        // Only the base name gives way. With a head of 5, a suffix of 1 and a tail of 4, room is
        // 10 and the base keeps at most 249 units, 259 in all. This is worked out again in each
        // try because the suffix grows.
        std::u16string path = head + base.substr(0, kMaxPath - 1 - room) + suffix + tail;
        if (!Filename::PathExists(path)) return path;
    }
    return {};
}

}  // namespace codrovan::FilenameMaker
