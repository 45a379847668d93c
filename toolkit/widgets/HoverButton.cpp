/*
 * Paints a flat toolbar button whose behaviour lives in logic_: mouse events go into the logic,
 * which answers through OnRedraw, OnCapture and OnClick. Draw composes background, shadow and
 * picture into drawing_, and paintEvent copies that image, so a changed setting needs a redraw
 * through the logic and not just an update. Pictures are kept twice, as given and as a working
 * copy enlarged by scale_. Colours are held as 32-bit Windows values and turned into Qt pixels
 * when drawn.
 */
#include "toolkit/widgets/HoverButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "toolkit/widgets/ScaleIconBitmap.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

constexpr int32_t kButtonShadow = static_cast<int32_t>(0x80000010);

// Red sits in the low byte: a resolved 0xFF8040 gives red 0x40, green 0x80 and blue 0xFF. qRgb
// also sets alpha to 255, which the mask comparisons rely on.
QRgb ToRgb(int32_t color) {
    const int32_t c = Colors::SysColorToRGB(color);
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

int32_t FromRgb(QRgb rgb) {
    return Colors::RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Drops points outside the image, so the frame code may use coordinates like w - 3 on very small
// buttons.
void SetPixel(QImage& image, int x, int y, int32_t color) {
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height()) image.setPixel(x, y, ToRgb(color));
}

// A horizontal run from x0 to x1, both included.
void Row(QImage& image, int x0, int x1, int y, int32_t color) {
    for (int x = x0; x <= x1; ++x) SetPixel(image, x, y, color);
}

void Column(QImage& image, int x, int y0, int y1, int32_t color) {
    for (int y = y0; y <= y1; ++y) SetPixel(image, x, y, color);
}

void Fill(QImage& image, int x0, int y0, int x1, int y1, int32_t color) {
    for (int y = y0; y <= y1; ++y) Row(image, x0, x1, y, color);
}

// Goes by the format and not by actual transparent pixels. The answer decides whether transparency
// is told by alpha or by the mask colour, and how DrawPicture paints.
bool IsIcon(const QImage& picture) {
    return picture.hasAlphaChannel();
}

int MouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

namespace ToolTip {
void Create(QWidget& window, const QString& text) {
    window.setToolTip(text);
    // Shown also while the window is not the active one, as a toolbar's tooltips are.
    window.window()->setAttribute(Qt::WA_AlwaysShowToolTips);
}
}  // namespace ToolTip

HoverButton::HoverButton(QWidget* parent, int scaleFactor)
    : QWidget(parent), scale_(scaleFactor > 0 ? scaleFactor : ScaleIconBitmap::GetScaleFactor()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Moves must arrive with no button held, or the highlight would not follow the pointer.
    setMouseTracking(true);
    setAcceptDrops(true);
    logic_.OnRedraw = [this] { Draw(); };
    logic_.OnCapture = [this](bool capture) {
        if (!isVisible()) return;
        if (capture)
            grabMouse();
        else
            releaseMouse();
    };
    logic_.OnClick = [this] { emit Click(); };
}

void HoverButton::SetBackColor(int32_t color) {
    backColor_ = color;
    logic_.Redraw();
}

// Two separate steps: the lower-case setEnabled is QWidget's own and stops Qt from sending mouse
// input, while the logic keeps its own flag, which Draw reads.
void HoverButton::SetEnabled(bool enabled) {
    // The logic ignores an unchanged value and drops the state and the capture when disabling.
    setEnabled(enabled);
    logic_.SetEnabled(enabled);
}

void HoverButton::Refresh() {
    update();
}

void HoverButton::ReleaseCapture() {
    logic_.ReleaseCapture();
}

int HoverButton::MarginPx() const {
    return HoverButtonLogic::MarginPixels(margin_, VISUALFX::TwipsPerPixelX());
}

// A negative margin keeps the present one. The resize leads back here through resizeEvent, but the
// second call asks for the size already set, so it goes no further.
void HoverButton::Size(int margin) {
    if (margin >= 0) margin_ = margin;
    if (working_.isNull()) return;
    resize(sizeHint());
    updateGeometry();
    logic_.Redraw();
}

QSize HoverButton::sizeHint() const {
    if (working_.isNull()) return size();
    const int p = MarginPx();
    return {working_.width() + 2 * p, working_.height() + 2 * p};
}

QImage HoverButton::WorkingPicture(const QImage& picture) const {
    // At scale 1 an icon keeps its alpha channel. At scale 2 a 16 by 16 icon comes back as a 32 by
    // 32 image without alpha, which IsIcon then treats as a bitmap.
    if (picture.isNull() || scale_ < 2) return picture;
    // An icon is first laid on the transparent colour, so that the enlarged bitmap keeps its
    // transparency through MaskColor.
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    bitmap.fill(ToRgb(maskColor_));
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, picture);
    painter.end();
    // Whole factors with the nearest pixel keep toolbar pictures sharp.
    return bitmap.scaled(bitmap.width() * scale_, bitmap.height() * scale_, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
}

void HoverButton::SetPicture(const QImage& picture) {
    picture_ = picture;
    working_ = WorkingPicture(picture);
    Size();
    // Needed for a null picture, where Size returns before its own redraw.
    logic_.Redraw();
}

void HoverButton::SetPictureDisabled(const QImage& picture) {
    pictureDisabled_ = picture;
    workingDisabled_ = WorkingPicture(picture);
    logic_.Redraw();
}

void HoverButton::SetMaskColor(int32_t color) {
    maskColor_ = color;
    // Enlarged copies have the old mask colour painted in, so both are rebuilt from the pictures
    // as given.
    working_ = WorkingPicture(picture_);
    workingDisabled_ = WorkingPicture(pictureDisabled_);
    logic_.Redraw();
}

void HoverButton::SetDimmed(bool dimmed) {
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    logic_.Redraw();
}

QImage HoverButton::Washed() const {
    if (working_.isNull()) return {};
    QImage bitmap(working_.size(), QImage::Format_RGB32);
    bitmap.fill(ToRgb(maskColor_));
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, working_);
    painter.end();
    const QRgb mask = ToRgb(maskColor_);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb pixel = bitmap.pixel(x, y) | 0xFF000000u;
            if (pixel != mask)
                bitmap.setPixel(x, y, ToRgb(HoverButtonLogic::WashedPixel(FromRgb(pixel), backColor_)));
        }
    return bitmap;
}

