#include "plugvale/office/CompoundFile.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/VBError.h"

namespace codrovan::CompoundFile {
namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kEntryBytes = 128;
constexpr std::size_t kHeaderDifat = 109;

[[noreturn]] void Damaged(const std::string& what) {
    throw VBError(321, "VbaDocument.Read", "Invalid file format (compound file: " + what + ")");
}

std::uint32_t Le32(std::string_view data, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[at + i]);
    return value;
}

std::uint16_t Le16(std::string_view data, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                      (static_cast<unsigned char>(data[at + 1]) << 8));
}

class Walker {
  public:
    explicit Walker(std::string_view bytes) : bytes_(bytes) {}

    void Run() {
        if (bytes_.size() < 512) Damaged("header cut");
        const std::uint16_t shift = Le16(bytes_, 0x1E);
        // Version 3 files have 512-byte sectors, version 4 files 4096-byte ones; nothing else is
        // written, and a larger shift would make one sector span more than any file.
        if (shift != 9 && shift != 12) Damaged("sector shift " + std::to_string(shift));
        if (Le16(bytes_, 0x20) != 6) Damaged("mini sector shift " + std::to_string(Le16(bytes_, 0x20)));
        sectorBytes_ = std::size_t{1} << shift;
        version4_ = shift == 12;
        if (bytes_.size() < sectorBytes_) Damaged("header cut");
        sectorCount_ = (bytes_.size() - sectorBytes_ + sectorBytes_ - 1) / sectorBytes_;
        owner_.assign(sectorCount_, false);
        ReadFat();
        const std::vector<std::uint32_t> directory = Chain(Le32(bytes_, 0x30), "directory chain");
        ReadDirectory(directory);
    }

  private:
    std::size_t Offset(std::uint32_t sector) const { return sectorBytes_ * (std::size_t{sector} + 1); }

    // The bytes of a sector; the last sector of a file may be cut short by its writer, and what
    // is missing reads as zeros, as libgsf pads it.
    std::uint32_t Word(std::uint32_t sector, std::size_t index) const {
        const std::size_t at = Offset(sector) + index * 4;
        return at + 4 <= bytes_.size() ? Le32(bytes_, at) : 0;
    }

    void Claim(std::uint32_t sector, const char* what) {
        if (sector >= sectorCount_) Damaged(std::string(what) + " leaves the file");
        if (owner_[sector]) Damaged(std::string(what) + " visits a sector twice");
        owner_[sector] = true;
    }

