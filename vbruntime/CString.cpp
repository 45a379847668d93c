/*
 * Keeps the text in one string whose capacity is raised before each append, so that many small
 * appends cause few reallocations.
 */
#include "vbruntime/CString.h"

#include <algorithm>

namespace codrovan {

CString::CString() {
    text_.reserve(kInitialSize);
}

CString::CString(std::u16string_view value) : CString() {
    Append(value);
}

void CString::Reserve(size_t needed) {
    if (needed <= text_.capacity()) return;
    // With a capacity of 1024, a need of 1025 gives 1536, while a need of 5000 gives 5000.
    text_.reserve(std::max(needed, text_.capacity() + text_.capacity() / 2));
}

void CString::SetBufferSize(size_t size, bool clearIt) {
    if (clearIt) text_.clear();
    Reserve(size);
}

void CString::Append(std::u16string_view value) {
    Reserve(text_.size() + value.size());
    text_ += value;
}

void CString::Append(const CString& other) {
    Append(std::u16string_view(other.text_));
}

void CString::AppendLine(std::u16string_view value) {
    Reserve(text_.size() + value.size() + 2);
    text_ += value;
    text_ += u"\r\n";
}

void CString::SetValue(std::u16string_view value) {
    text_.clear();
    Append(value);
}

CString CString::Right(size_t n) const {
    // Without this limit, a larger n would wrap the unsigned start position.
    n = std::min(n, text_.size());
    return CString(std::u16string_view(text_).substr(text_.size() - n));
}

}  // namespace codrovan