QImage HoverButton::Shadow() const {
    QImage shadow(working_.size(), QImage::Format_RGB32);
    const QRgb mask = ToRgb(maskColor_);
    const QRgb dark = ToRgb(kButtonShadow);
    const bool icon = IsIcon(working_);
    for (int y = 0; y < shadow.height(); ++y)
        for (int x = 0; x < shadow.width(); ++x) {
            const QRgb pixel = working_.pixel(x, y);
            const bool transparent = icon ? qAlpha(pixel) == 0 : (pixel | 0xFF000000u) == mask;
            // White and dark are chosen for the AND in DrawShadow: a channel of 0xF0 stays 0xF0
            // under 0xFF and becomes 0xA0 under 0xA0.
            shadow.setPixel(x, y, transparent ? qRgb(255, 255, 255) : dark);
        }
    return shadow;
}

void HoverButton::DrawBackground(QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const int32_t back = Colors::SysColorToRGB(backColor_);
    Fill(image, 0, 0, w - 1, h - 1, back);
    if (!((logic_.State() != 0 && logic_.Enabled()) || logic_.Checked())) return;
    if (HighlightMode != 0) {
        Fill(image, 1, 1, w - 2, h - 2, back);
        return;
    }
    const int32_t c = logic_.HighlightColor(backColor_);
    if (VISUALFX::GetColorBits(nullptr) > 8) {
        const bool edge = logic_.State() == 1;
        if (edge) Row(image, 2, w - 3, 1, 0xFFFFFF);
        const std::vector<int32_t> rows = HoverButtonLogic::GradientRows(c, h, edge);
        // In state 1 row 1 already holds the white line, so the gradient starts at row 2.
        const int first = edge ? 2 : 1;
        for (int y = first; y < static_cast<int>(rows.size()); ++y) {
            Row(image, 1, w - 2, y, rows[y]);
            // With h = 23 the limit is 7: rows 2 to 6 get a white pixel at the left, and from row
            // 7 on it is white blended with the row's colour.
            if (edge)
                SetPixel(image, 1, y, y < (h - 2) / 3 ? 0xFFFFFF : Colors::BlendColors(0xFFFFFF, rows[y]));
        }
    } else {
        Fill(image, 1, 1, w - 2, h - 2, c);
    }
    const int32_t b = logic_.BorderColor(c);
    // The border lines leave out the four outermost corner pixels, which keep the back colour;
    // with the blended pixels just inside, the corners look rounded.
    Row(image, 1, w - 2, 0, b);
    Column(image, w - 1, 1, h - 2, b);
    Row(image, 1, w - 2, h - 1, b);
    Column(image, 0, 1, h - 2, b);
    const int32_t corner = Colors::BlendColors(b, c);
    SetPixel(image, 1, 1, corner);
    SetPixel(image, w - 2, 1, corner);
    SetPixel(image, w - 2, h - 2, corner);
    SetPixel(image, 1, h - 2, corner);
}

void HoverButton::DrawPicture(QImage& image, const QImage& picture, int x, int y, int32_t mask) {
    if (IsIcon(picture)) {
        QPainter painter(&image);
        painter.drawImage(QRect(x, y, 16, 16), picture);
        return;
    }
    const QRgb transparent = ToRgb(mask);
    for (int py = 0; py < picture.height(); ++py)
        for (int px = 0; px < picture.width(); ++px) {
            const QRgb pixel = picture.pixel(px, py) | 0xFF000000u;
            if (pixel != transparent && image.rect().contains(x + px, y + py))
                image.setPixel(x + px, y + py, pixel);
        }
}

