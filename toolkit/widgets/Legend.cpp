/*
 * Shows one modeless icon legend, held in a guarded pointer that the constructor fills and Init
 * reuses. Toggle goes by a menu action's check state: it either closes that window or hands over
 * to Init, which refills the rows each time. Closing passes through closeEvent, which unchecks the
 * action and clears the pointer, so the next Init builds a new window.
 */
#include "toolkit/widgets/Legend.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>

#include "toolkit/logic/SmallWindowsLogic.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// The QPointer turns null by itself when the dialog is destroyed, for example together with its
// parent, so callers never get a dangling legend.
QPointer<Legend>& TheLegend() {
    static QPointer<Legend> legend;
    return legend;
}

}  // namespace

Legend::Legend(QWidget& parent)
    : QDialog(&parent,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("Legend"));
    setWindowTitle(QStringLiteral("Legend"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(VISUALFX::TwipsToPixelsX(4215), VISUALFX::TwipsToPixelsY(6030));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("IconList"));
    list_->setIconSize(QSize(16, 16));
    VISUALFX::SetDialogFont(*this);
    const int left = VISUALFX::TwipsToPixelsX(15), top = VISUALFX::TwipsToPixelsY(15);
    list_->setGeometry(left, top, width() - 2 * left, height() - 2 * top);
    TheLegend() = this;
}

Legend* Legend::Init(const std::vector<QIcon>& icons, QWidget& parentForm, QAction* checkMenuItem) {
    Legend* legend = TheLegend();
    if (!legend) legend = new Legend(parentForm);
    // An already open legend is reused, so its old rows must go before the list is filled again.
    legend->list_->clear();
    for (const LegendItem& item : LegendItems()) {
        auto* row = new QListWidgetItem(
            QString::fromUtf16(item.Text.data(), static_cast<qsizetype>(item.Text.size())), legend->list_);
        row->setData(Qt::UserRole, item.Icon);
        // A number outside the image list leaves the row with its text only.
        if (item.Icon >= 0 && static_cast<size_t>(item.Icon) < icons.size())
            row->setIcon(icons[static_cast<size_t>(item.Icon)]);
    }
    legend->menuItem_ = checkMenuItem;
    legend->setModal(false);
    // Shown first, so that its frame is known when it is placed.
    legend->show();
    const QRect parent = parentForm.frameGeometry();
    const int left = parent.left() + parent.width() - legend->frameGeometry().width() - 5;
    // Centres the legend on the parent's frame: with top 100, height 600 and a legend 300 high,
    // (100 + 100 + 600) / 2 - 150 gives 250.
    const int top =
        (parent.top() + parent.top() + parent.height()) / 2 - legend->frameGeometry().height() / 2;
    legend->move(left, top);
    return legend;
}

void Legend::Toggle(const std::vector<QIcon>& icons, QWidget& parentForm, QAction& menuItem) {
    if (menuItem.isChecked()) {
        if (Legend* legend = TheLegend()) legend->close();
        // Needed when no legend was open, since then no closeEvent clears the mark.
        menuItem.setChecked(false);
        return;
    }
    Init(icons, parentForm, &menuItem);
    menuItem.setChecked(true);
}

Legend* Legend::Current() {
    return TheLegend();
}

std::vector<QIcon> Legend::StandInIcons() {
    std::vector<QIcon> icons;
    for (int n = 0; n < 100; ++n) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setPen(QColor(0, 0, 128));
        p.setBrush(QColor::fromHsv((n * 37) % 360, 80, 240));
        p.drawRect(0, 0, 15, 15);
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::number(n));
        icons.emplace_back(pixmap);
    }
    return icons;
}

// QDialog's own Escape handling hides the dialog without a close event, which would leave the menu
// entry checked; close() goes through closeEvent.
void Legend::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Legend::closeEvent(QCloseEvent* event) {
    if (menuItem_) menuItem_->setChecked(false);
    // Deletion on close happens later, so the pointer is cleared now to keep Init from reusing a
    // closing window.
    if (TheLegend() == this) TheLegend() = nullptr;
    QDialog::closeEvent(event);
}

}  // namespace codrovan
