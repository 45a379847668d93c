#pragma once
// Helpers of report-style list views (a tree view over a flat model): copying the list as text
// and keeping its column widths in the settings.
#include <QString>

class QTreeView;

namespace codrovan::ListViewFunc {

// The list as plain text on the clipboard: a header line with the column captions, then one line
// per row; columns separated by tabs, lines by CR LF. With selectedRowsOnly and a selection, only
// the selected rows follow the header line.
void CopyToClipboard(const QTreeView& listView, bool selectedRowsOnly = false);
// The same text.
QString ClipboardText(const QTreeView& listView, bool selectedRowsOnly = false);
// Stores the list's width under key + ".Width" and each column's width under key + "." + its
// index from 1, in the settings section (default "WindowPlacement").
void SaveColumnWidths(const QTreeView& listView, const QString& section, const QString& key);
// Restores what SaveColumnWidths stored, only when the list is not wider now than then; a column
// takes its stored width when that is positive and narrower than the list.
void LoadColumnWidths(QTreeView& listView, const QString& section, const QString& key);
// Widens the last column to the right edge of the client area.
void StretchLastColumn(QTreeView& listView);

}  // namespace codrovan::ListViewFunc
