#pragma once
// The rows of the problem list as a table model: the view asks for the rows it shows, so a list
// of 100,000 problems costs no widget item per row. Sorting keeps an order of row indexes.
#include <QAbstractTableModel>
#include <vector>

#include "passes/problems/Problems.h"
#include "toolkit/widgets/Resources.h"

namespace codrovan {

class ProblemListModel : public QAbstractTableModel {
  public:
    enum Column { Nr = 0, Problem = 1, Location = 2, Type = 3, Comment = 4, ColumnCount = 5 };

    explicit ProblemListModel(QObject* parent = nullptr);

    // Takes the rows of a list fill; empties the list before.
    void SetRows(ProblemListRows rows);
    void Clear();
    bool Enabled() const { return enabled_; }
    // The row shown at a position.
    const ProblemListRow& Row(int position) const;
    void SetProblemCaption(const QString& caption);
    QString ProblemCaption() const { return problemCaption_; }
    // The severity icons of the first column; none shows no icons.
    void SetIcons(const ProblemImageList* icons);
    // Sorting off shows the rows in the order they were given; on, by the cell texts of a column
    // (1 to 4), ascending or descending.
    void SetSorting(bool on, int keyColumn, bool descending);
    bool Sorted() const { return sorted_; }
    int SortKey() const { return sortKey_; }
    bool Descending() const { return descending_; }
    // The text of a cell as the list shows it.
    QString CellText(int position, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    void Order();

    ProblemListRows rows_;
    std::vector<int> order_;  // position → index into rows_
    bool enabled_ = false;
    QString problemCaption_ = QStringLiteral("Problem");
    const ProblemImageList* icons_ = nullptr;
    bool sorted_ = false;
    int sortKey_ = 0;
    bool descending_ = false;
};

}  // namespace codrovan
