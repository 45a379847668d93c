/*
 * Feeds the problem list view from rows kept in the order they were given, with order_ translating
 * a display position into a row index. Filling and sorting both rebuild order_ inside a model
 * reset, so the view drops its old indexes, and cell reads go through the new order. The sort
 * setting outlives a refill, so new rows appear in the order chosen before.
 */
#include "windows/problemlist/ProblemListModel.h"

#include <algorithm>
#include <numeric>

#include "passes/naming/ui/DialogSupport.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The default branch serves Comment. Nr never gets here, because CellText answers it first and
// Order rejects it as a sort key.
const std::u16string& CellOf(const ProblemListRow& row, int column) {
    switch (column) {
        case ProblemListModel::Problem:
            return row.Description;
        case ProblemListModel::Location:
            return row.Location;
        case ProblemListModel::Type:
            return row.Type;
        default:
            return row.Text;
    }
}

}  // namespace

ProblemListModel::ProblemListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ProblemListModel::SetRows(ProblemListRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    enabled_ = rows_.Enabled;
    Order();
    endResetModel();
}

void ProblemListModel::Clear() {
    SetRows({});
}

// position has to lie in 0 to rowCount() - 1, since neither lookup checks it.
const ProblemListRow& ProblemListModel::Row(int position) const {
    return rows_.Rows[static_cast<size_t>(order_[static_cast<size_t>(position)])];
}

void ProblemListModel::SetProblemCaption(const QString& caption) {
    problemCaption_ = caption;
    emit headerDataChanged(Qt::Horizontal, Problem, Problem);
}

void ProblemListModel::SetIcons(const ProblemImageList* icons) {
    icons_ = icons;
    if (!rows_.Rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DecorationRole});
}

void ProblemListModel::SetSorting(bool on, int keyColumn, bool descending) {
    beginResetModel();
    sorted_ = on;
    sortKey_ = keyColumn;
    descending_ = descending;
    Order();
    endResetModel();
}

void ProblemListModel::Order() {
    order_.resize(rows_.Rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    // Nr as key leaves the given order, even with sorting on.
    if (!sorted_ || sortKey_ < Problem || sortKey_ > Comment) return;
    // Equal texts keep the store's order, so that sorting twice gives the same list.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        const int c = TextView::CompareNoCase(CellOf(rows_.Rows[static_cast<size_t>(a)], sortKey_),
                                              CellOf(rows_.Rows[static_cast<size_t>(b)], sortKey_));
        // Descending turns the test round instead of reversing the result, so ties keep their
        // given order: types Bug, Info, Bug become order_ 1, 0, 2, not 1, 2, 0.
        return descending_ ? c > 0 : c < 0;
    });
}

QString ProblemListModel::CellText(int position, int column) const {
    const ProblemListRow& row = Row(position);
    // The number belongs to the row and moves with it when sorting; 0 shows a blank cell.
    if (column == Nr) return row.RowNumber == 0 ? QString() : QString::number(row.RowNumber);
    return ToQString(CellOf(row, column));
}

int ProblemListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, which keeps the list flat in a tree view.
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int ProblemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DisplayRole) return CellText(index.row(), index.column());
    if (role == Qt::DecorationRole && index.column() == Nr && icons_) {
        const int icon = Row(index.row()).Icon;
        // Icon numbers start at 1, so icon 3 takes Images[2]; a number outside 1 to 4 shows no
        // icon.
        if (icon >= 1 && icon <= 4) return icons_->Images[static_cast<size_t>(icon - 1)];
    }
    return {};
}

QVariant ProblemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Nr:
            return QStringLiteral("Nr");
        case Problem:
            return problemCaption_;
        case Location:
            return QStringLiteral("Location");
        case Type:
            return QStringLiteral("Type");
        case Comment:
            return QStringLiteral("Comment");
        default:
            return {};
    }
}

Qt::ItemFlags ProblemListModel::flags(const QModelIndex& index) const {
    // A disabled list still shows its rows, but none can be selected.
    if (!enabled_) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace codrovan
