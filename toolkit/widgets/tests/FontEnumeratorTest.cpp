// Font questions on real files: DejaVu and Liberation outline faces and the raster faces of
// fonts-wine, loaded into the application's font database.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>
#include <algorithm>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/FontEnumeratorModule.h"
#include "toolkit/widgets/tests/FontFiles.h"

namespace codrovan {
namespace {

TEST(FontEnumeratorTest, SizesOfOutlineAndRasterFaces) {
    testing_qt::App();
    ASSERT_TRUE(testing_fonts::LoadFontFiles());
    // The bounds are inclusive: 10 to 20 gives both 10 and 20. An outline face takes its sizes
    // from a standard list, a raster face offers only its own. When none of those is in range one
    // size is still returned, the nearest end: 12 for 20 to 40, 8 for 1 to 6. An unknown face
    // gives an empty list.
    struct Case {
        const char* family;
        float min, max;
        bool printer;
        std::vector<int16_t> sizes;
    } const cases[] = {
        {"DejaVu Sans Mono", 10, 20, false, {10, 11, 12, 14, 16, 18, 20}},
        {"DejaVu Sans Mono",
         0,
         100,
         true,
         {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}},
        {"MS Sans Serif", 6, 14, false, {8, 10, 12}},  // the raster face's own sizes
        {"MS Sans Serif", 20, 40, false, {12}},        // all below the minimum: the largest
        {"MS Sans Serif", 1, 6, false, {8}},           // all above the maximum: the smallest
        {"NoSuchFace", 6, 14, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> sizes;
        // The return value is the number of sizes put into the vector, so count and content are
        // checked separately.
        EXPECT_EQ(FontEnumeratorModule::GetFontSizes(QFont(QString::fromLatin1(c.family)), sizes, c.min,
                                                     c.max, c.printer),
                  static_cast<int32_t>(c.sizes.size()))
            << c.family << " " << c.min;
        EXPECT_EQ(sizes, c.sizes) << c.family << " " << c.min;
    }
    const QFont raster(QStringLiteral("MS Sans Serif"));
    // Unlike GetFontSizes this does not fall back to a nearest size: of 8, 10 and 12 only 10 lies
    // in 9 to 10, and nothing lies in 13 to 14.
    EXPECT_TRUE(FontEnumeratorModule::HasSizeInRange(raster, 9, 10));
    EXPECT_FALSE(FontEnumeratorModule::HasSizeInRange(raster, 13, 14));
    // An outline face can be drawn at any size, so 13 to 13 is accepted although 13 is missing
    // from the sizes listed above.
    EXPECT_TRUE(FontEnumeratorModule::HasSizeInRange(QFont(QStringLiteral("DejaVu Sans")), 13, 13));
    EXPECT_FALSE(FontEnumeratorModule::IsVectorFont(QStringLiteral("MS Sans Serif")));
    EXPECT_TRUE(FontEnumeratorModule::IsVectorFont(QStringLiteral("Liberation Serif")));
}

TEST(FontEnumeratorTest, CharsetsPitchAndInstalledNames) {
    testing_qt::App();
    ASSERT_TRUE(testing_fonts::LoadFontFiles());
    std::vector<int32_t> charsets;
    std::vector<std::u16string> names;
    // The two vectors are filled side by side: the name at an index belongs to the charset at the
    // same index.
    ASSERT_GT(FontEnumeratorModule::GetCharsets(QStringLiteral("DejaVu Sans"), charsets, names), 1);
    // Each charset may appear once only, even if several styles of the face support it.
    for (const int32_t charset : {0, 204})
        EXPECT_EQ(std::count(charsets.begin(), charsets.end(), charset), 1) << charset;
    // Western, charset 0, comes first.
    EXPECT_EQ(charsets.front(), 0);
    EXPECT_EQ(names.front(), u"Western");
    EXPECT_EQ(names[std::find(charsets.begin(), charsets.end(), 204) - charsets.begin()], u"Cyrillic");
    EXPECT_TRUE(FontEnumeratorModule::HasCharset(QStringLiteral("DejaVu Sans"), 161));
    // The vectors still hold the DejaVu results at this point, so finding them empty afterwards
    // shows that a failed query clears them.
    EXPECT_EQ(FontEnumeratorModule::GetCharsets(QStringLiteral("NoSuchFace"), charsets, names), 0);
    EXPECT_TRUE(charsets.empty());
    EXPECT_FALSE(FontEnumeratorModule::HasCharset(QStringLiteral("NoSuchFace"), 0));
    EXPECT_EQ(FontEnumeratorModule::GetCharsets(QString(), charsets, names), 0);
    // A raster face of a .fon file is Western, not a symbol face.
    EXPECT_EQ(FontEnumeratorModule::GetCharsets(QStringLiteral("MS Sans Serif"), charsets, names), 1);
    EXPECT_EQ(charsets, std::vector<int32_t>{0});

    EXPECT_TRUE(FontEnumeratorModule::IsFixedPitch(QStringLiteral("DejaVu Sans Mono")));
    EXPECT_TRUE(FontEnumeratorModule::IsFixedPitch(QStringLiteral("Courier")));
    EXPECT_FALSE(FontEnumeratorModule::IsFixedPitch(QStringLiteral("Liberation Sans")));

    // Names are matched without regard to case.
    EXPECT_TRUE(FontModule::IsFontInstalled(QStringLiteral("dejavu SANS mono")));
    EXPECT_TRUE(FontModule::IsFontInstalled(QStringLiteral("Liberation Mono")));
    // A face that is merely substituted does not count as installed. The question is about the
    // name itself, not about what Qt would draw for it.
    EXPECT_FALSE(FontModule::IsFontInstalled(QStringLiteral("Courier New")));  // Liberation Mono stands in
    EXPECT_FALSE(FontModule::IsFontInstalled(QStringLiteral("NoSuchFace")));
    EXPECT_FALSE(FontModule::IsFontInstalled(QString()));

    // QFontInfo reports the face really used, so this checks the outcome of the font matching and
    // not just the request.
    EXPECT_TRUE(QFontInfo(FindFont::GetStockFont(true)).fixedPitch());
    QFont source(QStringLiteral("DejaVu Serif"), 13);
    source.setItalic(true);
    source.setUnderline(true);
    source.setWeight(QFont::Bold);
    // The clone has to keep the styles as well as the name and size, which is why the source has
    // all three set.
    const QFont copy = FontApply::CloneFont(source);
    EXPECT_EQ(copy.family(), source.family());
    EXPECT_EQ(copy.pointSize(), 13);
    EXPECT_TRUE(copy.italic() && copy.underline() && copy.bold());
    QFont reset = source;
    // A null source is allowed and means plain: it clears italic, underline and bold on the
    // target.
    FontApply::CopyFont(nullptr, reset);
    EXPECT_FALSE(reset.italic() || reset.underline() || reset.bold());
}

}  // namespace
}  // namespace codrovan
