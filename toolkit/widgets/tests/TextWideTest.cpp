// UTF-16 text drawn clipped and measured whole.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/TextWide.h"

namespace codrovan {
namespace {

TEST(TextWideTest, MeasuresAndDrawsEveryUtf16UnitInsideTheClip) {
    testing_qt::App();
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    // Six UTF-16 units, three of them outside ASCII; a unit lost or narrowed on the way would
    // change the width compared below.
    const std::u16string text = u"Ab\u0416\u00e9 \u65e5";
    const QFontMetrics metrics(painter.font());
    EXPECT_EQ(TextWide::TextWidth(painter, text), metrics.horizontalAdvance(QString::fromStdU16String(text)));
    EXPECT_GT(TextWide::TextWidth(painter, text), TextWide::TextWidth(painter, u"Ab"));
    EXPECT_EQ(TextWide::TextWidth(painter, u""), 0);
    // The height is that of the font's line, not of the letter's own shape.
    EXPECT_EQ(TextWide::GetTextHeight(painter, u"W"), metrics.height());
    // Clipped to the left 10 pixels: nothing right of them changes.
    TextWide::TextOutClipped(painter, u"WWWWWWWW", 2, 5, QRect(0, 0, 10, 40));
    painter.end();
    // Eight W's are wider than the 10 pixel clip, so a clip that failed would leave marks from x =
    // 10 on. The inside flag guards against passing because nothing was drawn.
    bool inside = false, outside = false;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixelColor(x, y) != QColor(Qt::white)) (x < 10 ? inside : outside) = true;
    EXPECT_TRUE(inside);
    EXPECT_FALSE(outside);
}

}  // namespace
}  // namespace codrovan
