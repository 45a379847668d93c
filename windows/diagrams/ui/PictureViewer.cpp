/*
 * Draws the picture viewer as a shell around its model. Toolbar clicks, combo edits, key presses
 * and resizes go to the model, which answers through the site methods here; Changed leads to
 * Mirror, which copies the model's state into the widgets. The model counts in twips and Qt in
 * pixels, so sizes are converted on the way in and out. The opener at the end makes a new heap
 * window per call.
 */
#include "windows/diagrams/ui/PictureViewer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/drawing/LoadPicture.h"
#include "toolkit/drawing/StdPictSave.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/Monitor.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/SystemMetrics.h"
#include "toolkit/widgets/ToolbarSupport.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/pictures/ui/PictViewWidget.h"
#include "windows/pictures/ui/PreviewWindow.h"

namespace codrovan {

namespace {

using QtText::Q;

// Small drawn glyphs for the toolbar: save, preview, copy, zoom out, zoom in, 1:1, width, fit.
QImage Glyph(int kind) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(40, 40, 40));
    switch (kind) {
        case 0:
            p.setBrush(QColor(60, 90, 160));
            p.drawRect(1, 1, 13, 13);
            p.setBrush(Qt::white);
            p.drawRect(4, 1, 7, 5);
            p.drawRect(3, 9, 9, 5);
            break;
        case 1:
            p.setBrush(Qt::white);
            p.drawRect(3, 1, 10, 13);
            p.drawLine(5, 4, 11, 4);
            p.drawLine(5, 7, 11, 7);
            p.drawLine(5, 10, 9, 10);
            break;
        case 2:
            p.setBrush(Qt::white);
            p.drawRect(1, 1, 8, 10);
            p.drawRect(6, 4, 8, 10);
            break;
        case 3:
        case 4:
            p.setBrush(Qt::white);
            p.drawEllipse(1, 1, 10, 10);
            p.drawLine(10, 10, 14, 14);
            p.drawLine(4, 6, 8, 6);
            // Kinds 3 and 4 share the lens and the horizontal stroke; the vertical stroke turns
            // the minus into a plus.
            if (kind == 4) p.drawLine(6, 4, 6, 8);
            break;
        case 5:
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("1"));
            break;
        case 6:
            p.drawRect(1, 4, 13, 7);
            p.drawLine(3, 7, 12, 7);
            break;
        default:
            p.drawRect(2, 2, 11, 11);
            p.drawRect(5, 5, 5, 5);
            break;
    }
    return image;
}

}  // namespace

// The order matters: the view control must exist before the model, which is given its View(), and
// the model before Mirror, which reads it. The early resize does not reach the model, because Qt
// holds back the resize event of a hidden widget until it is shown.
PictureViewer::PictureViewer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PictureViewer"));
    // A sizable window without a minimise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    const double tpp = TwipsPerPixelX();
    // At 15 twips per pixel (96 dpi) 13215 by 8370 twips become 881 by 558 pixels.
    resize(static_cast<int>(13215 / tpp), static_cast<int>(8370 / TwipsPerPixelY()));

    const auto button = [this](int glyph, const char* tip) {
        auto* b = new HoverButton(this);
        b->SetPicture(Glyph(glyph));
        b->SetToolTipText(QString::fromUtf8(tip));
        b->resize(22, 22);
        return b;
    };
    hbSave_ = button(0, "Save as... (Ctrl+S)");
    hbPreview_ = button(1, "Print Preview (Ctrl+P)");
    hbCopy_ = button(2, "Copy (Ctrl+C)");
    hbZoomOut_ = button(3, "Zoom out");
    cboZoom_ = new QComboBox(this);
    cboZoom_->setEditable(true);
    // Otherwise Enter would add the typed text as an entry, and the list would no longer match the
    // model's.
    cboZoom_->setInsertPolicy(QComboBox::NoInsert);
    // Typed zoom values stay as typed: no completion from the list.
    cboZoom_->setCompleter(nullptr);
    cboZoom_->setToolTip(QStringLiteral("Zoom"));
    cboZoom_->resize(static_cast<int>(1000 / tpp), cboZoom_->sizeHint().height());
    cboZoom_->move(2, 2);
    hbZoomIn_ = button(4, "Zoom in");
    hbZoom1_ = button(5, "Actual size (Ctrl+1)");
    hbZoomWidth_ = button(6, "Fit width/height (Ctrl+2)");
    hbZoomFit_ = button(7, "Fit in window (Ctrl+3)");
    for (HoverButton* b : {hbZoom1_, hbZoomWidth_, hbZoomFit_}) b->SetStyle(1);
    pict_ = new PictViewWidget(this);
    pict_->move(static_cast<int>(PictureViewerModel::kPictLeft / tpp),
                static_cast<int>(PictureViewerModel::kPictTop / tpp));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    pict_->setFont(font);
    model_ = std::make_unique<PictureViewerModel>(*this, pict_->View());
    VISUALFX::SetDialogFont(*this);

    connect(hbSave_, &HoverButton::Click, this, [this] { model_->Save(); });
    connect(hbPreview_, &HoverButton::Click, this, [this] { model_->PrintPreview(); });
    connect(hbCopy_, &HoverButton::Click, this, [this] { model_->CopyPicture(); });
    connect(hbZoomIn_, &HoverButton::Click, this, [this] { model_->ZoomIn(); });
    connect(hbZoomOut_, &HoverButton::Click, this, [this] { model_->ZoomOut(); });
    connect(hbZoom1_, &HoverButton::Click, this, [this] { model_->Zoom1(); });
    connect(hbZoomFit_, &HoverButton::Click, this, [this] { model_->ZoomFit(); });
    connect(hbZoomWidth_, &HoverButton::Click, this, [this] { model_->ZoomWidth(); });
    // activated and textEdited report user actions, not setCurrentIndex or setEditText, and
    // activated also comes when the current entry is picked again. The mirroring_ test is a second
    // barrier against Mirror feeding its own changes back.
    connect(cboZoom_, &QComboBox::activated, this, [this](int index) {
        if (!mirroring_) model_->ComboClick(index);
    });
    connect(cboZoom_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!mirroring_) model_->ComboChange(text.toStdU16String());
    });
    // The window sees keys before its controls.
    cboZoom_->lineEdit()->installEventFilter(this);
    cboZoom_->installEventFilter(this);
    pict_->installEventFilter(this);
    installEventFilter(this);
    Mirror();
}

