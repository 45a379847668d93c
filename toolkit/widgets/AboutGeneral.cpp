/*
 * Builds and runs the modal about box from a layout designed in twips, turned into pixels as the
 * controls are placed. Display creates the box, hands it the program's texts, centres it over a
 * visible owner and blocks until it closes. The logic object keeps the caption, the OK colour and
 * the rule for the name's size, while the window measures text and shows the results. Texts have
 * to be set before the box is shown, because the resize event that comes with showing clears the
 * caption.
 */
#include "toolkit/widgets/AboutGeneral.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// The designed layout in twips: the controls start right of the band.
constexpr int kLeft = 840;
constexpr int kOkLeft = 4920, kOkTop = 2640, kOkWidth = 1140, kOkHeight = 375;
// The window ends 240 twips right of and below OK: 4920 + 1140 + 240 = 6300 wide and 2640 + 375 +
// 240 = 3255 high, which is 420 by 217 pixels at 15 twips a pixel.
constexpr int kClientWidth = kOkLeft + kOkWidth + 240, kClientHeight = kOkTop + kOkHeight + 240;

QFont Font(const char* family, double points, bool bold = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

using QtText::Q;

// The texts come with Windows line breaks; a label breaks lines at LF alone.
QString Shown(std::u16string_view text) {
    return Q(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int PxX(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}
int PxY(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

// Red sits in the low byte: 6205183 is 0x5EAEFF, so red is 0xFF, green 0xAE and blue 0x5E. The top
// byte is dropped, so a system colour such as kButtonFace must not come here: it would turn into a
// red of 15.
QColor WindowsColour(std::uint32_t colour) {
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

}  // namespace

AboutGeneral::AboutGeneral(const QPixmap& logo, double colourCount, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), logic_(colourCount) {
    setObjectName(QStringLiteral("AboutGeneral"));
    setWindowTitle(QStringLiteral("My Program"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    auto label = [this](const char* name, const QString& text, const QFont& font) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        return l;
    };
    progName_ = label("ProgName", QStringLiteral("My Program"),
                      Font("Verdana", AboutGeneralLogic::kLargestNamePoints, true));
    version_ = label("VersionString", QStringLiteral("version"), Font("Verdana", 8));
    description_ = label("Description", QStringLiteral("description"), Font("Arial", 8));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    copyright_ = label("Copyright", Q(AboutGeneralLogic::Copyright()), Font("Arial", 8));
    url_ = label("URL", Q(AboutGeneralLogic::WebAddress()), Font("Arial", 8));
    email_ = label("Email", Q(AboutGeneralLogic::EmailAddress()), Font("Arial", 8));
    logo_ = new QLabel(this);
    logo_->setObjectName(QStringLiteral("Logo"));
    logo_->setPixmap(logo);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setFont(Font("Arial", 8));
    ok_->setDefault(true);
    // kButtonFace marks a system colour and is no RGB value, so in that case the button keeps the
    // palette it has.
    if (logic_.OkColour() != AboutGeneralLogic::kButtonFace) {
        QPalette face = ok_->palette();
        face.setColor(QPalette::Button, WindowsColour(logic_.OkColour()));
        ok_->setPalette(face);
        ok_->setAutoFillBackground(true);
    }
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    QPalette link = url_->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    url_->setPalette(link);
    // A QLabel has no click signal, so the box watches the mouse events of these two in
    // eventFilter.
    for (QLabel* area : {logo_, url_}) {
        Cursor::SetHandCursor(*area);
        area->installEventFilter(this);
    }

    version_->setGeometry(PxX(kLeft), PxY(840), PxX(kOkLeft - kLeft), PxY(240));
    description_->setGeometry(PxX(kLeft), PxY(1140), PxX(kOkLeft + kOkWidth - kLeft), PxY(840));
    copyright_->setGeometry(PxX(kLeft), PxY(2040), PxX(kOkLeft + kOkWidth - kLeft), PxY(240));
    url_->setGeometry(PxX(kLeft), PxY(2400), PxX(3600), PxY(240));
    // The size set above gives way to the text's own, so the hand cursor and the click cover the
    // address and not the empty space after it.
    url_->adjustSize();
    email_->setGeometry(PxX(kLeft), PxY(2640), PxX(3600), PxY(240));
    email_->adjustSize();
    ok_->setGeometry(PxX(kOkLeft), PxY(kOkTop), PxX(kOkWidth), PxY(kOkHeight));
    // The logo's right edge lines up with OK's.
    const QSize logoSize = logo.isNull() ? QSize() : logo.deviceIndependentSize().toSize();
    logo_->resize(logoSize);
    // This needs OK's final geometry, and FitName below needs the positions of both the logo and
    // the name, so the order of these steps has to stay.
    logo_->move(ok_->x() + ok_->width() - logoSize.width(), PxY(240));
    progName_->move(PxX(kLeft), PxY(240));
    FitName();
    setFixedSize(PxX(kClientWidth), PxY(kClientHeight));
}

void AboutGeneral::Display(const AboutGeneralRequest& request, const QPixmap& logo, QWidget* owner) {
    AboutGeneral box(logo, VISUALFX::GetColorCount(nullptr), owner);
    box.SetTexts(request);
    if (owner && owner->isVisible()) VISUALFX::CenterFormOver(*owner, box);
    box.exec();
}

void AboutGeneral::SetTexts(const AboutGeneralRequest& request) {
    logic_.Display(request);
    setWindowTitle(Q(logic_.Caption()));
    progName_->setText(Shown(request.ProgramName));
    version_->setText(Shown(request.VersionText));
    description_->setText(Shown(request.Description));
    // The new name may be longer or shorter than the last one, so its size is searched for afresh.
    FitName();
}

void AboutGeneral::FitName() {
    // The label sizes itself to its text; its right edge is measured in pixels.
    const QString text = progName_->text();
    const int left = progName_->x();
    // Trial sizes are measured in the same bold Verdana the label gets afterwards, so measure and
    // display agree. With the name at 56 pixels and the logo at 300, the text has to be narrower
    // than 244 pixels.
    const int points = AboutGeneralLogic::FitNamePoints(
        [&](int size) {
            return double(left + QFontMetrics(Font("Verdana", size, true)).horizontalAdvance(text));
        },
        double(logo_->x()));
    progName_->setFont(Font("Verdana", points, true));
    progName_->adjustSize();
}

bool AboutGeneral::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == logo_ || watched == url_) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The result is not looked at: the release counts as handled whether or not the address
        // could be opened, and the label does not get it.
        AboutGeneralLogic::OpenWebAddress();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutGeneral::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    // The labels and the button are child widgets and paint on top of this. The band ends at 600
    // twips, 240 short of the controls.
    painter.fillRect(0, 0, PxX(AboutGeneralLogic::kBandWidthTwips), height(),
                     WindowsColour(AboutGeneralLogic::kBandColour));
}

void AboutGeneral::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    logic_.Resized();
    setWindowTitle(Q(logic_.Caption()));
}

}  // namespace codrovan
