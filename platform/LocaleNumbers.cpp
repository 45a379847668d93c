#include "platform/LocaleNumbers.h"

#include <langinfo.h>
#include <locale.h>

#include <ctime>
#include <string>

#include "platform/Utf.h"

namespace codrovan::LocaleNumbers {
namespace {

std::u16string Item(locale_t locale, nl_item item) {
    const char* text = nl_langinfo_l(item, locale);
    if (text == nullptr) return {};
    std::u16string value = FromUtf8(text);
    if (value.size() > 5) value.resize(5);
    return value;
}

std::u16string ListFor(const std::u16string& decimal) {
    return decimal == u"," ? u";" : u",";
}

Separators FromEnvironment() {
    Separators result;
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return result;
    const std::u16string decimal = Item(user, RADIXCHAR);
    if (!decimal.empty()) result.Decimal = decimal;
    result.Thousands = Item(user, THOUSEP);
    freelocale(user);
    result.List = ListFor(result.Decimal);
    return result;
}

std::optional<Separators>& Override() {
    static std::optional<Separators> value;
    return value;
}

}  // namespace

const Separators& Current() {
    if (Override()) return *Override();
    static const Separators fromEnvironment = FromEnvironment();
    return fromEnvironment;
}

void Set(std::optional<Separators> separators) {
    if (separators && separators->List.empty()) separators->List = ListFor(separators->Decimal);
    Override() = std::move(separators);
}

std::u16string FormatShortDate(int32_t year, int32_t month, int32_t day) {
    std::string format = "%m/%d/%Y";
    locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (user != static_cast<locale_t>(nullptr)) {
        const char* text = nl_langinfo_l(D_FMT, user);
        if (text != nullptr && *text != 0) format = text;
        freelocale(user);
    }
    // Two-digit years are ambiguous in a report that outlives its century.
    for (size_t at = format.find("%y"); at != std::string::npos; at = format.find("%y", at + 2))
        format[at + 1] = 'Y';
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    char buffer[64];
    const size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &tm);
    return FromUtf8(std::string(buffer, n));
}

}  // namespace codrovan::LocaleNumbers
