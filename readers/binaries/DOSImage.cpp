/*
 * Reads the headers of an executable and turns their fields into text for display. Load maps a
 * file and passes its bytes to LoadBytes, which tells the formats apart by the signature that the
 * MZ header points to and copies the fields it needs, so nothing refers to the file afterwards.
 * The getters work from those copies alone. Most PE details also depend on whether the optional
 * header could be read, and a field that does not apply gives empty text, no value or false.
 */
#include "readers/binaries/DOSImage.h"

#include <string>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/MappedFile.h"
#include "vbruntime/Filename.h"
#include "vbruntime/HexLib.h"

namespace codrovan {

namespace {

// Little-endian reads that callers have checked against the size first.
uint8_t At8(std::string_view bytes, uint64_t at) {
    // The cast matters where char is signed: a byte FF would otherwise widen to -1 and spoil the
    // words built from it.
    return static_cast<uint8_t>(bytes[static_cast<size_t>(at)]);
}
uint16_t At16(std::string_view bytes, uint64_t at) {
    return static_cast<uint16_t>(At8(bytes, at) | (At8(bytes, at + 1) << 8));
}
uint32_t At32(std::string_view bytes, uint64_t at) {
    // The low word comes first: 78 56 34 12 gives 0x12345678. The upper word is widened before the
    // shift, so it cannot run into the sign bit of an int.
    return static_cast<uint32_t>(At16(bytes, at)) | (static_cast<uint32_t>(At16(bytes, at + 2)) << 16);
}
uint64_t At64(std::string_view bytes, uint64_t at) {
    return static_cast<uint64_t>(At32(bytes, at)) | (static_cast<uint64_t>(At32(bytes, at + 4)) << 32);
}
// True when the file holds the bytes [at, at + length).
bool Holds(std::string_view bytes, uint64_t at, uint64_t length) {
    // Subtracts instead of adding, so a huge length cannot wrap round; the first test keeps the
    // subtraction from going below zero. In 100 bytes, offset 90 holds a length of 10 but not 11.
    return at <= bytes.size() && length <= bytes.size() - at;
}

std::u16string Decimal(uint32_t value) {
    return FromUtf8(std::to_string(value));
}

constexpr double kSerial1970 = 25569.0;  // 1 January 1970 as a date serial

}  // namespace

// Assigning a fresh object also empties the export list, to which ReadNameTable only appends, and
// covers any member added later.
void DOSImage::Reset() {
    *this = DOSImage();
}

// A missing file returns before the reset and leaves the earlier contents in place; one that
// exists but cannot be mapped leaves the object cleared.
bool DOSImage::Load(std::u16string_view filename) {
    if (!Filename::FileExists(filename)) return false;
    Reset();
    const std::optional<std::string> native = ExistingFile(filename);
    if (!native) return false;
    try {
        // The mapping ends with this block, so LoadBytes must not keep views into the bytes.
        const MappedFile mapped(*native, "DOSImage.Load");
        return LoadBytes(mapped.Bytes());
    } catch (const VBError&) {
        return false;
    }
}

// False means only that the bytes do not start with a full MZ header. Later headers that are
// damaged or cut short still give true, with the type and fields found up to that point.
bool DOSImage::LoadBytes(std::string_view bytes) {
    Reset();
    // The header offset is the 32-bit field at 60, which ends exactly at byte 64.
    if (bytes.size() < 64) return false;
    if (bytes[0] != 'M' || bytes[1] != 'Z') return false;
    type_ = kDOS;
    lfanew_ = At32(bytes, 60);
    // Widened to 64 bits so that adding field offsets cannot wrap, even when the stored offset is
    // close to 0xFFFFFFFF.
    const uint64_t header = lfanew_;
    // A plain DOS program may hold anything in that field, so an offset outside the file is no
    // error and the type stays kDOS.
    if (!Holds(bytes, header, 2)) return true;
    const std::string_view signature = bytes.substr(static_cast<size_t>(header), 2);
    if (signature == "NE") {
        // The gate is the historical one: three bytes more than the header needs.
        if (!Holds(bytes, header, 67)) return true;
        neFlags_ = At16(bytes, header + 0x0C);
        const uint16_t cbNResTab = At16(bytes, header + 0x20);
        neRsrcTab_ = At16(bytes, header + 0x24);
        const uint16_t resTab = At16(bytes, header + 0x26);
        const uint32_t nResTab = At32(bytes, header + 0x2C);
        const uint8_t exeType = At8(bytes, header + 0x36);
        neFlagsOthers_ = At8(bytes, header + 0x37);
        neExpVer_ = At16(bytes, header + 0x3E);
        // Without this bit the file stays kDOS, although its name tables are still read below.
        if (exeType & 0x02) type_ = kNE;
        // The two tables are addressed differently: the resident one from the NE header, the
        // non-resident one from the start of the file. Their first entries are the module name and
        // the description; the other entries of both go to the export list.
        moduleName_ = ReadNameTable(bytes, header + resTab);
        if (cbNResTab > 0) description_ = ReadNameTable(bytes, nResTab);
    } else if (signature == "LX") {
        type_ = kLX;
    } else if (signature == "LE") {
        // When the header is cut short, the type is still kLE, only without device number and
        // names.
        if (Holds(bytes, header, 199)) {
            const uint32_t resTab = At32(bytes, header + 0x58);
            const uint32_t nResTab = At32(bytes, header + 0x88);
            const uint32_t cbNResTab = At32(bytes, header + 0x8C);
            leDevId_ = At16(bytes, header + 0xC0);
            moduleName_ = ReadNameTable(bytes, header + resTab);
            if (cbNResTab > 0) description_ = ReadNameTable(bytes, nResTab);
        }
        type_ = kLE;
    } else if (signature == "PE") {
        // The signature is four bytes, "PE" and two zeros; without the zeros the file stays kDOS.
        if (!Holds(bytes, header, 4) || bytes[static_cast<size_t>(header) + 2] != 0 ||
            bytes[static_cast<size_t>(header) + 3] != 0)
            return true;
        const uint64_t fileHeader = header + 4;
        if (!Holds(bytes, fileHeader, 20)) return true;
        machine_ = At16(bytes, fileHeader);
        timeDateStamp_ = At32(bytes, fileHeader + 4);
        const uint16_t optionalSize = At16(bytes, fileHeader + 16);
        characteristics_ = At16(bytes, fileHeader + 18);
        type_ = kPE;
        const uint64_t optional = fileHeader + 20;
        // Both the declared size and the file itself must cover the fields; the last one read, the
        // subsystem at 68, ends at 70. Otherwise optionalRead_ stays unset and the getters for
        // these fields return nothing.
        if (optionalSize >= 72 && Holds(bytes, optional, 72)) {
            magic_ = At16(bytes, optional);
            // PE32+ has an 8-byte base at 24, in the place where PE32 keeps another 4-byte field
            // before its 4-byte base at 28.
            imageBase_ = magic_ == 0x20B ? At64(bytes, optional + 24) : At32(bytes, optional + 28);
            majorImage_ = At16(bytes, optional + 44);
            minorImage_ = At16(bytes, optional + 46);
            majorSubsystem_ = At16(bytes, optional + 48);
            minorSubsystem_ = At16(bytes, optional + 50);
            subsystem_ = At16(bytes, optional + 68);
            optionalRead_ = true;
        }
    }
    return true;
}

// An entry is a length byte, the name and a 16-bit ordinal; a zero length ends the table. The
// first name is returned and its ordinal dropped, and the rest are appended to exports_. An offset
// outside the file gives empty text.
std::u16string DOSImage::ReadNameTable(std::string_view bytes, uint64_t offset) {
    std::u16string first;
    bool isFirst = true;
    // Each entry takes at least one byte, so the loop ends at the end of the file.
    while (offset < bytes.size()) {
        const uint8_t length = At8(bytes, offset);
        if (length == 0) break;
        // An entry cut off by the end of the file stops the reading, but the entries before it are
        // kept.
        if (!Holds(bytes, offset + 1, uint64_t(length) + 2)) break;
        std::u16string name = CodePage::Decode(bytes.substr(static_cast<size_t>(offset) + 1, length), 0);
        const uint16_t ordinal = At16(bytes, offset + 1 + length);
        // Length byte, name and ordinal: a name of 3 characters moves the offset on by 6.
        offset += 1 + uint64_t(length) + 2;
        if (isFirst) {
            first = std::move(name);
            isFirst = false;
        } else {
            exports_.push_back({std::move(name), ordinal});
        }
    }
    return first;
}

std::u16string DOSImage::Typename() const {
    switch (type_) {
        case kDOS:
            return u"MZ executable";
        case kNE: {
            std::u16string text = u"Win " + SubSystemVersion() + u" app";
            if (neFlagsOthers_ & 0x02) text += u" - Runs in 3.x protected mode";
            // The DLL bit wins over the library bit. The word found then replaces "app", so "Win
            // 3.10 app" becomes "Win 3.10 DLL"; the search goes on behind the inserted word and so
            // comes to an end.
            const std::u16string kind = (neFlags_ & 0x0001) ? u"DLL" : (neFlags_ & 0x8000) ? u"library" : u"";
            if (!kind.empty())
                for (size_t at = text.find(u"app"); at != std::u16string::npos;
                     at = text.find(u"app", at + kind.size()))
                    text.replace(at, 3, kind);
            return text;
        }
        case kPE: {
            // The magic number counts only if the optional header was read, so that is asked
            // first.
            std::u16string text = !optionalRead_    ? u"PE"
                                  : magic_ == 0x107 ? u"PE32 ROM"
                                  : magic_ == 0x10B ? u"PE32"
                                  : magic_ == 0x20B ? u"PE32+"
                                                    : u"PE";
            // Bit 0x0002 marks a linked, runnable image. Without it the DLL bit is not looked at.
            if (!(characteristics_ & 0x0002))
                text += u" (possibly OBJ or LIB)";
            else if (characteristics_ & 0x2000)
                text += u" DLL";
            return text;
        }
        case kLE:
            return u"VxD file for device " + Decimal(leDevId_);
        case kLX:
            return u"OS/2 2.0 file";
        default:
            return {};
    }
}

// Several codes share a name, as the four for MIPS do, so the text cannot be turned back into the
// code. An unlisted code gives empty text.
std::u16string DOSImage::MachineName() const {
    switch (machine_) {
        case 0x014C:
            return u"x86";
        case 0x0162:
        case 0x0166:
        case 0x0168:
        case 0x0169:
            return u"MIPS";
        case 0x0184:
            return u"Alpha";
        case 0x01A2:
            return u"Hitachi SH3";
        case 0x01A3:
            return u"Hitachi SH3 DSP";
        case 0x01A4:
            return u"Hitachi SH3E";
        case 0x01A6:
            return u"Hitachi SH4";
        case 0x01A8:
            return u"Hitachi SH5";
        case 0x01C0:
            return u"ARM";
        case 0x01C2:
            return u"Thumb";
        case 0x01C4:
            return u"ARM Thumb-2 little endian";
        case 0x01D3:
            return u"Matsushita AM33";
        case 0x01F0:
            return u"PowerPC";
        case 0x01F1:
            return u"PowerPC FP";
        case 0x0200:
            return u"Intel 64/Itanium";
        case 0x0266:
            return u"MIPS16";
        case 0x0284:
            return u"Alpha64";
        case 0x0366:
            return u"MIPS FPU";
        case 0x0466:
            return u"MIPS16 FPU";
        case 0x0520:
            return u"Infineon";
        case 0x0EBC:
            return u"EFI Byte Code";
        case 0x5032:
            return u"RISC-V 32-bit address space";
        case 0x5064:
            return u"RISC-V 64-bit address space";
        case 0x5128:
            return u"RISC-V 128-bit address space";
        case 0x8664:
            return u"AMD64";
        case 0x9041:
            return u"Mitsubishi M32R little-endian";
        case 0xAA64:
            return u"ARM64 little endian";
        default:
            return {};
    }
}

// SubSystemWithVersion looks for "Win " in these texts to place the version, so a change of
// wording here moves the version there.
std::u16string DOSImage::SubSystem() const {
    if (!optionalRead_) return {};
    switch (subsystem_) {
        case 1:
            return u"Native";
        case 2:
            return u"Win GUI";
        case 3:
            return u"Win Console";
        case 5:
            return u"OS/2 Console";
        case 7:
            return u"Posix Console";
        case 8:
            return u"Native Win9x driver";
        case 9:
            return u"Win CE";
        case 10:
            return u"EFI application";
        case 11:
            return u"EFI driver with boot services";
        case 12:
            return u"EFI driver with run-time services";
        case 13:
            return u"EFI ROM";
        case 14:
            return u"Xbox";
        case 16:
            return u"Windows boot application";
        default:
            return {};
    }
}

std::u16string DOSImage::SubSystemVersion() const {
    if (type_ == kNE) {
        // The high byte is the major version and the low byte the minor, padded to two digits:
        // 0x030A gives "3.10" and 0x0300 gives "3.00". PE versions below are not padded.
        const uint32_t minor = neExpVer_ & 0xFF;
        return Decimal(neExpVer_ >> 8) + u"." + (minor < 10 ? u"0" : u"") + Decimal(minor);
    }
    if (type_ == kPE && optionalRead_) return Decimal(majorSubsystem_) + u"." + Decimal(minorSubsystem_);
    return {};
}

std::u16string DOSImage::SubSystemWithVersion() const {
    const std::u16string version = SubSystemVersion();
    std::u16string subsystem = SubSystem();
    if (version.empty()) return subsystem;
    const size_t win = subsystem.find(u"Win ");
    // The version goes between "Win " and the rest: "Win GUI" with 4.0 becomes "Win 4.0 GUI".
    // "Native Win9x driver" has no space after "Win", so its version goes to the end.
    if (win != std::u16string::npos) return subsystem.insert(win + 4, version + u" ");
    return subsystem + u" " + version;
}

std::u16string DOSImage::ImageVer() const {
    // An image version of 0.0 counts as not set and gives empty text.
    if (type_ != kPE || !optionalRead_ || (majorImage_ == 0 && minorImage_ == 0)) return {};
    return Decimal(majorImage_) + u"." + Decimal(minorImage_);
}

std::u16string DOSImage::ImageBaseHex() const {
    if (type_ != kPE || !optionalRead_) return {};
    // A 64-bit base is written as two halves, the high one first; joining them relies on eight
    // digits from each call.
    if (magic_ == 0x20B)
        return HexLib::Hex8(static_cast<int64_t>(imageBase_ >> 32)) +
               HexLib::Hex8(static_cast<int64_t>(imageBase_ & 0xFFFFFFFFu));
    return HexLib::Hex8(static_cast<int64_t>(imageBase_ & 0xFFFFFFFFu));
}

std::optional<double> DOSImage::TimeStamp() const {
    // Seconds become days by the division: a stamp of 86400 gives 25570, which is 2 January 1970.
    if (type_ != kPE) return std::nullopt;
    // Unsigned: a stamp from 0x80000000 on lies after 2038, not before 1970.
    return kSerial1970 + static_cast<double>(timeDateStamp_) / 86400.0;
}

// On false both outputs keep their old values. Otherwise the earlier contents of the list are
// replaced, and the third text of each entry is empty.
bool DOSImage::EnumerateExportedFunctions(std::vector<std::array<std::u16string, 3>>& functions,
                                          int32_t& numFunctions) const {
    if (type_ != kNE && type_ != kLE) return false;
    functions.clear();
    functions.reserve(exports_.size());
    for (const Export& entry : exports_) functions.push_back({entry.Name, Decimal(entry.Ordinal), u""});
    numFunctions = static_cast<int32_t>(exports_.size());
    return true;
}

bool DOSImage::GetWin16ResourceInfo(int32_t& resourcePos) const {
    if (type_ != kNE || neRsrcTab_ == 0) return false;
    // The table offset counts from the NE header, and the result is one more than the zero-based
    // file offset: a header at 128 and a table at 64 give 193.
    resourcePos = static_cast<int32_t>(lfanew_ + neRsrcTab_ + 1);
    return true;
}

}  // namespace codrovan
