/*
 * Shows a sorted list from which the user picks one entry, and sizes the window to those entries.
 * Entries and the tab stop are set first. On showing, SizeToEntries measures the texts in twips,
 * lets ListSelectLogic work out the outer rectangle, applies it in pixels and hands over to
 * ArrangeControls, which also follows later resizes. inResize_ keeps the two from running into
 * each other. The outcome is held in tag_, which is emptied at each show and set only by Confirm.
 */
#include "toolkit/dialogs/ui/ListSelect.h"

#include <QCloseEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "toolkit/dialogs/ListSelectLogic.h"
#include "toolkit/widgets/Monitor.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "toolkit/widgets/SystemMetrics.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// The designed size in twips.
constexpr int kDesignWidth = 4800, kDesignHeight = 3600;
// Fixed dialog border.
constexpr int kBorderStyle = 3;

// Draws an entry's text after its first tab at the tab stop.
class TabStopDelegate final : public QStyledItemDelegate {
  public:
    // units is held by reference to the dialog's tabStopUnits_, so a later SetTabStops reaches the
    // painter without a new delegate.
    TabStopDelegate(QObject* parent, const std::int16_t& units)
        : QStyledItemDelegate(parent), units_(units) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QString text = index.data(Qt::DisplayRole).toString();
        const qsizetype tab = text.indexOf(u'\t');
        // Entries without a tab, and lists with no tab stop set, keep the stock drawing.
        if (tab < 0 || units_ <= 0) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The item is first drawn by the style with its text emptied, which gives background,
        // selection and focus marks. The two text parts are then painted on top.
        QStyleOptionViewItem blank = option;
        initStyleOption(&blank, index);
        blank.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &blank, painter, option.widget);
        const QRect textRect =
            option.widget->style()->subElementRect(QStyle::SE_ItemViewItemText, &blank, option.widget);
        painter->save();
        painter->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        // The stop counts from the left edge of the text area: with 40 units and a left edge of 3
        // it lies at 3 + 100 = 103 pixels.
        const int stop = textRect.left() + qRound(units_ * 2.5);
        painter->drawText(textRect.adjusted(0, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text.left(tab));
        // A stop beyond the right edge gives width 0 instead of a negative one. Only the first tab
        // splits the text; later tabs become spaces.
        painter->drawText(
            QRect(stop, textRect.top(), std::max(0, textRect.right() - stop), textRect.height()),
            Qt::AlignVCenter | Qt::AlignLeft, text.mid(tab + 1).replace(u'\t', u' '));
        painter->restore();
    }

  private:
    const std::int16_t& units_;
};

double Twips(int pixels) {
    return pixels * VISUALFX::TwipsPerPixelX();
}

}  // namespace

