/*
 * Answers questions about fonts by name from Qt's font database, keeping no state between calls.
 * Most answers first turn the name into the family the database lists, and an unknown name gives
 * an empty or false result rather than those of a substitute face. The character set and size
 * lists are filled into the caller's vectors, and the yes-or-no checks for a set or a size are
 * built on those lists.
 */
#include "toolkit/widgets/FontEnumeratorModule.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "toolkit/logic/FontLogic.h"
#include "vbruntime/CharSetInfo.h"

namespace codrovan {

namespace FontEnumeratorModule {

// GetCharsets relies on the -1 to drop a writing system that has no set here; Cyrillic, for
// example, gives 204.
int32_t CharsetOfWritingSystem(int writingSystem) {
    switch (static_cast<QFontDatabase::WritingSystem>(writingSystem)) {
        case QFontDatabase::Latin:
            return 0;
        case QFontDatabase::Symbol:
            return 2;
        case QFontDatabase::Cyrillic:
            return 204;
        case QFontDatabase::Greek:
            return 161;
        case QFontDatabase::Hebrew:
            return 177;
        case QFontDatabase::Arabic:
            return 178;
        case QFontDatabase::Vietnamese:
            return 163;
        case QFontDatabase::Thai:
            return 222;
        case QFontDatabase::Japanese:
            return 128;
        case QFontDatabase::Korean:
            return 129;
        case QFontDatabase::SimplifiedChinese:
            return 134;
        case QFontDatabase::TraditionalChinese:
            return 136;
        default:
            return -1;
    }
}

namespace {

// The family the database lists for a name, letter case ignored; empty when none.
QString ListedFamily(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& family : QFontDatabase::families())
        if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
    return {};
}

}  // namespace

// The two lists run in parallel: names[i] belongs to charsets[i]. Both are cleared first, so a
// return of 0 leaves them empty.
int32_t GetCharsets(const QString& name, std::vector<int32_t>& charsets, std::vector<std::u16string>& names) {
    charsets.clear();
    names.clear();
    if (!FontModule::IsFontInstalled(name)) return 0;
    const QString family = ListedFamily(name);
    if (family.isEmpty()) return 0;
    // The database has no Turkish or Baltic writing system: those scripts come with Latin, as
    // the fonts' own code-page ranges say.
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    for (const QFontDatabase::WritingSystem system : systems) {
        int32_t charset = CharsetOfWritingSystem(system);
        // fontconfig finds no language in the raster faces of .fon files and lists them as
        // symbol faces; their text is Western.
        if (charset == 2 && systems.size() == 1 && !QFontDatabase::isSmoothlyScalable(family)) charset = 0;
        // Keeps the first occurrence of a set: Latin, Cyrillic and a system without a set give 0
        // and 204, and a count of 2.
        if (charset < 0 || std::find(charsets.begin(), charsets.end(), charset) != charsets.end()) continue;
        charsets.push_back(charset);
        names.push_back(CharSetInfo::CharsetName(charset));
    }
    return static_cast<int32_t>(charsets.size());
}

bool HasCharset(const QString& name, int32_t charset) {
    std::vector<int32_t> charsets;
    std::vector<std::u16string> names;
    GetCharsets(name, charsets, names);
    return std::find(charsets.begin(), charsets.end(), charset) != charsets.end();
}

// False also for a name the database does not list, so false alone does not prove a raster face.
bool IsVectorFont(const QString& name) {
    const QString family = ListedFamily(name);
    return !family.isEmpty() && QFontDatabase::isSmoothlyScalable(family);
}

bool IsFixedPitch(const QString& name) {
    // Raster faces count as fixed-pitch: FreeType gives every glyph of a .fon face one advance.
    const QString family = ListedFamily(name);
    return !family.isEmpty() && QFontDatabase::isFixedPitch(family);
}

// forPrinter matters only for scalable faces, whose sizes come from the standard list; a raster
// face offers the sizes it was made in. The limits are applied to both at the end.
int32_t GetFontSizes(const QFont& font, std::vector<int16_t>& sizes, float minSize, float maxSize,
                     bool forPrinter) {
    sizes.clear();
    const QString family = ListedFamily(font.family());
    if (family.isEmpty()) return 0;
    if (QFontDatabase::isSmoothlyScalable(family)) {
        sizes = StandardSizes(forPrinter);
    } else {
        // The face's style of the font's weight and slant; a style it lacks gives its first.
        QList<int> points = QFontDatabase::pointSizes(family, QFontDatabase::styleString(font));
        if (points.isEmpty()) points = QFontDatabase::pointSizes(family);
        // The sizes are stored in 16 bits, so a value that would not fit is dropped instead of
        // wrapping.
        for (const int point : points)
            if (point > 0 && point <= INT16_MAX) sizes.push_back(static_cast<int16_t>(point));
    }
    FilterSizes(sizes, minSize, maxSize);
    return static_cast<int32_t>(sizes.size());
}

bool HasSizeInRange(const QFont& font, int16_t minSize, int16_t maxSize) {
    if (IsVectorFont(font.family())) return true;
    std::vector<int16_t> sizes;
    GetFontSizes(font, sizes, minSize, maxSize, false);
    // GetFontSizes can keep a size outside the limits when none lies inside, so the range is
    // tested again. A raster face with only 10 points, asked for 12 to 14, must give false here.
    return std::any_of(sizes.begin(), sizes.end(), [&](int16_t s) { return s >= minSize && s <= maxSize; });
}

}  // namespace FontEnumeratorModule

namespace FontModule {

// QFontInfo describes the face really used, not the one requested. When the system substitutes
// another family for a missing one, the names differ and the result is false.
bool IsFontInstalled(const QString& name) {
    if (name.isEmpty()) return false;
    return QFontInfo(QFont(name)).family().compare(name, Qt::CaseInsensitive) == 0;
}

}  // namespace FontModule

namespace FindFont {

QFont GetStockFont(bool fixedPitch) {
    return QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
}

}  // namespace FindFont

namespace FontApply {

void CopyFont(const QFont* source, QFont& destination) {
    const QFont fresh;
    const QFont& from = source ? *source : fresh;
    destination.setFamily(from.family());
    destination.setWeight(from.weight());
    destination.setItalic(from.italic());
    // A font sized in pixels reports a point size of -1, which setPointSizeF does not accept; the
    // destination then keeps its own size.
    if (from.pointSizeF() > 0) destination.setPointSizeF(from.pointSizeF());
    destination.setStrikeOut(from.strikeOut());
    destination.setUnderline(from.underline());
}

// Carries over only what CopyFont copies; other attributes, such as letter spacing, start at their
// defaults, unlike in a plain QFont copy.
QFont CloneFont(const QFont& font) {
    QFont copy;
    CopyFont(&font, copy);
    return copy;
}

}  // namespace FontApply

}  // namespace codrovan