PictureViewer::~PictureViewer() = default;

void PictureViewer::MoveToActiveForm() {
    QWidget* active = VISUALFX::ActiveForm();
    if (!active || active == this) return;
    VISUALFX::MoveFormOnScreen(*this, static_cast<int32_t>(VISUALFX::FormLeft(*active)),
                               static_cast<int32_t>(VISUALFX::FormTop(*active)), -1, -1);
}

void PictureViewer::RestorePlacement() {
    CoordSave::RestoreWindowPlacement(*this, false, -1);
}

// Results are in twips, the unit the model works in; an installed override replaces the monitor
// query and has to fill in the same four values.
void PictureViewer::WorkArea(int32_t& left, int32_t& top, int32_t& width, int32_t& height) const {
    if (workArea_) {
        workArea_(left, top, width, height);
        return;
    }
    Monitor monitor;
    monitor.InitToForm(*this);
    monitor.UseTwips(true);
    left = monitor.Left();
    top = monitor.Top();
    width = monitor.Width();
    height = monitor.Height();
}

double PictureViewer::BorderWidth() const {
    return SystemMetrics::GetBorderWidth(2);
}
double PictureViewer::BorderHeight() const {
    return SystemMetrics::GetBorderHeight(2);
}
double PictureViewer::CaptionHeight() const {
    return SystemMetrics::GetCaptionHeight(2);
}
double PictureViewer::TwipsPerPixelX() const {
    return VISUALFX::TwipsPerPixelX();
}
double PictureViewer::TwipsPerPixelY() const {
    return VISUALFX::TwipsPerPixelY();
}

