#pragma once
// A tab strip with one page under each tab, as the dialogs and panels host it: the owner-drawn
// QuilTab fills the widget, the selected tab's page lies over its client area, and Ctrl+Tab and
// Ctrl+Shift+Tab move one tab, stopping at the last and the first.
#include <QWidget>

#include "toolkit/widgets/QuilTab.h"

class QKeyEvent;
class QStackedWidget;

namespace codrovan {

class QuilTabPages : public QWidget {
    Q_OBJECT
  public:
    explicit QuilTabPages(int32_t style = QuilTabLogic::kAtTop, QWidget* parent = nullptr);
    // Adds a tab with the caption and the page under it; the caption marks an access key with "&"
    // when the strip shows access keys (Bar()->ShowAccessKeys), else it is shown as it stands.
    void AddPage(const QString& caption, QWidget* page);
    // Tab indexes from 0, as the hosts count their pages.
    int CurrentIndex() const;
    void SetCurrentIndex(int index);
    int Count() const;
    QString TabText(int index) const;
    void SetTabText(int index, const QString& caption);
    QuilTab* Bar() const { return bar_; }
    QWidget* Page(int index) const;
    // The Ctrl+Tab keys of the window that holds the strip; true when the key was one of them.
    bool HandleCtrlTab(const QKeyEvent& event);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void CurrentChanged(int index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlacePages();
    // What the strip and its frame lines take beside the client area, in pixels.
    QSize Frame() const;

    QuilTab* bar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
};

}  // namespace codrovan
