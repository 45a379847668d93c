#pragma once
// The headers of an executable file described in words: DOS program, 16-bit Windows (NE), virtual
// device driver (LE), OS/2 2.0 (LX) or PE image; for a PE image its processor, subsystem, versions,
// load address and link time, for NE and LE files their module name, description and exported names.
// The file table's reader of binary files fills a File record's image texts from it.
//
// The bytes are untrusted: every offset the file gives is taken as unsigned and checked against
// the file size before it is read, and a name table stops at the end of the file, so a damaged or
// hostile file leaves the type at what was recognised so far and never reads outside the file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class DOSImage {
  public:
    enum ImageType : int32_t { kNone = 0, kDOS = 1, kNE = 2, kPE = 3, kLE = 4, kLX = 5 };

    // True when the file begins with "MZ". A file that does not exist leaves the object as it was;
    // every other call starts afresh.
    bool Load(std::u16string_view filename);
    // The same for the bytes of a file already in memory.
    bool LoadBytes(std::string_view bytes);

    int32_t GetType() const { return type_; }
    std::u16string Typename() const;
    std::u16string MachineName() const;
    std::u16string SubSystem() const;
    std::u16string SubSystemVersion() const;
    std::u16string SubSystemWithVersion() const;
    std::u16string ImageVer() const;
    std::u16string ImageBaseHex() const;
    // The link time as a date serial (UTC); nothing unless a PE image.
    std::optional<double> TimeStamp() const;
    const std::u16string& ModuleName() const { return moduleName_; }
    const std::u16string& Description() const { return description_; }

    // For NE and LE files: one row per exported name, the name in column 0 and the ordinal as
    // decimal text in column 1 (column 2 stays empty); False for other types.
    bool EnumerateExportedFunctions(std::vector<std::array<std::u16string, 3>>& functions,
                                    int32_t& numFunctions) const;
    // For an NE file with a resource table: its position in the file counted from 1.
    bool GetWin16ResourceInfo(int32_t& resourcePos) const;

  private:
    struct Export {
        std::u16string Name;
        uint16_t Ordinal = 0;
    };
    void Reset();
    // Reads the name table at a file offset: the first entry's name is returned, every further
    // entry joins the exported names.
    std::u16string ReadNameTable(std::string_view bytes, uint64_t offset);

    int32_t type_ = kNone;
    uint32_t lfanew_ = 0;
    // NE header.
    uint16_t neFlags_ = 0, neRsrcTab_ = 0, neExpVer_ = 0;
    uint8_t neFlagsOthers_ = 0;
    // LE header.
    uint16_t leDevId_ = 0;
    // PE file header and the start of the optional header.
    uint16_t machine_ = 0, characteristics_ = 0;
    uint32_t timeDateStamp_ = 0;
    bool optionalRead_ = false;
    uint16_t magic_ = 0, majorImage_ = 0, minorImage_ = 0, majorSubsystem_ = 0, minorSubsystem_ = 0,
             subsystem_ = 0;
    uint64_t imageBase_ = 0;
    std::u16string moduleName_, description_;
    std::vector<Export> exports_;
};

}  // namespace codrovan