// State 2 maximises; other values clear both the maximised and the minimised flag. The remaining
// state bits are kept either way.
void PictureViewer::SetWindowState(int state) {
    if (state == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

// The width given is the outer one, while QWidget::resize wants the inside without the frame, so
// both borders come off: width 12000 with a border of 60 at 15 twips per pixel gives (12000 - 120)
// / 15 = 792 pixels. move takes the frame's corner, so left is just converted.
void PictureViewer::SetHorizontal(int32_t left, int32_t width) {
    const double tpp = TwipsPerPixelX();
    const int inner = static_cast<int>((width - 2 * BorderWidth()) / tpp);
    move(static_cast<int>(left / tpp), y());
    resize(inner, height());
}

// Here the title bar comes off as well: height 9000, borders of 60 and a caption of 300 give (9000
// - 120 - 300) / 15 = 572 pixels.
void PictureViewer::SetVertical(int32_t top, int32_t height) {
    const double tpp = TwipsPerPixelY();
    const int inner = static_cast<int>((height - 2 * BorderHeight() - CaptionHeight()) / tpp);
    move(x(), static_cast<int>(top / tpp));
    resize(width(), inner);
}

// For a window with WA_DeleteOnClose, as NewViewer sets it, exec deletes the dialog before it
// returns, so no member may be used after that call.
void PictureViewer::Show(bool modal) {
    Mirror();
    if (modal && modalLoop_)
        exec();
    else
        show();
}

void PictureViewer::Changed() {
    Mirror();
}

// Can be repeated freely, since it derives the widgets from the model's present state. The combo
// box is written to only where it differs, because a new text would move the caret under a user
// who is typing.
void PictureViewer::Mirror() {
    mirroring_ = true;
    const PictureViewerModel& m = *model_;
    setWindowTitle(Q(m.Caption()));
    const auto& list = m.ZoomList();
    bool same = cboZoom_->count() == static_cast<int>(list.size());
    for (int i = 0; same && i < cboZoom_->count(); ++i)
        same = cboZoom_->itemText(i) == Q(list[size_t(i)].text);
    if (!same) {
        cboZoom_->clear();
        for (const ZoomListEntry& e : list) cboZoom_->addItem(Q(e.text), e.data);
    }
    // The index goes before the text: in an editable combo box setCurrentIndex puts the entry's
    // text into the line edit, so a zoom text that matches no entry has to be written last. A
    // negative index leaves the current entry alone.
    if (m.ZoomIndex() >= 0 && cboZoom_->currentIndex() != m.ZoomIndex())
        cboZoom_->setCurrentIndex(m.ZoomIndex());
    if (cboZoom_->currentText() != Q(m.ZoomText())) cboZoom_->setEditText(Q(m.ZoomText()));
    const bool zoom = m.ZoomControlsVisible();
    for (QWidget* w :
         std::initializer_list<QWidget*>{hbZoomOut_, cboZoom_, hbZoomIn_, hbZoom1_, hbZoomFit_, hbZoomWidth_})
        w->setVisible(zoom);
    hbSave_->setVisible(m.SaveVisible());
    const auto apply = [](HoverButton* b, PictureViewerModel::Button s) {
        b->SetEnabled(s.enabled);
        b->SetChecked(s.checked);
    };
    apply(hbZoomIn_, m.ZoomInButton());
    apply(hbZoomOut_, m.ZoomOutButton());
    apply(hbZoom1_, m.Zoom1Button());
    apply(hbZoomWidth_, m.ZoomWidthButton());
    apply(hbZoomFit_, m.ZoomFitButton());
    // While the model has no size for the picture, the control keeps its geometry.
    if (m.PictWidth() > 0 || m.PictHeight() > 0) {
        const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
        pict_->setGeometry(static_cast<int>(PictureViewerModel::kPictLeft / tx),
                           static_cast<int>(m.PictTop() / ty), static_cast<int>(m.PictWidth() / tx),
                           static_cast<int>(m.PictHeight() / ty));
    }
    mirroring_ = false;
}

// The second group is placed from hbCopy_ and the third from hbZoomIn_, the last widget of the
// group before, so the order of the calls counts. The save button is left out when the view does
// not enable saving.
void PictureViewer::Arrange() {
    std::vector<QWidget*> group1;
    if (pict_->View().EnableSave()) group1.push_back(hbSave_);
    group1.push_back(hbPreview_);
    group1.push_back(hbCopy_);
    ToolbarSupport::ArrangeButtons(nullptr, group1);
    ToolbarSupport::ArrangeButtons(hbCopy_, {hbZoomOut_, cboZoom_, hbZoomIn_});
    ToolbarSupport::ArrangeButtons(hbZoomIn_, {hbZoom1_, hbZoomWidth_, hbZoomFit_});
    ToolbarSupport::CenterToolbarRow(*this, *cboZoom_);
}

// The toolbar is arranged before the model is told, because the combo box's top and height are
// passed along and must be those of the new layout. A minimised window skips the size limit but is
// still reported, flagged by the last argument.
void PictureViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!isMinimized())
        VISUALFX::LimitFormSize(*this, PictureViewerModel::kMinWidth, 0, PictureViewerModel::kMinHeight, 0);
    Arrange();
    const double tx = TwipsPerPixelX(), ty = TwipsPerPixelY();
    model_->Resize(static_cast<int32_t>(width() * tx), static_cast<int32_t>(height() * ty),
                   static_cast<int32_t>(cboZoom_->y() * ty), static_cast<int32_t>(cboZoom_->height() * ty),
                   isMinimized());
}

void PictureViewer::closeEvent(QCloseEvent* event) {
    CoordSave::SaveWindowPlacement(*this);
    QDialog::closeEvent(event);
}

