/*
 * Keeps a tab strip and a stack of pages in step: stack index i, from 0, belongs to tab i + 1 of
 * the strip's logic. A change of selection goes to the strip's logic first; its TabSelectedEvent
 * then switches the stack and emits CurrentChanged. The current index is read back from the strip,
 * not from the stack.
 */
#include "toolkit/widgets/QuilTabPages.h"

#include <QKeyEvent>
#include <QStackedWidget>

namespace codrovan {

QuilTabPages::QuilTabPages(int32_t style, QWidget* parent) : QWidget(parent) {
    bar_ = new QuilTab(style, this);
    bar_->setObjectName(QStringLiteral("TabStrip"));
    pages_ = new QStackedWidget(this);
    bar_->Logic().TabSelectedEvent = [this](int32_t tab) {
        pages_->setCurrentIndex(tab - 1);
        emit CurrentChanged(tab - 1);
    };
}

void QuilTabPages::AddPage(const QString& caption, QWidget* page) {
    pages_->addWidget(page);
    QuilTabLogic& logic = bar_->Logic();
    // The caller's refresh state is put back afterwards, so a host that adds several pages with
    // refreshing disabled keeps it disabled throughout.
    const bool disabled = logic.RefreshDisabled();
    logic.RefreshDisabled(true);
    // A new control holds four tabs: the first page makes it one.
    logic.TabCount(pages_->count());
    bar_->SetTabCaption(pages_->count(), caption.toStdU16String());
    logic.RefreshDisabled(disabled);
    PlacePages();
}

int QuilTabPages::CurrentIndex() const {
    // The strip can hold tabs before the first page exists, so the page count decides whether
    // there is a current index.
    return pages_->count() == 0 ? -1 : bar_->Logic().SelectedTab() - 1;
}

void QuilTabPages::SetCurrentIndex(int index) {
    bar_->Logic().SelectedTab(index + 1);
}

int QuilTabPages::Count() const {
    return pages_->count();
}

QString QuilTabPages::TabText(int index) const {
    return QString::fromStdU16String(bar_->Logic().TabCaption(index + 1));
}

void QuilTabPages::SetTabText(int index, const QString& caption) {
    bar_->SetTabCaption(index + 1, caption.toStdU16String());
}

QWidget* QuilTabPages::Page(int index) const {
    return pages_->widget(index);
}

bool QuilTabPages::HandleCtrlTab(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::ControlModifier)) return false;
    const bool back = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    // Qt reports Shift+Tab as Key_Backtab, so both codes count. At the first or last tab the key
    // still returns true although nothing moves.
    if (event.key() != Qt::Key_Tab && event.key() != Qt::Key_Backtab) return false;
    const int index = CurrentIndex();
    if (back && index > 0) SetCurrentIndex(index - 1);
    if (!back && index < Count() - 1) SetCurrentIndex(index + 1);
    return true;
}

QSize QuilTabPages::Frame() const {
    const QuilTabLogic& logic = bar_->Logic();
    const int border = logic.BorderLine() ? 1 : 0;
    if (logic.Style() == QuilTabLogic::kLeftColumn)
        return QSize(logic.TabColumnWidth(3) + 2 * border, 2 * border);
    return QSize(2 * border, logic.TabRowHeight(3) + 1 + border);
}

QSize QuilTabPages::sizeHint() const {
    return pages_->sizeHint() + Frame();
}

QSize QuilTabPages::minimumSizeHint() const {
    return pages_->minimumSizeHint() + Frame();
}

void QuilTabPages::resizeEvent(QResizeEvent*) {
    PlacePages();
}

void QuilTabPages::PlacePages() {
    // The strip gets its size first because ClientRect() depends on it. Strip and pages overlap as
    // siblings, so the pages are raised above the strip.
    bar_->setGeometry(rect());
    pages_->setGeometry(bar_->ClientRect());
    pages_->raise();
}

}  // namespace codrovan
