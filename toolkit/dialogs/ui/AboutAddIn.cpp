#include "toolkit/dialogs/ui/AboutAddIn.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// The band is 600 twips wide; the controls start right of it.
constexpr int kBandTwips = 600;

QFont Verdana(double points) {
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(points);
    return font;
}

int PxX(int twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}
int PxY(int twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

}  // namespace

AboutAddIn::AboutAddIn(const QString& title, const QString& description, const QPixmap& picture,
                       QWidget* owner)
    // A frame and a title, not the bare box of the designed form: a window manager keeps a framed
    // dialog above the window it belongs to, and the user sees what waits for the OK.
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("AboutAddIn"));
    setWindowTitle(QStringLiteral("About ") + title);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("Picture"));
    picture_->setPixmap(picture);
    title_ = new QLabel(title, this);
    title_->setObjectName(QStringLiteral("ProgName"));
    title_->setFont(Verdana(14.25));
    description_ = new QLabel(description, this);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setFont(Verdana(8.25));
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setFont(Verdana(8.25));
    ok_->setDefault(true);
    // Orange on a screen of more than 256 colours, the system button face on fewer.
    if (VISUALFX::GetColorCount(nullptr) > 256) {
        QPalette face = ok_->palette();
        face.setColor(QPalette::Button, BandColor());
        ok_->setPalette(face);
        ok_->setAutoFillBackground(true);
    }
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    // The designed layout, in twips.
    const int left = kBandTwips + 240;
    picture_->setGeometry(PxX(left), PxY(240), PxX(480), PxY(480));
    title_->setGeometry(PxX(left + 600), PxY(240), PxX(4200), PxY(480));
    description_->setGeometry(PxX(left), PxY(840), PxX(4800), PxY(1440));
    ok_->setGeometry(PxX(left + 4800 - 1095), PxY(2400), PxX(1095), PxY(375));
    setFixedSize(PxX(left + 4800 + 240), PxY(2400 + 375 + 240));
}

void AboutAddIn::PlaceFor(const QWidget* owner) {
    if (!owner) return;
    if (owner->isVisible())
        VISUALFX::CenterFormOver(*owner, *this);
    else
        VISUALFX::CenterOnScreen(*this);
}

void AboutAddIn::Display(const QString& title, const QString& description, const QPixmap& picture,
                         QWidget* owner) {
    AboutAddIn box(title, description, picture, owner);
    box.PlaceFor(owner);
    box.exec();
}

void AboutAddIn::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const int band = PxX(kBandTwips);
    painter.fillRect(0, 0, band, height(), BandColor());
    painter.fillRect(band, 0, 1, height(), Qt::black);
}

}  // namespace codrovan
