/*
 * Builds a fixed-size search dialog from twip measures and turns its button, or a repeat request,
 * into one FindEvent signal. Find fits the layout and shows the dialog; FindAgain signals at once
 * when a text is present and falls back to Find when it is empty. The controls themselves hold the
 * search state, so hiding the dialog loses nothing.
 */
#include "toolkit/widgets/FindFrm.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "toolkit/logic/SmallWindowsLogic.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

int Px(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}

int Py(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

}  // namespace

FindFrm::FindFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FindFrm"));
    setWindowTitle(QStringLiteral("Find"));
    setFixedSize(Px(4890), Py(1155));
    label_ = new QLabel(QStringLiteral("Fi&nd:"), this);
    label_->setObjectName(QStringLiteral("Label1"));
    label_->move(Px(180), Py(180));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("FindText"));
    text_->setGeometry(Px(720), Py(120), Px(2775), Py(330));
    label_->setBuddy(text_);
    caseSensitive_ = new QCheckBox(QStringLiteral("&Match case"), this);
    caseSensitive_->setObjectName(QStringLiteral("chkCaseSensitive"));
    caseSensitive_->setGeometry(Px(720), Py(510), Px(2775), Py(252));
    wholeWord_ = new QCheckBox(QStringLiteral("&Whole word only"), this);
    wholeWord_->setObjectName(QStringLiteral("chkWholeWord"));
    wholeWord_->setGeometry(Px(720), Py(810), Px(2775), Py(252));
    findNext_ = new QPushButton(QStringLiteral("&Find next"), this);
    findNext_->setObjectName(QStringLiteral("FindNext"));
    findNext_->setGeometry(Px(3660), Py(120), Px(1100), Py(375));
    // The text starts empty, so the button starts disabled; the textChanged handler below keeps
    // the two in step.
    findNext_->setEnabled(false);
    findNext_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setGeometry(Px(3660), Py(660), Px(1100), Py(375));
    VISUALFX::SetDialogFont(*this);
    // The label's size depends on its font, so it is measured only after SetDialogFont.
    label_->adjustSize();

    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& t) { findNext_->setEnabled(!t.isEmpty()); });
    connect(findNext_, &QPushButton::clicked, this, &FindFrm::RaiseFind);
    // Cancel and Esc hide the dialog; it stays loaded with its text and options.
    connect(cancel_, &QPushButton::clicked, this, &QWidget::hide);
    connect(this, &QDialog::rejected, this, &QWidget::hide);
    text_->installEventFilter(this);
}

// Selecting at once would be undone when a mouse click brings the focus, because the press that
// follows places the cursor. The zero timer selects after that press is handled. The event still
// goes on to the text box.
bool FindFrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, text_, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

// Works in twips, as the layout functions do, and rounds to whole pixels at the end: at 15 twips a
// pixel, a height of 330 gives 22 pixels.
void FindFrm::FitLayout() {
    QPalette palette = caseSensitive_->palette();
    palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
    caseSensitive_->setPalette(palette);
    wholeWord_->setPalette(palette);
    const double ty = VISUALFX::TwipsPerPixelY();
    const double boxTop = text_->y() * ty, boxHeight = text_->height() * ty;
    const double h =
        FindBoxHeight(text_->font().pointSizeF(), ty, boxTop, boxHeight, caseSensitive_->y() * ty);
    // A height of 0 means there is nothing to fit: box and button keep their places.
    if (h == 0) return;
    text_->resize(text_->width(), static_cast<int>(std::lround(h / ty)));
    const double top = FindButtonTop(boxTop, h, findNext_->height() * ty);
    findNext_->move(findNext_->x(), static_cast<int>(std::lround(top / ty)));
}

void FindFrm::Find(QWidget* parentForm) {
    if (!isVisible()) {
        FitLayout();
        // setParent without flags would turn the dialog into a child widget inside the form;
        // passing the present flags keeps it a window. It also hides the widget, so it has to come
        // before show. A null parentForm keeps the present parent.
        if (parentForm && parentWidget() != parentForm) setParent(parentForm, windowFlags());
        setModal(false);
        show();
    }
    text_->setFocus();
    text_->selectAll();
}

void FindFrm::FindAgain(QWidget* parentForm) {
    if (!text_->text().isEmpty())
        RaiseFind();
    else
        Find(parentForm);
}

// Reads the controls at the moment of the request, so FindAgain uses the options as they stand
// even while the dialog is hidden.
void FindFrm::RaiseFind() {
    emit FindEvent(text_->text(), caseSensitive_->isChecked(), wholeWord_->isChecked());
}

}  // namespace codrovan
