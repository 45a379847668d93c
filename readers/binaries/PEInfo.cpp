#include "readers/binaries/PEInfo.h"

#include <llvm/Demangle/Demangle.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/ByteView.h"
#include "readers/binaries/MappedFile.h"
#include "readers/binaries/PEImage.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

constexpr uint32_t kExportDirectory = 0;
constexpr uint32_t kImportDirectory = 1;
constexpr uint32_t kExportDirectorySize = 40;
constexpr uint32_t kImportDescriptorSize = 20;
// A bound import descriptor: its FirstThunk table holds addresses, the names are in the
// OriginalFirstThunk table.
constexpr uint32_t kBoundImport = 0xFFFFFFFFu;
// The undecoration writes into a buffer of 260 characters, the last one its NUL.
constexpr size_t kUndecoratedMax = 259;
// The compiler never writes a decorated name longer than this; a longer one is not undecorated.
constexpr size_t kDecoratedMax = 4096;

std::u16string Decimal(uint64_t value) {
    return FromUtf8(std::to_string(value));
}

// Hex of VB: capital digits, no leading zeros.
std::u16string Hex(uint64_t value) {
    char digits[20];
    std::snprintf(digits, sizeof digits, "%llX", static_cast<unsigned long long>(value));
    return FromUtf8(digits);
}

std::u16string Version(uint32_t major, uint32_t minor) {
    return Decimal(major) + u"." + Decimal(minor);
}

std::u16string Ansi(std::string_view bytes) {
    return CodePage::Decode(bytes, 0);
}

// The strings one enumeration reads. A crafted table can point thousands of entries at one long
// string; the texts read may together be no longer than the file, as they are in any real image.
class NameBudget {
  public:
    explicit NameBudget(size_t fileSize) : left_(fileSize) {}
    std::string_view Take(const PEImage& image, uint32_t rva) {
        const std::string_view name = image.StringAtRva(rva);
        if (name.size() + 1 > left_) ByteView::Fail();
        left_ -= name.size() + 1;
        return name;
    }

  private:
    size_t left_;
};

// The import descriptors that the import directory's size can hold, each read checked.
template <class Visit>
void ForEachImportDescriptor(const PEImage& image, Visit&& visit) {
    const PEImage::DataDirectory dir = image.Directory(kImportDirectory);
    if (dir.VirtualAddress == 0) return;
    const uint32_t count = dir.Size / kImportDescriptorSize;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t rva = dir.VirtualAddress + static_cast<uint64_t>(i) * kImportDescriptorSize;
        if (rva > UINT32_MAX) ByteView::Fail();
        const ByteView descriptor(image.DataAtRva(static_cast<uint32_t>(rva), kImportDescriptorSize));
        if (descriptor.U32(12) == 0) return;
        if (!visit(descriptor)) return;
    }
}

}  // namespace

PEInfo::PEInfo() = default;
PEInfo::~PEInfo() {
    Unload();
}

int32_t PEInfo::Load(std::u16string_view File) {
    Unload();
    std::optional<std::string> native = ExistingFile(File);
    if (!native) {
        // The ".dll" default extension of a name without one.
        const size_t nameStart = File.find_last_of(u"\\/");
        const std::u16string_view name =
            File.substr(nameStart == std::u16string_view::npos ? 0 : nameStart + 1);
        if (!name.empty() && name.find(u'.') == std::u16string_view::npos)
            native = ExistingFile(std::u16string(File) + u".dll");
    }
    if (!native) {
        // Something that is there but no file (a folder) cannot be opened as one.
        const std::optional<std::string> path = PathResolve::ToNative(File);
        struct stat info;
        return path && ::stat(path->c_str(), &info) == 0 ? kAccessDenied : kFileNotFound;
    }
    std::unique_ptr<MappedFile> file;
    try {
        file = std::make_unique<MappedFile>(*native, "PEInfo.Load");
    } catch (const VBError& e) {
        if (e.Number() == 53 || e.Number() == 76) return kFileNotFound;
        if (e.Number() == 70) return kAccessDenied;
        return kOtherError;
    }
    std::unique_ptr<PEImage> image;
    try {
        image = std::make_unique<PEImage>(file->Bytes());
    } catch (const VBError&) {
        return kBadFormat;
    }
    file_ = std::move(file);
    image_ = std::move(image);
    filename_ = FromUtf8(*native);
    loaded_ = true;
    return 0;
}

void PEInfo::Unload() {
    if (!loaded_) return;
    image_.reset();
    file_.reset();
    filename_.clear();
    loaded_ = false;
}

std::u16string PEInfo::Filename() const {
    return filename_;
}

bool PEInfo::IsPE32Plus() const {
    return loaded_ && Image().IsPE32Plus();
}

int32_t PEInfo::Checksum() const {
    return loaded_ ? static_cast<int32_t>(Image().CheckSum()) : 0;
}

double PEInfo::TimeStamp() const {
    const uint32_t seconds = loaded_ ? Image().TimeDateStamp() : 0;
    return VBBuiltins::DateSerial(1970, 1, 1) + static_cast<double>(seconds) / 86400.0;
}

