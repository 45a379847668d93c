#pragma once
// The box for a whole number within limits: a line edit that lets only digits (and a minus sign
// when negative numbers are allowed) be typed, shows its text in red while it is not a number
// within Min..Max, and puts an out-of-range number back into range when it loses the focus.
// Text written by the program or pasted is not filtered, only coloured. The logic lives in NumBoxLogic.
#include <QWidget>

#include "toolkit/widgets/NumBoxLogic.h"

class QLineEdit;

namespace codrovan {

class NumBox : public QWidget {
    Q_OBJECT

  public:
    explicit NumBox(QWidget* parent = nullptr);

    int32_t Min() const { return logic_.Min(); }
    void SetMin(int32_t min);
    int32_t Max() const { return logic_.Max(); }
    void SetMax(int32_t max);
    int32_t Value() const;
    void SetValue(int32_t value);
    QString Text() const;
    void SetText(const QString& text);
    // The text shows in the window-text colour (not red).
    bool ShowsValid() const;
    // The most characters that typing may give the text.
    int MaxLength() const { return logic_.MaxLength(); }

    QLineEdit& TextBox() { return *textBox_; }

  signals:
    void Change();
    // A typed character before the filter; the host may change it or set it to 0 (refused).
    void KeyPress(char16_t& key);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    void ApplyRange();
    void Recolour();

    NumBoxLogic logic_;
    QLineEdit* textBox_;
};

}  // namespace codrovan
