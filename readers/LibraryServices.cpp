#include "readers/LibraryServices.h"

#include <cstdio>

#include "common/Filename.h"
#include "common/TextView.h"
#include "platform/Utf.h"

namespace codrovan {

namespace {

std::u16string Hex(long value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(value));
    return FromUtf8(buffer);
}

// "1.a" as major 1, minor 10; false for anything else.
bool ParseVersionKey(std::u16string_view key, int& major, int& minor) {
    size_t dot = key.find(u'.');
    if (dot == std::u16string_view::npos || dot == 0 || dot + 1 >= key.size() || key.size() > 9) return false;
    auto parse = [](std::u16string_view part, int& out) {
        out = 0;
        for (char16_t c : part) {
            int d = TextView::HexDigitValue(c);
            if (d < 0) return false;
            out = out * 16 + d;
        }
        return true;
    };
    return parse(key.substr(0, dot), major) && parse(key.substr(dot + 1), minor);
}

}  // namespace

std::u16string DefaultLibraryServices::FindTypeLibFile(const std::u16string& libid, int major, int minor,
                                                       long lcid, bool anyNewer, bool win64) {
    const std::u16string base = u"TypeLib\\" + libid + u"\\";
    const std::u16string tail = u"\\" + Hex(lcid) + (win64 ? u"\\win64" : u"\\win32");
    auto fileOf = [&](const std::u16string& version) -> std::u16string {
        auto value = root_.GetValue(base + version + tail, u"");
        return value && !value->empty() && Filename::FileExists(*value) ? *value : std::u16string();
    };
    std::u16string file = fileOf(Hex(major) + u"." + Hex(minor));
    if (!file.empty()) return file;
    // The nearest newer version: with the same major version first, else any when allowed.
    for (bool sameMajor : {true, false}) {
        if (!sameMajor && !anyNewer) break;
        std::u16string best;
        int bestMajor = 0, bestMinor = 0;
        for (const std::u16string& key : root_.EnumSubKeys(u"TypeLib\\" + libid)) {
            int keyMajor = 0, keyMinor = 0;
            if (!ParseVersionKey(key, keyMajor, keyMinor)) continue;
            if (sameMajor ? (keyMajor != major || keyMinor <= minor) : (keyMajor <= major)) continue;
            if (!best.empty() && (keyMajor > bestMajor || (keyMajor == bestMajor && keyMinor > bestMinor)))
                continue;
            std::u16string candidate = fileOf(key);
            if (candidate.empty()) continue;
            best = candidate;
            bestMajor = keyMajor;
            bestMinor = keyMinor;
        }
        if (!best.empty()) return best;
    }
    return {};
}

std::u16string DefaultLibraryServices::GetTypeLibDescription(const std::u16string& libid,
                                                             const std::u16string& version) {
    return root_.GetValue(u"TypeLib\\" + libid + u"\\" + version, u"").value_or(std::u16string());
}

std::u16string DefaultLibraryServices::LocateAssembly(VBVersionCode, const std::u16string&,
                                                      const std::u16string&, const std::u16string&,
                                                      const std::u16string& hintPath) {
    return !hintPath.empty() && Filename::FileExists(hintPath) ? hintPath : std::u16string();
}

}  // namespace codrovan