// Returning true swallows the key, false lets it go on to the watched widget. The model is offered
// a press first as a window shortcut, then, if it went to the combo box and has text, as a typed
// character it may refuse.
bool PictureViewer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A key not taken by a control travels on to its parents, and the combo box hands its keys to
    // its line edit: the window sees each press once.
    if (seen_.event == event && seen_.key == key->key() && seen_.text == key->text() &&
        seen_.time == key->timestamp())
        return false;
    // The address alone would not do, since a later event can be built at the same place. The zero
    // timer clears the record once control is back in the event loop.
    seen_ = {event, key->key(), key->text(), key->timestamp()};
    QTimer::singleShot(0, this, [this] { seen_ = {}; });
    int16_t code = KeyMap::VirtualKey(*key);
    if (code != 0) {
        model_->FormKeyDown(code, KeyMap::ShiftBits(key->modifiers()));
        if (code == 0) return true;
    }
    if ((watched == cboZoom_ || watched == cboZoom_->lineEdit()) && !key->text().isEmpty()) {
        const char16_t typed = key->key() == Qt::Key_Backspace ? ViewerKey::Back
                               : (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                                   ? ViewerKey::Enter
                                   : key->text().at(0).unicode();
        // Other control characters pass without ComboKeyPress being asked: Ctrl+C has a text of
        // code 3, so it goes on to the line edit.
        if (typed < 32 && typed != ViewerKey::Back && typed != ViewerKey::Enter) return false;
        QLineEdit& edit = *cboZoom_->lineEdit();
        // selectionStart is -1 without a selection, so the caret stands in for it, with length 0.
        // With "100%" fully selected the model gets 0 and 4.
        const int selStart = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
        const int selLength = edit.hasSelectedText() ? static_cast<int>(edit.selectedText().size()) : 0;
        if (model_->ComboKeyPress(typed, selStart, selLength) == 0) return true;
    }
    return false;
}

void PictureViewer::Warning(const std::u16string& text, const std::u16string& title) {
    if (warn_) {
        warn_(text, title);
        return;
    }
    QMessageBox::warning(parentWidget(), Q(title), Q(text));
}

void PictureViewer::SavePictureAs(const StdPicture& picture) {
    StdPictSave::SavePictureAs(picture);
}

void PictureViewer::SaveFileCopyAs(const std::u16string& path, const std::u16string& extension) {
    if (saveCopy_) {
        saveCopy_(path, extension);
        return;
    }
    DazavazMainModule::SaveFileCopyAs(path, extension);
}

// The preview lives on the stack and is gone when this returns, so nothing may keep a pointer to
// it. The viewer goes in as its PreviewOwner, whose RequireImage hands the request for the picture
// on to the model.
void PictureViewer::OpenPreview(const std::u16string& titleText) {
    PreviewWindow preview(PrintDialog::Instance(), this, this);
    if (previewRunner_) preview.SetModalRunner(previewRunner_);
    preview.Display(true, titleText, nullptr, u"", false);
}

void PictureViewer::RequireImage(StdPicture& picture, std::u16string& title, float /*zoom*/) {
    model_->RequireImage(picture, title);
}

bool PictureViewer::ComboIsActive() const {
    return cboZoom_->hasFocus() || cboZoom_->lineEdit()->hasFocus();
}

void PictureViewer::DropDownZoom() {
    cboZoom_->setFocus();
    cboZoom_->showPopup();
}

void PictureViewer::ReleaseHoverButtons() {
    for (HoverButton* b : findChildren<HoverButton*>()) b->ReleaseCapture();
}

StdPicture PictureViewer::LoadPicture(const std::u16string& path) {
    return PictureLoad::LoadPicture(path);
}

namespace {
// With no active form the window has no parent, and closing it is then what frees it.
PictureViewer* NewViewer() {
    auto* viewer = new PictureViewer(VISUALFX::ActiveForm());
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    return viewer;
}
}  // namespace

void PictureViewerWindows::DisplayPicture(const StdPicture& picture, std::u16string_view caption, int modal,
                                          bool enableSave) {
    NewViewer()->DisplayPicture(picture, std::u16string(caption), modal, enableSave);
}

void PictureViewerWindows::DisplayFilename(std::u16string_view path, std::u16string_view caption, bool modal,
                                           bool allowSave, std::u16string_view saveExtension) {
    // QPointer turns null when the viewer is destroyed, so after a modal showing the test below
    // sees null instead of a dangling pointer. A viewer that was not shown needs deleteLater, as
    // WA_DeleteOnClose acts on closing.
    QPointer<PictureViewer> viewer = NewViewer();
    viewer->DisplayFilename(std::u16string(path), std::u16string(caption), modal ? 1 : 0, allowSave,
                            std::u16string(saveExtension));
    // A file that showed nothing leaves no hidden window behind (a modal one is gone already).
    if (viewer && !viewer->isVisible()) viewer->deleteLater();
}

void PictureViewerWindows::RestoreMousePointer() {
    VISUALFX::RestoreMousePointer();
}

}  // namespace codrovan