void HoverButton::Draw() {
    if (width() <= 0 || height() <= 0) return;
    QImage image(size(), QImage::Format_RGB32);
    const int h = image.height();
    int32_t m = maskColor_;
    QImage show;
    if (!logic_.Enabled()) {
        if (!workingDisabled_.isNull()) {
            show = workingDisabled_;
        } else {
            show = Washed();
            if (show.isNull()) show = working_;
        }
    } else {
        show = working_;
        // Dimming only touches a button at rest; in another state, when checked or on a display of
        // 8 bits or fewer, the picture keeps its colours.
        if (dimmed_ && logic_.State() == 0 && !logic_.Checked() && VISUALFX::GetColorBits(nullptr) >= 9 &&
            !show.isNull()) {
            QImage dimmed = show.convertToFormat(IsIcon(show) ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            for (int y = 0; y < dimmed.height(); ++y)
                for (int x = 0; x < dimmed.width(); ++x) {
                    const QRgb pixel = dimmed.pixel(x, y);
                    // Blue is the high byte of a Windows colour: its high bit is 0x80 of blue.
                    dimmed.setPixel(x, y,
                                    qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel) | 0x80, qAlpha(pixel)));
                }
            show = dimmed;
            // The loop changed the mask-coloured pixels too, for example a blue of 0x20 to 0xA0,
            // so the mask must change with them or they would be painted as picture.
            m = HoverButtonLogic::DimmedPixel(maskColor_);
        }
    }
    DrawBackground(image);
    if (!show.isNull()) {
        const int p = MarginPx();
        const int f = scale_;
        // The generated disabled look and a disabled picture of the host's own stay in place.
        int k = 0;
        if (logic_.Enabled()) {
            // k counts steps of scale_ pixels. In state 1 with Shadowed, unchecked, the picture
            // moves by -1 and its shadow by +1, so at scale 2 they lie 4 pixels apart. State 2
            // moves the picture by +1 for Style 1, and for Style 0 only without Shadowed.
            const int state = logic_.State();
            if (state != 1 || logic_.Checked()) {
                if (logic_.Style == 1 && state == 2) {
                    k = 1;
                    if (Shadowed) DrawShadow(image, p, p);
                } else {
                    k = logic_.Style == 0 && state == 2 && !Shadowed ? 1 : 0;
                }
            } else if (Shadowed) {
                DrawShadow(image, p + f, p + f);
                k = -1;
            } else {
                k = HighlightMode != 0 ? -1 : 0;
            }
        }
        const int d = k * f;
        if (IsIcon(show))
            DrawPicture(image, show, p + d, h - p - 15 + d, m);
        else
            DrawPicture(image, show, p + d, p + d, m);
    }
    drawing_ = image;
    update();
}

void HoverButton::DrawShadow(QImage& image, int x, int y) {
    if (working_.isNull()) return;
    const QImage shadow = Shadow();
    for (int py = 0; py < shadow.height(); ++py)
        for (int px = 0; px < shadow.width(); ++px)
            if (image.rect().contains(x + px, y + py))
                image.setPixel(x + px, y + py, image.pixel(x + px, y + py) & shadow.pixel(px, py));
}

void HoverButton::paintEvent(QPaintEvent*) {
    // Catches a first paint and a size change not yet drawn. Draw calls update, which brings one
    // more paint, but the sizes match by then.
    if (drawing_.size() != size()) Draw();
    QPainter painter(this);
    painter.drawImage(0, 0, drawing_);
}

void HoverButton::resizeEvent(QResizeEvent*) {
    // With a picture, Size brings the button back to the picture's size plus margins, so a size
    // set from outside does not last.
    if (working_.isNull())
        logic_.Redraw();
    else
        Size();
}

void HoverButton::showEvent(QShowEvent*) {
    // The tooltip goes on every button its host gave a text, also on the strips and panels the
    // toolbars sit on here: the buttons of such a strip are the toolbar the tooltip names.
    if (!toolTipCreated_ && !toolTipText_.isEmpty()) {
        // Reached only at the first showing with a text; an empty text leaves the flag unset for a
        // later showing.
        ToolTip::Create(*this, toolTipText_);
        toolTipCreated_ = true;
    }
}

void HoverButton::mousePressEvent(QMouseEvent* event) {
    logic_.MouseDown(MouseButton(event->button()), static_cast<float>(event->position().x()),
                     static_cast<float>(event->position().y()), width(), height());
}

void HoverButton::mouseMoveEvent(QMouseEvent* event) {
    logic_.MouseMove((event->buttons() & Qt::LeftButton) != 0, static_cast<float>(event->position().x()),
                     static_cast<float>(event->position().y()), width(), height());
}

void HoverButton::mouseReleaseEvent(QMouseEvent* event) {
    logic_.MouseUp(MouseButton(event->button()), static_cast<float>(event->position().x()),
                   static_cast<float>(event->position().y()), width(), height());
}

// The position -1, -1 lies outside a button of any size.
void HoverButton::leaveEvent(QEvent*) {
    // Without a grab the window system stops sending moves once the pointer is gone: a leave with
    // no button held is the move outside that drops the highlight.
    if (!logic_.HasCapture() && logic_.State() == 1) logic_.MouseMove(false, -1, -1, width(), height());
}

}  // namespace codrovan