ListSelect::ListSelect(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ListSelect"));
    setWindowTitle(QStringLiteral("Select"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    // Designed in "MS Sans Serif" 8.25, which the dialog font replaces.
    list_->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // With sorting on, a row number says nothing about the order of adding, so callers identify an
    // entry by its item data.
    list_->setSortingEnabled(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setItemDelegate(new TabStopDelegate(list_, tabStopUnits_));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("bOK"));
    ok_->setDefault(true);
    ok_->setEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("bCancel"));
    // Without auto-default, Cancel doesn't take over the default role when focused, and Enter
    // still goes to OK.
    cancel_->setAutoDefault(false);
    resize(VISUALFX::TwipsToPixelsX(kDesignWidth), VISUALFX::TwipsToPixelsY(kDesignHeight));
    VISUALFX::SetDialogFont(*this);

    // A click or a keyboard selection enables OK for good.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) ok_->setEnabled(true);
    });
    // Clicking the entry that is already current changes no row, so the click needs its own
    // connection.
    connect(list_, &QListWidget::itemClicked, this, [this] { ok_->setEnabled(true); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &ListSelect::Confirm);
    connect(ok_, &QPushButton::clicked, this, &ListSelect::Confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The data is set before the item joins the list, which then owns it and puts it at its sorted
// place.
void ListSelect::AddItemWithData(const QString& text, int data) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    list_->addItem(item);
}

// An entry stored with data 0 gives the same result as no entry; Tag() tells whether the user
// confirmed.
int ListSelect::GetSelectedItemData() const {
    QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// The stop is kept twice: in units for the delegate's painting and in twips for the width worked
// out in SizeToEntries. A call on a visible dialog repaints the list but doesn't resize the
// window.
void ListSelect::SetTabStops(std::int16_t tab1) {
    tabStopUnits_ = tab1;
    tabStopTwips_ = ListSelectLogic::TabStopTwips(tab1, VISUALFX::TwipsPerPixelX());
    list_->viewport()->update();
}

void ListSelect::Confirm() {
    tag_ = QStringLiteral("OK");
    accept();
}

// An "OK" left from an earlier showing must not survive into this one, so the tag goes first.
// Centring comes before SizeToEntries because that starts from the dialog's current position.
void ListSelect::showEvent(QShowEvent* event) {
    tag_.clear();
    if (!initialized_) {
        if (parentWidget()) VISUALFX::CenterFormOver(*parentWidget()->window(), *this);
        initialized_ = true;
        SizeToEntries();
    }
    QDialog::showEvent(event);
}

void ListSelect::SizeToEntries() {
    // While the flag is set, resizeEvent leaves the controls alone; they are arranged once at the
    // end, even when the size didn't change and no event came.
    if (inResize_) return;
    inResize_ = true;
    const QFontMetricsF metrics(list_->font());
    const double tpp = VISUALFX::TwipsPerPixelX();
    ListSelectLogic::Metrics m;
    m.captionHeight = SystemMetrics::GetCaptionHeight(kBorderStyle);
    m.borderWidth = SystemMetrics::GetBorderWidth(kBorderStyle);
    m.borderHeight = SystemMetrics::GetBorderHeight(kBorderStyle);
    m.rowHeight = metrics.boundingRect(QStringLiteral("W")).height() * VISUALFX::TwipsPerPixelY();
    m.okHeight = Twips(ok_->sizeHint().height());
    m.scrollBarWidth = ScrollBarLib::GetScrollBarWidth(1);
    std::vector<ListSelectLogic::Entry> entries;
    entries.reserve(static_cast<size_t>(list_->count()));
    for (int i = 0; i < list_->count(); ++i) {
        const QString text = list_->item(i)->text();
        const qsizetype tab = text.indexOf(u'\t');
        // Only the part before the first tab is measured: "ab\tcd" counts as the width of "ab"
        // with the tab flag set.
        entries.push_back({metrics.horizontalAdvance(tab < 0 ? text : text.left(tab)) * tpp, tab >= 0});
    }
    Monitor monitor;
    monitor.InitToForm(*this);
    const ListSelectLogic::TwipsRect work{double(monitor.Left()), double(monitor.Top()),
                                          double(monitor.Width()), double(monitor.Height())};
    const ListSelectLogic::TwipsRect dialog{VISUALFX::FormLeft(*this), VISUALFX::FormTop(*this),
                                            VISUALFX::FormWidth(*this), VISUALFX::FormHeight(*this)};
    const ListSelectLogic::TwipsRect wanted =
        ListSelectLogic::FirstSize(dialog, work, m, entries, tabStopTwips_);
    // The wanted size includes the frame, but resize() takes the inner size. With an outer width
    // of 316 and an inner one of 300, a wanted 400 pixels becomes resize(384).
    const QRect outer = frameGeometry(), inner = geometry();
    move(VISUALFX::TwipsToPixelsX(wanted.Left), VISUALFX::TwipsToPixelsY(wanted.Top));
    resize(VISUALFX::TwipsToPixelsX(wanted.Width) - (outer.width() - inner.width()),
           VISUALFX::TwipsToPixelsY(wanted.Height) - (outer.height() - inner.height()));
    inResize_ = false;
    ArrangeControls();
}

void ListSelect::ArrangeControls() {
    const double tppX = VISUALFX::TwipsPerPixelX(), tppY = VISUALFX::TwipsPerPixelY();
    // Both buttons share one size, at least 1095 twips wide, which is 73 pixels at 15 twips per
    // pixel. Unlike in SizeToEntries, the dialog's size here is the inner one.
    const QSize button = ok_->sizeHint().expandedTo(QSize(VISUALFX::TwipsToPixelsX(1095), 0));
    const ListSelectLogic::Layout l =
        ListSelectLogic::Arrange(width() * tppX, height() * tppY, button.width() * tppX,
                                 button.height() * tppY, button.width() * tppX);
    auto place = [](QWidget& w, const ListSelectLogic::TwipsRect& r) {
        w.setGeometry(VISUALFX::TwipsToPixelsX(r.Left), VISUALFX::TwipsToPixelsY(r.Top),
                      VISUALFX::TwipsToPixelsX(r.Width), VISUALFX::TwipsToPixelsY(r.Height));
    };
    place(*list_, l.list);
    place(*ok_, l.ok);
    place(*cancel_, l.cancel);
}

void ListSelect::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (inResize_ || isMinimized()) return;
    ArrangeControls();
}

void ListSelect::closeEvent(QCloseEvent* event) {
    // The close box counts as Cancel.
    tag_.clear();
    // The next show then centres and sizes the dialog afresh.
    initialized_ = false;
    QDialog::closeEvent(event);
}

}  // namespace codrovan
