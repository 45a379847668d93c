/*
 * Parses the naming and OS/2 tables of a font into plain fields and answers name queries from
 * them. Init fetches the tables from a font and InitFromTables is given them; both read the names
 * first and stop at the first failure. ReadName fills two parallel vectors that GetName searches,
 * while ReadOS2 fills the public fields from which the style flags, character sets and code pages
 * are derived.
 */
#include "devices/paper/typesetting/TTInfo.h"

#include <span>

#include "devices/formats/FontData.h"
#include "platform/LocaleNames.h"
#include "vbruntime/CharSetInfo.h"
#include "vbruntime/CodepageLib.h"
#include "vbruntime/Text.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

// The numbers of the tables are big-endian.
uint16_t Get16(std::string_view bytes, size_t at) {
    // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended where char is
    // signed. Nothing is checked here: the caller must make sure that at + 1 lies inside the
    // table.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
}

uint32_t Get32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(Get16(bytes, at)) << 16 | Get16(bytes, at + 2);
}

}  // namespace

// GetName reads SystemLanguage at each call, so a caller may set another language even after the
// tables have been read.
TTInfo::TTInfo() : SystemLanguage(LocaleNames::SystemLocaleId()) {}

bool TTInfo::Init(const FontData& font) {
    std::string name, os2;
    if (!font.GetFontTable("name", name) || !ReadName(name)) return false;
    if (!font.GetFontTable("OS/2", os2)) return false;
    return ReadOS2(os2);
}

bool TTInfo::InitFromTables(std::string_view nameTable, std::string_view os2Table) {
    if (!ReadName(nameTable)) return false;
    return ReadOS2(os2Table);
}

bool TTInfo::ReadName(std::string_view table) {
    // Cleared before the size check, so a failed read leaves no names of an earlier font behind.
    nameRecords_.clear();
    nameStrings_.clear();
    if (table.size() < 6) return false;
    const size_t count = Get16(table, 2);
    const size_t storage = Get16(table, 4);
    // Records past the end of the table are not there: a count can promise more than it holds.
    const size_t held = std::min(count, (table.size() - 6) / 12);
    nameRecords_.reserve(held);
    nameStrings_.reserve(held);
    // Only the records whose strings lie inside the table are kept.
    for (size_t i = 0; i < held; ++i) {
        // A 6-byte header comes first, then records of 12 bytes each: record 2 starts at 30.
        const size_t at = 6 + i * 12;
        NameRecord r{Get16(table, at),     Get16(table, at + 2), Get16(table, at + 4),
                     Get16(table, at + 6), Get16(table, at + 8), Get16(table, at + 10)};
        std::u16string text;
        const size_t start = storage + r.Offset;
        // The start is tested first so that the subtraction cannot wrap. In a table of 100 bytes,
        // storage 90 and offset 5 give start 95, which leaves room for a length of up to 5.
        const bool inside = start <= table.size() && r.Length <= table.size() - start;
        if (!inside) continue;  // a string outside the table: the record is skipped
        if (r.Length != 0) {
            std::string_view bytes = table.substr(start, r.Length);
            if (r.PlatformID == 1) {
                text = Text::StrConvLocale(bytes, StrConvConversion::Unicode, 0);
            } else if (r.PlatformID == 2 && r.EncodingID != 1) {
                // Code page 28591 is ISO 8859-1, one byte per character. Platform 2 with encoding
                // 1 goes to the two-byte branch below instead.
                text = WideChar::BytesToString(
                    28591,
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            } else if (r.PlatformID == 0 || r.PlatformID == 3 || r.PlatformID == 2) {
                // Big-endian UTF-16 units; an odd last byte is dropped, so 5 bytes give two units.
                for (size_t b = 0; b + 1 < bytes.size(); b += 2)
                    text.push_back(static_cast<char16_t>(Get16(bytes, b)));
            }
        }
        // Both vectors grow together, because GetName uses one index for the two. A record of
        // length zero or of another platform is kept with an empty string.
        nameRecords_.push_back(r);
        nameStrings_.push_back(std::move(text));
    }
    return true;
}

bool TTInfo::ReadOS2(std::string_view table) {
    // The last field read unconditionally is at 76 and takes two bytes, so this one check covers
    // all the fixed offsets below. A shorter table leaves the fields as they were.
    if (table.size() < 78) return false;
    Version = Get16(table, 0);
    AvgCharWidth = Get16(table, 2);
    WeightClass = Get16(table, 4);
    WidthClass = Get16(table, 6);
    FsType = Get16(table, 8);
    for (size_t i = 0; i < 8; ++i) SubSuperScript[i] = Get16(table, 10 + 2 * i);
    StrikeoutSize = Get16(table, 26);
    StrikeoutPosition = Get16(table, 28);
    FamilyClass = Get16(table, 30);
    for (size_t i = 0; i < 10; ++i) Panose[i] = static_cast<uint8_t>(table[32 + i]);
    for (size_t i = 0; i < 4; ++i) UnicodeRange[i] = Get32(table, 42 + 4 * i);
    for (size_t i = 0; i < 4; ++i) VendorID[i] = static_cast<uint8_t>(table[58 + i]);
    FsSelection = Get16(table, 62);
    FirstCharIndex = Get16(table, 64);
    LastCharIndex = Get16(table, 66);
    TypoAscender = Get16(table, 68);
    TypoDescender = Get16(table, 70);
    TypoLineGap = Get16(table, 72);
    WinAscent = Get16(table, 74);
    WinDescent = Get16(table, 76);
    // Version 0 ends at 78 bytes: it names no code pages.
    const bool ranges = Version > 0 && table.size() >= 86;
    CodePageRange1 = ranges ? Get32(table, 78) : 0;
    CodePageRange2 = ranges ? Get32(table, 82) : 0;
    return true;
}

// An entry of platform 3 in SystemLanguage wins at once, then the first entry of platform 3, then
// the first non-empty one of another platform. With "A" on platform 1, "B" on platform 3 in 0407
// and "C" on platform 3 in 0409, language 0409 gives "C" and 040C gives "B".
std::u16string TTInfo::GetName(uint16_t nameID) const {
    std::u16string result;
    bool fromWindows = false;
    for (size_t i = 0; i < nameRecords_.size(); ++i) {
        const NameRecord& r = nameRecords_[i];
        if (r.NameID != nameID) continue;
        if (r.PlatformID == 3) {
            if (r.LanguageID == SystemLanguage) return nameStrings_[i];
            // A separate flag is needed because the string of a platform 3 record may itself be
            // empty, and it still takes precedence over other platforms.
            if (!fromWindows) {
                result = nameStrings_[i];
                fromWindows = true;
            }
        } else if (!fromWindows && result.empty() && !nameStrings_[i].empty()) {
            result = nameStrings_[i];
        }
    }
    return result;
}

int32_t TTInfo::GetCharSetInfo(std::vector<int32_t>& charsets,
                               std::vector<std::u16string>& charSetNames) const {
    return CharSetInfo::CharsetsFromFontSignature(CodePageRange1, CodePageRange2, charsets, charSetNames);
}

int32_t TTInfo::GetCodePages(std::vector<int32_t>& codePages) const {
    return CodepageLib::CodePagesFromFontSignature(CodePageRange1, CodePageRange2, codePages);
}

}  // namespace codrovan
