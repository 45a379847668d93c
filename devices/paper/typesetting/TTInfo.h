#pragma once
// Descriptive data of a TrueType or OpenType font: the strings of its naming table ('name') and
// the style flags and code-page ranges of its OS/2 table. The table bytes come from the font
// file of a selected font; both tables are parsed here from untrusted bytes, every offset and
// length checked against the table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class FontData;

class TTInfo {
  public:
    struct NameRecord {
        uint16_t PlatformID = 0, EncodingID = 0, LanguageID = 0, NameID = 0, Length = 0, Offset = 0;
    };

    // SystemLanguage is the user's locale identifier (LC_ALL or LANG).
    TTInfo();
    // Reads both tables of the font selected on the FontData's reference context; True only
    // when both were read.
    bool Init(const FontData& font);
    // The same from the bytes of the two tables.
    bool InitFromTables(std::string_view nameTable, std::string_view os2Table);

    bool Bold() const { return (FsSelection & 0x20) != 0; }
    bool Italic() const { return (FsSelection & 0x01) != 0; }
    bool StrikeOut() const { return (FsSelection & 0x10) != 0; }
    bool Underlined() const { return (FsSelection & 0x02) != 0; }
    // Appends the character sets the code-page ranges name, with their names; returns how many.
    int32_t GetCharSetInfo(std::vector<int32_t>& charsets, std::vector<std::u16string>& charSetNames) const;
    // Appends the code pages the code-page ranges name; returns how many.
    int32_t GetCodePages(std::vector<int32_t>& codePages) const;

    std::u16string Copyright() const { return GetName(0); }
    std::u16string FamilyName() const { return GetName(1); }
    std::u16string SubFamilyName() const { return GetName(2); }
    std::u16string UniqueIdentifier() const { return GetName(3); }
    std::u16string Fullname() const { return GetName(4); }
    std::u16string VersionString() const { return GetName(5); }
    std::u16string PostscriptName() const { return GetName(6); }
    std::u16string Trademark() const { return GetName(7); }
    std::u16string Vendor() const { return GetName(8); }
    std::u16string Designer() const { return GetName(9); }
    std::u16string Description() const { return GetName(10); }
    std::u16string VendorURL() const { return GetName(11); }
    std::u16string DesignerURL() const { return GetName(12); }
    std::u16string License() const { return GetName(13); }
    std::u16string LicenseURL() const { return GetName(14); }

    const std::vector<NameRecord>& NameRecords() const { return nameRecords_; }
    const std::vector<std::u16string>& NameStrings() const { return nameStrings_; }
    uint32_t SystemLanguage = 0;

    // The OS/2 fields read, in table order.
    uint16_t Version = 0, AvgCharWidth = 0, WeightClass = 0, WidthClass = 0, FsType = 0;
    std::array<uint16_t, 8> SubSuperScript{};
    uint16_t StrikeoutSize = 0, StrikeoutPosition = 0, FamilyClass = 0;
    std::array<uint8_t, 10> Panose{};
    std::array<uint32_t, 4> UnicodeRange{};
    std::array<uint8_t, 4> VendorID{};
    uint16_t FsSelection = 0, FirstCharIndex = 0, LastCharIndex = 0;
    uint16_t TypoAscender = 0, TypoDescender = 0, TypoLineGap = 0, WinAscent = 0, WinDescent = 0;
    uint32_t CodePageRange1 = 0, CodePageRange2 = 0;

  private:
    bool ReadName(std::string_view table);
    bool ReadOS2(std::string_view table);
    std::u16string GetName(uint16_t nameID) const;

    std::vector<NameRecord> nameRecords_;
    std::vector<std::u16string> nameStrings_;
};

}  // namespace codrovan
