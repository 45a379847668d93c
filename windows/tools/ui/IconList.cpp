/*
 * Prepares the program's icons from one stored strip. The strip is cut into squares, and
 * BuildImageList fills each slot with a stored picture, either plain or with a mark drawn on it.
 * ScaledPixmaps then passes the list through the toolkit's scaling copy and makes the mask colour
 * transparent, and ToIcons wraps the result. Until that step the mask colour stands for
 * transparency, so the drawing code must keep it exact. ProgramPixmaps and ProgramIcons run the
 * chain once and keep the results.
 */
#include "windows/tools/ui/IconList.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "toolkit/drawing/Dib.h"
#include "toolkit/drawing/Picture.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/widgets/ImageListSupport.h"
#include "vbruntime/Colors.h"
#include "windows/tools/Images.h"

namespace codrovan::Images {

namespace {

// The marks use fixed coordinates for a square of this size, so Bitmap32 brings other sizes to it.
constexpr int kSize = 16;

// Windows colour values (red in the lowest byte) and Qt's.
int32_t ToColorValue(QRgb c) {
    return Colors::RGB(qRed(c), qGreen(c), qBlue(c));
}
QRgb FromColorValue(int32_t c) {
    int r = 0, g = 0, b = 0;
    Colors::SplitRGB(c, r, g, b);
    // qRgb sets the alpha to 255, so a colour that went through both conversions comes back
    // opaque.
    return qRgb(r, g, b);
}

// The 32-bit picture the marks draw on; null when the picture cannot be converted.
QImage Bitmap32(const QImage& picture) {
    if (picture.isNull()) return {};
    QImage bitmap = picture.convertToFormat(QImage::Format_RGB32);
    // The fast transformation copies pixels without blending them, so the mask colour survives
    // unchanged.
    if (bitmap.size() != QSize(kSize, kSize))
        bitmap = bitmap.scaled(kSize, kSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return bitmap;
}

void Plot(QImage& picture, int x, int y, QRgb color, int width) {
    // Width 1 covers offset 0, width 2 covers 0 and 1, width 3 covers -1 to 1; an even width
    // extends further right and down.
    int from = -(width - 1) / 2;
    for (int dy = from; dy < from + width; ++dy)
        for (int dx = from; dx < from + width; ++dx) {
            int px = x + dx, py = y + dy;
            // Lines may start outside the picture, as some marks do at x = -1; those pixels are
            // skipped.
            if (px >= 0 && py >= 0 && px < picture.width() && py < picture.height())
                picture.setPixel(px, py, color);
        }
}

}  // namespace

QList<QImage> SplitStrip(const QImage& strip) {
    QList<QImage> pictures;
    int size = strip.height();
    // A null image has height 0, and a step of 0 would keep the loop below from ending.
    if (size <= 0) return pictures;
    // Only whole squares are taken: a strip 40 wide and 16 high gives pictures at 0 and 16, and
    // the last 8 columns are left out.
    for (int x = 0; x + size <= strip.width(); x += size) pictures.append(strip.copy(x, 0, size, size));
    return pictures;
}

QList<QImage> StoredPictures() {
    // If the resource cannot be loaded the image is null, and the list is empty.
    return SplitStrip(QImage(QStringLiteral(":/windows/IconStrip.png")));
}

void DrawLine(QImage& picture, double x1, double y1, double x2, double y2, QRgb color, int width) {
    // Bresenham's walk from the start; the end point is where it stops, not coloured.
    int x = static_cast<int>(std::nearbyint(x1)), y = static_cast<int>(std::nearbyint(y1));
    int xEnd = static_cast<int>(std::nearbyint(x2)), yEnd = static_cast<int>(std::nearbyint(y2));
    int dx = std::abs(xEnd - x), dy = -std::abs(yEnd - y);
    int sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
    int error = dx + dy;
    if (width < 1) width = 1;
    // From (1, 1) to (14, 14) this colours 13 pixels, the last at (13, 13). Equal start and end
    // points colour nothing.
    while (x != xEnd || y != yEnd) {
        Plot(picture, x, y, color, width);
        // Both tests use this one value, so x and y can advance in the same step, which makes a
        // diagonal.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

// Draws two red diagonals side by side with a line of mask colour along each edge, which later
// becomes a transparent gap. In row 5, columns 5 and 6 are red and columns 4 and 7 are mask. The
// source picture is not changed, and a null one is returned as it is.
QImage MarkDead(const QImage& picture, QRgb maskColor) {
    QImage bitmap = Bitmap32(picture);
    if (bitmap.isNull()) return picture;
    DrawLine(bitmap, 1, 1, 14, 14, qRgb(170, 0, 0));
    DrawLine(bitmap, 2, 1, 15, 14, qRgb(204, 0, 0));
    DrawLine(bitmap, 3, 1, 15, 13, maskColor);
    DrawLine(bitmap, 1, 2, 14, 15, maskColor);
    return bitmap;
}

QImage MarkDeadExposed(const QImage& picture, QRgb maskColor) {
    QImage bitmap = Bitmap32(picture);
    if (bitmap.isNull()) return picture;
    // The mask lines of both arms come first. Drawn later, the outline of one arm would cut
    // through the other where they cross.
    DrawLine(bitmap, -1, 14, 5, 8, maskColor);
    DrawLine(bitmap, 2, 14, 8, 8, maskColor);
    DrawLine(bitmap, -1, 9, 5, 15, maskColor);
    DrawLine(bitmap, 2, 9, 8, 15, maskColor);
    // The cross fills the lower left corner, columns 0 to 6 and rows 9 to 14, because end points
    // are not coloured.
    DrawLine(bitmap, 0, 14, 6, 8, qRgb(144, 0, 144));
    DrawLine(bitmap, 1, 14, 7, 8, qRgb(128, 0, 128));
    DrawLine(bitmap, 0, 9, 6, 15, qRgb(144, 0, 144));
    DrawLine(bitmap, 1, 9, 7, 15, qRgb(128, 0, 128));
    return bitmap;
}

// Fades a picture through its colour table rather than its pixels, so each colour is converted
// once and the pixel indexes stay valid.
QImage MakeFaded(const QImage& picture, QRgb maskColor) {
    if (picture.isNull()) return picture;
    QImage bitmap;
    if (picture.format() == QImage::Format_Indexed8) {
        bitmap = picture.copy();
    } else {
        // The picture's own colours become the table, so no colour is approximated.
        QList<QRgb> table;
        std::unordered_map<QRgb, int> seen;
        QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) {
                QRgb c = rgb.pixel(x, y);
                // emplace succeeds only for a colour not seen before, and the table size at that
                // moment is the index the colour gets when appended.
                if (seen.emplace(c, static_cast<int>(table.size())).second) table.append(c);
                // An 8-bit index reaches 256 colours; a picture with more is returned unfaded.
                if (table.size() > 256) return picture;
            }
        bitmap = QImage(rgb.size(), QImage::Format_Indexed8);
        // The table must be set before the pixels, because setPixel takes indexes into it.
        bitmap.setColorTable(table);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x) bitmap.setPixel(x, y, seen[rgb.pixel(x, y)]);
    }
    QList<QRgb> table = bitmap.colorTable();
    if (table.isEmpty()) return bitmap;
    const int32_t white = Colors::RGB(255, 255, 255);
    for (QRgb& entry : table) {
        // The mask colour keeps its exact value, or it would no longer be recognised as
        // transparent. Alpha is left out of the comparison.
        if (qRgb(qRed(entry), qGreen(entry), qBlue(entry)) == (maskColor | 0xFF000000u)) continue;
        // The gray version of the colour goes in with weight 2 and white with weight 1.
        entry = FromColorValue(Colors::BlendColorsWeighted(Colors::ToGray(ToColorValue(entry)), 2, white, 1));
    }
    bitmap.setColorTable(table);
    return bitmap;
}

QList<QImage> BuildImageList(const QList<QImage>& source, QRgb maskColor) {
    QList<QImage> target;
    target.reserve(source.size());
    for (int slot = 1; slot <= source.size(); ++slot) {
        SlotSource from = SourceOf(slot);
        // Slots and bases count from 1. A base outside the source falls back to the slot's own
        // picture, unmarked: with 40 pictures, slot 12 with base 55 becomes plain picture 12.
        if (from.base < 1 || from.base > source.size()) from = {slot, Mark::None};
        // Marks are applied to the source, not to the target, so no slot depends on one built
        // earlier.
        const QImage& base = source[from.base - 1];
        switch (from.mark) {
            case Mark::Dead:
                target.append(MarkDead(base, maskColor));
                break;
            case Mark::DeadExposed:
                target.append(MarkDeadExposed(base, maskColor));
                break;
            case Mark::Faded:
                target.append(MakeFaded(base, maskColor));
                break;
            case Mark::None:
                target.append(base);
                break;
        }
    }
    return target;
}

namespace {

// A picture as a 32-bit bitmap picture, as the toolkit's image lists hold them.
StdPicture BitmapPicture(const QImage& image) {
    if (image.isNull()) return nullptr;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    BitmapInfo info;
    info.header.biWidth = rgb.width();
    // A negative height means the rows run from top to bottom, in the same order as in QImage.
    info.header.biHeight = -rgb.height();
    info.header.biBitCount = 32;
    const BitmapHandle section = DibSection::Create(info);
    if (!section) return nullptr;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            section->SetPixelRgb(x, section->MemoryLine(y), line[x] & 0xFFFFFFu);
    }
    return Picture::FromBitmap(section);
}

}  // namespace

QList<QPixmap> ScaledPixmaps(const QList<QImage>& pictures, QRgb maskColor, int scale) {
    // The built list is enlarged by the toolkit's scaling copy of image lists, picture by picture,
    // and the mask colour is the list's transparent one.
    ImageList built, shown;
    // The mask settings go onto both lists before the copy, so the scaling step finds them on its
    // source and its target.
    built.UseMaskColor = true;
    built.MaskColor = ToColorValue(maskColor);
    for (const QImage& picture : pictures)
        built.Images.emplace_back(std::u16string(), BitmapPicture(picture));
    shown.UseMaskColor = built.UseMaskColor;
    shown.MaskColor = built.MaskColor;
    ImageListSupport::CopyScaled(built, shown, scale);
    QList<QPixmap> pixmaps;
    pixmaps.reserve(static_cast<qsizetype>(shown.Images.size()));
    for (const auto& [key, picture] : shown.Images) {
        if (!picture || !picture->Bitmap()) {
            // An empty pixmap holds the place of a missing picture, so later positions do not
            // shift.
            pixmaps.append(QPixmap());
            continue;
        }
        // The 32-bit format with alpha is needed because the next step writes transparent pixels.
        QImage argb = RasterContext::ImageOf(*picture->Bitmap()).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
            // Alpha is forced to 255 on both sides, so just the colour is compared; the value 0 is
            // fully transparent.
            for (int x = 0; x < argb.width(); ++x)
                if ((line[x] | 0xFF000000u) == (maskColor | 0xFF000000u)) line[x] = 0;
        }
        pixmaps.append(QPixmap::fromImage(argb));
    }
    return pixmaps;
}

QList<QIcon> ToIcons(const QList<QPixmap>& pixmaps) {
    QList<QIcon> icons;
    icons.reserve(pixmaps.size());
    for (const QPixmap& pixmap : pixmaps) icons.append(QIcon(pixmap));
    return icons;
}

const QList<QPixmap>& ProgramPixmaps() {
    // Built on the first call and kept until the program ends. QPixmap needs a running
    // QGuiApplication, so that call must not come before one exists.
    static const QList<QPixmap> pixmaps =
        ScaledPixmaps(BuildImageList(StoredPictures(), kMaskColor), kMaskColor, 0);
    return pixmaps;
}

const QList<QIcon>& ProgramIcons() {
    static const QList<QIcon> icons = ToIcons(ProgramPixmaps());
    return icons;
}

}  // namespace codrovan::Images
