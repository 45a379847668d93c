#pragma once
// Writer of MHT web archives (a multipart/related MIME message). The archive header is written
// once, before the first part, with the report clock's date; text parts are "8bit" (their text in
// the ANSI code page, or bytes a caller appends after the part header through the file number),
// Base64 parts come in lines of 76 characters, and Done closes with the final boundary. Parts are
// written in the order they are added, unless Base64 parts are buffered: then they wait in memory
// and Done writes them after the text parts.
//
// A file number is a POSIX descriptor positioned at the end of what was written. Windows tells
// text from binary appending; here both are the same descriptor, so the reopen calls only hand it
// back.
#include <string>
#include <string_view>

namespace codrovan {

class MHTSaver {
  public:
    static constexpr std::string_view kBoundary = "----=_NextPart_000_0000_C0D70FA1.5E0B4D21";

    MHTSaver() = default;
    ~MHTSaver();
    MHTSaver(const MHTSaver&) = delete;
    MHTSaver& operator=(const MHTSaver&) = delete;

    // Opens a new archive (an existing file is replaced); false when it cannot be created.
    bool Start(std::u16string_view MHTFilename, std::u16string_view Title, std::u16string_view GeneratorApp);
    // The subject of the archive, as long as the header is not written yet.
    void SetTitle(std::u16string_view Title) { title_ = std::u16string(Title); }
    const std::u16string& GetTitle() const { return title_; }
    // A text part: its header, then the text (may be empty: the caller appends the body).
    bool SaveHTML(std::u16string_view HTML, std::u16string_view URL, std::u16string_view ContentType);
    // A part of Base64 text, broken into lines of 76 characters.
    bool SaveBase64(std::string_view Base64, std::u16string_view ContentType, std::u16string_view URL);
    // Whether Base64 parts wait for Done. A page whose pictures are made while it is written still
    // comes first in the archive, where readers look for the document of a multipart/related
    // message.
    void SetBufferBase64(bool Buffer) { bufferBase64_ = Buffer; }
    int GetFileNr() const { return fd_; }
    int ReopenFileAsBinary() const { return fd_; }
    int ReopenFileAsText() const { return fd_; }
    // Writes the buffered parts and closes the archive; unless Continues, after the closing
    // boundary. False when a write failed.
    bool Done(bool Continues);
    // Whether every write so far succeeded.
    bool Ok() const { return ok_; }

  private:
    bool Write(std::string_view bytes);
    bool Header();
    bool PartHeader(std::u16string_view contentType, std::u16string_view url, std::string_view encoding);
    static std::string PartHeaderText(std::u16string_view contentType, std::u16string_view url,
                                      std::string_view encoding);

    int fd_ = -1;
    bool headerWritten_ = false;
    bool ok_ = true;
    bool bufferBase64_ = false;
    std::string buffered_;
    std::u16string title_;
    std::u16string generator_;
};

}  // namespace codrovan
