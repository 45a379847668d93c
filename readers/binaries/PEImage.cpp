#include "readers/binaries/PEImage.h"

#include <algorithm>

#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

[[noreturn]] void BadFormat(const char* what) {
    throw VBError(321, "PEImage.Load", std::string("Invalid file format: ") + what);
}

constexpr uint16_t kMagicPE32 = 0x10B;
constexpr uint16_t kMagicPE32Plus = 0x20B;
constexpr uint32_t kHighBit = 0x80000000u;

}  // namespace

bool PEImage::LooksLikePE(std::string_view bytes) {
    ByteView file(bytes);
    if (!file.Contains(0, 0x40) || file.U16(0) != 0x5A4D) return false;
    const uint32_t pe = file.U32(0x3C);
    return file.Contains(pe, 4) && file.U32(pe) == 0x00004550;
}

PEImage::PEImage(std::string_view bytes) : file_(bytes) {
    if (!LooksLikePE(bytes)) BadFormat("no PE signature");
    const int64_t pe = file_.U32(0x3C);
    const int64_t fileHeader = pe + 4;
    machine_ = file_.U16(fileHeader);
    const uint16_t sectionCount = file_.U16(fileHeader + 2);
    timeDateStamp_ = file_.U32(fileHeader + 4);
    const uint16_t optionalSize = file_.U16(fileHeader + 16);
    characteristics_ = file_.U16(fileHeader + 18);

    const int64_t opt = fileHeader + 20;
    const uint16_t magic = file_.U16(opt);
    if (magic != kMagicPE32 && magic != kMagicPE32Plus) BadFormat("unknown optional header");
    pe32Plus_ = magic == kMagicPE32Plus;
    const int64_t fixedSize = pe32Plus_ ? 112 : 96;
    if (optionalSize < fixedSize) BadFormat("optional header too short");
    file_.Require(opt, optionalSize);
    linkerMajor_ = file_.U8(opt + 2);
    linkerMinor_ = file_.U8(opt + 3);
    imageBase_ = pe32Plus_ ? file_.U64(opt + 24) : file_.U32(opt + 28);
    osMajor_ = file_.U16(opt + 40);
    osMinor_ = file_.U16(opt + 42);
    imageMajor_ = file_.U16(opt + 44);
    imageMinor_ = file_.U16(opt + 46);
    subsystemMajor_ = file_.U16(opt + 48);
    subsystemMinor_ = file_.U16(opt + 50);
    sizeOfImage_ = file_.U32(opt + 56);
    sizeOfHeaders_ = file_.U32(opt + 60);
    checkSum_ = file_.U32(opt + 64);
    subsystem_ = file_.U16(opt + 68);
    const uint32_t directoryCount = file_.U32(opt + (pe32Plus_ ? 108 : 92));
    // Only the directories that fit in the optional header count, whatever the count claims.
    const uint32_t fitting = static_cast<uint32_t>((optionalSize - fixedSize) / 8);
    for (uint32_t i = 0; i < std::min(directoryCount, fitting); ++i) {
        const int64_t at = opt + fixedSize + 8 * static_cast<int64_t>(i);
        directories_.push_back({file_.U32(at), file_.U32(at + 4)});
    }

    const int64_t table = opt + optionalSize;
    file_.Require(table, 40 * static_cast<int64_t>(sectionCount));
    sections_.reserve(sectionCount);
    for (uint16_t i = 0; i < sectionCount; ++i) {
        const int64_t at = table + 40 * static_cast<int64_t>(i);
        Section section;
        section.Name = std::string(file_.Slice(at, 8));
        section.VirtualSize = file_.U32(at + 8);
        section.VirtualAddress = file_.U32(at + 12);
        section.SizeOfRawData = file_.U32(at + 16);
        section.PointerToRawData = file_.U32(at + 20);
        section.Characteristics = file_.U32(at + 36);
        sections_.push_back(std::move(section));
    }
}

PEImage::DataDirectory PEImage::Directory(size_t index) const {
    return index < directories_.size() ? directories_[index] : DataDirectory{};
}

std::optional<uint32_t> PEImage::RvaToOffset(uint32_t rva) const {
    for (const Section& section : sections_) {
        if (rva < section.VirtualAddress) continue;
        const uint64_t delta = rva - section.VirtualAddress;
        const uint64_t extent = std::max(section.VirtualSize, section.SizeOfRawData);
        if (delta >= extent) continue;
        if (delta >= section.SizeOfRawData) return std::nullopt;  // zero-filled, not in the file
        const uint64_t offset = section.PointerToRawData + delta;
        if (offset > UINT32_MAX) return std::nullopt;
        return static_cast<uint32_t>(offset);
    }
    if (rva < sizeOfHeaders_) return rva;
    return std::nullopt;
}

std::string_view PEImage::DataAtRva(uint32_t rva, uint32_t size) const {
    const std::optional<uint32_t> offset = RvaToOffset(rva);
    if (!offset) ByteView::Fail();
    return file_.Slice(*offset, size);
}

