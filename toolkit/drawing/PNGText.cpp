/*
 * Appends chunks to an existing PNG by writing over its closing IEND chunk and adding a new one at
 * the end of the session. OpenFile must succeed first: it checks both ends of the file and sets
 * fd_ and position_, and the Add methods return false while fd_ is negative. Each Add method only
 * builds the data bytes of its chunk; WriteChunk alone joins length, type, data and CRC. Once a
 * chunk has been written the file has no IEND until CloseFile runs, which the destructor and
 * OpenFile also call.
 */
#include "toolkit/drawing/PNGText.h"

#include <cstring>

#include "platform/InternalError.h"
#include "toolkit/drawing/Endian.h"
#include "toolkit/drawing/LabelFile.h"
#include "toolkit/drawing/clsCRC.h"
#include "vbruntime/CodepageLib.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/WideChar.h"

namespace codrovan {

namespace {

constexpr int kLatin1 = 28591;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

void PutLong(std::vector<uint8_t>& out, uint32_t value) {
    // SwapLong puts the value big-endian when written in the machine's little-endian order.
    const uint32_t swapped = static_cast<uint32_t>(Endian::SwapLong(static_cast<int32_t>(value)));
    // The low byte of the swapped value goes out first: 13 becomes 0x0D000000 and is stored as 00
    // 00 00 0D.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(swapped >> (8 * i)));
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// PNG text keeps LF alone as line end.
std::u16string LineFeedsOnly(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out.push_back(u'\n');
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<uint8_t> Latin1(std::u16string_view text) {
    return WideChar::StringToBytes(kLatin1, text);
}

}  // namespace

PNGText::~PNGText() {
    try {
        CloseFile();
    } catch (...) {
        // A destructor cannot pass the failure on: it is logged and the file closed.
        InternalError::LogCurrent("PNGText.Close");
        LabelFile::Close(fd_);
    }
}

void PNGText::WriteChunk(const std::vector<uint8_t>& type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk;
    // Twelve bytes frame the data: four each for length, type and CRC.
    chunk.reserve(data.size() + 12);
    PutLong(chunk, static_cast<uint32_t>(data.size()));
    Append(chunk, type);
    Append(chunk, data);
    clsCRC crc;
    // The CRC covers type and data in this order but not the length; the second call returns the
    // value over both.
    crc.AddBytes(type);
    PutLong(chunk, crc.AddBytes(data));
    LabelFile::WriteAt(fd_, position_, chunk, "PNGText.WriteChunk");
}

bool PNGText::AddDataChunk(std::u16string_view ChunkType, int32_t Length, const std::vector<uint8_t>& Data) {
    if (fd_ < 0 || ChunkType.size() != 4 || Length < 0) return false;
    if (Length > 0 && Data.size() != static_cast<size_t>(Length)) return false;
    // Length 0 writes an empty chunk whatever Data holds.
    WriteChunk(Latin1(ChunkType), Length == 0 ? std::vector<uint8_t>{} : Data);
    return true;
}

bool PNGText::AddText(std::u16string_view Keyword, std::u16string_view Text) {
    if (fd_ < 0) return false;
    std::vector<uint8_t> data = Latin1(Keyword);
    data.push_back(0);
    Append(data, Latin1(LineFeedsOnly(Text)));
    WriteChunk({'t', 'E', 'X', 't'}, data);
    return true;
}

bool PNGText::AddText_Auto(std::u16string_view Keyword, std::u16string_view Text) {
    // The text goes to ISO 8859-1 and back; a character that page lacks comes back different, so
    // the text then takes the UTF-8 route.
    if (CodepageLib::IsValidCodepage(kLatin1) &&
        WideChar::ByteStringToString(kLatin1, WideChar::StringToByteString(kLatin1, Text)) == Text) {
        return AddText(Keyword, Text);
    }
    return AddInternationalText(Keyword, Text, u"", u"");
}

bool PNGText::AddInternationalText(std::u16string_view Keyword, std::u16string_view Text,
                                   std::u16string_view language, std::u16string_view translatedKeyword) {
    if (fd_ < 0) return false;
    std::vector<uint8_t> data = Latin1(Keyword);
    data.insert(data.end(), {0, 0, 0});  // end of keyword, no compression, compression method 0
    Append(data, Latin1(language));
    data.push_back(0);
    // Without a language the translated keyword is left out, but its closing zero is still
    // written, because readers find these fields by their zeros.
    if (!language.empty() && !translatedKeyword.empty())
        Append(data, WideChar::StringToUTF8(translatedKeyword));
    data.push_back(0);
    Append(data, WideChar::StringToUTF8(LineFeedsOnly(Text)));
    WriteChunk({'i', 'T', 'X', 't'}, data);
    return true;
}

bool PNGText::AddTime(std::optional<double> LastModifiedUTC) {
    if (fd_ < 0) return false;
    const DateTimeParts t = DateFunc::SplitSerial(LastModifiedUTC ? *LastModifiedUTC : DateFunc::NowUTC());
    const uint16_t year = static_cast<uint16_t>(t.Year);
    // Seven data bytes, the year in two with the high one first: 2024 is 0x07E8, stored as 07 E8.
    WriteChunk({'t', 'I', 'M', 'E'},
               {static_cast<uint8_t>(year >> 8), static_cast<uint8_t>(year & 0xFF),
                static_cast<uint8_t>(t.Month), static_cast<uint8_t>(t.Day), static_cast<uint8_t>(t.Hour),
                static_cast<uint8_t>(t.Minute), static_cast<uint8_t>(t.Second)});
    return true;
}

bool PNGText::CloseFile() {
    if (fd_ < 0) return false;
    try {
        WriteChunk({'I', 'E', 'N', 'D'}, {});
    } catch (...) {
        // A failed IEND write must not leave the file open, so it is closed before the exception
        // goes on to the caller.
        LabelFile::Close(fd_);
        throw;
    }
    LabelFile::Close(fd_);
    return true;
}

bool PNGText::OpenFile(const std::u16string& PNGFilename) {
    // A file still open would be left without its IEND chunk: finish it first.
    CloseFile();
    int64_t size = 0;
    int fd = LabelFile::Open(PNGFilename, size);
    if (fd < 0) return false;
    // The size test comes first so that size - 12 cannot be negative. The tail comparison covers
    // the zero length and the type, not the four CRC bytes.
    std::vector<uint8_t> head, tail;
    // The signature and an empty IEND chunk cannot overlap, so a candidate holds at least 20 bytes.
    const bool ok =
        size >= 20 && LabelFile::ReadAt(fd, 0, 8, head) && std::memcmp(head.data(), kSignature, 8) == 0 &&
        LabelFile::ReadAt(fd, size - 12, 12, tail) && std::memcmp(tail.data(), "\0\0\0\0IEND", 8) == 0;
    if (!ok) {
        LabelFile::Close(fd);
        return false;
    }
    // The members change only after both checks. In a file of 1000 bytes the first new chunk
    // starts at offset 988.
    fd_ = fd;
    position_ = size - 12;
    return true;
}

}  // namespace codrovan
