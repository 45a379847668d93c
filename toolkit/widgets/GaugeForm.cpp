/*
 * Shows a progress window whose decisions are taken by logic_: the form passes on clicks, keys and
 * its showing, and the logic calls back through the GaugeFormWindow methods to set the title,
 * paint the bar or close. The bar lives in bar_, which ClearBar and FillBar paint and the box
 * merely copies to the screen. Yield lets clicks and repaints through while work runs inside the
 * modal loop.
 */
#include "toolkit/widgets/GaugeForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <cmath>

#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/QuilGaugeWidget.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// The bar's picture box: shows the picture the window keeps between repaints.
class BarBox final : public QWidget {
  public:
    BarBox(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

  private:
    // A reference, not a copy: what is painted into the form's image appears at the next repaint.
    const QImage& image_;
};

}  // namespace

GaugeForm::GaugeForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logic_(this) {
    setWindowTitle(QString::fromStdU16String(GaugeFormLogic::kTitle));
    setModal(true);
    auto px = [](double twips) { return VISUALFX::TwipsToPixelsX(twips); };
    auto py = [](double twips) { return VISUALFX::TwipsToPixelsY(twips); };
    setFixedSize(px(3225), py(735));
    bar_ = QImage(px(3150), py(285), QImage::Format_RGB32);
    gauge_ = new BarBox(this, bar_);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setGeometry(px(30), py(30), px(3150), py(285));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setGeometry(px(1020), py(360), px(1215), py(315));
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] { logic_.Cancel(); });
    // The window sees keys before its controls.
    installEventFilter(this);
    cancel_->installEventFilter(this);
    VISUALFX::SetDialogFont(*this);
    // Comes last, since it needs both bar_ and gauge_.
    ClearBar();
}

GaugeForm::~GaugeForm() {
    // Cuts the logic's pointer back to this window before the members go.
    logic_.SetWindow(nullptr);
}

bool GaugeForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int16_t code = KeyMap::VirtualKey(*key);
        logic_.KeyDown(code, KeyMap::ShiftBits(key->modifiers()));
        // Code 3 stops here; other keys go on to the button or the dialog after the logic has seen
        // them.
        if (code == 3) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void GaugeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    VISUALFX::CenterForm(*this);
    // The work starts once the window is up; the logic starts it only at the first activation.
    QMetaObject::invokeMethod(
        this, [this] { logic_.Activated(); }, Qt::QueuedConnection);
}

// Esc presses Cancel; the window stays until the work quits.
void GaugeForm::reject() {
    if (cancel_->isEnabled()) cancel_->click();
}

void GaugeForm::ShowModal() {
    exec();
}

void GaugeForm::Close() {
    // Goes through done and not reject, which here only clicks Cancel and would leave the window
    // open.
    done(0);
}

void GaugeForm::SetTitle(const std::u16string& title) {
    setWindowTitle(QString::fromStdU16String(title));
}

std::u16string GaugeForm::Title() const {
    return windowTitle().toStdU16String();
}

void GaugeForm::EnableCancel(bool enabled) {
    cancel_->setEnabled(enabled);
}

void GaugeForm::ClearBar() {
    bar_.fill(QuilGaugeWidget::ToQColor(logic_.BackColor()));
    gauge_->update();
}

void GaugeForm::FillBar(double fraction) {
    QPainter painter(&bar_);
    // In a bar 210 pixels wide 0.5 fills 105 pixels, and 0.25 gives 52.5, which rounds to the even
    // 52. Painting starts at the left edge and erases nothing, so a smaller fraction does not
    // shorten the bar without ClearBar.
    const int right = static_cast<int>(std::nearbyint(fraction * bar_.width()));
    if (right > 0)
        painter.fillRect(0, 0, right, bar_.height(), QuilGaugeWidget::ToQColor(logic_.ForeColor()));
    gauge_->update();
}

void GaugeForm::Yield() {
    ++yields_;
    QCoreApplication::processEvents();
}

}  // namespace codrovan
