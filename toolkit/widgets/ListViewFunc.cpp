/*
 * Turns a list view into tab-separated text for the clipboard, and saves and restores its column
 * widths through PROFILE32. Saving and loading build the same setting names from section and key,
 * so a change to the naming in one must be made in the other.
 */
#include "toolkit/widgets/ListViewFunc.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include "toolkit/widgets/QtText.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

using QtText::U;

QString Section(const QString& section) {
    return section.isEmpty() ? QStringLiteral("WindowPlacement") : section;
}

}  // namespace

QString ListViewFunc::ClipboardText(const QTreeView& listView, bool selectedRowsOnly) {
    const QAbstractItemModel* model = listView.model();
    // A view without a model gives empty text, without even a header line.
    if (!model) return {};
    const int columns = model->columnCount();
    QString text;
    QStringList cells;
    for (int c = 0; c < columns; ++c) cells << model->headerData(c, Qt::Horizontal).toString();
    text += cells.join(QLatin1Char('\t'));
    const int rows = model->rowCount();
    const QItemSelectionModel* selection = listView.selectionModel();
    // When nothing is selected, the request for selected rows is ignored and the whole list is
    // copied.
    const bool onlySelected = selectedRowsOnly && selection && selection->hasSelection();
    for (int r = 0; r < rows; ++r) {
        // isRowSelected is true only when the whole row is selected; a row with just some cells
        // selected is left out.
        if (onlySelected && !selection->isRowSelected(r, QModelIndex())) continue;
        cells.clear();
        for (int c = 0; c < columns; ++c) cells << model->index(r, c).data().toString();
        // The line break comes before each row, so the text does not end with one.
        text += QStringLiteral("\r\n") + cells.join(QLatin1Char('\t'));
    }
    return text;
}

void ListViewFunc::CopyToClipboard(const QTreeView& listView, bool selectedRowsOnly) {
    QApplication::clipboard()->setText(ClipboardText(listView, selectedRowsOnly));
}

void ListViewFunc::SaveColumnWidths(const QTreeView& listView, const QString& section, const QString& key) {
    const std::u16string s = U(Section(section));
    PROFILE32::StoreSetting(s, U(key + QStringLiteral(".Width")), int32_t{listView.width()});
    const int columns = listView.header()->count();
    // Columns are stored from 1: for key "Files" the first column's width goes to "Files.1".
    for (int c = 0; c < columns; ++c)
        PROFILE32::StoreSetting(s, U(key + QLatin1Char('.') + QString::number(c + 1)),
                                int32_t{listView.columnWidth(c)});
}

void ListViewFunc::LoadColumnWidths(QTreeView& listView, const QString& section, const QString& key) {
    const std::u16string s = U(Section(section));
    // With nothing stored this is 0, so a list of positive width returns below and keeps its
    // present columns.
    const int32_t savedWidth = PROFILE32::ReadSetting(s, U(key + QStringLiteral(".Width")), int32_t{0});
    // Widths taken from a narrower list would leave the wider one half empty.
    if (listView.width() > savedWidth) return;
    const int columns = listView.header()->count();
    for (int c = 0; c < columns; ++c) {
        const int32_t width =
            PROFILE32::ReadSetting(s, U(key + QLatin1Char('.') + QString::number(c + 1)), int32_t{0});
        // The 0 read for a column that was not stored fails this test, so that column keeps its
        // width.
        if (width > 0 && width < listView.width()) listView.setColumnWidth(c, width);
    }
}

void ListViewFunc::StretchLastColumn(QTreeView& listView) {
    QHeaderView* header = listView.header();
    const int last = header->count() - 1;
    if (last < 0) return;
    // The space from the last column's start to the viewport's edge: 400 wide with the start at
    // 300 gives 100. When the columns before it already fill the view, nothing changes.
    const int rest = listView.viewport()->width() - header->sectionPosition(last);
    if (rest > 0) listView.setColumnWidth(last, rest);
}

}  // namespace codrovan
