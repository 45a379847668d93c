/*
 * Fills a file record with the header texts and version strings of a binary. ReadBinaryInfo clears
 * the record's fields, takes the image data from DOSImage and, for a PE image, hands the first
 * version resource to ReadVersionTexts. That function walks the nested blocks through ReadBlock
 * and Children, chooses one string table and lets Assign store its entries by key. The reader
 * returned by FileReader maps the record's file and follows the same path. Block offsets count
 * from the start of the resource, which the 32-bit alignment depends on.
 */
#include "readers/binaries/VersionResource.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/ByteView.h"
#include "readers/binaries/DOSImage.h"
#include "readers/binaries/MappedFile.h"
#include "readers/binaries/PEImage.h"
#include "tables/Services.h"
#include "tables/Tables.h"
#include "vbruntime/HexLib.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::VersionResource {
namespace {

constexpr uint16_t kVersionType = 16;  // RT_VERSION

// One block of the resource tree: wLength, wValueLength, wType, a NUL-terminated UTF-16 key, the
// value and the child blocks, each part starting on a 32-bit boundary of the resource.
struct Block {
    std::u16string Key;
    // Offsets from the start of the resource, with ValueStart <= ChildrenStart <= End. A block
    // without children has ChildrenStart equal to End.
    size_t ValueStart = 0, ChildrenStart = 0, End = 0;
};

size_t Align4(size_t offset) {
    // Rounds up to a multiple of 4: 38 becomes 40, and 40 stays 40.
    return (offset + 3) & ~size_t{3};
}

// The block at `offset`, which must end by `limit`; nothing for a block that does not fit (a
// zero length included, which would loop for ever).
std::optional<Block> ReadBlock(const ByteView& bytes, size_t offset, size_t limit, bool textValue) {
    // The six header bytes must fit before they are read; this also keeps limit - offset below
    // from wrapping around.
    if (offset + 6 > limit) return std::nullopt;
    const size_t length = bytes.U16(static_cast<int64_t>(offset));
    const size_t valueLength = bytes.U16(static_cast<int64_t>(offset + 2));
    if (length < 6 || length > limit - offset) return std::nullopt;
    Block block;
    block.End = offset + length;
    size_t at = offset + 6;
    for (;; at += 2) {
        // A key whose NUL does not come before the block's end makes the whole block invalid.
        if (at + 2 > block.End) return std::nullopt;
        const char16_t unit = static_cast<char16_t>(bytes.U16(static_cast<int64_t>(at)));
        if (unit == 0) break;
        block.Key.push_back(unit);
    }
    // Padding may reach past the end of a block without a value, hence the cap at End. For
    // VS_VERSION_INFO at offset 0, the header, 15 units and NUL take 38 bytes, so the value starts
    // at 40; a value of 52 bytes puts the children at 92.
    block.ValueStart = std::min(Align4(at + 2), block.End);
    // A text value counts UTF-16 units, a binary one bytes; resource compilers differ in which
    // they write for texts, so a text runs to its NUL and the children follow the block's end.
    const size_t valueBytes = textValue ? block.End - block.ValueStart : valueLength;
    // A value length larger than the space left gives a block without children, rather than a
    // start beyond End.
    block.ChildrenStart = valueBytes > block.End - block.ValueStart
                              ? block.End
                              : std::min(Align4(block.ValueStart + valueBytes), block.End);
    return block;
}

// Reads siblings until the parent ends or one does not fit; those read before a bad block are
// kept. Each accepted block is at least 6 bytes long, so the loop moves forward every time.
std::vector<Block> Children(const ByteView& bytes, const Block& parent, bool textValues) {
    std::vector<Block> children;
    size_t at = parent.ChildrenStart;
    while (at < parent.End) {
        std::optional<Block> child = ReadBlock(bytes, at, parent.End, textValues);
        if (!child) break;
        // A block's length need not include the padding before its next sibling. The aligned
        // offset can pass parent.End, which just ends the loop.
        at = Align4(child->End);
        children.push_back(std::move(*child));
    }
    return children;
}

std::u16string TextValue(const ByteView& bytes, const Block& block) {
    std::u16string text;
    // An odd byte left at the end of the block is ignored.
    for (size_t at = block.ValueStart; at + 2 <= block.End; at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes.U16(static_cast<int64_t>(at)));
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// Stores the value in the field its key names, ignoring case. Keys outside the table are dropped,
// and a repeated key replaces the earlier text.
void Assign(VersionTexts& texts, std::u16string_view key, std::u16string value) {
    struct Field {
        std::u16string_view Key;
        std::u16string VersionTexts::*Member;
    };
    static const Field kFields[] = {
        {u"FileDescription", &VersionTexts::FileDescription},
        {u"FileVersion", &VersionTexts::FileVersion},
        {u"OriginalFilename", &VersionTexts::OriginalFilename},
        {u"Comments", &VersionTexts::Comments},
        {u"InternalName", &VersionTexts::InternalName},
        {u"ProductName", &VersionTexts::ProductName},
        {u"ProductVersion", &VersionTexts::ProductVersion},
        {u"CompanyName", &VersionTexts::CompanyName},
        {u"LegalCopyright", &VersionTexts::Copyright},
        {u"LegalTrademarks", &VersionTexts::Trademarks},
    };
    for (const Field& field : kFields)
        if (CaseFold::EqualsNoCase(key, field.Key)) {
            texts.*field.Member = std::move(value);
            return;
        }
}

}  // namespace

VersionTexts ReadVersionTexts(std::string_view resource) {
    VersionTexts texts;
    const ByteView bytes(resource);
    std::optional<Block> root = ReadBlock(bytes, 0, resource.size(), false);
    if (!root || root->Key != u"VS_VERSION_INFO") return texts;
    // Tables are collected first and chosen after the loop, because VarFileInfo may come before or
    // after StringFileInfo.
    std::vector<Block> tables;
    std::u16string wanted;
    for (const Block& info : Children(bytes, *root, false)) {
        if (info.Key == u"StringFileInfo") {
            for (Block& table : Children(bytes, info, false)) tables.push_back(std::move(table));
        } else if (info.Key == u"VarFileInfo") {
            for (const Block& var : Children(bytes, info, false)) {
                // Only the first Translation with room for two 16-bit numbers counts; later ones
                // are passed over.
                if (var.Key != u"Translation" || !wanted.empty() || var.ValueStart + 4 > var.End) continue;
                // A string table's key is the language and code page in hexadecimal: 0x0409 and
                // 0x04B0 ask for "040904B0".
                wanted = HexLib::Hex4(bytes.U16(static_cast<int64_t>(var.ValueStart))) +
                         HexLib::Hex4(bytes.U16(static_cast<int64_t>(var.ValueStart + 2)));
            }
        }
    }
    if (tables.empty()) return texts;
    // Points into tables, which must not change from here on.
    const Block* chosen = &tables.front();
    for (const Block& table : tables)
        if (CaseFold::EqualsNoCase(table.Key, wanted)) {
            chosen = &table;
            break;
        }
    for (const Block& entry : Children(bytes, *chosen, true))
        Assign(texts, entry.Key, TextValue(bytes, entry));
    return texts;
}

void ReadBinaryInfo(std::string_view fileBytes, FileRecord& file) {
    // Cleared before any check, so a record that is read again keeps no texts from an earlier
    // reading, even when the new bytes hold nothing usable.
    file.FileDescription.clear();
    file.FileVersion.clear();
    file.OriginalFilename.clear();
    file.Comments.clear();
    file.InternalName.clear();
    file.ProductName.clear();
    file.ProductVersion.clear();
    file.CompanyName.clear();
    file.Copyright.clear();
    file.Trademarks.clear();
    file.ImageVersion.clear();
    file.ImageBase.clear();
    file.ImageCompiled.clear();
    file.ImageType.clear();
    file.ImageKind.clear();
    file.ImageMachine.clear();
    file.ImageSubsystem.clear();
    DOSImage header;
    if (header.LoadBytes(fileBytes)) {
        file.ImageKind = header.Typename();
        file.ImageMachine = header.MachineName();
        file.ImageSubsystem = header.SubSystemWithVersion();
        file.ImageVersion = header.ImageVer();
        file.ImageBase = header.ImageBaseHex();
        // A stamp of 0 is what reproducible links write: no link time is known.
        if (const std::optional<double> stamp = header.TimeStamp(); stamp && *stamp > 25569.0)
            file.ImageCompiled = VBBuiltins::FormatDate(*stamp, u"General Date");
        // The kind of a 16-bit file already holds its Windows version.
        file.ImageType = file.ImageKind;
        // Appends subsystem and machine, in this order, separated by commas. A part that is blank
        // or already appears in the kind is left out, so the text does not repeat itself.
        for (const std::u16string* part : {&file.ImageSubsystem, &file.ImageMachine}) {
            const std::u16string_view text = TextView::Trim(*part);
            if (text.empty() || file.ImageKind.find(text) != std::u16string::npos) continue;
            if (!file.ImageType.empty()) file.ImageType += u", ";
            file.ImageType += text;
        }
    }
    if (!PEImage::LooksLikePE(fileBytes)) return;
    // The header texts are already stored at this point, so an exception from the resource part
    // costs only the version texts.
    try {
        const PEImage image(fileBytes);
        for (const PEImage::Resource& resource : image.Resources()) {
            if (!resource.Type.IsId || resource.Type.Id != kVersionType) continue;
            const VersionTexts texts = ReadVersionTexts(image.DataAtRva(resource.DataRva, resource.Size));
            file.FileDescription = texts.FileDescription;
            file.FileVersion = texts.FileVersion;
            file.OriginalFilename = texts.OriginalFilename;
            file.Comments = texts.Comments;
            file.InternalName = texts.InternalName;
            file.ProductName = texts.ProductName;
            file.ProductVersion = texts.ProductVersion;
            file.CompanyName = texts.CompanyName;
            file.Copyright = texts.Copyright;
            file.Trademarks = texts.Trademarks;
            // Only the first version resource counts, even when it gave empty texts.
            break;
        }
    } catch (const VBError&) {
        // A damaged image keeps what was read before the damage.
    }
}

namespace {

// Connects the IBinaryFileReader interface to the byte-based ReadBinaryInfo by finding and mapping
// the file. It has no state of its own.
class MappingReader final : public IBinaryFileReader {
  public:
    void ReadBinaryInfo(FileRecord& file) override {
        // An unreadable file has no version data (what an earlier reading found goes); its
        // absence shows elsewhere.
        VersionResource::ReadBinaryInfo({}, file);
        const std::optional<std::string> native = ExistingFile(file.Path);
        if (!native) return;
        try {
            // Must stay alive during the call below, which works on a view of the mapping; the
            // texts it stores in the record are strings of their own.
            const MappedFile mapped(*native, "VersionResource.ReadBinaryInfo");
            VersionResource::ReadBinaryInfo(mapped.Bytes(), file);
        } catch (const VBError&) {
        }
    }
};

}  // namespace

IBinaryFileReader& FileReader() {
    // Created at the first call and shared by all callers, who get a reference and must not delete
    // it.
    static MappingReader reader;
    return reader;
}

}  // namespace codrovan::VersionResource
