#pragma once
// Small window helpers of the naming dialogs: text conversions and a tab strip whose pages follow
// the selected tab. The code font of dialog fields and the list helpers come from the toolkit.
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

#include "gui/FontSettings.h"
#include "gui/ListBoxFunc.h"

class QKeyEvent;
class QStackedWidget;
class QTabBar;

namespace codrovan {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQString(const QString& text) {
    return text.toStdU16String();
}

// A tab strip with one page under each tab: selecting a tab brings its page to the front.
// Ctrl+Tab and Ctrl+Shift+Tab move one tab and stop at the last and the first tab.
class TabStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget* parent = nullptr);
    // Adds a tab with the caption (an access key after "&") and the page under it.
    void AddPage(const QString& caption, QWidget* page);
    int CurrentIndex() const;
    void SetCurrentIndex(int index);
    int Count() const;
    QTabBar* Bar() const { return bar_; }
    QWidget* Page(int index) const;
    // The Ctrl+Tab keys of the window that holds the strip; true when the key was one of them.
    bool HandleCtrlTab(const QKeyEvent& event);

  signals:
    void CurrentChanged(int index);

  private:
    QTabBar* bar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

}  // namespace codrovan
