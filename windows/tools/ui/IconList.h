#pragma once
// The program's one icon list: the stored pictures (one strip drawn by tools/draw-icon-strip.py),
// the made slots marked from their base pictures, and the icons every tree and list shows.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

namespace codrovan::Images {

// The colour the list draws transparent.
inline constexpr QRgb kMaskColor = 0xFF00FFFFu;

// The 142 stored pictures, 16 x 16 pixels each on the mask colour, with the strip's palette.
QList<QImage> StoredPictures();
// Cuts a strip into pictures of its height; an empty strip gives none.
QList<QImage> SplitStrip(const QImage& strip);

// A straight line from (x1, y1) to (x2, y2), coordinates rounded to whole pixels, the end point
// left uncoloured as the window system draws lines; pixels outside the picture are skipped.
void DrawLine(QImage& picture, double x1, double y1, double x2, double y2, QRgb color, int width = 1);
// A 32-bit copy with the red diagonal stroke; the picture itself when it cannot be converted.
QImage MarkDead(const QImage& picture, QRgb maskColor);
// A 32-bit copy with the purple cross in the lower left quarter.
QImage MarkDeadExposed(const QImage& picture, QRgb maskColor);
// An 8-bit copy whose colour table turns every colour but the mask colour into a light grey of
// the same brightness; the picture itself when it has more than 256 colours.
QImage MakeFaded(const QImage& picture, QRgb maskColor);

// One picture per slot of the source: stored slots as they are, made slots marked from their base.
QList<QImage> BuildImageList(const QList<QImage>& source, QRgb maskColor);
// The pictures as icons with the mask colour transparent, enlarged by a whole factor (0: the
// screen's icon scale factor) by the image lists' scaling copy (ImageListSupport::CopyScaled).
QList<QPixmap> ScaledPixmaps(const QList<QImage>& pictures, QRgb maskColor, int scale);
QList<QIcon> ToIcons(const QList<QPixmap>& pixmaps);

// The list the whole program shows, built on first use at the screen's scale.
const QList<QPixmap>& ProgramPixmaps();
const QList<QIcon>& ProgramIcons();

}  // namespace codrovan::Images
