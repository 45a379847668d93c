#pragma once
// Text, time and other chunks appended to a finished PNG file: the file is opened on its IEND
// chunk, each new chunk replaces it and closing writes IEND again. Chunks are written byte by
// byte with their CRC-32; no picture data are touched.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class PNGText {
  public:
    PNGText() = default;
    ~PNGText();
    PNGText(const PNGText&) = delete;
    PNGText& operator=(const PNGText&) = delete;

    // A chunk of the caller's four-letter type; false, writing nothing, when no file is open,
    // the type is not four characters, Length is negative or Data does not hold Length bytes.
    bool AddDataChunk(std::u16string_view ChunkType, int32_t Length, const std::vector<uint8_t>& Data);
    // A tEXt chunk (ISO 8859-1, line ends made LF).
    bool AddText(std::u16string_view Keyword, std::u16string_view Text);
    // tEXt when the text survives ISO 8859-1, else iTXt in UTF-8.
    bool AddText_Auto(std::u16string_view Keyword, std::u16string_view Text);
    // A tIME chunk of the date (a serial number, UTC), or of the present moment in UTC.
    bool AddTime(std::optional<double> LastModifiedUTC = std::nullopt);
    // Writes IEND and closes; false when no file is open.
    bool CloseFile();
    // Opens a PNG file whose last 12 bytes are an empty IEND chunk and places the writes there;
    // false (the file untouched) otherwise.
    bool OpenFile(const std::u16string& PNGFilename);

  private:
    bool AddInternationalText(std::u16string_view Keyword, std::u16string_view Text,
                              std::u16string_view language, std::u16string_view translatedKeyword);
    void WriteChunk(const std::vector<uint8_t>& type, const std::vector<uint8_t>& data);

    int fd_ = -1;
    int64_t position_ = 0;
};

}  // namespace codrovan