std::string_view PEImage::StringAtRva(uint32_t rva) const {
    const std::optional<uint32_t> offset = RvaToOffset(rva);
    if (!offset || *offset >= file_.Size()) ByteView::Fail();
    const std::string_view rest = file_.Bytes().substr(*offset);
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos) ByteView::Fail();
    return rest.substr(0, end);
}

std::vector<PEImage::DirEntry> PEImage::ReadDirectory(ByteView root, uint32_t offset) const {
    const uint32_t count = static_cast<uint32_t>(root.U16(offset + 12)) + root.U16(offset + 14);
    root.Require(offset + 16, 8 * static_cast<int64_t>(count));
    std::vector<DirEntry> entries;
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t at = offset + 16 + 8 * static_cast<int64_t>(i);
        const uint32_t nameField = root.U32(at);
        const uint32_t dataField = root.U32(at + 4);
        DirEntry entry;
        if (nameField & kHighBit) {
            const uint32_t nameAt = nameField & ~kHighBit;
            const uint16_t length = root.U16(nameAt);
            const std::string_view chars = root.Slice(nameAt + 2, 2 * static_cast<int64_t>(length));
            std::u16string name;
            name.reserve(length);
            for (uint16_t c = 0; c < length; ++c)
                name.push_back(static_cast<char16_t>(static_cast<uint8_t>(chars[2 * c]) |
                                                     (static_cast<uint8_t>(chars[2 * c + 1]) << 8)));
            entry.Id = ResourceId::Text(std::move(name));
        } else {
            entry.Id = ResourceId::Number(static_cast<uint16_t>(nameField));
        }
        entry.IsDirectory = (dataField & kHighBit) != 0;
        entry.Offset = dataField & ~kHighBit;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<PEImage::Resource> PEImage::Resources() const {
    std::vector<Resource> result;
    const DataDirectory dir = Directory(2);
    if (dir.VirtualAddress == 0 || dir.Size == 0) return result;
    const std::optional<uint32_t> start = RvaToOffset(dir.VirtualAddress);
    if (!start) ByteView::Fail();
    // The directory may claim more than the file holds; its own offsets are checked against what
    // remains of the file.
    const ByteView root = file_.Sub(*start, static_cast<int64_t>(file_.Size()) - *start);
    size_t visited = 0;
    for (const DirEntry& type : ReadDirectory(root, 0)) {
        if (!type.IsDirectory) continue;
        for (const DirEntry& name : ReadDirectory(root, type.Offset)) {
            if (++visited > kMaxResources) return result;
            if (!name.IsDirectory) continue;
            for (const DirEntry& language : ReadDirectory(root, name.Offset)) {
                if (++visited > kMaxResources) return result;
                if (language.IsDirectory) continue;
                Resource resource;
                resource.Type = type.Id;
                resource.Name = name.Id;
                resource.Language = language.Id.Id;
                resource.DataRva = root.U32(language.Offset);
                resource.Size = root.U32(language.Offset + 4);
                result.push_back(std::move(resource));
            }
        }
    }
    return result;
}

bool PEImage::SameId(const ResourceId& a, const ResourceId& b) {
    if (a.IsId != b.IsId) return false;
    if (a.IsId) return a.Id == b.Id;
    // Resource names compare without regard to case, as Windows compares them (upper-cased).
    if (a.Name.size() != b.Name.size()) return false;
    for (size_t i = 0; i < a.Name.size(); ++i)
        if (TextView::UpperAscii(a.Name[i]) != TextView::UpperAscii(b.Name[i])) return false;
    return true;
}

std::optional<std::string_view> PEImage::FindResource(const ResourceId& type, const ResourceId& name) const {
    const DataDirectory dir = Directory(2);
    if (dir.VirtualAddress == 0 || dir.Size == 0) return std::nullopt;
    const std::optional<uint32_t> start = RvaToOffset(dir.VirtualAddress);
    if (!start) ByteView::Fail();
    const ByteView root = file_.Sub(*start, static_cast<int64_t>(file_.Size()) - *start);
    size_t visited = 0;
    for (const DirEntry& typeEntry : ReadDirectory(root, 0)) {
        if (!typeEntry.IsDirectory || !SameId(typeEntry.Id, type)) continue;
        for (const DirEntry& nameEntry : ReadDirectory(root, typeEntry.Offset)) {
            // Shared subdirectories could make the search endless; it gives up where Resources stops.
            if (++visited > kMaxResources) return std::nullopt;
            if (!nameEntry.IsDirectory || !SameId(nameEntry.Id, name)) continue;
            for (const DirEntry& language : ReadDirectory(root, nameEntry.Offset)) {
                if (++visited > kMaxResources) return std::nullopt;
                if (language.IsDirectory) continue;
                return DataAtRva(root.U32(language.Offset), root.U32(language.Offset + 4));
            }
        }
    }
    return std::nullopt;
}

}  // namespace codrovan
