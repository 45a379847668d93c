#pragma once
// The hyperlink control: an underlined, auto-sized caption on a filled background, the hand
// pointer over it, Click (and the URL opened) when it is clicked, and a context menu "&Open".
// The logic lives in LinkLabelLogic.
#include <QWidget>

#include "toolkit/widgets/LinkLabelLogic.h"

class QLabel;
class QMenu;
class QAction;

namespace codrovan {

class LinkLabel : public QWidget {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent = nullptr);

    QString Caption() const;
    void SetCaption(const QString& caption);
    QString URL() const;
    void SetURL(const QString& url);
    int Alignment() const { return logic_.Alignment; }
    void SetAlignment(int alignment);
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);
    int32_t ForeColor() const { return foreColor_; }
    void SetForeColor(int32_t color);

    QLabel& Label() { return *label_; }
    QMenu& Popup() { return *popup_; }
    QAction& PopupOpen() { return *popupOpen_; }

  signals:
    void Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

  private:
    void PlaceLabel();

    LinkLabelLogic logic_;
    QLabel* label_;
    QMenu* popup_;
    QAction* popupOpen_;
    int32_t backColor_ = static_cast<int32_t>(0x8000000F);
    int32_t foreColor_ = 0xC00000;  // dark blue (blue 192)
};

}  // namespace codrovan
