#pragma once
// The one bridge between the Qt strings of the windows and the UTF-16 strings of the layers below
// them: both hold UTF-16, so a text crosses unchanged either way.
#include <QString>
#include <string>
#include <string_view>

namespace codrovan::QtText {

inline QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::u16string U(const QString& text) {
    return text.toStdU16String();
}

}  // namespace codrovan::QtText
