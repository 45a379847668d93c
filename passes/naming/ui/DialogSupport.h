#pragma once
// Small window helpers of the naming dialogs: text conversions. The code font of dialog fields and
// the list helpers come from the toolkit.
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/ListBoxFunc.h"

namespace codrovan {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQString(const QString& text) {
    return text.toStdU16String();
}

}  // namespace codrovan
