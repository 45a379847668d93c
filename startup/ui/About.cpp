/*
 * Shows the modal About box, a frameless white dialog with an orange band down its left side. The
 * constructor places the labels, the picture, the logo and the button at fixed positions given in
 * twips, which Px turns into pixels; both images are drawn in code. As there is no title bar, the
 * mouse handlers let the user drag the window by a narrow strip at its left edge. Releasing the
 * left button on the web address or the logo reaches a shared event filter that opens the web
 * page, and OK ends the dialog.
 */
#include "startup/ui/About.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/Utf.h"
#include "toolkit/widgets/QtText.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

namespace {

// The style sheet of the OK button spells out the same colour as numbers, so a change here must be
// repeated there.
const QColor kOrange(255, 174, 94);

using QtText::Q;

// The size is a fraction of points, since values such as 8.25 would be cut by the integer setter.
QFont Verdana(double points, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The picture of the box: a piece of code with the calls between its procedures.
QPixmap AboutPicture(QSize size) {
    QPixmap picture(size);
    // A new pixmap has undefined contents, so it is filled before anything is painted.
    picture.fill(QColor(250, 250, 246));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are fractions of the size, so the drawing scales with the label.
    const double w = size.width(), h = size.height();
    // Code lines on the left.
    struct Line {
        double indent, length;
        QColor colour;
    };
    const Line lines[] = {
        {0, .34, QColor(0, 0, 160)},    {.04, .30, QColor(40, 40, 40)}, {.04, .22, QColor(0, 128, 0)},
        {.04, .28, QColor(40, 40, 40)}, {0, .16, QColor(0, 0, 160)},    {0, .30, QColor(0, 0, 160)},
        {.04, .26, QColor(40, 40, 40)}, {.04, .18, QColor(40, 40, 40)}, {0, .16, QColor(0, 0, 160)}};
    // Nine lines at steps of .09 put the last one at .12 + 8 * .09 = .84 of the height, which
    // still fits.
    double y = h * .12;
    for (const Line& line : lines) {
        painter.fillRect(QRectF(w * (.06 + line.indent), y, w * line.length, h * .035), line.colour);
        y += h * .09;
    }
    // A small call graph on the right.
    const QPointF nodes[] = {{w * .70, h * .18}, {w * .56, h * .50}, {w * .84, h * .50}, {w * .70, h * .82}};
    painter.setPen(QPen(QColor(90, 90, 90), 1.2));
    const int edges[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};
    // The edges come first so that the filled circles cover their ends.
    for (const auto& edge : edges) painter.drawLine(nodes[edge[0]], nodes[edge[1]]);
    for (size_t i = 0; i < std::size(nodes); ++i) {
        painter.setBrush(i == 0 ? kOrange : QColor(255, 255, 255));
        painter.drawEllipse(nodes[i], w * .05, w * .05);
    }
    return picture;
}

// The maker's logo.
QPixmap MakerLogo(QSize size, qreal ratio) {
    // The pixmap is allocated in device pixels but painted in logical ones: a logo of 110 by 32 at
    // ratio 2 gets 220 by 64 pixels. The ratio must be set before the painter opens, or the
    // drawing would fill only a quarter of it.
    QPixmap logo(size * ratio);
    logo.setDevicePixelRatio(ratio);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the smoothed edge inside the pixmap.
    QRectF box(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    painter.fillPath(path, QColor(0, 0, 128));
    painter.setPen(kOrange);
    QFont font = Verdana(11, true);
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, Q(ProgramInfo::kMakerName));
    return logo;
}

QLabel* Label(QWidget* parent, std::u16string_view text, double points, QPoint at) {
    auto* label = new QLabel(Q(text), parent);
    label->setFont(Verdana(points));
    label->move(at);
    // Must follow setFont, because the size is computed from the current font.
    label->adjustSize();
    return label;
}

}  // namespace

int About::Px(int twips) {
    // At 96 dots per inch a pixel is 15 twips, and adding 7 rounds to the nearest for values from
    // zero up: 42 twips give 49 / 15 = 3 pixels.
    return (twips + 7) / 15;
}

About::About(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QString());
    setFixedSize(Px(6300), Px(3435));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    background.setColor(QPalette::WindowText, Qt::black);
    setPalette(background);
    setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));

    QLabel* name = Label(this, ProgramInfo::kTitle, 14.25, {Px(840), Px(180)});
    name->setObjectName(QStringLiteral("ProgName"));

    auto* version = new QLabel(QStringLiteral("v") + Q(ProgramInfo::kVersion), this);
    version->setObjectName(QStringLiteral("VersionString"));
    version->setFont(Verdana(8.25));
    version->setGeometry(Px(840), Px(600), Px(5325), Px(435));
    version->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette navy = version->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    version->setPalette(navy);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("AboutPic"));
    picture->setGeometry(Px(840), Px(1020), Px(2430), Px(1530));
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setScaledContents(true);
    // The frame is set before this point because contentsRect leaves it out: 162 by 102 pixels
    // with a frame of 1 leave 160 by 100, so the picture is shown unscaled.
    picture->setPixmap(AboutPicture(picture->contentsRect().size()));

    auto* description = new QLabel(
        QStringLiteral("This program analyzes Visual Basic code. Compatible with VB versions 3.0-6.0, VB.NET "
                       "2002-2013 and VBA."),
        this);
    description->setObjectName(QStringLiteral("Description"));
    description->setFont(Verdana(8.25));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setGeometry(Px(3420), Px(1680), Px(2715), Px(1020));

    Label(this, ProgramInfo::kCopyright, 8.25, {Px(840), Px(2640)})
        ->setObjectName(QStringLiteral("Copyright"));
    Label(this, ProgramInfo::kEmailAddress, 8.25, {Px(840), Px(2850)})
        ->setObjectName(QStringLiteral("Email"));

    // The web address as a link that opens in the desktop's browser.
    QString address = Q(ProgramInfo::kWebAddress);
    auto* url = new QLabel(address, this);
    url->setObjectName(QStringLiteral("URL"));
    url->setFont(Verdana(8.25, false, true));
    QPalette blue = url->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 192));
    url->setPalette(blue);
    url->move(Px(840), Px(3060));
    url->adjustSize();
    url->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's mouse events instead.
    url->installEventFilter(this);

    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("QuillonPic"));
    QSize logoSize(Px(1650), Px(480));
    logo_->setPixmap(MakerLogo(logoSize, devicePixelRatioF()));
    // Resized before the move below, which uses the width: 420 - 110 - 8 places the logo at x =
    // 302.
    logo_->resize(logoSize);
    const int top = Px(120);
    // Its right margin equals its top margin.
    logo_->move(width() - logo_->width() - top, top);
    logo_->setCursor(Qt::PointingHandCursor);
    logo_->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setFont(Verdana(8.25));
    ok->setGeometry(Px(5520), Px(3000), Px(660), Px(330));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    // A device of 256 colours or fewer keeps the plain button face.
    if (ok->depth() > 8) {
        ok->setStyleSheet(
            QStringLiteral("QPushButton { background-color: rgb(255, 174, 94); border: 1px solid "
                           "rgb(128, 128, 128); } QPushButton:pressed { background-color: rgb(235, 150, "
                           "70); }"));
    }
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void About::ShowModal(QWidget* owner) {
    About about(owner);
    if (owner) {
        QRect frame = owner->frameGeometry();
        // The constructor fixes the size, so it is known before the box is shown. With an owner
        // centred on (500, 400), the 420 by 229 box goes to (290, 286). Without an owner the
        // position is left to Qt.
        about.move(frame.center() - QPoint(about.width() / 2, about.height() / 2));
    }
    // Blocks until the dialog closes, after which the local object is destroyed.
    about.exec();
}

void About::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const int band = Px(600);
    painter.fillRect(0, 0, band, height(), kOrange);
    painter.setPen(palette().color(QPalette::WindowText));
    // The band covers columns 0 to 39, so the line at 40 borders it without overlapping.
    painter.drawLine(band, 0, band, height() - 1);
}

void About::mousePressEvent(QMouseEvent* event) {
    // Only the leftmost pixels, up to x = 3, start a drag; the rest of the band does not.
    if (event->button() == Qt::LeftButton && event->position().x() <= Px(42)) {
        dragging_ = true;
        // Kept in global coordinates because local ones shift as the window moves. Subtracting
        // this offset later holds the grabbed point under the pointer.
        pressOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QDialog::mousePressEvent(event);
}

void About::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) move(event->globalPosition().toPoint() - pressOffset_);
    QDialog::mouseMoveEvent(event);
}

void About::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

// Installed on the address and the logo alone; both open the same page, so the watched object need
// not be told apart.
bool About::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        TheHost().TheLauncher().OpenDocument(ToUtf8(ProgramInfo::kWebAddress));
        // Returning true consumes the release, so the label does not handle it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
