/*
 * Lays out the print setup dialog from positions in twips, and moves margin texts between four
 * line edits and the model. A box is checked when it loses the focus: its text goes to the model,
 * is checked there and comes back as the model words it. The preview is painted from the model's
 * geometry, so code that changes a margin must also ask for a repaint, as ShowMargins and CheckBox
 * do. Nothing is stored until Confirm.
 */
#include "devices/formats/ui/PrintSetup.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "toolkit/printing/PrintDialog.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {

namespace {

using QtText::Q;

// Twips of the form to pixels of the screen.
int Pixels(double twips) {
    // Falls back to 15 twips per pixel when the screen gives no usable value. At 15, a row step of
    // 360 twips is 24 pixels.
    const double perPixel = ScaleConvert::ScreenTwipsPerPixelX();
    return static_cast<int>(std::lround(twips / (perPixel > 0 ? perPixel : 15)));
}

QRect ToPixels(const TwipsRect& rect) {
    return QRect(Pixels(rect.Left), Pixels(rect.Top), Pixels(rect.Width), Pixels(rect.Height));
}

}  // namespace

PrintSetup::PrintSetup(QWidget* parent) : QDialog(parent) {
    Hourglass hourglass;
    VISUALFX::SetDialogFont(*this);
    setWindowTitle(Q(model_.Caption()));
    // The layout of the form in twips: the margins frame on the left, the preview from 2760 on.
    auto* frame = new QGroupBox(QStringLiteral("Page margins"), this);
    frame->setGeometry(Pixels(120), Pixels(120), Pixels(2520), Pixels(1800));
    static const char* const labels[4] = {"&Top:", "&Bottom:", "&Left:", "&Right:"};
    // The index runs top, bottom, left, right and is shared by the labels, the boxes and the
    // model's texts. Changing the order here alone would swap margins.
    for (int margin = 0; margin < 4; ++margin) {
        // Rows 1 to 3 below row 0 at 360-twip steps.
        const int top = Pixels(360 + 360 * margin);
        auto* label = new QLabel(QString::fromLatin1(labels[margin]), frame);
        label->setGeometry(Pixels(120), top, Pixels(840), Pixels(300));
        auto* box = new QLineEdit(frame);
        box->setObjectName(QStringLiteral("txtMargin%1").arg(margin));
        box->setMaxLength(PrintSetupModel::kMaxLength);
        box->setGeometry(Pixels(1000), top, Pixels(720), Pixels(300));
        // The dialog itself is the filter, so the keys and focus changes of all four boxes arrive
        // in eventFilter.
        box->installEventFilter(this);
        label->setBuddy(box);
        auto* unit = new QLabel(Q(model_.UnitText()), frame);
        unit->setGeometry(Pixels(1780), top, Pixels(700), Pixels(300));
        boxes_[margin] = box;
        units_[margin] = unit;
    }
    reset_ = new QPushButton(QStringLiteral("Re&set"), this);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    printer_ = new QPushButton(QStringLiteral("&Printer..."), this);
    const int buttonTop = Pixels(2040);
    reset_->setGeometry(Pixels(120), buttonTop, Pixels(1200), Pixels(360));
    printer_->setGeometry(Pixels(1440), buttonTop, Pixels(1200), Pixels(360));
    ok_->setGeometry(Pixels(2760), buttonTop, Pixels(1200), Pixels(360));
    cancel_->setGeometry(Pixels(4080), buttonTop, Pixels(1200), Pixels(360));
    ok_->setDefault(true);
    // "Re&set" follows the last margin box in the tab order.
    QWidget::setTabOrder(boxes_[3], reset_);
    connect(reset_, &QPushButton::clicked, this, &PrintSetup::ResetMargins);
    connect(ok_, &QPushButton::clicked, this, &PrintSetup::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(printer_, &QPushButton::clicked, this, &PrintSetup::ChoosePrinter);
    setFixedSize(Pixels(5400), Pixels(2580));
    // Comes last, as it writes to all four boxes and they must exist by then.
    ShowMargins();
}

// Replaces the text in the boxes with the model's. Callers that want to keep what the user typed
// must move it to the model first, as ChoosePrinter does.
void PrintSetup::ShowMargins() {
    for (int margin = 0; margin < 4; ++margin) boxes_[margin]->setText(Q(model_.Text(margin)));
    update();
}

// The text is read back after the check because the model may have changed it. The repaint then
// shows the margin that was accepted, not the one typed.
void PrintSetup::CheckBox(int margin) {
    model_.SetText(margin, boxes_[margin]->text().toStdU16String());
    model_.Check(margin);
    boxes_[margin]->setText(Q(model_.Text(margin)));
    update();
}

// Events of other objects fall through to the base class. A refused key ends here with true, but a
// FocusOut is passed on after the check, because the line edit needs it too.
bool PrintSetup::eventFilter(QObject* watched, QEvent* event) {
    for (int margin = 0; margin < 4; ++margin) {
        if (watched != boxes_[margin]) continue;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Arrow keys have no text and Backspace gives an unprintable character, so neither is
            // taken for a wrong character. A letter has one printable character and is refused
            // with a beep.
            const QString text = key->text();
            // Printable keys other than digits and "." are swallowed; editing keys pass.
            if (text.size() == 1 && text[0].isPrint() &&
                !PrintSetupModel::AcceptsCharacter(text[0].unicode())) {
                QApplication::beep();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            CheckBox(margin);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Takes all four texts again, because Enter presses OK without moving the focus, and the box being
// edited has then had no FocusOut to hand over its text.
void PrintSetup::Confirm() {
    for (int margin = 0; margin < 4; ++margin)
        model_.SetText(margin, boxes_[margin]->text().toStdU16String());
    model_.Store();
    accept();
}

void PrintSetup::ResetMargins() {
    model_.Reset();
    ShowMargins();
}

// Another printer or paper can change which margins are possible. The typed texts therefore go to
// the model after the system dialog closes, are all checked, and are then shown. The caption is
// read again as well, since it comes from the model.
void PrintSetup::ChoosePrinter() {
    Hourglass hourglass;
    PrintDialog::Instance().ShowPrintSetupDialog();
    for (int margin = 0; margin < 4; ++margin)
        model_.SetText(margin, boxes_[margin]->text().toStdU16String());
    model_.CheckAll();
    ShowMargins();
    setWindowTitle(Q(model_.Caption()));
}

void PrintSetup::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const PrintSetupModel::Preview preview = model_.Geometry();
    // Without a page width there is nothing to draw to scale, so the preview area stays empty.
    if (preview.Page.Width <= 0) return;
    QPainter painter(this);
    // The order matters: the page covers most of the shadow and leaves its edge visible, and both
    // frames must come after the white fill or it would hide them.
    painter.fillRect(ToPixels(preview.Shadow), palette().color(QPalette::Dark));
    painter.fillRect(ToPixels(preview.Page), Qt::white);
    painter.setPen(QPen(QColor(192, 192, 192), 1, Qt::SolidLine));
    painter.drawRect(ToPixels(preview.Printable));
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    painter.drawRect(ToPixels(preview.Margins));
}

void PrintSetupForm::ShowModal() {
    // With no active window the parent is null and the dialog stands alone. The result of exec is
    // not needed, because Confirm has already stored the margins.
    PrintSetup dialog(QApplication::activeWindow());
    dialog.exec();
}

}  // namespace codrovan
