/*
 * Maps Windows locale identifiers to display names, and POSIX locale names to identifiers, from
 * two constant tables. LanguageName does a binary search in kNames, LocaleIdOfName walks kTags
 * from the front, and SystemLocaleId feeds it the environment's value, so the order of both tables
 * matters. A miss gives an empty name in one direction and 0x0409 in the other.
 */
#include "platform/LocaleNames.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace codrovan::LocaleNames {
namespace {

// The view points at a string literal, so an entry owns nothing and the table can be built at
// compile time.
struct Entry {
    uint32_t lcid;
    std::u16string_view name;
};

// Sorted by identifier.
constexpr Entry kNames[] = {
    {0x0401, u"Arabic (Saudi Arabia)"},   {0x0402, u"Bulgarian (Bulgaria)"},
    {0x0403, u"Catalan (Catalan)"},       {0x0404, u"Chinese (Traditional, Taiwan)"},
    {0x0405, u"Czech (Czech Republic)"},  {0x0406, u"Danish (Denmark)"},
    {0x0407, u"German (Germany)"},        {0x0408, u"Greek (Greece)"},
    {0x0409, u"English (United States)"}, {0x040A, u"Spanish (Spain, Traditional Sort)"},
    {0x040B, u"Finnish (Finland)"},       {0x040C, u"French (France)"},
    {0x040D, u"Hebrew (Israel)"},         {0x040E, u"Hungarian (Hungary)"},
    {0x040F, u"Icelandic (Iceland)"},     {0x0410, u"Italian (Italy)"},
    {0x0411, u"Japanese (Japan)"},        {0x0412, u"Korean (Korea)"},
    {0x0413, u"Dutch (Netherlands)"},     {0x0414, u"Norwegian, Bokmål (Norway)"},
    {0x0415, u"Polish (Poland)"},         {0x0416, u"Portuguese (Brazil)"},
    {0x0418, u"Romanian (Romania)"},      {0x0419, u"Russian (Russia)"},
    {0x041A, u"Croatian (Croatia)"},      {0x041B, u"Slovak (Slovakia)"},
    {0x041D, u"Swedish (Sweden)"},        {0x041E, u"Thai (Thailand)"},
    {0x041F, u"Turkish (Turkey)"},        {0x0422, u"Ukrainian (Ukraine)"},
    {0x0424, u"Slovenian (Slovenia)"},    {0x0425, u"Estonian (Estonia)"},
    {0x0426, u"Latvian (Latvia)"},        {0x0427, u"Lithuanian (Lithuania)"},
    {0x042A, u"Vietnamese (Vietnam)"},    {0x0804, u"Chinese (Simplified, PRC)"},
    {0x0807, u"German (Switzerland)"},    {0x0809, u"English (United Kingdom)"},
    {0x080A, u"Spanish (Mexico)"},        {0x080C, u"French (Belgium)"},
    {0x0810, u"Italian (Switzerland)"},   {0x0813, u"Dutch (Belgium)"},
    {0x0816, u"Portuguese (Portugal)"},   {0x0C07, u"German (Austria)"},
    {0x0C09, u"English (Australia)"},     {0x0C0A, u"Spanish (Spain, International Sort)"},
    {0x0C0C, u"French (Canada)"},         {0x1009, u"English (Canada)"},
    {0x100C, u"French (Switzerland)"},
};

// POSIX language and territory of the listed locales (es_ES is the modern international sort).
struct Tag {
    uint32_t lcid;
    std::string_view name;
};
// Where a language has several rows, the first answers for the language alone: "de" finds de_DE
// (0x0407) before de_CH (0x0807). 0x040A has a name above but no row here, so no POSIX name leads
// to it.
constexpr Tag kTags[] = {
    {0x0401, "ar_SA"}, {0x0402, "bg_BG"}, {0x0403, "ca_ES"}, {0x0404, "zh_TW"}, {0x0405, "cs_CZ"},
    {0x0406, "da_DK"}, {0x0407, "de_DE"}, {0x0408, "el_GR"}, {0x0409, "en_US"}, {0x040B, "fi_FI"},
    {0x040C, "fr_FR"}, {0x040D, "he_IL"}, {0x040E, "hu_HU"}, {0x040F, "is_IS"}, {0x0410, "it_IT"},
    {0x0411, "ja_JP"}, {0x0412, "ko_KR"}, {0x0413, "nl_NL"}, {0x0414, "nb_NO"}, {0x0415, "pl_PL"},
    {0x0416, "pt_BR"}, {0x0418, "ro_RO"}, {0x0419, "ru_RU"}, {0x041A, "hr_HR"}, {0x041B, "sk_SK"},
    {0x041D, "sv_SE"}, {0x041E, "th_TH"}, {0x041F, "tr_TR"}, {0x0422, "uk_UA"}, {0x0424, "sl_SI"},
    {0x0425, "et_EE"}, {0x0426, "lv_LV"}, {0x0427, "lt_LT"}, {0x042A, "vi_VN"}, {0x0804, "zh_CN"},
    {0x0807, "de_CH"}, {0x0809, "en_GB"}, {0x080A, "es_MX"}, {0x080C, "fr_BE"}, {0x0810, "it_CH"},
    {0x0813, "nl_BE"}, {0x0816, "pt_PT"}, {0x0C07, "de_AT"}, {0x0C09, "en_AU"}, {0x0C0A, "es_ES"},
    {0x0C0C, "fr_CA"}, {0x1009, "en_CA"}, {0x100C, "fr_CH"},
};

}  // namespace

uint32_t LocaleIdOfName(std::string_view posixName) {
    // Cuts off encoding and modifier: "de_DE.UTF-8" becomes "de_DE". With neither present the
    // search gives npos and substr keeps the whole name.
    std::string_view name = posixName.substr(0, posixName.find_first_of(".@"));
    for (const Tag& tag : kTags)
        if (tag.name == name) return tag.lcid;
    // A language alone, or with a territory not listed: the first locale of the language.
    std::string_view language = name.substr(0, name.find('_'));
    // "fr_LU" is not listed, so its "fr" takes fr_FR, 0x040C. The comparison is case-sensitive,
    // and "C" matches no language and falls through to the last return.
    for (const Tag& tag : kTags)
        if (!language.empty() && tag.name.substr(0, tag.name.find('_')) == language) return tag.lcid;
    return 0x0409;
}

uint32_t SystemLocaleId() {
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as unset. The first one with a value decides, so
        // LC_ALL=C gives 0x0409 whatever LANG holds.
        if (value && *value) return LocaleIdOfName(value);
    }
    return 0x0409;
}

std::u16string LanguageName(uint32_t lcid) {
    const auto found = std::lower_bound(std::begin(kNames), std::end(kNames), lcid,
                                        [](const Entry& entry, uint32_t id) { return entry.lcid < id; });
    // lower_bound stops at the first identifier not below lcid: 0x0417 lands on 0x0418 and must be
    // turned away. The end is tested first, since above 0x100C there is no entry to read.
    if (found == std::end(kNames) || found->lcid != lcid) return {};
    return std::u16string(found->name);
}

}  // namespace codrovan::LocaleNames