    void ReadFat() {
        const std::uint32_t fatCount = Le32(bytes_, 0x2C);
        if (fatCount > sectorCount_) Damaged("FAT count " + std::to_string(fatCount));
        const std::uint32_t difatCount = Le32(bytes_, 0x48);
        if (difatCount > sectorCount_) Damaged("DIFAT count " + std::to_string(difatCount));
        std::vector<std::uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        for (std::size_t i = 0; i < kHeaderDifat && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(Le32(bytes_, 0x4C + i * 4));
        const std::size_t perSector = sectorBytes_ / 4;
        std::uint32_t difat = Le32(bytes_, 0x44);
        for (std::uint32_t n = 0; fatSectors.size() < fatCount; ++n) {
            if (difat == kEndOfChain || difat == kFree || n >= difatCount) Damaged("DIFAT chain cut");
            Claim(difat, "DIFAT chain");
            for (std::size_t i = 0; i + 1 < perSector && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(Word(difat, i));
            difat = Word(difat, perSector - 1);
        }
        fat_.reserve(std::min<std::size_t>(fatSectors.size() * perSector, sectorCount_));
        for (std::uint32_t sector : fatSectors) {
            Claim(sector, "FAT");
            for (std::size_t i = 0; i < perSector && fat_.size() < sectorCount_; ++i)
                fat_.push_back(Word(sector, i));
        }
    }

    // The sectors of a chain of the FAT in order, each claimed: the walk ends within the file's
    // sector count since no sector is taken twice.
    std::vector<std::uint32_t> Chain(std::uint32_t start, const char* what) {
        std::vector<std::uint32_t> sectors;
        for (std::uint32_t sector = start; sector != kEndOfChain;) {
            if (sector >= fat_.size()) Damaged(std::string(what) + " leaves the file");
            Claim(sector, what);
            sectors.push_back(sector);
            sector = fat_[sector];
        }
        return sectors;
    }

    void ReadDirectory(const std::vector<std::uint32_t>& directory) {
        if (directory.empty()) Damaged("no directory");
        const std::size_t perSector = sectorBytes_ / kEntryBytes;
        const std::size_t entryCount = directory.size() * perSector;
        auto entryAt = [&](std::uint32_t id) {
            const std::size_t at = Offset(directory[id / perSector]) + (id % perSector) * kEntryBytes;
            if (at + kEntryBytes > bytes_.size()) Damaged("directory cut");
            return at;
        };
        const std::size_t root = entryAt(0);
        if (bytes_[root + 0x42] != 5) Damaged("no root entry");
        const std::uint64_t miniStreamBytes = StreamBytes(root);
        const std::uint32_t cutoff = Le32(bytes_, 0x38);
        // The root's stream holds the mini stream; the mini FAT is a chain of the FAT.
        // An empty mini stream or mini FAT may name any start sector: some writers leave 0 there.
        const std::vector<std::uint32_t> miniStream =
            miniStreamBytes == 0 ? std::vector<std::uint32_t>{}
                                 : Chain(Le32(bytes_, root + 0x74), "mini stream chain");
        if (miniStreamBytes > miniStream.size() * sectorBytes_) Damaged("mini stream larger than its chain");
        const std::uint32_t miniFatCount = Le32(bytes_, 0x40);
        if (miniFatCount > sectorCount_) Damaged("mini FAT count " + std::to_string(miniFatCount));
        const std::vector<std::uint32_t> miniFatSectors = miniFatCount == 0 || miniStreamBytes == 0
                                                              ? std::vector<std::uint32_t>{}
                                                              : Chain(Le32(bytes_, 0x3C), "mini FAT chain");
        const std::size_t miniCount = static_cast<std::size_t>(miniStreamBytes / 64);
        std::vector<std::uint32_t> miniFat;
        for (std::uint32_t sector : miniFatSectors) {
            for (std::size_t i = 0; i < sectorBytes_ / 4 && miniFat.size() < miniCount; ++i)
                miniFat.push_back(Word(sector, i));
        }
        std::vector<bool> miniOwner(miniFat.size(), false);

        // The tree: each storage's children are a binary tree of siblings under its child id.
        std::vector<bool> seen(entryCount, false);
        seen[0] = true;
        std::vector<std::uint32_t> pending;
        if (const std::uint32_t child = Le32(bytes_, root + 0x4C); child != kNoStream)
            pending.push_back(child);
        while (!pending.empty()) {
            const std::uint32_t id = pending.back();
            pending.pop_back();
            if (id >= entryCount) Damaged("directory entry out of range");
            if (seen[id]) Damaged("directory tree reaches an entry twice");
            seen[id] = true;
            const std::size_t at = entryAt(id);
            const int type = static_cast<unsigned char>(bytes_[at + 0x42]);
            if (type != 1 && type != 2) Damaged("directory entry of type " + std::to_string(type));
            for (std::size_t link : {0x44u, 0x48u, 0x4Cu}) {
                const std::uint32_t next = Le32(bytes_, at + link);
                if (next == kNoStream) continue;
                if (link == 0x4C && type != 1) Damaged("stream with children");
                pending.push_back(next);
            }
            if (type != 2) continue;
            const std::uint64_t size = StreamBytes(at);
            if (size > bytes_.size()) Damaged("stream of " + std::to_string(size) + " bytes");
            const std::uint32_t start = Le32(bytes_, at + 0x74);
            if (size == 0) continue;
            if (size < cutoff) {
                std::size_t n = 0;
                for (std::uint32_t sector = start; sector != kEndOfChain; ++n) {
                    if (sector >= miniFat.size()) Damaged("mini chain leaves the mini stream");
                    if (miniOwner[sector]) Damaged("mini chain visits a sector twice");
                    miniOwner[sector] = true;
                    sector = miniFat[sector];
                }
                if (size > n * 64) Damaged("stream larger than its chain");
            } else if (size > Chain(start, "stream chain").size() * sectorBytes_) {
                Damaged("stream larger than its chain");
            }
        }
    }

    // A version 3 file keeps only the low 32 bits of a size; writers leave the high ones unset.
    std::uint64_t StreamBytes(std::size_t entry) const {
        const std::uint64_t low = Le32(bytes_, entry + 0x78);
        return version4_ ? low | (std::uint64_t{Le32(bytes_, entry + 0x7C)} << 32) : low;
    }

    std::string_view bytes_;
    std::size_t sectorBytes_ = 512;
    bool version4_ = false;
    std::size_t sectorCount_ = 0;
    std::vector<std::uint32_t> fat_;
    std::vector<bool> owner_;
};

}  // namespace

void Check(std::string_view bytes) {
    Walker(bytes).Run();
}

}  // namespace codrovan::CompoundFile
