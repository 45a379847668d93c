/*
 * Shows a PreviewModel as a dialog and feeds it the user's input. Display is the entry: it hooks
 * the wheel, lays out the controls and hands over to the model, which calls back to open the
 * window, show messages, refresh the controls or start a print job. Buttons, combo boxes and
 * filtered keys become model calls, and Changed then copies the model's state back into the
 * controls. The preview area works in millimetres, converting with the screen resolution when it
 * paints and when it takes the mouse.
 */
#include "windows/pictures/ui/PreviewWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/drawing/RasterContext.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/widgets/ComboBoxFunc.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/WheelMouse.h"

namespace codrovan {

// The preview area: paints the model's page plan in millimetres and takes the mouse.
class PreviewArea : public QWidget {
  public:
    PreviewArea(PreviewModel& model, QWidget* parent) : QWidget(parent), model_(model) {
        // Needed for the hand cursor, which follows moves made without a button.
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Pixels per millimetre, at 25.4 mm to the inch: 96 dpi gives about 3.78, so a 210 mm page at
    // full size is about 794 pixels wide. The horizontal resolution serves both axes.
    double PerMM() const { return logicalDpiX() / 25.4; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const std::vector<PreviewPaintOp> ops = model_.DrawPages();
        if (model_.CurrentPicture()) p.fillRect(rect(), palette().color(QPalette::Dark));
        const double k = PerMM();
        auto px = [k](double mm) { return mm * k; };
        for (const PreviewPaintOp& op : ops) {
            // The shadow marker takes the palette's colour; other values carry red in the low
            // byte, then green and blue.
            const QColor color =
                op.color == PreviewPaintOp::kShadow
                    ? palette().color(QPalette::Shadow)
                    : QColor(int(op.color & 0xFF), int(op.color >> 8 & 0xFF), int(op.color >> 16 & 0xFF));
            const QRectF box(QPointF(px(op.x1), px(op.y1)), QPointF(px(op.x2), px(op.y2)));
            switch (op.kind) {
                case PreviewPaintOp::Kind::Fill:
                    p.fillRect(box, color);
                    break;
                case PreviewPaintOp::Kind::Outline:
                    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the zoom.
                    p.setPen(QPen(color, 0));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(box);
                    break;
                case PreviewPaintOp::Kind::Line:
                    p.setPen(QPen(color, 0));
                    p.drawLine(QPointF(px(op.x1), px(op.y1)), QPointF(px(op.x2), px(op.y2)));
                    break;
                case PreviewPaintOp::Kind::Picture: {
                    const QImage& image = Image();
                    if (image.isNull()) break;
                    // Display-picture pixels per preview millimetre.
                    const double wMM = model_.Zoom() * model_.PictureWidth() * model_.DisplayScale();
                    // Turns the source rectangle from preview millimetres into image pixels: an
                    // image 400 pixels wide shown 100 mm wide gives 4 per mm, so 25 mm of it are
                    // 100 pixels. The test avoids a division by zero.
                    const double perMM = wMM > 0 ? image.width() / wMM : 0;
                    const QRectF source(op.sx * perMM, op.sy * perMM, op.sw * perMM, op.sh * perMM);
                    p.drawImage(box, image, source);
                    break;
                }
            }
        }
    }
    // The model decides whether a left press starts a drag, and its answer in dragging_ controls
    // whether the release counts as a drop.
    void mousePressEvent(QMouseEvent* event) override {
        const double k = PerMM();
        const QPointF mm = event->position() / k;
        if (event->button() == Qt::RightButton)
            model_.RightClick(mm.x(), mm.y());
        else if (event->button() == Qt::LeftButton)
            dragging_ = model_.StartDrag(mm.x(), mm.y());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Keeps the cursor as it is while the left button is down, even when the pointer leaves
        // the picture.
        if (event->buttons() & Qt::LeftButton) return;
        double l, t, r, b;
        model_.PictureRect(l, t, r, b);
        const QPointF mm = event->position() / PerMM();
        if (model_.CurrentPicture() && mm.x() >= l && mm.x() <= r && mm.y() >= t && mm.y() <= b)
            setCursor(Qt::OpenHandCursor);
        else
            unsetCursor();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A left release without an accepted StartDrag is no drop.
        if (!dragging_ || event->button() != Qt::LeftButton) return;
        dragging_ = false;
        // The drop is clamped by the model: the cursor cannot be confined on every desktop.
        const QPointF mm = event->position() / PerMM();
        model_.Drop(mm.x(), mm.y());
    }

  private:
    // Makes the drawable image once per display picture, recognised by its address. A bitmap is
    // taken over in its own pixels, and a metafile is played onto white at its pixel size. A null
    // image means there is nothing to draw, and paintEvent skips the picture.
    const QImage& Image() {
        const StdPicture display = model_.DisplayPicture();
        if (display.get() == cachedFor_) return image_;
        cachedFor_ = display.get();
        image_ = QImage();
        if (display && display->Type() == PictureType::Bitmap && display->Bitmap()) {
            image_ = RasterContext::ImageOf(*display->Bitmap());
        } else if (display && display->EnhMetafile()) {
            int32_t w = 0, h = 0;
            display->GetPixelSize(w, h);
            // Caps the image below 67,108,864 pixels: 8000 by 8000 passes, 8192 by 8192 does not.
            // The 64-bit product keeps large sizes from overflowing the test itself.
            if (w > 0 && h > 0 && int64_t(w) * h < 64 * 1024 * 1024) {
                image_ = QImage(w, h, QImage::Format_RGB32);
                image_.fill(Qt::white);
                RasterContext dc(image_, RasterContext::ImageCaps(image_));
                display->EnhMetafile()->Play(dc, {0, 0, double(w), double(h)});
                dc.Flush();
            }
        }
        return image_;
    }

    PreviewModel& model_;
    bool dragging_ = false;
    const Picture* cachedFor_ = nullptr;
    QImage image_;
};

namespace {
QPushButton* Button(QWidget* parent, const char* text, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setToolTip(QString::fromUtf8(tip));
    return b;
}
}  // namespace

PreviewWindow::PreviewWindow(PrintDialog& printer, PreviewOwner* owner, QWidget* parent)
    : QDialog(parent), printer_(printer), model_(*this, printer, owner), mouse_(this) {
    setWindowTitle(QStringLiteral("Print preview"));
    print_ = Button(this, "&Print", "Print the page(s)");
    setup_ = Button(this, "&Setup...", "Show the Print Setup dialog");
    sizeLabel_ = new QLabel(QStringLiteral("Si&ze:"), this);
    sizeLabel_->setAlignment(Qt::AlignRight);
    zoom_ = new QComboBox(this);
    zoom_->setEditable(true);
    // Typed ratios must not become list entries, since an entry's index is passed to the model as
    // its position in ZoomList.
    zoom_->setInsertPolicy(QComboBox::NoInsert);
    // The default completer would finish typed digits with a matching list entry.
    zoom_->setCompleter(nullptr);
    zoom_->setToolTip(QStringLiteral("Set resize ratio"));
    // The label's Alt+Z shortcut moves the focus to the zoom box.
    sizeLabel_->setBuddy(zoom_);
    orientation_ = new QComboBox(this);
    orientation_->setToolTip(QStringLiteral("Page orientation"));
    relayout_ = Button(this, "&Redraw", "Refresh layout");
    relayout_->hide();
    close_ = Button(this, "Close", "Close the preview");
    area_ = new PreviewArea(model_, this);
    for (QWidget* w :
         std::initializer_list<QWidget*>{print_, setup_, zoom_, orientation_, relayout_, close_, area_})
        w->installEventFilter(this);
    // The editable box types into an inner line edit, which gets its key events itself and needs
    // its own filter.
    zoom_->lineEdit()->installEventFilter(this);
    VISUALFX::SetDialogFont(*this);
    connect(print_, &QPushButton::clicked, this, [this] { model_.PrintClicked(); });
    connect(setup_, &QPushButton::clicked, this, [this] { model_.SetupClicked(); });
    connect(relayout_, &QPushButton::clicked, this, [this] { model_.RelayoutClicked(); });
    // Hiding a dialog ends its exec(), so this also lets ShowModal return.
    connect(close_, &QPushButton::clicked, this, [this] { hide(); });
    connect(zoom_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!mirroring_) model_.SelectZoomEntry(index);
    });
    connect(orientation_, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (!mirroring_) model_.OrientationClicked(index);
    });
    resize(900, 650);
}

