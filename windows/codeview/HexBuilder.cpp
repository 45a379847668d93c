/*
 * Writes the leading bytes of a file into builder_ as rows of offset, hexadecimal digits and
 * characters. Process checks the file number, adds the library header and passes the path to Dump,
 * which can also run alone. Dump reads the bytes with a single call and then formats them row by
 * row, so memory use is bounded by kMaxBytes.
 */
#include "windows/codeview/HexBuilder.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "readers/binaries/MappedFile.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "vbruntime/HexLib.h"

namespace codrovan {

namespace {

// kMaxBytes is a multiple of this (16383 * 32), so a cut dump still ends on a full row.
constexpr size_t kLineBytes = 32;

// The character column shows every byte as one visible character.
char16_t Shown(uint8_t b) {
    switch (b) {
        case 0:
            return u'\u2022';
        case 9:
            return u'\u2192';
        case 10:
            return u'\u2193';
        case 13:
            return u'\u2190';
        default:
            break;
    }
    // Control codes have no glyph and would upset the column; other bytes map to the code point of
    // the same value.
    if (b < 32 || (b >= 127 && b < 160)) return u'\u00B7';
    return static_cast<char16_t>(b);
}

std::u16string OffsetText(uint64_t offset) {
    // Small offsets keep four digits, larger ones lose their leading zeros: 0x1F becomes "001F",
    // 0x10000 becomes "10000". A digit is always found, as the offset is not zero here.
    if (offset <= 0xFFFF) return HexLib::Hex4(static_cast<int64_t>(offset));
    std::u16string text = HexLib::Hex8(static_cast<int64_t>(offset));
    return text.substr(text.find_first_not_of(u'0'));
}

}  // namespace

bool HexBuilder::Process(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    FileModule::AddLibraryHeader(fileNr, builder_);
    return Dump(Files()[fileNr].Path);
}

bool HexBuilder::Dump(std::u16string_view path) {
    const std::optional<std::string> native = ExistingFile(path);
    if (!native) return false;
    // Opened at the end so that tellg gives the size; seekg goes back before the read.
    std::ifstream in(*native, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    const bool cut = size > kMaxBytes;
    const auto length = static_cast<size_t>(cut ? kMaxBytes : size);
    std::vector<char> bytes(length);
    in.seekg(0);
    // A read that fails part-way shows what was read.
    in.read(bytes.data(), static_cast<std::streamsize>(length));
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    std::u16string hex, chars;
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    for (size_t at = 0; at < got; at += kLineBytes) {
        const size_t count = std::min(kLineBytes, got - at);
        builder_.AddReference(OffsetText(at), HyperTextBuilder::kLineNumberLink, 0, 0);
        hex.assign(u": ");
        chars.clear();
        for (size_t i = 0; i < count; ++i) {
            const auto b = static_cast<uint8_t>(bytes[at + i]);
            hex += kDigits[b >> 4];
            hex += kDigits[b & 0xF];
            hex += u' ';
            chars += Shown(b);
        }
        // A missing byte takes three blanks, the width of "FF ", so the characters of a short last
        // row stay aligned: 5 bytes are followed by 81 blanks.
        hex.append(3 * (kLineBytes - count), u' ');
        builder_.AddText_NoWrap(hex);
        builder_.AddCommentLine(chars);
    }
    if (cut) builder_.AddTextLine(u"... Entire file not displayed ...");
    return true;
}

}  // namespace codrovan
