#include "naming/ui/DialogSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace codrovan {

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    bar_ = new QTabBar(this);
    bar_->setObjectName(QStringLiteral("TabStrip"));
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    pages_ = new QStackedWidget(this);
    pages_->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(pages_, 1);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        pages_->setCurrentIndex(index);
        emit CurrentChanged(index);
    });
}

void TabStrip::AddPage(const QString& caption, QWidget* page) {
    pages_->addWidget(page);
    bar_->addTab(caption);
}

int TabStrip::CurrentIndex() const {
    return bar_->currentIndex();
}

void TabStrip::SetCurrentIndex(int index) {
    bar_->setCurrentIndex(index);
}

int TabStrip::Count() const {
    return bar_->count();
}

QWidget* TabStrip::Page(int index) const {
    return pages_->widget(index);
}

bool TabStrip::HandleCtrlTab(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::ControlModifier)) return false;
    const bool back = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    if (event.key() != Qt::Key_Tab && event.key() != Qt::Key_Backtab) return false;
    const int index = CurrentIndex();
    if (back && index > 0) SetCurrentIndex(index - 1);
    if (!back && index < Count() - 1) SetCurrentIndex(index + 1);
    return true;
}

}  // namespace codrovan
