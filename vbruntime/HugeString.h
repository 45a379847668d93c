#pragma once
// Builder of very large texts. Up to kMemoryLimit characters stay in memory; beyond that the
// text moves to a private temporary file, whose name is removed as soon as it is made (the builder
// reads it through its descriptor, and a killed run leaves nothing behind).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace codrovan {

class HugeString {
  public:
    static constexpr size_t kMemoryLimit = 1048576;

    HugeString();
    ~HugeString();
    HugeString(HugeString&& other) noexcept;
    HugeString& operator=(HugeString&& other) noexcept;
    HugeString(const HugeString&) = delete;
    HugeString& operator=(const HugeString&) = delete;

    // Throws VBError when the temporary file cannot be written.
    void Append(std::u16string_view text);
    // Appends the text and CR LF.
    void AppendLine(std::u16string_view text = {});
    // Number of characters held in total.
    int64_t Length() const { return spilled_ + static_cast<int64_t>(memory_.size()); }
    // The whole text.
    std::u16string Value() const;

    // Writes the whole text to a file (anew, or at its end with `append`): in the system ANSI
    // code page, or as UTF-8 with the byte-order mark EF BB BF when some appended text cannot be
    // written in ANSI (no mark when appending to a non-empty file). False on any error.
    bool Save(std::u16string_view filename, bool append = false) const;
    // Writes the whole text to an open file in the ANSI code page.
    bool SaveText(int fd) const;
    // Writes the whole text to an open file in a code page (0 ANSI, 65001 UTF-8), no mark; with
    // lineFeeds, each CR LF is written as LF alone.
    bool SaveEncoding(int fd, int codePage, bool lineFeeds = false) const;

    // True when some appended text has characters the ANSI code page lacks.
    bool NeedsUnicode() const { return needsUnicode_; }
    // The name the temporary file had when made (empty while none); it is gone from the folder.
    const std::string& SpillFile() const { return spillPath_; }

  private:
    void Spill(std::u16string_view text);
    // Hands the whole text to `sink` in pieces that never split a surrogate pair.
    bool ForEachPiece(const std::function<bool(std::u16string_view)>& sink) const;
    void Release();

    std::u16string memory_;
    int spillFd_ = -1;
    std::string spillPath_;
    int64_t spilled_ = 0;  // characters in the temporary file
    bool needsUnicode_ = false;
};

}  // namespace codrovan
