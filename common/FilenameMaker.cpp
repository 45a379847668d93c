#include "common/FilenameMaker.h"

#include <string>

#include "common/Filename.h"

namespace codrovan::FilenameMaker {
namespace {

constexpr size_t kMaxPath = 260;

std::u16string ValidName(std::u16string_view name) {
    std::u16string valid(name);
    for (char16_t& c : valid)
        if (c < 32 || std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos) c = u'_';
    return valid;
}

std::u16string Number(int32_t n, int32_t digits) {
    std::u16string text;
    for (char c : std::to_string(n)) text += char16_t(c);
    while (static_cast<int32_t>(text.size()) < digits) text.insert(text.begin(), u'0');
    return text;
}

}  // namespace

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
        if (room >= kMaxPath) return {};
        std::u16string path = head + base.substr(0, kMaxPath - 1 - room) + suffix + tail;
        if (!Filename::PathExists(path)) return path;
    }
    return {};
}

}  // namespace codrovan::FilenameMaker
