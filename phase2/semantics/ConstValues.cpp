/*
 * Keeps a list of named numeric constants and tells which of them a literal in source code may be
 * a shortened form of. The list is built once, on the first call of Instance, from two text files
 * beside the program or from built-in texts, and is only read afterwards. Find scales the literal
 * and each entry to the literal's own precision and compares them there.
 */
#include "phase2/semantics/ConstValues.h"

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/RegularFile.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/language/PatternMatch.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// A byte order mark selects UTF-8 or either order of UTF-16; without one each byte is an ANSI
// character. An odd last byte of UTF-16 is dropped.
std::u16string Decode(const std::string& bytes) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
        return FromUtf8(std::string_view(bytes).substr(3));
    }
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        std::u16string text;
        bool little = byte(0) == 0xFF;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text +=
                static_cast<char16_t>(little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1));
        return text;
    }
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) text += VBBuiltins::AnsiToChar(static_cast<unsigned char>(c));
    return text;
}

std::string ProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

const ConstValues& ConstValues::Instance() {
    static const ConstValues instance = [] {
        ConstValues values;
        values.Class_Initialize(ProgramFolder(), true);
        return values;
    }();
    return instance;
}

void ConstValues::Class_Initialize(const std::string& folder, bool builtInFallback) {
    // The fallback is decided for each name separately. An empty file counts as loaded, so it
    // suppresses its built-in list.
    for (const char* name : {"constant.txt", "constant2.txt"}) {
        std::string path = folder.empty() ? std::string() : (std::filesystem::path(folder) / name).string();
        if (!path.empty() && LoadFile(path)) continue;
        if (builtInFallback) ParseList(Decode(std::string(BuiltInList(name))));
    }
}

bool ConstValues::LoadFile(const std::string& path) {
    std::string bytes;
    if (RegularFile::Read(path, bytes) != 0) return false;
    if (!bytes.empty()) ParseList(Decode(bytes));
    return true;
}

void ConstValues::ParseList(std::u16string_view text) {
    static const PatternMatch line("^([0-9Ee+.-]+) +(.+)$", false);
    std::vector<std::u16string> groups;
    size_t position = 0;
    while (position < text.size()) {
        // Lines are parted at CR LF pairs alone; the last one needs no ending.
        size_t end = text.find(u"\r\n", position);
        std::u16string_view current =
            text.substr(position, end == std::u16string_view::npos ? end : end - position);
        position = end == std::u16string_view::npos ? text.size() : end + 2;
        if (!line.Match(current, &groups)) continue;
        try {
            double value = VBBuiltins::Val(groups[1]);
            Add(groups[1], value, groups[2]);
        } catch (const VBError&) {
            // A value that cannot be read leaves the line out.
        }
    }
}

void ConstValues::Add(std::u16string_view valueText, double value, std::u16string name) {
    // The first name for a value wins, so constant.txt goes before constant2.txt.
    for (const auto& e : entries_)
        if (e.Value == value) return;
    entries_.push_back({value, std::move(name), SignificantDigits(valueText)});
}

// Leading zeros do not count, trailing ones do, and an exponent ends the count: 0.00120 has 3
// digits, 1.50E+10 also 3.
int16_t ConstValues::SignificantDigits(std::u16string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
    int16_t count = 0;
    bool nonZero = false;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'.') continue;
        if (c == u'0') {
            if (nonZero) ++count;
        } else if (c >= u'1' && c <= u'9') {
            ++count;
            nonZero = true;
        } else {
            break;
        }
    }
    return count;
}

namespace {
// The whole number Format with "0" writes for a value (halves to even), compared as a number:
// two such texts are equal exactly when the rounded values are. Empty when Format would fail.
std::optional<double> FormattedWhole(double value) {
    if (std::isnan(value) || std::fabs(value) >= 1e300) return std::nullopt;
    double r = std::nearbyint(value);
    return r == 0 ? 0.0 : r;
}
}  // namespace

std::u16string ConstValues::Find(std::u16string_view literal, double value) const {
    const int d = SignificantDigits(literal);
    if (d < 4) return {};
    // The decimal exponent of the value; 0 is set apart because it has no logarithm. For 1234.5 it
    // is 3, and with 5 digits the scale is 10, which makes the target 12345.
    const int e =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log(std::fabs(value)) / 2.30258509299405));
    const int shift = d - (e + 1);
    const double scale = shift > 308 ? 1e308 * std::pow(10.0, shift - 308) : std::pow(10.0, shift);
    const std::optional<double> target = FormattedWhole(value * scale);
    if (!target) return {};
    std::u16string result;
    for (const auto& entry : entries_) {
        // An entry must be known to more digits than the literal shows, otherwise the literal is
        // no shortened form of it.
        if (entry.Digits <= d) continue;
        const double scaled = entry.Value * scale;
        const double sign = entry.Value > 0 ? 1 : (entry.Value < 0 ? -1 : 0);
        // Both ways of shortening are tried. For an entry 3.14159265 and five digits, r1 is 31416
        // and r2 is 31415, so 3.1416 and 3.1415 both match. For a positive entry a value within a
        // tenth of a percent matches too.
        const std::optional<double> r1 = FormattedWhole(std::floor(std::fabs(scaled) + 0.5) * sign);
        const std::optional<double> r2 = FormattedWhole(std::trunc(scaled));
        if (!r1 || !r2) continue;
        bool match = *target == *r1 || *target == *r2 ||
                     (0.999 * entry.Value <= value && value <= 1.001 * entry.Value);
        if (!match) continue;
        result += result.empty() ? std::u16string(literal) + u" ~ " : u", ";
        result += VBBuiltins::NumberText(entry.Value) + u": " + entry.Name;
    }
    return result;
}

}  // namespace codrovan
