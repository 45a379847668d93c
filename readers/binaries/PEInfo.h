#pragma once
// One Windows executable image (DLL, EXE, OCX), PE32 or PE32+, mapped read-only from `Load` until
// `Unload`: its header values, its sections, the functions it exports and the ones it imports.
// Phase 1 of a DLL lists the exports through it.
//
// Every RVA, size and count the file holds is checked against the image before it is used: a
// damaged or hostile file gives a result code or an empty (or partial) list, never a read outside
// the file or an allocation larger than the file justifies.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class MappedFile;
class PEImage;

class PEInfo {
  public:
    // One row of EnumerateSections: the name (eight characters as stored, NUL padding included),
    // the characteristics text and SizeOfRawData formatted "#,##0".
    struct SectionText {
        std::u16string Name;
        std::u16string Characteristics;
        std::u16string Size;
    };
    // One row of EnumerateExportedFunctions, k = ordinal - Base: the name (undecorated when it is
    // a decorated C++ name; empty for an export by ordinal only), the ordinal text ("00003 (&H3)")
    // and the index of the name in the name table (empty without a name).
    struct ExportText {
        std::u16string Name;
        std::u16string Ordinal;
        std::u16string NameIndex;
    };

    // Load's result codes besides 0.
    static constexpr int32_t kFileNotFound = 2;
    static constexpr int32_t kAccessDenied = 5;
    static constexpr int32_t kBadFormat = 11;
    static constexpr int32_t kOtherError = -2;
    // Ordinals are 16-bit wherever a program imports by ordinal: no image exports more functions.
    static constexpr uint32_t kMaxExports = 65536;

    PEInfo();
    ~PEInfo();
    PEInfo(const PEInfo&) = delete;
    PEInfo& operator=(const PEInfo&) = delete;

    int32_t Checksum() const;
    // TimeDateStamp as a date serial: seconds since 1970-01-01 00:00:00 read unsigned, no time zone.
    double TimeStamp() const;
    // The checksum of the file as Windows computes it for an image: the 16-bit one's
    // complement sum of the file without its CheckSum field, plus the file's length.
    int32_t RealChecksum() const;
    // ImageBase (64 bits in a PE32+ image).
    uint64_t PreferredBase() const;
    void EnumerateSections(std::vector<SectionText>& aSections) const;
    void EnumerateExportedFunctions(std::vector<ExportText>& aFunctions, int32_t& lReturned) const;
    void EnumerateImportedModules(std::vector<std::u16string>& aModules, int32_t& lReturned) const;
    // The functions imported from the DLL named `Module` (case-insensitive): by name with the
    // hint as ordinal, or by ordinal with an empty name.
    void EnumerateImportedFunctions(std::u16string_view Module, std::vector<std::u16string>& aFunctions,
                                    std::vector<int32_t>& aOrdinals, int32_t& lReturned) const;
    // Size of the mapped file in bytes.
    int32_t ImageSize() const;
    std::u16string ImageVer() const;
    int32_t Machine() const;
    std::u16string SubSystem() const;
    std::u16string SubSystemVer() const;
    std::u16string OSVer() const;
    std::u16string LinkerVer() const;
    int32_t Sections() const;
    // 0 loaded; kFileNotFound, kAccessDenied, kBadFormat (no PE image) or kOtherError. A name
    // without extension that names no file is tried with ".dll".
    int32_t Load(std::u16string_view File);
    void Unload();
    bool Loaded() const { return loaded_; }
    // The path of the mapped file.
    std::u16string Filename() const;
    // True when the image has the 64-bit optional header.
    bool IsPE32Plus() const;

    // The phrases of section characteristics flags, joined by "/".
    static std::u16string CharacteristicsText(uint32_t characteristics);
    // The undecorated form of a decorated C++ name as complete undecoration writes it (cut to
    // 259 characters); any other name unchanged.
    static std::string UnDecorateSymbolName(std::string_view name);

  private:
    const PEImage& Image() const { return *image_; }

    bool loaded_ = false;
    std::u16string filename_;
    std::unique_ptr<MappedFile> file_;
    std::unique_ptr<PEImage> image_;
};

}  // namespace codrovan
