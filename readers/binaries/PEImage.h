#pragma once
// The headers, sections and resource directory of a Windows executable image (DLL, OCX, EXE, or a
// type library file that is really a resource-only DLL), PE32 and PE32+, read from the bytes of
// the file. Every offset, size and count of the file is checked against the bytes held: a damaged
// or hostile file raises VBError 321 ("Invalid file format") or 62 (a pointer past its end),
// never a read outside the bytes. The bytes must outlive the object.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/binaries/ByteView.h"

namespace codrovan {

class PEImage {
  public:
    struct DataDirectory {
        uint32_t VirtualAddress = 0;
        uint32_t Size = 0;
    };
    struct Section {
        std::string Name;  // the eight bytes of the Name field as stored, NUL padding included
        uint32_t VirtualSize = 0;
        uint32_t VirtualAddress = 0;
        uint32_t SizeOfRawData = 0;
        uint32_t PointerToRawData = 0;
        uint32_t Characteristics = 0;
    };
    // A resource type or name: a number, or a text when IsId is false.
    struct ResourceId {
        bool IsId = true;
        uint16_t Id = 0;
        std::u16string Name;
        static ResourceId Number(uint16_t id) { return ResourceId{true, id, {}}; }
        static ResourceId Text(std::u16string name) { return ResourceId{false, 0, std::move(name)}; }
    };
    struct Resource {
        ResourceId Type;
        ResourceId Name;
        uint16_t Language = 0;
        uint32_t DataRva = 0;
        uint32_t Size = 0;
    };

    // Reads the headers and the section table; throws VBError 321 when the bytes are no PE image.
    explicit PEImage(std::string_view bytes);
    // True when the bytes begin like a PE image ("MZ" and a "PE\0\0" signature where it points).
    static bool LooksLikePE(std::string_view bytes);

    bool IsPE32Plus() const { return pe32Plus_; }
    // File header.
    uint16_t Machine() const { return machine_; }
    uint32_t TimeDateStamp() const { return timeDateStamp_; }
    uint16_t Characteristics() const { return characteristics_; }
    // Optional header.
    uint8_t MajorLinkerVersion() const { return linkerMajor_; }
    uint8_t MinorLinkerVersion() const { return linkerMinor_; }
    uint64_t ImageBase() const { return imageBase_; }
    uint16_t MajorOperatingSystemVersion() const { return osMajor_; }
    uint16_t MinorOperatingSystemVersion() const { return osMinor_; }
    uint16_t MajorImageVersion() const { return imageMajor_; }
    uint16_t MinorImageVersion() const { return imageMinor_; }
    uint16_t MajorSubsystemVersion() const { return subsystemMajor_; }
    uint16_t MinorSubsystemVersion() const { return subsystemMinor_; }
    uint32_t SizeOfImage() const { return sizeOfImage_; }
    uint32_t CheckSum() const { return checkSum_; }
    uint16_t Subsystem() const { return subsystem_; }
    // Data directory entry i (0 export, 1 import, 2 resource, ...); empty beyond the table.
    DataDirectory Directory(size_t index) const;
    const std::vector<Section>& Sections() const { return sections_; }

    // The file offset of a relative virtual address, when a section's raw data (or the headers)
    // holds it.
    std::optional<uint32_t> RvaToOffset(uint32_t rva) const;
    // The bytes [rva, rva + size) of the file; throws VBError 62 when the file does not hold them.
    std::string_view DataAtRva(uint32_t rva, uint32_t size) const;
    // The NUL-terminated ANSI bytes at an RVA (without the NUL); throws when no NUL ends them.
    std::string_view StringAtRva(uint32_t rva) const;

    // Every resource of the resource directory (type, name, language), in directory order. A
    // directory whose entries point back into shared subdirectories could stand for billions of
    // leaves: the walk (and FindResource) stops after kMaxResources entries.
    std::vector<Resource> Resources() const;
    // The data of the first resource of a type and name (any language); nothing when absent.
    std::optional<std::string_view> FindResource(const ResourceId& type, const ResourceId& name) const;
    static constexpr size_t kMaxResources = 65536;

  private:
    struct DirEntry {
        ResourceId Id;
        bool IsDirectory = false;
        uint32_t Offset = 0;  // from the start of the resource directory
    };
    std::vector<DirEntry> ReadDirectory(ByteView root, uint32_t offset) const;
    static bool SameId(const ResourceId& a, const ResourceId& b);

    ByteView file_;
    bool pe32Plus_ = false;
    uint16_t machine_ = 0;
    uint32_t timeDateStamp_ = 0;
    uint16_t characteristics_ = 0;
    uint8_t linkerMajor_ = 0, linkerMinor_ = 0;
    uint64_t imageBase_ = 0;
    uint16_t osMajor_ = 0, osMinor_ = 0, imageMajor_ = 0, imageMinor_ = 0;
    uint16_t subsystemMajor_ = 0, subsystemMinor_ = 0;
    uint32_t sizeOfImage_ = 0, sizeOfHeaders_ = 0, checkSum_ = 0;
    uint16_t subsystem_ = 0;
    std::vector<DataDirectory> directories_;
    std::vector<Section> sections_;
};

}  // namespace codrovan