PreviewWindow::~PreviewWindow() {
    WheelMouse::Terminate(mouse_);
}

QWidget& PreviewWindow::Area() {
    return *area_;
}

// Returns when the model is done, after the window has closed if it was shown. The wheel is hooked
// for just that time.
void PreviewWindow::Display(bool MultiPage, const std::u16string& AppTitleVersion, const StdPicture& Picture,
                            const std::u16string& PictureTitle, bool EnableRelayout) {
    WheelMouse::Init(mouse_, this);
    relayout_->setVisible(EnableRelayout);
    // Laid out before the model runs, so AreaWidthMM and AreaHeightMM report the real area.
    Arrange();
    model_.Display(MultiPage, AppTitleVersion, Picture, PictureTitle, EnableRelayout);
    WheelMouse::Terminate(mouse_);
}

// Lets the model reckon in millimetres: 756 pixels at 96 dpi are about 200 mm.
double PreviewWindow::AreaWidthMM() const {
    return area_->width() / area_->PerMM();
}
double PreviewWindow::AreaHeightMM() const {
    return area_->height() / area_->PerMM();
}
double PreviewWindow::AreaDpi() const {
    return area_->logicalDpiX();
}

void PreviewWindow::Message(const std::u16string& text, PreviewIcon icon) {
    MessageBoxRequest request;
    request.text = text;
    // Icons other than critical and exclamation fall back to information.
    request.icon = icon == PreviewIcon::Critical      ? MsgBoxIcon::vbCritical
                   : icon == PreviewIcon::Exclamation ? MsgBoxIcon::vbExclamation
                                                      : MsgBoxIcon::vbInformation;
    TheHost().Prompts().MessageBox(request);
}

