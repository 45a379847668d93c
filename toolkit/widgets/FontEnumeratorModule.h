#pragma once
// Font questions the font dialogs ask of the system's font database: the character sets a face
// offers (its writing systems, each taken to the character set Windows fonts give that script),
// the point sizes it can be shown in, whether it is installed under the name asked, the stock
// fonts, and copies of font objects.
#include <QFont>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan {

namespace FontEnumeratorModule {

// The character sets of the face, each once, in the database's order of its writing systems,
// with their English names; 0 for an empty name or a face that is not installed under that name.
int32_t GetCharsets(const QString& name, std::vector<int32_t>& charsets, std::vector<std::u16string>& names);
bool HasCharset(const QString& name, int32_t charset);
// The point sizes offered for the font, ascending, without repeats, within the limits but never
// fewer than one while any exists: the standard list for a scalable face (from 6 points for the
// printer), else the face's own sizes in the font's style.
int32_t GetFontSizes(const QFont& font, std::vector<int16_t>& sizes, float minSize, float maxSize,
                     bool forPrinter);
// True for a scalable face; for a raster face True when one of its sizes lies in the range.
bool HasSizeInRange(const QFont& font, int16_t minSize, int16_t maxSize);
// Outline faces scale smoothly; raster faces come in their own sizes.
bool IsVectorFont(const QString& name);
bool IsFixedPitch(const QString& name);
// The character set of a writing system of the database; -1 for one without a set.
int32_t CharsetOfWritingSystem(int writingSystem);

}  // namespace FontEnumeratorModule

namespace FontModule {
// True when the face the system gives for the name carries that name, letter case ignored.
bool IsFontInstalled(const QString& name);
}  // namespace FontModule

namespace FindFont {
// The system's fixed-pitch font or its general font.
QFont GetStockFont(bool fixedPitch);
}  // namespace FindFont

namespace FontApply {
// Copies face, weight, italic, size, strike-out and underline; no source copies a new font.
void CopyFont(const QFont* source, QFont& destination);
QFont CloneFont(const QFont& font);
}  // namespace FontApply

}  // namespace codrovan