int32_t PEInfo::RealChecksum() const {
    if (!loaded_) return 0;
    const std::string_view bytes = file_->Bytes();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    uint32_t sum = 0;
    // Words of the file, a last odd byte with a zero byte after it.
    for (size_t i = 0; i < bytes.size(); i += 2) {
        sum += data[i] | (i + 1 < bytes.size() ? data[i + 1] << 8 : 0);
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    // The CheckSum field does not count: its two halves are taken off again.
    const ByteView view(bytes);
    const int64_t field = static_cast<int64_t>(view.U32(0x3C)) + 24 + 64;
    if (view.Contains(field, 4)) {
        for (const uint16_t half : {view.U16(field), view.U16(field + 2)}) {
            sum -= sum < half ? 1 : 0;
            sum = (sum - half) & 0xFFFF;
        }
    }
    return static_cast<int32_t>(sum + static_cast<uint32_t>(bytes.size()));
}

uint64_t PEInfo::PreferredBase() const {
    return loaded_ ? Image().ImageBase() : 0;
}

int32_t PEInfo::ImageSize() const {
    return loaded_ ? static_cast<int32_t>(file_->Bytes().size()) : 0;
}

std::u16string PEInfo::ImageVer() const {
    return loaded_ ? Version(Image().MajorImageVersion(), Image().MinorImageVersion()) : u"";
}

int32_t PEInfo::Machine() const {
    return loaded_ ? Image().Machine() : 0;
}

std::u16string PEInfo::SubSystem() const {
    switch (loaded_ ? Image().Subsystem() : 0) {
        case 1:
            return u"Native";
        case 2:
            return u"Win GUI";
        case 3:
            return u"Win Console";
        case 4:
            return u"Win CE";
        case 5:
            return u"OS/2 Console";
        case 7:
            return u"Posix Console";
        default:
            return u"Unknown";
    }
}

std::u16string PEInfo::SubSystemVer() const {
    return loaded_ ? Version(Image().MajorSubsystemVersion(), Image().MinorSubsystemVersion()) : u"";
}

std::u16string PEInfo::OSVer() const {
    return loaded_ ? Version(Image().MajorOperatingSystemVersion(), Image().MinorOperatingSystemVersion())
                   : u"";
}

std::u16string PEInfo::LinkerVer() const {
    return loaded_ ? Version(Image().MajorLinkerVersion(), Image().MinorLinkerVersion()) : u"";
}

int32_t PEInfo::Sections() const {
    return loaded_ ? static_cast<int32_t>(Image().Sections().size()) : 0;
}

std::u16string PEInfo::CharacteristicsText(uint32_t characteristics) {
    static const char16_t* const kAlignments[] = {u"Align 1 byte",  u"Align 2 bytes",  u"Align 4 bytes",
                                                  u"Align 8 bytes", u"Align 16 bytes", u"Align 32 bytes",
                                                  u"Align 64 bytes"};
    struct Phrase {
        uint32_t flag;
        const char16_t* text;
    };
    static const Phrase kBefore[] = {{32, u"Contains executable code"},
                                     {64, u"Contains Initialized Data"},
                                     {128, u"Contains Uninitialized Data"},
                                     {4096, u"Contains COMDAT data"}};
    static const Phrase kAfter[] = {
        {16777216, u"Extended relocations"}, {33554432, u"Discardable"},      {67108864, u"Not cached"},
        {134217728, u"Not paged"},           {268435456, u"Shared"},          {536870912, u"Can execute"},
        {1073741824, u"Can be read"},        {2147483648u, u"Can be written"}};
    std::u16string text;
    auto add = [&](const char16_t* phrase) {
        if (!text.empty()) text += u"/";
        text += phrase;
    };
    for (const Phrase& p : kBefore)
        if (characteristics & p.flag) add(p.text);
    const uint32_t alignment = (characteristics >> 20) & 0xF;
    if (alignment >= 1 && alignment <= 7) add(kAlignments[alignment - 1]);
    for (const Phrase& p : kAfter)
        if (characteristics & p.flag) add(p.text);
    return text;
}

void PEInfo::EnumerateSections(std::vector<SectionText>& aSections) const {
    aSections.clear();
    if (!loaded_) return;
    aSections.reserve(Image().Sections().size());
    for (const PEImage::Section& section : Image().Sections())
        aSections.push_back({Ansi(section.Name), CharacteristicsText(section.Characteristics),
                             VBBuiltins::Format(section.SizeOfRawData, u"#,##0")});
}

std::string PEInfo::UnDecorateSymbolName(std::string_view name) {
    // Only decorated C++ names begin with "?"; the undecoration leaves every other name as it is.
    if (name.empty() || name[0] != '?' || name.size() > kDecoratedMax) return std::string(name);
    const std::string mangled(name);
    std::string plain = llvm::demangle(mangled);
    if (plain.size() > kUndecoratedMax) plain.resize(kUndecoratedMax);
    return plain;
}

void PEInfo::EnumerateExportedFunctions(std::vector<ExportText>& aFunctions, int32_t& lReturned) const {
    lReturned = 0;
    aFunctions.clear();
    if (!loaded_) return;
    const PEImage& image = Image();
    const PEImage::DataDirectory dir = image.Directory(kExportDirectory);
    if (dir.VirtualAddress == 0) return;
    uint32_t count = 0, base = 0, nameCount = 0;
    ByteView names, ordinals;
    try {
        const ByteView header(image.DataAtRva(dir.VirtualAddress, kExportDirectorySize));
        base = header.U32(16);
        count = header.U32(20);
        nameCount = header.U32(24);
        // The counts must fit the directory and the tables the image: a count taken from the file
        // is never trusted with an allocation. The address table is not read, but it must be there.
        if (count > kMaxExports || count > dir.Size / 4 || nameCount > dir.Size / 6) return;
        image.DataAtRva(header.U32(28), 4 * count);
        if (nameCount > 0) {
            names = ByteView(image.DataAtRva(header.U32(32), 4 * nameCount));
            ordinals = ByteView(image.DataAtRva(header.U32(36), 2 * nameCount));
        }
    } catch (const VBError&) {
        return;
    }
    lReturned = static_cast<int32_t>(count);
    aFunctions.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        const uint64_t ordinal = static_cast<uint64_t>(base) + k;
        std::u16string digits = Decimal(ordinal);
        if (digits.size() < 5) digits.insert(0, 5 - digits.size(), u'0');
        aFunctions[k].Ordinal = digits + u" (&H" + Hex(ordinal) + u")";
    }
    NameBudget budget(file_->Bytes().size());
    for (uint32_t j = 0; j < nameCount; ++j) {
        const uint16_t k = ordinals.U16(2 * static_cast<int64_t>(j));
        // An index outside the address table names no export; a name that cannot be read is
        // left out, and so is every name once the texts read outgrow the file.
        if (k >= count) continue;
        std::string_view raw;
        try {
            raw = budget.Take(image, names.U32(4 * static_cast<int64_t>(j)));
        } catch (const VBError&) {
            break;
        }
        aFunctions[k].Name = Ansi(UnDecorateSymbolName(raw));
        aFunctions[k].NameIndex = Decimal(j);
    }
}

