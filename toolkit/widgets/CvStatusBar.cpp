/*
 * Ties the two buttons and the gauge to a StatusBarLogic. Clicks and double-clicks go into the
 * logic, and its Repaint callback comes back through Sync, which copies its state to the children
 * and schedules a paint. paintEvent then asks the logic for the panel ranges, based on where the
 * children are now, and draws both texts itself. The left-hand positions are set once in the
 * constructor, while resizeEvent adapts the gauge's width and the up button's place.
 */
#include "toolkit/widgets/CvStatusBar.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "toolkit/widgets/Resources.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

// logic_ takes the gauge from gauge_ while it is initialised, so gauge_ must stay declared before
// logic_.
CvStatusBar::CvStatusBar(QWidget* parent)
    : QStatusBar(parent), gauge_(new QuilGaugeWidget(this)), logic_(gauge_->Gauge()) {
    setSizeGripEnabled(false);
    stopButton_ = new QToolButton(this);
    stopButton_->setObjectName(QStringLiteral("StopButton"));
    stopButton_->setAutoRaise(true);
    stopButton_->setIcon(QIcon(QPixmap::fromImage(Resources::ToolbarIcon(QStringLiteral("StopButton")))));
    stopButton_->setToolTip(QString::fromStdU16String(StatusBarLogic::kStopToolTip));
    stopButton_->setFixedSize(VISUALFX::TwipsToPixelsX(330), VISUALFX::TwipsToPixelsY(330));
    upButton_ = new QToolButton(this);
    upButton_->setObjectName(QStringLiteral("Up"));
    upButton_->setAutoRaise(true);
    upButton_->setToolTip(QString::fromStdU16String(StatusBarLogic::kUpToolTip));
    upButton_->setFixedSize(VISUALFX::TwipsToPixelsX(225), VISUALFX::TwipsToPixelsY(180));
    // The button is lower than its 16-pixel picture, which is shown shrunk to fit.
    upButton_->setIcon(QIcon(QPixmap::fromImage(Resources::ToolbarIcon(QStringLiteral("Up")))));
    // The smaller side less 2, and at least 1: at 15 twips per pixel the button is 15 by 12, so
    // the icon is 10 by 10.
    const int upIcon = std::max(1, std::min(upButton_->width(), upButton_->height()) - 2);
    upButton_->setIconSize(QSize(upIcon, upIcon));
    gauge_->setObjectName(QStringLiteral("AGauge"));
    gauge_->resize(VISUALFX::TwipsToPixelsX(2055), VISUALFX::TwipsToPixelsY(195));
    GaugeControl& gauge = gauge_->Gauge();
    gauge.ForeColor(0xC0E0FF);
    gauge.BackColor(0xF2DAC4);

    // The stop button at the left, the gauge 4 px after it, centred on its height.
    const int four = static_cast<int>(std::nearbyint(FourPx()));
    stopButton_->move(four, 0);
    gauge_->move(stopButton_->x() + stopButton_->width() + four,
                 (stopButton_->height() - gauge_->height()) / 2);
    // As high as the stop button or 10 points, and one pixel.
    setFixedHeight(
        std::max(stopButton_->height(), static_cast<int>(std::ceil(10.0 * 20 / VISUALFX::TwipsPerPixelY()))) +
        VISUALFX::TwipsToPixelsY(15));

    connect(stopButton_, &QToolButton::clicked, this, [this] { logic_.StopClick(); });
    connect(upButton_, &QToolButton::clicked, this, [this] { logic_.UpClick(); });
    // Set once all the children exist, because Sync uses each of them; the direct call then
    // applies the logic's initial state.
    logic_.Repaint = [this] { Sync(); };
    Sync();
}

// Gives 4 at 15 twips per pixel; it stays fractional, and the constructor rounds it for its own
// moves.
double CvStatusBar::FourPx() const {
    return 60.0 / VISUALFX::TwipsPerPixelX();
}

// Shared by resizeEvent and paintEvent, so the panels are computed from the same position the
// button is moved to.
int32_t CvStatusBar::UpLeft() const {
    return StatusBarLogic::UpButtonLeft(width(), upButton_->width(), FourPx(),
                                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
}

// The update is needed even if only a child changed, as the panel ranges depend on the gauge and
// up button being shown.
void CvStatusBar::Sync() {
    stopButton_->setVisible(logic_.StopVisible());
    stopButton_->setEnabled(logic_.StopEnabled());
    upButton_->setVisible(logic_.UpShown());
    gauge_->setVisible(logic_.GaugeVisible());
    update();
}

void CvStatusBar::UpdateFonts() {
    gauge_->Gauge().UpdateFonts();
    update();
}

void CvStatusBar::resizeEvent(QResizeEvent* event) {
    QStatusBar::resizeEvent(event);
    // A tenth of the bar up to 2055 twips: at 15 twips per pixel, 800 pixels give 80, and from
    // 1370 on it stays 137.
    gauge_->resize(std::min(VISUALFX::TwipsToPixelsX(2055), width() / 10), gauge_->height());
    upButton_->move(UpLeft(), static_cast<int>(std::nearbyint(45.0 / VISUALFX::TwipsPerPixelY())));
    update();
}

void CvStatusBar::mouseDoubleClickEvent(QMouseEvent*) {
    logic_.DoubleClick();
}

// The base class's painting is not called, so a message set through QStatusBar::showMessage would
// not be drawn.
void CvStatusBar::paintEvent(QPaintEvent*) {
    const StatusPanels panels = StatusBarLogic::Panels(
        width(), logic_.GaugeVisible(), gauge_->x() + gauge_->width(), logic_.UpShown(), UpLeft(), FourPx());
    QPainter painter(this);
    const int h = height();
    const int three = static_cast<int>(std::nearbyint(45.0 / VISUALFX::TwipsPerPixelY()));
    // Draws one panel from x1 up to but not including x2. An empty range returns nullopt, while a
    // panel without text is still filled, which clears the old text, and returns an empty string.
    auto panel = [&](const std::u16string& text, int x1, int x2, bool separator) -> std::optional<QString> {
        if (x2 <= x1) return std::nullopt;
        painter.fillRect(QRect(QPoint(x1, 0), QPoint(x2 - 1, h)), QuilGaugeWidget::ToQColor(0x8000000Fu));
        if (separator) {
            painter.setPen(QuilGaugeWidget::ToQColor(GaugeControl::kButtonShadow));
            painter.drawLine(x2, three, x2, h - three - 1);  // the end point is left out
        }
        if (text.empty()) return QString();
        const QRect box(QPoint(x1, 0), QPoint(x2 - 1, h));
        const QString shown =
            painter.fontMetrics().elidedText(QString::fromStdU16String(text), Qt::ElideRight, box.width());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        return shown;
    };
    shown1_ = panel(logic_.PanelText1(), panels.leftStart, panels.leftEnd, true);
    shown2_ = panel(logic_.PanelText2(), panels.rightStart, panels.rightEnd, false);
}

}  // namespace codrovan
