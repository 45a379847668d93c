#pragma once
// Growable text buffer.
#include <cstddef>
#include <string>
#include <string_view>

namespace codrovan {

class CString {
  public:
    static constexpr size_t kInitialSize = 1024;

    CString();
    explicit CString(std::u16string_view value);

    // Makes room for `size` characters; with clearIt the text is emptied first.
    void SetBufferSize(size_t size, bool clearIt);
    void Append(std::u16string_view value);
    void Append(const CString& other);
    // Appends the value and CR LF (an empty value gives just CR LF).
    void AppendLine(std::u16string_view value = {});
    // The whole text.
    const std::u16string& Value() const { return text_; }
    // Replaces the whole text (an empty value empties the buffer).
    void SetValue(std::u16string_view value);
    size_t Length() const { return text_.size(); }
    void Clear() { text_.clear(); }
    // A new buffer holding the last n characters.
    CString Right(size_t n) const;

  private:
    // Grows to 1.5 times the size or to the needed size, whichever is larger.
    void Reserve(size_t needed);
    std::u16string text_;
};

}  // namespace codrovan