void PEInfo::EnumerateImportedModules(std::vector<std::u16string>& aModules, int32_t& lReturned) const {
    lReturned = 0;
    aModules.clear();
    if (!loaded_) return;
    const PEImage& image = Image();
    NameBudget budget(file_->Bytes().size());
    try {
        ForEachImportDescriptor(image, [&](const ByteView& descriptor) {
            aModules.push_back(Ansi(budget.Take(image, descriptor.U32(12))));
            return true;
        });
    } catch (const VBError&) {
        // What was read before the damage stays.
    }
    lReturned = static_cast<int32_t>(aModules.size());
}

void PEInfo::EnumerateImportedFunctions(std::u16string_view Module, std::vector<std::u16string>& aFunctions,
                                        std::vector<int32_t>& aOrdinals, int32_t& lReturned) const {
    lReturned = 0;
    aFunctions.clear();
    aOrdinals.clear();
    if (!loaded_) return;
    const PEImage& image = Image();
    NameBudget budget(file_->Bytes().size());
    try {
        uint32_t thunks = 0;
        ForEachImportDescriptor(image, [&](const ByteView& descriptor) {
            if (CaseFold::CompareNoCase(Ansi(budget.Take(image, descriptor.U32(12))), Module) != 0)
                return true;
            thunks = descriptor.U32(4) == kBoundImport ? descriptor.U32(0) : descriptor.U32(16);
            return false;
        });
        if (thunks == 0) return;
        // A PE32+ image has 64-bit thunks with the by-ordinal flag in the top bit.
        const bool wide = image.IsPE32Plus();
        const uint32_t size = wide ? 8 : 4;
        // Sections may map the same bytes many times over; no real list has more thunks than
        // the file has room for.
        const size_t maxThunks = file_->Bytes().size() / size;
        for (uint64_t rva = thunks; aFunctions.size() < maxThunks; rva += size) {
            if (rva > UINT32_MAX) ByteView::Fail();
            const ByteView thunk(image.DataAtRva(static_cast<uint32_t>(rva), size));
            const uint64_t value = wide ? thunk.U64(0) : thunk.U32(0);
            if (value == 0) break;
            const bool byOrdinal = wide ? (value >> 63) != 0 : (value >> 31) != 0;
            if (byOrdinal) {
                aFunctions.emplace_back();
                aOrdinals.push_back(static_cast<int32_t>(value & 0xFFFF));
            } else {
                const uint32_t hintName = static_cast<uint32_t>(value & 0x7FFFFFFF);
                if (hintName > UINT32_MAX - 2) ByteView::Fail();
                const uint16_t hint = ByteView(image.DataAtRva(hintName, 2)).U16(0);
                aFunctions.push_back(Ansi(budget.Take(image, hintName + 2)));
                aOrdinals.push_back(hint);
            }
        }
    } catch (const VBError&) {
        // What was read before the damage stays.
    }
    lReturned = static_cast<int32_t>(aFunctions.size());
}

}  // namespace codrovan
