/*
 * Carries a chart window between Qt and its model. Sizes go out to the model as pixels times 15
 * and come back through a rounded division by 15, while keys, toolbar clicks, resizes and the
 * close go in. The constructor builds the widgets first, then installs the event filters and the
 * wheel hook, and loads the model last, when the toolbar and view it may move exist. The hook is
 * released by closeEvent or, if the window was not closed, by the destructor, with hooked_ telling
 * whether that is still due.
 */
#include "tallyscope/charts/ui/MetaForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolBar>
#include <cmath>

#include "tallyscope/charts/ui/MetaView.h"
#include "toolkit/widgets/WheelMouse.h"

namespace codrovan {

namespace {

int Pixels(int32_t twips) {
    // Fifteen twips make a pixel at 96 dots per inch: 7200 gives 480, 22 gives 1 and 23 gives 2.
    return static_cast<int>(std::lround(twips / 15.0));
}

// The button pictures: the style's own, which follow the screen's scale.
QIcon ButtonIcon(QWidget& owner, int32_t image) {
    // The theme's icon comes first and the style's own picture is the fallback; a number other
    // than 1 or 2 gets the save picture.
    switch (image) {
        case 1:
            return QIcon::fromTheme(QStringLiteral("edit-copy"),
                                    owner.style()->standardIcon(QStyle::SP_FileDialogContentsView));
        case 2:
            return QIcon::fromTheme(QStringLiteral("document-print"),
                                    owner.style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        default:
            return QIcon::fromTheme(QStringLiteral("document-save"),
                                    owner.style()->standardIcon(QStyle::SP_DialogSaveButton));
    }
}

}  // namespace

MetaForm::MetaForm(QWidget* OwnerForm)
    : QWidget(OwnerForm, Qt::Window),
      toolbar_(new QToolBar(this)),
      view_(new MetaView(this)),
      model_(*this, view_->Model()),
      mouse_(&model_) {
    // Closing deletes the object, so it must be made with new and no plain pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromStdU16String(MetaFormModel::kDesignCaption));
    resize(480, 360);
    toolbar_->setMovable(false);
    for (const MetaFormButton& button : MetaFormModel::Buttons()) {
        QAction* action =
            toolbar_->addAction(ButtonIcon(*this, button.image), QString::fromStdU16String(button.key));
        action->setObjectName(QString::fromStdU16String(button.key));
        action->setToolTip(QString::fromStdU16String(button.toolTip));
        // Copied into the lambda, which runs long after the loop's reference has ended.
        const std::u16string key = button.key;
        connect(action, &QAction::triggered, this, [this, key] { model_.ButtonClick(key); });
    }
    toolbar_->move(0, 0);
    view_->move(0, toolbar_->sizeHint().height());
    // With the filter on all three, HandleKey sees a key before the widget that has the focus
    // does.
    installEventFilter(this);
    view_->installEventFilter(this);
    toolbar_->installEventFilter(this);
    hooked_ = WheelMouse::Init(mouse_, this);
    model_.Load();
}

MetaForm::~MetaForm() {
    if (hooked_) WheelMouse::Terminate(mouse_);
}

int32_t MetaForm::OuterWidth() const {
    return frameGeometry().width() * 15;
}

int32_t MetaForm::OuterHeight() const {
    return frameGeometry().height() * 15;
}

void MetaForm::SetOuterSize(int32_t w, int32_t h) {
    // The frame is known once the window exists.
    winId();
    // The frame's share is the outer size less the inner one: with borders of 16 pixels in all, a
    // width of 7200 twips leaves 480 - 16 = 464 inside.
    const QSize frame = frameGeometry().size() - size();
    resize(std::max(1, Pixels(w) - frame.width()), std::max(1, Pixels(h) - frame.height()));
}

int32_t MetaForm::ToolbarTop() const {
    return toolbar_->y() * 15;
}

int32_t MetaForm::ToolbarHeight() const {
    return toolbar_->height() * 15;
}

int32_t MetaForm::ToolbarButtonHeight() const {
    // The height the buttons ask for, which stays the same when SetToolbarHeight fixes another
    // one.
    return toolbar_->sizeHint().height() * 15;
}

void MetaForm::SetToolbarHeight(int32_t h) {
    toolbar_->setFixedHeight(Pixels(h));
}

void MetaForm::MoveToolbar(int32_t left, int32_t top, int32_t w) {
    toolbar_->setGeometry(Pixels(left), Pixels(top), Pixels(w), toolbar_->height());
}

int32_t MetaForm::ViewLeft() const {
    return view_->x() * 15;
}

void MetaForm::MoveView(int32_t left, int32_t top, int32_t w, int32_t h) {
    view_->setGeometry(Pixels(left), Pixels(top), Pixels(w), Pixels(h));
}

void MetaForm::SetCaption(const std::u16string& caption) {
    setWindowTitle(QString::fromStdU16String(caption));
}

bool MetaForm::HandleKey(QKeyEvent& event) {
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    int16_t keyCode = 0;
    // 67 and 45 are the Windows key codes of C and Insert, which the model expects instead of
    // Qt's.
    if (event.key() == Qt::Key_C)
        keyCode = 67;
    else if (event.key() == Qt::Key_Insert)
        keyCode = 45;
    if (keyCode) model_.KeyDown(keyCode, ctrl ? 2 : 0);
    // The characters a Windows keyboard types for these keys.
    int16_t ascii = 0;
    // Ctrl with a letter types 1 to 26, so Ctrl+C arrives as 3; Escape is 27.
    if (event.key() == Qt::Key_Escape)
        ascii = 27;
    else if (ctrl && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        ascii = static_cast<int16_t>(event.key() - Qt::Key_A + 1);
    if (ascii == 0) return keyCode && ctrl;
    model_.KeyPress(ascii);
    // The character was not zero before the call, so a zero now means that the model took it.
    // Ctrl+C and Ctrl+Insert count as taken either way.
    return ascii == 0 || (keyCode && ctrl);
}

bool MetaForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent&>(*event))) return true;
    return QWidget::eventFilter(watched, event);
}

void MetaForm::resizeEvent(QResizeEvent*) {
    model_.Resize();
}

void MetaForm::closeEvent(QCloseEvent* event) {
    if (hooked_) {
        WheelMouse::Terminate(mouse_);
        // Cleared so that the destructor, which follows the close, does not release the hook a
        // second time.
        hooked_ = false;
    }
    event->accept();
}

}  // namespace codrovan
