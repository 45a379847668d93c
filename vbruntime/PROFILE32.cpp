/*
 * Converts settings between text and typed values and carries them to and from the settings store,
 * turning store errors into plain results. Text from ReadText goes to a FromSettingText overload,
 * the numeric ones sharing ParseNumber; values to be stored pass through ToSettingText and then
 * WriteText. Reads, writes and deletions run in try blocks that hand exceptions to
 * InternalError::PassOver, so callers see nullopt or false, and nothing at all after a deletion.
 */
#include "vbruntime/PROFILE32.h"

#include <charconv>
#include <cmath>

#include "platform/InternalError.h"
#include "platform/VBError.h"
#include "vbruntime/TextView.h"

namespace codrovan::PROFILE32 {

namespace {

using TextView::EqualsNoCase;

// Values in settings files are as people typed them: tabs count as blanks.
constexpr TextView::Blanks kBlanks = TextView::Blanks::SpaceTab;

// Locale-independent number: optional sign, digits with "." as decimal point, optional exponent;
// "True" and "False" read as -1 and 0, as a Boolean written to a numeric setting reads in VB.
bool ParseNumber(std::u16string_view text, double& value) {
    // On false, value may already have changed: "12abc" leaves 12 in it. Callers must therefore
    // test the result before using the number.
    text = TextView::Trim(text, kBlanks);
    if (EqualsNoCase(text, u"True")) {
        value = -1;
        return true;
    }
    if (EqualsNoCase(text, u"False")) {
        value = 0;
        return true;
    }
    if (text.empty() || text.size() > 64) return false;
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F) return false;
        ascii += static_cast<char>(c);
    }
    const char* begin = ascii.data();
    // from_chars accepts a leading minus but no plus, so the plus is skipped here.
    if (*begin == '+') ++begin;
    const char* end = ascii.data() + ascii.size();
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // The whole text must be used up, which refuses "1,5" and "12abc". The finite test refuses
    // "inf" and "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

std::u16string Widen(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

template <class F>
std::u16string FloatText(F value) {
    // Negative zero compares equal to 0 and is also written as "0", without a sign.
    if (value == 0) return u"0";
    char buffer[64];
    // Gives the shortest text that reads back to the same value of type F. Keeping float as float
    // matters: 0.1f becomes "0.1", while widened to double it would become "0.10000000149011612".
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ptr);
    // VB writes the exponent as "E+20"/"E-05"; keep the upper-case letter and an explicit sign.
    auto e = text.find('e');
    if (e != std::string::npos) {
        text[e] = 'E';
        if (e + 1 < text.size() && text[e + 1] != '-' && text[e + 1] != '+') text.insert(e + 1, "+");
    }
    return Widen(text);
}

}  // namespace

std::optional<std::u16string> ReadText(SettingsStore& store, std::u16string_view section,
                                       std::u16string_view key) {
    try {
        return store.Read(section, key);
    } catch (...) {
        InternalError::PassOver("PROFILE32.ReadText");
        return std::nullopt;
    }
}

// Besides the two words, any number is accepted: "0" is false, "-1" and "5" are true. Text that is
// neither leaves value untouched.
bool FromSettingText(std::u16string_view text, bool& value) {
    std::u16string_view t = TextView::Trim(text, kBlanks);
    if (EqualsNoCase(t, u"True")) {
        value = true;
        return true;
    }
    if (EqualsNoCase(t, u"False")) {
        value = false;
        return true;
    }
    double number = 0;
    if (!ParseNumber(t, number)) return false;
    value = number != 0;
    return true;
}

bool FromSettingText(std::u16string_view text, double& value) {
    return ParseNumber(text, value);
}

bool FromSettingText(std::u16string_view text, float& value) {
    double number = 0;
    // The range is tested before the cast, since a double outside the float range must not be
    // converted: "1E+39" is refused.
    if (!ParseNumber(text, number) || std::fabs(number) > 3.402823466e38) return false;
    value = static_cast<float>(number);
    return true;
}

// The text is taken as it is, with surrounding blanks kept, and the conversion cannot be refused.
bool FromSettingText(std::u16string_view text, std::u16string& value) {
    value = std::u16string(text);
    return true;
}

bool FromSettingText(std::u16string_view text, std::int64_t& value) {
    double number = 0;
    if (!ParseNumber(text, number)) return false;
    // In the default rounding mode "2.5" gives 2 and "3.5" gives 4.
    number = std::nearbyint(number);  // half to even
    // The upper bound is exclusive because 9223372036854775808 is one more than the largest
    // int64_t, and that largest value has no exact double.
    if (!(number >= -9223372036854775808.0 && number < 9223372036854775808.0)) return false;
    value = static_cast<std::int64_t>(number);
    return true;
}

std::u16string ToSettingText(bool value) {
    return value ? u"True" : u"False";
}
std::u16string ToSettingText(double value) {
    return FloatText(value);
}
std::u16string ToSettingText(float value) {
    return FloatText(value);
}

bool WriteText(SettingsStore& store, std::u16string_view section, std::u16string_view key,
               std::u16string_view text) {
    try {
        store.Write(section, key, text);
        return true;
    } catch (...) {
        InternalError::PassOver("PROFILE32.WriteText");
        return false;
    }
}

// All pairs go to the store in one call, so a failure is reported for the group and not for a
// single text.
bool WriteTexts(SettingsStore& store, std::u16string_view section,
                const std::vector<std::pair<std::u16string, std::u16string>>& texts) {
    try {
        store.WriteValues(section, texts);
        return true;
    } catch (...) {
        InternalError::PassOver("PROFILE32.WriteTexts");
        return false;
    }
}

// With an empty key, a section that is empty or made only of backslashes is ignored. With a key,
// an empty section is let through and only that value is deleted.
void DeleteSetting(SettingsStore& store, std::u16string_view section, std::u16string_view key) {
    // An empty section names the whole program key; wiping every setting is never meant.
    if (key.empty() && section.find_first_not_of(u'\\') == std::u16string_view::npos) return;
    try {
        if (key.empty())
            store.DeleteSection(section);
        else
            store.DeleteValue(section, key);
    } catch (...) {
        // A setting that cannot be deleted stays; nothing depends on its absence.
        InternalError::PassOver("PROFILE32.DeleteSetting");
    }
}

void DeleteSetting(std::u16string_view section, std::u16string_view key) {
    DeleteSetting(SettingsStore::Instance(), section, key);
}

// StoreSetting passes the result of WriteSetting here, which uses up its [[nodiscard]] value and
// leaves a trace of the loss without telling the caller.
void CountUnstoredSetting(bool stored) {
    if (!stored) InternalError::CountPassedOver("PROFILE32.StoreSetting");
}

}  // namespace codrovan::PROFILE32
