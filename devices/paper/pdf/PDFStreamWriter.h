#pragma once
// The byte sink of the PDF writer: the output file of a document, or a memory stream that collects
// one page's content. Every byte stays in one growable buffer until the file is closed.
//
// A file stream never touches the target while the document is built: it writes into a temporary
// file beside it and, at CloseStream, checks every write, syncs, moves the old file to the Trash
// and renames the new one into place. A report that fails midway or a full disk therefore keeps the
// old file and is reported, where writing in place would leave an empty file and claim success.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSave.h"

namespace codrovan {

class PDFStreamWriter {
  public:
    PDFStreamWriter();
    ~PDFStreamWriter();
    PDFStreamWriter(const PDFStreamWriter&) = delete;
    PDFStreamWriter& operator=(const PDFStreamWriter&) = delete;

    // Prepares the output file; an empty path leaves a memory stream and gives True. A path that
    // is not absolute (or names a folder) gives "Cannot overwrite"; a file that cannot be created
    // gives "Error #n creating file". Both show a message and give False.
    bool Create(std::u16string_view newFilename);
    // The text in code page 1252 (every font the writer declares uses WinAnsiEncoding).
    void WriteText(std::u16string_view text);
    void WriteLine(std::u16string_view textLine);
    void WriteBytes(std::string_view bytes);
    // Trims the buffer and copies it into bytes; the byte count, or 0 (bytes untouched).
    int64_t GetBytes(std::vector<uint8_t>& bytes);
    // A memory stream: the byte count; a file stream: the 1-based position of the next byte.
    int64_t Length() const;
    // File stream: writes, syncs and puts the file in place; False for a memory stream, a closed
    // stream, or a failed write (reported like a failed create, the old file kept).
    bool CloseStream();

    const std::u16string& Filename() const { return filename_; }
    int CodePage() const { return codePage_; }
    size_t Capacity() const { return buffer_.size(); }
    bool IsFileOpen() const { return save_.has_value(); }
    // Test hook: every following write of the file fails with this errno value (0: none).
    void FailWritesWith(int err) { failWritesWith_ = err; }

  private:
    void AppendBytes(const uint8_t* data, size_t n);
    void TrimBuffer();
    void ReportError(int number, const std::string& description);
    void DiscardTemporary();

    int codePage_ = 0;
    std::optional<AtomicSave> save_;
    std::u16string filename_;
    std::vector<uint8_t> buffer_;
    size_t byteCount_ = 0;
    int failWritesWith_ = 0;
};

}  // namespace codrovan
