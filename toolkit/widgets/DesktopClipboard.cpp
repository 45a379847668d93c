/*
 * Carries clipboard items to and from the single QMimeData object on Qt's clipboard, one MIME type
 * per item.
 */
#include "toolkit/widgets/DesktopClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace codrovan {

void DesktopClipboard::SetItems(const std::vector<ClipboardItem>& items) {
    auto* data = new QMimeData;
    for (const ClipboardItem& item : items) {
        const QByteArray bytes(item.data.data(), static_cast<qsizetype>(item.data.size()));
        // A prefix test, so "text/plain;charset=utf-8" also becomes text; the bytes are read as
        // UTF-8.
        if (item.mimeType.starts_with("text/plain")) {
            data->setText(QString::fromUtf8(bytes));
        } else {
            data->setData(QString::fromStdString(item.mimeType), bytes);
        }
    }
    // The clipboard takes ownership of data, so it is not deleted here. An empty list still
    // replaces the old contents.
    QGuiApplication::clipboard()->setMimeData(data);
}

std::vector<ClipboardItem> DesktopClipboard::Items() const {
    std::vector<ClipboardItem> items;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) return items;
    for (const QString& format : data->formats()) {
        const QByteArray bytes = data->data(format);
        items.push_back(
            {format.toStdString(), std::string(bytes.constData(), static_cast<size_t>(bytes.size()))});
    }
    return items;
}

}  // namespace codrovan