// Rebuilds both lists and the Print button from the model. While mirroring_ is set, the combo box
// handlers do not pass a selection back to the model.
void PreviewWindow::Mirror() {
    mirroring_ = true;
    zoom_->clear();
    for (const ZoomEntry& e : model_.ZoomList()) zoom_->addItem(QString::fromStdU16String(e.text), e.data);
    if (model_.SelectedZoom() >= 0) zoom_->setCurrentIndex(model_.SelectedZoom());
    // Set after the index, because choosing an entry overwrites the edit text. The text may be a
    // ratio that is not in the list.
    zoom_->setEditText(QString::fromStdU16String(model_.ZoomText()));
    orientation_->clear();
    for (const std::u16string& text : model_.OrientationList())
        orientation_->addItem(QString::fromStdU16String(text));
    orientation_->setCurrentIndex(model_.OrientationIndex());
    print_->setEnabled(model_.PrintEnabled());
    mirroring_ = false;
}

void PreviewWindow::Changed() {
    Mirror();
    area_->update();
}

// Fills the controls before the window appears. With a runner the window is shown just for that
// call; otherwise exec() blocks until the dialog is hidden or closed.
void PreviewWindow::ShowModal() {
    Mirror();
    if (runner_) {
        show();
        runner_(*this);
        hide();
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
        exec();
    }
}

void PreviewWindow::SetHourglass(bool on) {
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void PreviewWindow::DropDownZoom() {
    zoom_->setFocus();
    ComboBoxFunc::DropDown(*zoom_);
}

// State 2 maximizes; any other value restores the normal size.
void PreviewWindow::SetWindowState(int state) {
    setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

std::unique_ptr<PrintContext> PreviewWindow::OpenPrintJob() {
    // The cast gives null both for no context and for one of another type, and the caller then
    // gets no job.
    auto* context = dynamic_cast<QtPrinterContext*>(printer_.GetPrinterDC());
    if (!context) return nullptr;
    return std::make_unique<QtPrintContext>(*context);
}

bool PreviewWindow::ShowPrintSetup() {
    return printer_.ShowPrintSetupDialog();
}

void PreviewWindow::resizeEvent(QResizeEvent*) {
    Arrange();
}

void PreviewWindow::Arrange() {
    // Twips of the window's layout at 15 per pixel.
    auto t = [](int twips) { return twips / 15; };
    print_->setGeometry(t(60), t(60), t(885), t(315));
    setup_->setGeometry(t(1020), t(60), t(885), t(315));
    zoom_->setGeometry(t(2460), 0, t(1695), zoom_->sizeHint().height());
    // Centres the box on the Print button, whatever height the style gives it: with a height of 25
    // the top is 4 + (21 - 25) / 2 = 2.
    zoom_->move(zoom_->x(), print_->y() + (print_->height() - zoom_->height()) / 2);
    orientation_->setGeometry(t(4200), zoom_->y(), t(2835), zoom_->height());
    sizeLabel_->setGeometry(t(1950),
                            int(print_->y() + print_->height() / 2 - 0.6 * sizeLabel_->sizeHint().height()),
                            t(480), sizeLabel_->sizeHint().height());
    relayout_->setGeometry(t(7080), t(60), t(885), t(315));
    // Measured from the right edge, so Close follows the window's width: at 900 it starts at 900 -
    // 4 - 59 = 837.
    close_->setGeometry(width() - t(60) - t(885), t(60), t(885), t(315));
    // The area starts below the taller of combo box and button, plus a margin. With a box at 2 and
    // 25 high, 2 + 25 + 4 = 31 beats 2 * 4 + 21 = 29.
    const int top = std::max(zoom_->y() + zoom_->height() + print_->y(), 2 * print_->y() + print_->height());
    const int left = t(60);
    // A very small window still leaves an area of at least one pixel each way.
    area_->setGeometry(left, top, std::max(1, width() - 2 * left), std::max(1, height() - left - top));
    area_->update();
}

// Sees the keys of the controls before they do. The zoom field's own rules come first, then the
// model may take the key, and what is left goes on to the control.
bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == zoom_->lineEdit()) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // The typed text has to reach the model before it is applied. Returning true keeps
                // Enter from the dialog, where it could press a button.
                model_.SetZoomText(zoom_->currentText().toStdU16String());
                model_.ApplyZoomFromList();
                return true;
            }
            const QString text = key->text();
            // Keys without printable text, such as Backspace, and Ctrl shortcuts pass, so editing
            // and copying still work in the field.
            if (!text.isEmpty() && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier) &&
                !PreviewModel::ZoomKeyAccepted(text[0].unicode()))
                return true;  // letters are dropped
        }
        // The focus can sit on a combo box or on the zoom box's inner line edit, so both are
        // tested. The model is told, because a digit accepted above also arrives at KeyDown.
        const bool comboFocused = qobject_cast<QComboBox*>(QApplication::focusWidget()) ||
                                  QApplication::focusWidget() == zoom_->lineEdit();
        if (model_.KeyDown(KeyMap::VirtualKey(*key), KeyMap::ShiftBits(key->modifiers()), comboFocused))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
